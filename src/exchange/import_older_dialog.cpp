/*
 * Lets the user pick a DBF file of an older release and appends its records to the open table.
 * useFile() builds an OlderReleaseSource at once: if it throws ExchangeError, the reason is shown
 * and no source is kept, so Import is enabled only while a checked source is held. startImport()
 * runs an ImportRun on the GUI thread and points run_ at it for as long as run() executes.
 * Progress callbacks pump events, so a Cancel click, Esc or the close box reaches cancelClicked(),
 * which then only asks the run to stop. After the run the outcome is shown, the source is dropped
 * and the dialog is accepted.
 */
#include "exchange/import_older_dialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/dialog_placement.h"
#include "core/help_calls.h"
#include "core/messages.h"
#include "core/named_widget.h"
#include "core/whats_this.h"
#include "design/surface_dialogs.h"
#include "xbase/table.h"

namespace vm {

namespace {

// The Help button and the What's This entries both open this topic.
constexpr int kHelpTopic = 1092;
// Label text whenever no source is held; forgetFile() puts it back.
const QString kNoFile = QStringLiteral("(none)");

}  // namespace

TImportOlder::TImportOlder(OlderRelease release, xbase::Table& addressTable,
                           QString shortDatePattern, QString startDirectory, QWidget* parent)
    : QDialog(parent),
      release_(release),
      table_(addressTable),
      shortDatePattern_(std::move(shortDatePattern)),
      startDirectory_(std::move(startDirectory)) {
    setObjectName(QStringLiteral("TImportOlder"));
    setWindowTitle(QStringLiteral("Import Velmontra %1 DBF").arg(releaseName(release)));

    selectButton_ =
        namedWidget<QPushButton>(QStringLiteral("Select DBF File"), "SelectButton", this);
    importButton_ = namedWidget<QPushButton>(QStringLiteral("Import"), "ImportButton", this);
    // Stays disabled until useFile() has built a source.
    importButton_->setEnabled(false);
    cancelButton_ = namedWidget<QPushButton>(QStringLiteral("Cancel"), "CancelButton", this);
    helpButton_ = namedWidget<QPushButton>(QStringLiteral("Help"), "HelpButton", this);
    whatsThisButton_ = makeWhatsThisButton(this);
    fileLabel_ = namedWidget<QLabel>(kNoFile, "DBFFileName", this);
    status_ = namedWidget<QLabel>(QString(), "StatusLine", this);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("ProgressBar"));
    progress_->setRange(0, 100);
    // Shown only by startImport(), with its value reset to 0.
    progress_->hide();

    auto* buttons = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{selectButton_, importButton_, cancelButton_,
                                                      helpButton_, whatsThisButton_}) {
        buttons->addWidget(w);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fileLabel_);
    layout->addWidget(status_);
    layout->addWidget(progress_);
    layout->addLayout(buttons);
    setMinimumWidth(460);

    connect(selectButton_, &QPushButton::clicked, this, &TImportOlder::chooseFile);
    connect(importButton_, &QPushButton::clicked, this, &TImportOlder::startImport);
    connect(cancelButton_, &QPushButton::clicked, this, &TImportOlder::cancelClicked);
    connect(helpButton_, &QPushButton::clicked, this, [] { showHelpTopic(kHelpTopic); });
    installWhatsThis(
        this,
        {{QStringLiteral("SelectButton"),
          QStringLiteral("Chooses the address file of the older release to import.")},
         {QStringLiteral("ImportButton"),
          QStringLiteral("Adds the records of the file chosen to the open address file.")},
         {QStringLiteral("DBFFileName"), QStringLiteral("The file the records come from.")},
         {QStringLiteral("CancelButton"),
          QStringLiteral("Closes this window; while importing, stops after the record at hand.")},
         {QStringLiteral("HelpButton"), QStringLiteral("Click to bring up help for this screen.")}},
        kHelpTopic);
}

TImportOlder::~TImportOlder() = default;

void TImportOlder::chooseFile() {
    QFileDialog dialog(this, QStringLiteral("Select DBF File"), startDirectory_,
                       QStringLiteral("DBF Files (*.dbf *.DBF)"));
    dialog.setObjectName(QStringLiteral("DbfFileDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // If the runner does not report acceptance, or nothing is selected, the current choice and
    // source stay as they were.
    if (!SurfaceDialogs::runner()(dialog) || dialog.selectedFiles().isEmpty()) return;
    useFile(dialog.selectedFiles().constFirst());
}

void TImportOlder::forgetFile() {
    source_.reset();
    fileLabel_->setText(kNoFile);
    importButton_->setEnabled(false);
}

void TImportOlder::useFile(const QString& path) {
    // Drops the old source first, so a file that fails the check leaves no stale source and Import
    // disabled.
    forgetFile();
    status_->clear();
    if (path.isEmpty()) return;
    try {
        // The constructor checks the file against the release and the table; an ExchangeError from
        // it carries the text shown to the user.
        source_ = std::make_unique<OlderReleaseSource>(path.toStdString(), table_, release_,
                                                       shortDatePattern_);
    } catch (const ExchangeError& e) {
        inform(QString::fromUtf8(e.what()));
        return;
    }
    fileLabel_->setText(path);
    importButton_->setEnabled(true);
}

void TImportOlder::showProgress(int percent) {
    // Clamped because the percent comes from the source and may fall outside the bar's range.
    progress_->setValue(std::clamp(percent, 0, 100));
    // Cancel is read while the import runs on this thread.
    QApplication::processEvents();
}

void TImportOlder::startImport() {
    // run_ guards against a second start while events are processed during a run.
    if (!source_ || run_) return;
    // Cancel stays visible; it is the only control the user should have while rows are imported.
    for (QWidget* w : std::initializer_list<QWidget*>{selectButton_, importButton_, helpButton_,
                                                      whatsThisButton_}) {
        w->hide();
    }
    progress_->setValue(0);
    progress_->show();
    status_->setText(QStringLiteral("Importing records"));
    // The run lives on this stack frame; run_ points at it only until run() returns and is cleared
    // before the object is destroyed.
    ImportRun run(table_, *source_, source_->matches(), source_->options());
    run_ = &run;
    try {
        result_ = std::make_unique<ImportResult>(
            run.run([this](const ImportProgress& p) { showProgress(p.percent); }));
    } catch (const std::exception& e) {
        // Any exception from the run, including an ExchangeError for a match list that matches
        // nothing, is reported as a write failure with a generic message.
        result_ = std::make_unique<ImportResult>();
        result_->failure = ImportResult::Failure::Write;
        result_->failureText = QString::fromUtf8(e.what());
        result_->message = QStringLiteral("Unknown error while importing.");
    }
    run_ = nullptr;
    status_->clear();
    inform(olderImportReport(*result_));
    source_.reset();
    accept();
}

// Routed through cancelClicked(), so Esc or the close box during an import requests a stop instead
// of closing the dialog under the running import.
void TImportOlder::reject() {
    cancelClicked();
}

void TImportOlder::cancelClicked() {
    // While a run is active, only a cancel is requested; the run ends after the current row and
    // startImport() then closes the dialog.
    if (run_) {
        run_->requestCancel();
        return;
    }
    QDialog::reject();
}

}  // namespace vm
