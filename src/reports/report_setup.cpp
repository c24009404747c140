/*
 * Builds the Print Report dialog: a tab of built-in reports, a tab listing the user's reports from
 * the store, a what-to-print box, and buttons beside them. The grid mirrors `entries_`, which
 * reload refreshes after each store change, and currentReport indexes that vector by the grid's
 * current row. updateButtons enables and shows controls from that row and from the tab shown. New
 * and Modify go through edit, which runs the designer and saves through the store. Print and
 * Preview go through run, which takes the built-in options or loads the user's layout and passes
 * the job on with the printer and the record request.
 */
#include "reports/report_setup.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include "core/help_calls.h"
#include "core/messages.h"
#include "core/named_widget.h"
#include "core/whats_this.h"
#include "design/description_grid.h"
#include "design/record_choice_box.h"
#include "reports/builtin_report.h"
#include "reports/report_print_run.h"
#include "reports/report_printer.h"
#include "reports/report_run.h"

namespace vm {

namespace {

const QString kCaption = QStringLiteral("Print Report");

}  // namespace

TReportSetup::TReportSetup(ReportStore& store, ReportDesigner& designer,
                           const PrintTableContext& records, const QString& settingsFile,
                           QWidget* parent)
    : QDialog(parent),
      store_(store),
      designer_(designer),
      context_(records),
      settingsFile_(settingsFile),
      printer_(std::make_unique<ReportPrinterDevice>()) {
    setObjectName(QStringLiteral("TReportSetup"));
    setWindowTitle(kCaption);

    notebook_ = new QTabWidget(this);
    notebook_->setObjectName(QStringLiteral("Notebook"));
    notebook_->addTab(buildBuiltInPage(), QStringLiteral("Built In Reports"));
    notebook_->addTab(buildDesignerPage(), QStringLiteral("Report Designer"));
    connect(notebook_, &QTabWidget::currentChanged, this, &TReportSetup::updateButtons);

    // Starts on the filter choice; the one-per-page box is added inside this group, so hiding the
    // group hides the box too.
    what_ = new RecordChoiceBox(RecordChoice::Filter, context_.mainFiltered, this);
    what_->setObjectName(QStringLiteral("WhatToPrint"));
    onePerPage_ = namedWidget<QCheckBox>("One Record Per Page", "OneRecordPerPage", what_);
    what_->addOption(onePerPage_);

    auto* ok = namedWidget<QPushButton>("Ok", "OkButton", this);
    print_ = namedWidget<QPushButton>("&Print", "PrintButton", this);
    preview_ = namedWidget<QPushButton>("Pre&view", "PreviewButton", this);
    auto* setup = namedWidget<QPushButton>("Printer Setup", "PrinterSetupButton", this);
    auto* help = namedWidget<QPushButton>("Help", "HelpButton", this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(print_, &QPushButton::clicked, this, &TReportSetup::print);
    connect(preview_, &QPushButton::clicked, this, &TReportSetup::preview);
    // The printer device belongs to the dialog, so a setup done here applies to every later print
    // and preview from it.
    connect(setup, &QPushButton::clicked, this, [this] { printer_->setup(this); });
    connect(help, &QPushButton::clicked, this, [] { showHelpTopic(kHelpTopic); });
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {ok, print_, preview_, setup, help}) buttons->addWidget(b);
    buttons->addWidget(makeWhatsThisButton(this));
    buttons->addStretch();

    auto* left = new QVBoxLayout;
    left->addWidget(notebook_, 1);
    left->addWidget(what_);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    // reload fills the grid and sets the buttons before the dialog is first shown.
    resize(620, 460);
    reload();
}

TReportSetup::~TReportSetup() = default;

QWidget* TReportSetup::buildBuiltInPage() {
    auto* page = new QWidget(this);
    title_ = namedWidget<QLineEdit>("Report 1", "TitleField", page);
    reportList_ = new QListWidget(page);
    reportList_->setObjectName(QStringLiteral("ReportList"));
    reportList_->addItems(builtInReportCaptions());
    reportList_->setCurrentRow(0);
    // Choosing a built-in report replaces the title with its one-based number, overwriting a typed
    // title; row -1 leaves the title alone.
    connect(reportList_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) title_->setText(QStringLiteral("Report %1").arg(row + 1));
    });
    printMemo_ = namedWidget<QCheckBox>("Print Memo", "PrintMemoBox", page);
    printCodes_ = namedWidget<QCheckBox>("Print Codes", "PrintCodesBox", page);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("Report Title"), page));
    layout->addWidget(title_);
    layout->addWidget(new QLabel(QStringLiteral("Select Report:"), page));
    layout->addWidget(reportList_, 1);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(printMemo_);
    boxes->addWidget(printCodes_);
    boxes->addStretch();
    layout->addLayout(boxes);
    return page;
}

