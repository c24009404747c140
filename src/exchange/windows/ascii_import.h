#pragma once

#include "exchange/windows/csv_import_choice.h"
#include "exchange/windows/import_window.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace vm {

// Imports a comma-separated text file (or a vCard file) into the address
// file: the file, its encoding and the role of its first line are chosen
// here, the columns matched in TAsciiMatch.
class TAsciiImport : public ImportWindow {
public:
    TAsciiImport(xbase::Table& destination, QString shortDatePattern, QString settingsFile,
                 QWidget* parent = nullptr);

    const CsvImportChoice& choice() const { return choice_; }

    void selectFile() override;
    void matchFields() override;
    void startImport() override;

private:
    void showOptions();

    CsvImportChoice choice_;
    QString settingsFile_;
    QString lastDirectory_;
    bool matched_ = false;  // the matching dialog closed with Ok for this file
    QLabel* detected_;
    QComboBox* encoding_;
    QCheckBox* firstRowNames_;
};

}  // namespace vm
