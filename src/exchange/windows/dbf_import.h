#pragma once

#include "exchange/windows/dbf_import_choice.h"
#include "exchange/windows/import_window.h"

namespace vm {

// Imports the records of another dBASE or FoxPro table into the address
// file; its fields are matched in TDBFMatch, by name at first.
class TDBFImport : public ImportWindow {
public:
    TDBFImport(xbase::Table& destination, QString shortDatePattern, QString settingsFile,
               QWidget* parent = nullptr);

    const DbfImportChoice& choice() const { return choice_; }

    void selectFile() override;
    void matchFields() override;
    void startImport() override;

private:
    DbfImportChoice choice_;
    QString settingsFile_;
    QString lastDirectory_;
};

}  // namespace vm