QWidget* TReportSetup::buildDesignerPage() {
    auto* page = new QWidget(this);
    grid_ = makeDescriptionGrid("ReportGrid", page);
    // A double-click on a row modifies that report, as the Modify button does.
    connect(grid_, &QTableWidget::cellDoubleClicked, this, &TReportSetup::modify);
    modify_ = namedWidget<QPushButton>("Modify", "ModifyButton", page);
    auto* add = namedWidget<QPushButton>("New", "NewButton", page);
    delete_ = namedWidget<QPushButton>("Delete", "DeleteButton", page);
    clone_ = namedWidget<QPushButton>("Clone", "CloneButton", page);
    connect(modify_, &QPushButton::clicked, this, &TReportSetup::modify);
    connect(add, &QPushButton::clicked, this, &TReportSetup::addNew);
    connect(delete_, &QPushButton::clicked, this, &TReportSetup::removeCurrent);
    connect(clone_, &QPushButton::clicked, this, &TReportSetup::cloneCurrent);
    auto* row = new QHBoxLayout;
    for (QPushButton* b : {modify_, add, delete_, clone_}) row->addWidget(b);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(grid_, 1);
    layout->addLayout(row);
    return page;
}

void TReportSetup::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Enabled and visible controls are set again each time the dialog is shown.
    updateButtons();
}

bool TReportSetup::builtInPageShown() const {
    return notebook_->currentIndex() == 0;
}

BuiltInReportOptions TReportSetup::builtInOptions() const {
    BuiltInReportOptions options;
    // Built-in reports are numbered from 1 by list row; with no row chosen (-1), report 1 is used.
    options.report = std::max(0, reportList_->currentRow()) + 1;
    options.title = title_->text();
    options.printMemo = printMemo_->isChecked();
    options.printCodes = printCodes_->isChecked();
    return options;
}

std::optional<ReportStore::Entry> TReportSetup::currentReport() const {
    const int row = grid_->currentRow();
    // A row of -1, or one past the end of `entries_`, gives no report.
    if (row < 0 || row >= int(entries_.size())) return std::nullopt;
    return entries_[std::size_t(row)];
}

void TReportSetup::reload(std::optional<std::uint32_t> select) {
    // With no record asked for, the report current now stays selected by its record number, even
    // if its row moves after the store changes.
    if (!select) {
        if (const auto current = currentReport()) select = current->recNo;
    }
    entries_ = store_.entries();
    QSignalBlocker quiet(grid_);
    grid_->setRowCount(int(entries_.size()));
    int row = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        grid_->setItem(int(i), 0, new QTableWidgetItem(entries_[i].report.description));
        if (select && entries_[i].recNo == *select) row = int(i);
    }
    // If the wanted record number is not found, row 0 (the first report) is selected; an empty
    // list sets no current cell, so currentReport then gives nothing.
    if (!entries_.empty()) grid_->setCurrentCell(row, 0);
    updateButtons();
}

void TReportSetup::updateButtons() {
    const bool hasReport = currentReport().has_value();
    for (QWidget* w : std::initializer_list<QWidget*>{grid_, modify_, delete_, clone_}) {
        w->setEnabled(hasReport);
    }
    // The built-in page can always print, but the designer page only with a report selected;
    // one-per-page is shown only for user reports.
    const bool printable = hasReport || builtInPageShown();
    print_->setEnabled(printable);
    preview_->setEnabled(printable);
    what_->setVisible(printable);
    onePerPage_->setVisible(!builtInPageShown());
}

