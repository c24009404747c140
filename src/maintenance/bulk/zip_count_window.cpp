/*
 * Runs the ZIP code count in a small window and prints or previews its report. The count starts
 * when the window is first shown. While it runs only Cancel is visible; afterwards the Print,
 * Preview, Printer Setup, Ok and Help buttons take its place. running_ is set only during a count,
 * so reject() can tell a cancel request from closing the window. report() recounts when no
 * finished count is held, then runs the print status dialog, which lays out the lines and either
 * sends the recording to the chosen device or hands it to the preview.
 */
#include "maintenance/bulk/zip_count_window.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "core/data_root.h"
#include "core/dialog_placement.h"
#include "core/help_calls.h"
#include "core/messages.h"
#include "core/named_widget.h"
#include "core/printer_check.h"
#include "core/whats_this.h"
#include "design/preview_form.h"
#include "design/print_status.h"
#include "design/surface_dialogs.h"
#include "maintenance/bulk/zip_report.h"
#include "print/print_job.h"

namespace vm {

namespace {

// The printer's paper, turned upright: the report is always portrait.
PaperSetup portraitPaper(const QPrinter& printer) {
    const QSizeF page = printer.pageLayout().fullRect(QPageLayout::Inch).size();
    // Letter paper in portrait is recognised within 0.05 inch and given the standard size; any
    // other paper becomes a custom portrait size. Example: letter reported as 11 by 8.5 fails the
    // test and becomes a custom 8.5 by 11 portrait page.
    if (std::abs(page.width() - 8.5) < 0.05 && std::abs(page.height() - 11) < 0.05) {
        return PaperSetup::standard(PaperKind::Letter);
    }
    return PaperSetup::custom(std::min(page.width(), page.height()),
                              std::max(page.width(), page.height()), PageOrientation::Portrait);
}

}  // namespace

TCountZipCodes::TCountZipCodes(xbase::Table& table, QString settingsFile, QWidget* parent)
    : QDialog(parent),
      table_(table),
      settingsFile_(std::move(settingsFile)),
      device_(QStringLiteral("Zip Code Count Report")) {
    setObjectName(QStringLiteral("TCountZipCodes"));
    setWindowTitle(QStringLiteral("Count Zip Codes"));
    auto* heading =
        new QLabel(QStringLiteral("Counting the number of occurrences of each zip code:"), this);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("StatusLabel"));
    cancel_ = namedWidget<QPushButton>(QStringLiteral("Cancel"), "CancelButton", this);
    // Goes to this class's reject(), which asks before stopping a running count.
    connect(cancel_, &QPushButton::clicked, this, &TCountZipCodes::reject);

