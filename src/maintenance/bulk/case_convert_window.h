#pragma once
// The Convert Case command of the main window.

#include <QDialog>
#include <memory>
#include <vector>

#include "maintenance/bulk/bulk_window_frame.h"
#include "maintenance/bulk/case_conversion.h"

class QCheckBox;
class QPushButton;
class QRadioButton;
class QWidget;

namespace vm {

class DataRoot;

// The Convert Case window over the main window's address table: fields,
// conversion and records; Convert asks first, then converts with a progress
// bar, Cancel stopping after the record being converted.
class TConvertToUpper : public QDialog {
public:
    static constexpr int kHelpTopic = 1045;
    TConvertToUpper(xbase::Table& table, bool mainFiltered, QWidget* parent = nullptr);
    ~TConvertToUpper() override;

    // Reached from the Convert button.
    void convert();
    const CaseResult& result() const { return result_; }

protected:
    void reject() override;

private:
    std::vector<std::string> tickedFields() const;
    CaseMode mode() const;
    CaseScope scope() const;

    xbase::Table& table_;
    std::vector<QCheckBox*> fieldBoxes_;
    QCheckBox* all_;
    QRadioButton *upper_, *capitalized_, *lower_;
    QRadioButton *current_, *allRecords_, *filtered_;
    QWidget* options_;
    BulkWindowFrame frame_;
    std::unique_ptr<CaseConversion> running_;
    CaseResult result_;
};

// The command's entry: shows the window centred over the main window and
// puts the table back on the record it was on. `mainFiltered`: the main
// window has a filter. The caller runs it inside a command scope.
void showConvertCase(const DataRoot& root, xbase::Table* addressTable, bool mainFiltered,
                     QWidget* mainWindow);

}  // namespace vm
