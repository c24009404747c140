#pragma once

#include <QDialog>
#include <array>

#include "reports/report_printer.h"
#include "reports/single_record_sheet.h"

class QCheckBox;

namespace xbase {
class Table;
}

namespace vm {

// "Print Current Record": a check box per field of the one-record sheet,
// All to set them together, and Print, Preview and Printer Setup. Each run
// goes through the status window; a preview then opens at the page width.
// The table's record stays where it is; the dialog stays open for more runs.
class TPrintCurrentRecord : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 1087;

    // The table must stay on its record while the dialog is open.
    TPrintCurrentRecord(const xbase::Table& table, QString settingsFile, QWidget* parent = nullptr);

    FieldChoice choice() const;
    // The printer Print goes to (tests point it at a file).
    ReportPrinterDevice& device() { return device_; }

    void print() { run(false); }
    void preview() { run(true); }
    void printerSetup();

private:
    QWidget* buildFieldsPanel();
    void allClicked(bool on);
    void run(bool preview);

    const xbase::Table& table_;
    QString settingsFile_;
    ReportPrinterDevice device_;
    QCheckBox* all_ = nullptr;
    std::array<QCheckBox*, kSheetFieldCount> boxes_{};
};

}  // namespace vm
