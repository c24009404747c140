#pragma once

#include <QDialog>
#include <memory>
#include <optional>

#include "design/record_scope.h"
#include "reports/report_store.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace vm {

class RecordChoiceBox;
class ReportPrinterDevice;
struct BuiltInReportOptions;

// Where New and Modify design a report: the report designer, or a stand-in
// in tests.
class ReportDesigner {
public:
    virtual ~ReportDesigner() = default;
    // Opens the designer on the report (its bands and settings from
    // `layoutPath` when that file exists). True on Save, with `report`
    // holding the description and layout text chosen.
    virtual bool design(ReportDefinition& report, bool isNew,
                        const std::optional<QString>& layoutPath) = 0;
    // Writes the report last designed to `path`.
    virtual StoreOutcome saveLayout(const QString& path) = 0;
};

// "Print Report": the four built-in reports on one page, the user's reports
// with New, Modify, Delete and Clone on the other, what to print, and Print,
// Preview and Printer Setup for the page shown.
class TReportSetup : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 1087;

    TReportSetup(ReportStore& store, ReportDesigner& designer,
                 const PrintTableContext& records = {}, const QString& settingsFile = {},
                 QWidget* parent = nullptr);
    ~TReportSetup() override;

    bool builtInPageShown() const;
    BuiltInReportOptions builtInOptions() const;
    // The user's report the list shows, if any.
    std::optional<ReportStore::Entry> currentReport() const;
    ReportPrinterDevice& printer() { return *printer_; }

    void modify();
    void addNew();
    void removeCurrent();
    void cloneCurrent();
    void print();
    void preview();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildBuiltInPage();
    QWidget* buildDesignerPage();
    void reload(std::optional<std::uint32_t> select = std::nullopt);
    void updateButtons();
    void edit(std::optional<ReportStore::Entry> entry, ReportDefinition working);
    void run(bool preview);

    ReportStore& store_;
    ReportDesigner& designer_;
    PrintTableContext context_;
    QString settingsFile_;
    std::unique_ptr<ReportPrinterDevice> printer_;
    std::vector<ReportStore::Entry> entries_;
    QTabWidget* notebook_;
    QLineEdit* title_;
    QListWidget* reportList_;
    QCheckBox* printMemo_;
    QCheckBox* printCodes_;
    QTableWidget* grid_;
    QPushButton* modify_;
    QPushButton* delete_;
    QPushButton* clone_;
    RecordChoiceBox* what_;
    QCheckBox* onePerPage_;
    QPushButton* print_;
    QPushButton* preview_;
};

}  // namespace vm