    buttons_ = new QWidget(this);
    buttons_->setObjectName(QStringLiteral("ButtonPanel"));
    auto* print = namedWidget<QPushButton>(QStringLiteral("Print"), "PrintButton", buttons_);
    auto* preview = namedWidget<QPushButton>(QStringLiteral("Preview"), "PreviewButton", buttons_);
    auto* setup =
        namedWidget<QPushButton>(QStringLiteral("Printer Setup"), "SetupButton", buttons_);
    auto* ok = namedWidget<QPushButton>(QStringLiteral("Ok"), "OkButton", buttons_);
    auto* help = namedWidget<QPushButton>(QStringLiteral("Help"), "HelpButton", buttons_);
    QToolButton* mouseHelp = makeWhatsThisButton(buttons_);
    connect(print, &QPushButton::clicked, this, &TCountZipCodes::print);
    connect(preview, &QPushButton::clicked, this, &TCountZipCodes::preview);
    // Setup acts on the same device that printing later sends to.
    connect(setup, &QPushButton::clicked, this, [this] { device_.setup(this); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(help, &QPushButton::clicked, this, [] { showHelpTopic(kHelpTopic); });
    auto* row = new QHBoxLayout(buttons_);
    for (QWidget* b : std::initializer_list<QWidget*>{print, preview, setup, ok, help, mouseHelp}) {
        row->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(status_);
    // Cancel and the button panel share the window; showCounting() shows one of them at a time.
    layout->addWidget(cancel_, 0, Qt::AlignRight);
    layout->addWidget(buttons_);
    installWhatsThis(this,
                     {{"PrintButton", "Click here to print the zip code count report"},
                      {"PreviewButton", "Click here to preview the zip code count report"}},
                     kHelpTopic);
}

TCountZipCodes::~TCountZipCodes() = default;

QString TCountZipCodes::statusText() const {
    return status_->text();
}

void TCountZipCodes::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Counting starts only the first time the window appears.
    if (started_) return;
    started_ = true;
    // Queued with zero delay so the window is painted before the count takes over. A failed or
    // cancelled count closes the window through QDialog::reject(), which skips the question asked
    // in reject().
    QTimer::singleShot(0, this, [this] {
        if (!count()) QDialog::reject();
    });
}

void TCountZipCodes::showCounting(bool counting) {
    buttons_->setVisible(!counting);
    cancel_->setVisible(counting);
}

bool TCountZipCodes::count() {
    showCounting(true);
    // done_ stays false until a count finishes, so report() recounts after a failed or cancelled
    // run.
    lines_.clear();
    done_ = false;
    status_->setText(QStringLiteral("Reading database records..."));
    // A non-null running_ is how reject() detects a count in progress.
    running_ = std::make_unique<ZipCountRun>(table_);
    std::optional<ZipTally> tally;
    try {
        tally = running_->run([this](std::uint32_t recNo) {
            status_->setText(QStringLiteral("Reading record %1").arg(recNo));
            // All events are processed, so Cancel and closing the window reach reject() during the
            // scan.
            QCoreApplication::processEvents();
        });
    } catch (const std::exception& e) {
        // After an error the tally stays empty and the count is treated as failed.
        showError(QString::fromUtf8(e.what()), windowTitle());
    }
    // Cleared before the buttons return, so a later Cancel or close just closes.
    running_.reset();
    showCounting(false);
    if (!tally) return false;
    status_->setText(QStringLiteral("Sorting Zip Codes..."));
    lines_ = tally->reportLines();
    done_ = true;
    QApplication::beep();
    status_->setText(QStringLiteral("Finished counting. Press Print or Preview for the report"));
    return true;
}

void TCountZipCodes::reject() {
    if (!running_) {
        QDialog::reject();
        return;
    }
    if (ask(QStringLiteral("Cancel Count?"), QStringLiteral("CANCEL"))) running_->requestCancel();
}

void TCountZipCodes::print() {
    report(false);
}
void TCountZipCodes::preview() {
    report(true);
}

void TCountZipCodes::report(bool preview) {
    // A report needs a finished count; if recounting fails, nothing is printed.
    if (!done_ && !count()) return;
    if (!checkPrinter()) return;
    // Only printing asks where to send the output; a preview uses the recording.
    if (!preview && !device_.chooseOutput(this)) return;
    PrintJob job(portraitPaper(device_.printer()));
    QString error;
    TPrintStatus status(
        preview ? TPrintStatus::Mode::Preview : TPrintStatus::Mode::Print, job,
        [&](PrintJob& j, TPrintStatus& s) {
            printZipReport(j, lines_, [&s] { return s.stopRequested(); });
            // The recording is sent only when printing and the job was not aborted; a send error
            // is shown after the status dialog closes.
            if (!preview && !j.aborted()) device_.send(j.recording(), &error);
        },
        this);
    status.setObjectName(QStringLiteral("TZipReport"));
    centreDialog(&status, this);
    SurfaceDialogs::runner()(status);
    if (!error.isEmpty()) showError(error, windowTitle());
    // A preview that was stopped part way still shows the recording made so far.
    if (preview && (status.outcome() == TPrintStatus::Outcome::Completed ||
                    status.outcome() == TPrintStatus::Outcome::Stopped)) {
        showPreview(job.recording(), QStringLiteral("Preview Zipcode Count"), 100, settingsFile_,
                    this);
    }
}

void showCountZipCodes(const DataRoot& root, xbase::Table* addressTable, bool,
                       QWidget* mainWindow) {
    // Nothing opens without an address table or when checkPrinter() fails.
    if (!addressTable || !checkPrinter()) return;
    TCountZipCodes dialog(*addressTable, root.settingsFile(), mainWindow);
    centreDialog(&dialog, mainWindow);
    SurfaceDialogs::runner()(dialog);
}

}  // namespace vm
