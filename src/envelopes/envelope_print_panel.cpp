#include "envelopes/envelope_print_panel.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QFileDialog>
#include <QPushButton>

#include "core/dialog_placement.h"
#include "core/help_calls.h"
#include "core/messages.h"
#include "core/named_widget.h"
#include "core/printer_check.h"
#include "design/preview_form.h"
#include "design/print_status.h"
#include "design/record_choice_box.h"
#include "design/surface_dialogs.h"
#include "envelopes/envelope_feed.h"
#include "envelopes/envelope_output.h"
#include "envelopes/envelope_preprint.h"
#include "envelopes/envelope_print_run.h"
#include "envelopes/envelope_printer.h"
#include "layout/graphic_control.h"
#include "layout/object_filer.h"
#include "print/job_players.h"
#include "print/print_job.h"

namespace vm {

namespace {

const QString kCaption = QStringLiteral("Print Envelope");
constexpr int kHelpTopic = 1082;

}  // namespace

EnvelopePrintPanel::EnvelopePrintPanel(const PrintTableContext& context, QString settingsFile,
                                       CurrentLayout currentLayout, LayoutPath layoutPath,
                                       QWidget* parent)
    : QWidget(parent),
      context_(context),
      settingsFile_(std::move(settingsFile)),
      currentLayout_(std::move(currentLayout)),
      layoutPath_(std::move(layoutPath)),
      // The system's default printer, or the built-in PDF printer without one.
      device_(std::make_unique<EnvelopePrinterDevice>(PrinterList().defaultPrinter())) {
    what_ = new RecordChoiceBox(RecordChoice::OnlyThis, context_.mainFiltered, this);
    print_ = namedWidget<QPushButton>("&Print", "PrintNow", this);
    print_->setDefault(true);
    preview_ = namedWidget<QPushButton>("Pre&view", "Previewbutton", this);
    auto* setup = namedWidget<QPushButton>("Printer Setup", "PrinterSetup", this);
    auto* help = namedWidget<QPushButton>("Help", "Helpbutton", this);
    connect(print_, &QPushButton::clicked, this, &EnvelopePrintPanel::print);
    connect(preview_, &QPushButton::clicked, this, &EnvelopePrintPanel::preview);
    connect(setup, &QPushButton::clicked, this, &EnvelopePrintPanel::printerSetup);
    connect(help, &QPushButton::clicked, this, [] { showHelpTopic(kHelpTopic); });
    // Envelopes need records to print.
    what_->setEnabled(context_.hasRecords());

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {print_, preview_, setup, help}) buttons->addWidget(b);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(what_, 1);
    layout->addLayout(buttons);
    loadPreferences();
}

EnvelopePrintPanel::~EnvelopePrintPanel() = default;

void EnvelopePrintPanel::setLayoutAvailable(bool available) {
    const bool can = available && context_.hasRecords();
    print_->setEnabled(can);
    preview_->setEnabled(can);
}

void EnvelopePrintPanel::loadPreferences() {
    if (settingsFile_.isEmpty()) return;
    feed_ = device_->loadPreferences(Settings(settingsFile_));
}

void EnvelopePrintPanel::printerSetup() {
    if (!runPrinterSetup(*device_, window())) return;
    if (settingsFile_.isEmpty()) return;
    Settings settings(settingsFile_);
    if (!device_->savePreferences(settings, feed_)) {
        showError(settings.errorString(), kCaption);
    }
}

bool EnvelopePrintPanel::choosePdfFile() {
    QFileDialog dialog(window(), QStringLiteral("Print Envelopes to PDF File"),
                       device_->printer().outputFileName(), QStringLiteral("PDF files (*.pdf)"));
    dialog.setObjectName(QStringLiteral("PdfFileDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (!SurfaceDialogs::runner()(dialog) || dialog.selectedFiles().isEmpty()) return false;
    device_->printer().setOutputFileName(dialog.selectedFiles().constFirst());
    return true;
}

void EnvelopePrintPanel::run(bool printing) {
    if (!context_.hasRecords()) return;
    loadPreferences();
    const EnvelopeLayout layout = currentLayout_();
    const std::optional<QString> path = layoutPath_(layout);
    TGLabelObjectFiler::Objects objects;
    if (const auto problem = loadEnvelopeLayout(path, objects)) return inform(*problem);
    std::vector<TGGraphicControl*> pieces;
    for (const auto& object : objects) pieces.push_back(object.get());

    device_->setEnvelopePaper(layout.paperNumber);
    device_->setOrientation(feed_.orientation);
    TEnvelopePrePrint confirm(*device_, feed_, layout.inches(), window());
    centreDialog(&confirm, window());
    if (!SurfaceDialogs::runner()(confirm)) return;
    feed_ = confirm.feed();
    if (!settingsFile_.isEmpty()) {
        Settings settings(settingsFile_);
        if (!device_->savePreferences(settings, feed_)) {
            showError(settings.errorString(), kCaption);
        }
    }

    // The built-in printer writes a PDF file: the user names it.
    if (printing && device_->isBuiltIn() && !choosePdfFile()) return;

    xbase::Table& table = *context_.table;
    try {
        PrintRecordScope scope(table);
        scope.select(what_->request(), context_);
        const QSizeF page = device_->pageInches();
        PrintJob job(envelopePaper(page, device_->orientation() != 0));
        prepareEnvelopeJob(job);
        EnvelopeRunSettings settings;
        settings.offset = envelopeOffset(feed_, page, layout.inches());
        settings.onlyCurrent = what_->onlyCurrent();
        settings.preview = !printing;
        settings.unprintable = device_->unprintableInches();
        bool sent = true;
        TPrintStatus status(
            printing ? TPrintStatus::Mode::Print : TPrintStatus::Mode::Preview, job,
            [&](PrintJob& j, TPrintStatus& s) {
                const EnvelopeRunResult result = runEnvelopes(
                    j, pieces, table, settings, [&s] { return s.stopRequested(); },
                    [] { QCoreApplication::processEvents(); });
                if (printing && !j.aborted() && result.envelopes > 0) {
                    sent = printJob(j.recording(), device_->printer());
                }
            },
            window());
        status.setTexts(envelopeStatusTexts());
        centreDialog(&status, window());
        SurfaceDialogs::runner()(status);
        if (!sent) {
            showError(QStringLiteral("The envelopes could not be sent to the printer %1.")
                          .arg(device_->printerName()),
                      kCaption);
        }
        const auto outcome = status.outcome();
        if (!printing && (outcome == TPrintStatus::Outcome::Completed ||
                          outcome == TPrintStatus::Outcome::Stopped)) {
            showPreview(job.recording(), QStringLiteral("Preview Envelope"), 1, settingsFile_,
                        window());
        }
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()), kCaption);
    }
}

}  // namespace vm
