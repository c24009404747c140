#include "exchange/copy_out_dialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/help_calls.h"
#include "core/messages.h"
#include "core/named_widget.h"
#include "core/whats_this.h"
#include "design/surface_dialogs.h"
#include "exchange/export_target.h"
#include "exchange/import_match.h"
#include "xbase/table.h"

namespace vm {

namespace {

constexpr int kHelpTopic = 1047;
const QString kNoTarget = QStringLiteral("(none)");

struct SaveDialogSetup {
    QString filter;
    QString suffix;
};

SaveDialogSetup saveDialogSetup(ExportFormat format) {
    switch (format) {
        case ExportFormat::Dbf:
            return {QStringLiteral("DBF files (*.dbf *.DBF)"), QStringLiteral("DBF")};
        case ExportFormat::Csv:
            return {QStringLiteral("Text files (*.txt *.TXT *.csv *.CSV)"), QStringLiteral("TXT")};
        case ExportFormat::VCard:
            return {QStringLiteral("vCard files (*.vcf *.VCF)"), QStringLiteral("VCF")};
    }
    return {};
}

}  // namespace

TCopyOut::TCopyOut(xbase::Table& addressTable, bool mainFiltered, QString startDirectory,
                   QWidget* parent)
    : QDialog(parent), table_(addressTable), startDirectory_(std::move(startDirectory)) {
    setObjectName(QStringLiteral("TCopyOut"));
    setWindowTitle(QStringLiteral("Copy Records Out"));

    const std::uint32_t count = table_.queryCount();
    auto* records = namedWidget<QLabel>(
        mainFiltered ? QStringLiteral("The %1 records of the current filter are copied.").arg(count)
                     : QStringLiteral("All %1 records are copied.").arg(count),
        "RecordsLabel", this);
    fileLabel_ = namedWidget<QLabel>(kNoTarget, "FileName", this);
    fileLabel_->hide();
    saveAsButton_ = namedWidget<QPushButton>(QStringLiteral("Save As"), "SaveAsButton", this);
    saveAsButton_->setDefault(true);
    cancelButton_ = namedWidget<QPushButton>(QStringLiteral("Cancel"), "CancelButton", this);
    helpButton_ = namedWidget<QPushButton>(QStringLiteral("Help"), "HelpButton", this);
    whatsThisButton_ = makeWhatsThisButton(this);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QWidget* w : std::initializer_list<QWidget*>{saveAsButton_, cancelButton_, helpButton_,
                                                      whatsThisButton_}) {
        buttons->addWidget(w);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(records);
    layout->addWidget(buildFormatPanel());
    layout->addWidget(buildProgressPanel());
    layout->addWidget(fileLabel_);
    layout->addLayout(buttons);
    setMinimumWidth(420);

    connect(saveAsButton_, &QPushButton::clicked, this, &TCopyOut::saveAs);
    connect(cancelButton_, &QPushButton::clicked, this, &TCopyOut::cancelClicked);
    connect(helpButton_, &QPushButton::clicked, this, [] { showHelpTopic(kHelpTopic); });
    installWhatsThis(
        this,
        {{QStringLiteral("rbDBF"),
          QStringLiteral("Copies the records into a new address file with its memo file.")},
         {QStringLiteral("rbASCII"),
          QStringLiteral("Copies the records as comma-separated text, the field names first.")},
         {QStringLiteral("rbVCard"),
          QStringLiteral("Copies the records as electronic business cards (vCard).")},
         {QStringLiteral("SaveAsButton"),
          QStringLiteral("Chooses the file to copy to, then copies the records.")},
         {QStringLiteral("CancelButton"),
          QStringLiteral("Closes this window; while copying, stops the copy.")},
         {QStringLiteral("HelpButton"), QStringLiteral("Click to bring up help for this screen.")}},
        kHelpTopic);
}

QWidget* TCopyOut::buildFormatPanel() {
    formatPanel_ = new QWidget(this);
    formatPanel_->setObjectName(QStringLiteral("FormatPanel"));
    dbfButton_ =
        namedWidget<QRadioButton>(QStringLiteral("Copy to a &DBF file"), "rbDBF", formatPanel_);
    textButton_ = namedWidget<QRadioButton>(
        QStringLiteral("Copy to an &ASCII file (comma delimited)"), "rbASCII", formatPanel_);
    vCardButton_ =
        namedWidget<QRadioButton>(QStringLiteral("Copy to a &vCard file"), "rbVCard", formatPanel_);
    dbfButton_->setChecked(true);
    auto* layout = new QVBoxLayout(formatPanel_);
    for (QRadioButton* b : {dbfButton_, textButton_, vCardButton_}) {
        layout->addWidget(b);
        // Another format wants another file.
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on) setTarget({});
        });
    }
    return formatPanel_;
}

