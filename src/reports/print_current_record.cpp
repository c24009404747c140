#include "reports/print_current_record.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <map>

#include "core/dialog_placement.h"
#include "core/help_calls.h"
#include "core/messages.h"
#include "core/named_widget.h"
#include "core/shortdate.h"
#include "core/whats_this.h"
#include "design/preview_form.h"
#include "design/print_status.h"
#include "design/surface_dialogs.h"
#include "print/print_job.h"
#include "reports/report_run.h"
#include "reports/report_settings.h"

namespace vm {

namespace {

const QString kCaption = QStringLiteral("Print Current Record");
// The dialog's columns end after Address 2 and after E-mail.
constexpr int kFieldsPerColumn = 8;

std::map<QString, QString> whatsThisTexts() {
    const QString fields =
        QStringLiteral("Click to select/unselect fields to include in this printout");
    std::map<QString, QString> texts{
        {"All", "Check here to select/unselect all fields"},
        {"FieldsPanel", fields},
        {"CancelButton", "Click here to cancel and exit"},
        {"PrintNow", "Click here to print the current record now."},
        {"Previewbutton", "Click here to preview the current record now"},
        {"PrinterSetup", "Click here to set up the printer"},
        {"Helpbutton", "Click to bring up Windows Help for the program"},
    };
    for (const SheetField& field : kSheetFields) texts[QLatin1String(field.checkBox)] = fields;
    return texts;
}

}  // namespace

TPrintCurrentRecord::TPrintCurrentRecord(const xbase::Table& table, QString settingsFile,
                                         QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      table_(table),
      settingsFile_(std::move(settingsFile)) {
    setObjectName(QStringLiteral("TPrintCurrentRecord"));
    setWindowTitle(kCaption);

    auto* cancel = namedWidget<QPushButton>("&Cancel", "CancelButton", this);
    auto* print = namedWidget<QPushButton>("&Print", "PrintNow", this);
    auto* preview = namedWidget<QPushButton>("Pre&view", "Previewbutton", this);
    auto* setup = namedWidget<QPushButton>("Printer &Setup", "PrinterSetup", this);
    auto* help = namedWidget<QPushButton>("Help", "Helpbutton", this);
    QToolButton* mouseHelp = makeWhatsThisButton(this);
    mouseHelp->setObjectName(QStringLiteral("MouseHelpButton"));
    cancel->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(print, &QPushButton::clicked, this, &TPrintCurrentRecord::print);
    connect(preview, &QPushButton::clicked, this, &TPrintCurrentRecord::preview);
    connect(setup, &QPushButton::clicked, this, &TPrintCurrentRecord::printerSetup);
    connect(help, &QPushButton::clicked, this, [] { showHelpTopic(kHelpTopic); });

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cancel, print, preview, setup, help}) buttons->addWidget(b);
    buttons->addWidget(mouseHelp);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(buildFieldsPanel());
    layout->addLayout(buttons);
    installWhatsThis(this, whatsThisTexts(), kHelpTopic);
}

QWidget* TPrintCurrentRecord::buildFieldsPanel() {
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("FieldsPanel"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(panel);
    auto* heading = new QLabel(QStringLiteral("Fields to Print"), panel);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    all_ = namedWidget<QCheckBox>("All", "All", panel);
    all_->setChecked(true);
    connect(all_, &QCheckBox::clicked, this, &TPrintCurrentRecord::allClicked);
    grid->addWidget(heading, 0, 0);
    grid->addWidget(all_, 0, 1);
    for (int i = 0; i < kSheetFieldCount; ++i) {
        const SheetField& field = kSheetFields[i];
        boxes_[i] = namedWidget<QCheckBox>(QLatin1String(field.caption), field.checkBox, panel);
        boxes_[i]->setChecked(true);
        grid->addWidget(boxes_[i], 1 + i % kFieldsPerColumn, i / kFieldsPerColumn);
    }
    return panel;
}

void TPrintCurrentRecord::allClicked(bool on) {
    for (QCheckBox* box : boxes_) box->setChecked(on);
}

FieldChoice TPrintCurrentRecord::choice() const {
    FieldChoice chosen;
    for (int i = 0; i < kSheetFieldCount; ++i) chosen.ticked[i] = boxes_[i]->isChecked();
    return chosen;
}

void TPrintCurrentRecord::printerSetup() {
    device_.setup(this);
}

void TPrintCurrentRecord::run(bool preview) {
    // No print dialog here; only the built-in printer asks where its file goes.
    if (!preview && !device_.chooseOutput(this)) return;
    PrintJob job(device_.paper());
    prepareSingleRecordJob(job);
    const FieldChoice chosen = choice();
    // The record's date shows as the system shows dates; today's date in the
    // program's own short-date format.
    const QString pattern = systemShortDatePattern();
    const QString today = formatShortDate(QDate::currentDate(), defaultShortDatePattern);
    QString error;
    TPrintStatus status(
        preview ? TPrintStatus::Mode::Preview : TPrintStatus::Mode::Print, job,
        [&](PrintJob& j, TPrintStatus&) {
            // The loop runs inside the status window's event handling,
            // which an exception must not cross: a failed read ends the job.
            try {
                printSingleRecord(j, table_, chosen, today, pattern);
            } catch (const std::exception& e) {
                error = QString::fromUtf8(e.what());
                j.abort();
                return;
            }
            // On failure `send` says why in `error`.
            if (!preview && !j.aborted()) device_.send(j.recording(), &error);
        },
        this);
    status.setObjectName(QStringLiteral("TSingleRecordPrint"));
    status.setTexts(reportStatusTexts());
    centreDialog(&status, this);
    SurfaceDialogs::runner()(status);
    if (!error.isEmpty()) showError(error, kCaption);
    const auto outcome = status.outcome();
    if (preview && (outcome == TPrintStatus::Outcome::Completed ||
                    outcome == TPrintStatus::Outcome::Stopped)) {
        showPreview(job.recording(), QStringLiteral("Preview Report"), 2, settingsFile_, this);
    }
}

}  // namespace vm
