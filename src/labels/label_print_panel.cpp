#include "labels/label_print_panel.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

#include "core/dialog_placement.h"
#include "core/messages.h"
#include "core/named_widget.h"
#include "design/preview_form.h"
#include "design/print_status.h"
#include "design/record_choice_box.h"
#include "design/surface_dialogs.h"
#include "labels/label_output.h"
#include "labels/label_printing.h"
#include "labels/presort_window.h"
#include "labels/select_specific_labels.h"
#include "layout/graphic_control.h"
#include "print/job_players.h"
#include "print/print_job.h"

namespace vm {

namespace {

const QString kCaption = QStringLiteral("Print Labels");

std::unique_ptr<QPrinter> systemPrinter(const QString& name) {
    return std::make_unique<QPrinter>(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
}

}  // namespace

LabelPrintPanel::LabelPrintPanel(const PrintTableContext& context, QString settingsFile,
                                 CurrentSetup currentSetup, LayoutPath layoutPath, QWidget* parent)
    : QWidget(parent),
      context_(context),
      settingsFile_(std::move(settingsFile)),
      currentSetup_(std::move(currentSetup)),
      layoutPath_(std::move(layoutPath)),
      printers_(PrinterList::systemPrinters, false),
      openPrinter_(systemPrinter) {
    what_ = new RecordChoiceBox(RecordChoice::Filter, context_.mainFiltered, this);
    presort_ = namedWidget<QCheckBox>("Presort for Bulk Mail", "PresortCheck", what_);
    what_->addOption(presort_);
    connect(what_, &RecordChoiceBox::changed, this, &LabelPrintPanel::choiceChanged);
    connect(presort_, &QCheckBox::toggled, this, [this] { presort_plan_.reset(); });

    printer_ = new QComboBox(this);
    printer_->setObjectName(QStringLiteral("PrinterCombo"));
    fillPrinters();
    auto* printNow = namedWidget<QPushButton>("Print", "PrintNow", this);
    auto* preview = namedWidget<QPushButton>("Preview", "Previewbutton", this);
    connect(printNow, &QPushButton::clicked, this, &LabelPrintPanel::print);
    connect(preview, &QPushButton::clicked, this, &LabelPrintPanel::preview);
    // Labels need records to print.
    setEnabled(context_.hasRecords());

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(printNow);
    buttons->addWidget(preview);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(what_);
    layout->addWidget(printer_);
    layout->addLayout(buttons);
}

LabelPrintPanel::~LabelPrintPanel() = default;

void LabelPrintPanel::setPrinterSource(PrinterList::Source source) {
    printers_ = PrinterList(std::move(source), false);
    fillPrinters();
}

void LabelPrintPanel::fillPrinters() {
    printer_->clear();
    printer_->addItems(printers_.names());
    printer_->setCurrentIndex(
        std::max(0, int(printers_.names().indexOf(printers_.defaultPrinter()))));
}

void LabelPrintPanel::choiceChanged() {
    presort_plan_.reset();
    // A single record is no mailing to presort.
    if (what_->onlyCurrent()) presort_->setChecked(false);
    presort_->setEnabled(!what_->onlyCurrent());
}

RecordRequest LabelPrintPanel::request() const {
    return what_->request();
}

void LabelPrintPanel::run(bool printing) {
    if (!context_.hasRecords()) return;
    // Designing and previewing need no printer; printing does.
    if (printing && !checkPrinter(printers_)) return;
    const LabelSetup setup = currentSetup_();
    TSelectSpecificLabels positions(setup, {mask_, copies_, printer_->currentText()},
                                    printers_.names(), presort_->isChecked(), window());
    centreDialog(&positions, window());
    if (!SurfaceDialogs::runner()(positions)) return;
    const TSelectSpecificLabels::Choice chosen = positions.choice();
    mask_ = chosen.mask;
    copies_ = chosen.copies;
    printer_->setCurrentIndex(printer_->findText(chosen.printer));
    TGLabelObjectFiler::Objects objects;
    if (const auto problem = loadLabelLayout(layoutPath_(setup), objects)) return inform(*problem);
    LabelRunInput input{{}, setup, mask_, copies_};
    for (const auto& object : objects) input.objects.push_back(object.get());

    xbase::Table& table = *context_.table;
    try {
        PrintRecordScope scope(table);
        scope.select(request(), context_);
        if (presort_->isChecked()) {
            if (!presortReady(table)) return;
            input.presort = &*presort_plan_;
            inform(
                QStringLiteral("Labels will print/preview in the following order:\n"
                               "  1. 5-Digit presort\n  2. 3-Digit presort\n  3. ADC presort"));
        }
        std::unique_ptr<QPrinter> printer;
        if (printing) {
            printer = openPrinter_(chosen.printer);
            if (!setLabelPaper(*printer, setup) && !ask(paperQuestion(setup), kCaption)) return;
        }
        PrintJob job(labelPaper(setup));
        prepareLabelJob(job, !printing);
        bool sent = true;
        TPrintStatus status(
            printing ? TPrintStatus::Mode::Print : TPrintStatus::Mode::Preview, job,
            [&](PrintJob& j, TPrintStatus& s) {
                const LabelRunResult result = runTableLabels(
                    j, input, table, [&s] { return s.stopRequested(); },
                    [] { QCoreApplication::processEvents(); });
                // An empty choice of records prints nothing.
                if (printer && !j.aborted() && result.labels > 0) {
                    sent = printJob(j.recording(), *printer);
                }
            },
            window());
        status.setTexts(labelStatusTexts());
        centreDialog(&status, window());
        SurfaceDialogs::runner()(status);
        if (!sent) {
            showError(QStringLiteral("The labels could not be sent to the printer %1.")
                          .arg(chosen.printer),
                      kCaption);
        }
        if (input.presort && input.presort->unknownRecords > 0) {
            inform(QStringLiteral("%1 records whose ZIP code could not be sorted came last, "
                                  "under \"** Unknown\".")
                       .arg(input.presort->unknownRecords));
        }
        const auto outcome = status.outcome();
        if (!printing && (outcome == TPrintStatus::Outcome::Completed ||
                          outcome == TPrintStatus::Outcome::Stopped)) {
            showPreview(job.recording(), QStringLiteral("Preview Labels"), 2, settingsFile_,
                        window());
        }
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()), kCaption);
    }
}

}  // namespace vm

namespace vm {

bool LabelPrintPanel::presortReady(xbase::Table& table) {
    if (presort_plan_) return true;
    // PRESORT.PSL goes beside the settings, in the data root.
    const QString psl =
        settingsFile_.isEmpty()
            ? QString()
            : QFileInfo(settingsFile_).dir().filePath(QStringLiteral("PRESORT.PSL"));
    TSortBulkMail sorting(table, psl, window());
    centreDialog(&sorting, window());
    SurfaceDialogs::runner()(sorting);
    presort_plan_ = sorting.plan();
    return presort_plan_.has_value();
}

}  // namespace vm