QWidget* TCopyOut::buildProgressPanel() {
    progressPanel_ = new QWidget(this);
    progressPanel_->setObjectName(QStringLiteral("ProgressPanel"));
    progress_ = new QProgressBar(progressPanel_);
    progress_->setObjectName(QStringLiteral("ProgressBar"));
    progress_->setRange(0, 100);
    status_ = namedWidget<QLabel>(QString(), "StatusLine", progressPanel_);
    auto* layout = new QVBoxLayout(progressPanel_);
    layout->addWidget(progress_);
    layout->addWidget(status_);
    progressPanel_->hide();
    return progressPanel_;
}

ExportFormat TCopyOut::format() const {
    if (textButton_->isChecked()) return ExportFormat::Csv;
    if (vCardButton_->isChecked()) return ExportFormat::VCard;
    return ExportFormat::Dbf;
}

void TCopyOut::setTarget(const QString& path) {
    target_ = path;
    fileLabel_->setText(path.isEmpty() ? kNoTarget : path);
}

void TCopyOut::saveAs() {
    const SaveDialogSetup setup = saveDialogSetup(format());
    QFileDialog dialog(this, QStringLiteral("Save As"), startDirectory_, setup.filter);
    dialog.setObjectName(QStringLiteral("SaveAsDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The overwrite question is this window's own.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(setup.suffix);
    if (!SurfaceDialogs::runner()(dialog) || dialog.selectedFiles().isEmpty()) {
        setTarget({});
        return;
    }
    useTarget(dialog.selectedFiles().constFirst());
}

bool TCopyOut::acceptTarget(const QString& path) {
    try {
        checkExportTarget(table_, path.toStdString(), format());
    } catch (const ExchangeError& e) {
        inform(QString::fromUtf8(e.what()));
        return false;
    }
    if (QFileInfo::exists(path)) {
        return askNoDefault(
            path + QStringLiteral(" already exists.\r\nDo you want to overwrite it?"),
            QStringLiteral("Warning!"));
    }
    return true;
}

void TCopyOut::useTarget(const QString& path) {
    setTarget(acceptTarget(path) ? path : QString());
    if (!target_.isEmpty()) copy();
}

void TCopyOut::copy() {
    for (QWidget* w : std::initializer_list<QWidget*>{formatPanel_, saveAsButton_, helpButton_,
                                                      whatsThisButton_}) {
        w->hide();
    }
    progressPanel_->show();
    status_->setText(QStringLiteral("Copying to ") + target_);
    try {
        ExportOptions options;
        options.format = format();
        ExportRun run(table_, target_.toStdString(), options);
        run_ = &run;
        const ExportResult result = run.run([this](int percent, std::uint32_t) {
            progress_->setValue(percent);
            // Cancel is read while the copy runs on this thread.
            QApplication::processEvents();
        });
        outcome_ = result.cancelled ? Outcome::Cancelled : Outcome::Written;
    } catch (const std::exception& e) {
        outcome_ = Outcome::Failed;
        run_ = nullptr;
        inform(QStringLiteral("There was an error copying\n") + QString::fromUtf8(e.what()));
    }
    run_ = nullptr;
    if (outcome_ == Outcome::Cancelled) {
        inform(QStringLiteral("Copy cancelled. ") + target_ +
               QStringLiteral(" was left as it was."));
    }
    accept();
}

void TCopyOut::reject() {
    cancelClicked();
}

void TCopyOut::cancelClicked() {
    if (!run_) {
        QDialog::reject();
        return;
    }
    if (askNoDefault(QStringLiteral("Cancel copy?"), QStringLiteral("Cancel")) && run_) {
        run_->requestCancel();
    }
}

}  // namespace vm