void TReportSetup::edit(std::optional<ReportStore::Entry> entry, ReportDefinition working) {
    const bool isNew = !entry;
    // A new report gets no layout path, so the designer has no file to load.
    const std::optional<QString> path = isNew ? std::nullopt : store_.layoutPath(working);
    // Cancelling the designer only refreshes the buttons; nothing is saved or reloaded.
    if (!designer_.design(working, isNew, path)) return updateButtons();
    // A description longer than kReportDescriptionLength is cut before saving.
    working.description = working.description.left(kReportDescriptionLength);
    const StoreOutcome saved =
        store_.save(isNew ? std::nullopt : std::optional(entry->recNo), working,
                    [this](const QString& file) { return designer_.saveLayout(file); });
    if (!saved.ok) {
        showError(saved.message, kCaption);
        // The list is reloaded after a failed save as well, so the grid shows what the store
        // holds.
        return reload();
    }
    std::optional<std::uint32_t> select = isNew ? std::nullopt : std::optional(entry->recNo);
    // A new report has no record number here, so after saving it is found by `working.layoutFile`;
    // if several entries match, the last one wins.
    if (isNew) {
        for (const ReportStore::Entry& e : store_.entries()) {
            if (e.report.layoutFile == working.layoutFile) select = e.recNo;
        }
    }
    reload(select);
}

void TReportSetup::modify() {
    if (const auto entry = currentReport()) edit(entry, entry->report);
}

void TReportSetup::addNew() {
    edit(std::nullopt, ReportDefinition{});
}

void TReportSetup::removeCurrent() {
    const auto entry = currentReport();
    if (!entry) return;
    if (!ask(QStringLiteral("Delete \"%1\"?").arg(entry->report.description),
             QStringLiteral("DELETE"))) {
        return;
    }
    const StoreOutcome removed = store_.remove(entry->recNo);
    if (!removed.ok) showError(removed.message, kCaption);
    // Reloads whether or not the removal succeeded, so the grid matches the store.
    reload();
}

void TReportSetup::cloneCurrent() {
    const auto entry = currentReport();
    if (!entry) return;
    if (!ask(QStringLiteral("Clone \"%1\"?").arg(entry->report.description),
             QStringLiteral("CLONE"))) {
        return;
    }
    std::uint32_t cloned = 0;
    // store_.clone reports the new record's number through `cloned`, and reload then selects it.
    const StoreOutcome outcome = store_.clone(entry->recNo, &cloned);
    if (!outcome.ok) {
        inform(outcome.message);
        return reload();
    }
    reload(cloned);
}

void TReportSetup::print() {
    run(false);
}

void TReportSetup::preview() {
    run(true);
}

void TReportSetup::run(bool preview) {
    const ReportWindowRun window{context_, printer_.get(), settingsFile_, this};
    if (builtInPageShown()) {
        // A built-in report needs no layout; its options are read from the built-in page as they
        // stand.
        return runReportWindowJob(window, builtInOptions(), what_->request(), preview);
    }
    const auto entry = currentReport();
    if (!entry) return;
    const LoadedReport loaded = loadReportForPrinting(store_, entry->report);
    // A missing layout file is reported and still prints, with a new report's settings; an
    // unreadable one is reported and stops here.
    if (loaded.message) inform(*loaded.message);
    if (loaded.refused) return;
    // The job points at the local `loaded.layout`, which is valid only until run returns.
    UserReportJob job{&loaded.layout, {}};
    job.options.oneRecordPerPage = onePerPage_->isChecked();
    // Horizontal and vertical DPI are both set from the printer's single resolution value.
    job.options.deviceDpiX = job.options.deviceDpiY = printer_->printer().resolution();
    runReportWindowJob(window, job, what_->request(), preview);
}

}  // namespace vm
