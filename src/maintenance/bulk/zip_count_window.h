#pragma once
// The Count Zip Codes command of the main window.

#include <QDialog>
#include <QStringList>
#include <memory>

#include "design/printer_device.h"
#include "maintenance/bulk/zip_count.h"

class QLabel;
class QPushButton;
class QToolButton;

namespace vm {

class DataRoot;

// Counts as soon as it opens; then prints or previews the Zip Code Count
// Report through the print-status window TZipReport.
class TCountZipCodes : public QDialog {
public:
    static constexpr int kHelpTopic = 1002;
    TCountZipCodes(xbase::Table& table, QString settingsFile, QWidget* parent = nullptr);
    ~TCountZipCodes() override;

    // Counts the records of the table's query; false when cancelled.
    bool count();
    void print();
    void preview();
    const QStringList& lines() const { return lines_; }
    bool done() const { return done_; }
    QString statusText() const;

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void report(bool preview);
    void showCounting(bool counting);

    xbase::Table& table_;
    QString settingsFile_;
    PrinterDevice device_;
    QStringList lines_;
    bool done_ = false;
    bool started_ = false;
    std::unique_ptr<ZipCountRun> running_;
    QLabel* status_;
    QWidget* buttons_;
    QPushButton* cancel_;
};

// The command's entry: checks for a printer, then shows the window centred
// over the main window. The count covers the records the table's query (the
// main window's filter and the exclusion of ISDEL) passes.
void showCountZipCodes(const DataRoot& root, xbase::Table* addressTable, bool mainFiltered,
                       QWidget* mainWindow);

}  // namespace vm
