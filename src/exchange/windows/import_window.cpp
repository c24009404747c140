/*
 * Builds the dialog shared by the imports and runs an import inside it. The constructor lays out
 * the file label, an options area that subclasses fill, the Select, Match and Import buttons, the
 * status line, the gauge, Cancel and Help. The three buttons call the subclass's virtual methods.
 * runImport builds an ImportRun on the stack and keeps it in run_ while it runs, so that reject()
 * can ask it to stop. It pumps events on each progress report, then shows the report and accepts
 * the dialog. run_ is non-null only inside runImport.
 */
#include "exchange/windows/import_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/help_calls.h"
#include "core/messages.h"
#include "core/named_widget.h"
#include "exchange/windows/import_report.h"

namespace vm {

ImportWindow::ImportWindow(xbase::Table& destination, const char* fileLabelName,
                           const QString& selectCaption, int helpTopic, QString shortDatePattern,
                           QWidget* parent)
    : QDialog(parent), destination_(destination) {
    options_.shortDatePattern = std::move(shortDatePattern);
    fileLabel_ = namedWidget<QLabel>(QStringLiteral("(none)"), fileLabelName, this);
    fileLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Created without a parent; adding it to the main layout below makes that layout its owner.
    optionsArea_ = new QVBoxLayout;

    buttonPanel_ = new QWidget(this);
    auto* panel = new QHBoxLayout(buttonPanel_);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* select = namedWidget<QPushButton>(selectCaption, "SelectButton", buttonPanel_);
    matchButton_ =
        namedWidget<QPushButton>(QStringLiteral("Match Fields"), "MatchButton", buttonPanel_);
    importButton_ =
        namedWidget<QPushButton>(QStringLiteral("Import"), "ImportButton", buttonPanel_);
    panel->addWidget(select);
    panel->addWidget(matchButton_);
    panel->addWidget(importButton_);
    panel->addStretch();

    status_ = namedWidget<QLabel>(QString(), "StatusLabel", this);
    gauge_ = new QProgressBar(this);
    gauge_->setObjectName(QStringLiteral("Gauge1"));
    gauge_->setRange(0, 100);
    // Hidden until a run starts.
    gauge_->hide();
    cancelButton_ = namedWidget<QPushButton>(QStringLiteral("Cancel"), "Cancelbutton", this);
    helpButton_ = namedWidget<QPushButton>(QStringLiteral("Help"), "Helpbutton", this);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(gauge_, 1);
    bottom->addStretch();
    bottom->addWidget(cancelButton_);
    bottom->addWidget(helpButton_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fileLabel_);
    layout->addLayout(optionsArea_);
    layout->addWidget(buttonPanel_);
    layout->addWidget(status_);
    layout->addLayout(bottom);
    setMinimumWidth(480);

    // The lambdas make the virtual call at click time, after construction, so the subclass's
    // overrides run.
    connect(select, &QPushButton::clicked, this, [this] { selectFile(); });
    connect(matchButton_, &QPushButton::clicked, this, [this] { matchFields(); });
    connect(importButton_, &QPushButton::clicked, this, [this] { startImport(); });
    connect(cancelButton_, &QPushButton::clicked, this, &ImportWindow::reject);
    connect(helpButton_, &QPushButton::clicked, this, [helpTopic] { showHelpTopic(helpTopic); });
    // The dialog starts with no file and with Match and Import disabled.
    showChoice(QString(), false, false);
}

void ImportWindow::showChoice(const QString& path, bool canMatch, bool canImport) {
    fileLabel_->setText(path.isEmpty() ? QStringLiteral("(none)") : path);
    matchButton_->setEnabled(canMatch);
    importButton_->setEnabled(canImport);
}

void ImportWindow::setStatus(const QString& text) {
    status_->setText(text);
}

void ImportWindow::reject() {
    // During the run Cancel (and Escape) stops it after the current record.
    if (run_) {
        run_->requestCancel();
        return;
    }
    QDialog::reject();
}

void ImportWindow::showProgress(int percent) {
    // The gauge gets the clamped value, while the watcher sees the value as reported.
    gauge_->setValue(std::clamp(percent, 0, 100));
    if (watcher_) watcher_(percent);
    // The run reports each new percentage only, so this runs at most a
    // hundred times: often enough for Cancel to be pressed.
    QApplication::processEvents();
}

void ImportWindow::runImport(ImportSource& source, MatchList matches) {
    // The run lives only for this call; run_ points to it and is reset before the method returns.
    ImportRun run(destination_, source, std::move(matches), options_);
    // The events pumped during the run could otherwise let Select, Match or Import be pressed
    // mid-run; Cancel stays visible.
    buttonPanel_->hide();
    helpButton_->hide();
    gauge_->setValue(0);
    gauge_->show();
    setStatus(QStringLiteral("Importing records"));
    run_ = &run;
    ImportResult result;
    QString failure;
    try {
        result = run.run([this](const ImportProgress& p) { showProgress(p.percent); });
    } catch (const std::exception& e) {
        failure = QStringLiteral("Unknown error while importing.\n") + QString::fromUtf8(e.what());
    }
    // Cleared before the message box, so Cancel or Escape from here on rejects the dialog as
    // usual.
    run_ = nullptr;
    setStatus(QString());
    gauge_->hide();
    inform(failure.isEmpty() ? importReport(result, source.positionWord()) : failure);
    accept();
}

}  // namespace vm
