#include "system_reindex_dialog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/dialog_placement.h"
#include "core/messages.h"
#include "core/whats_this.h"

namespace vm {

TSystemReindex::TSystemReindex(const DataRoot& root, QWidget* mainWindow)
    : QDialog(mainWindow), root_(root), mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("SystemReindex"));
    setWindowTitle(QStringLiteral("Rebuild System Indexes"));

    gauge_ = new QProgressBar(this);
    gauge_->setObjectName(QStringLiteral("Gauge"));
    gauge_->setRange(0, 100);
    gauge_->setValue(0);
    gauge_->hide();

    statusLine_ = new QLabel(this);
    statusLine_->setObjectName(QStringLiteral("StatusLine"));
    statusLine_->setMinimumWidth(320);
    statusLine_->hide();

    reindexButton_ = new QPushButton(QStringLiteral("Reindex"), this);
    reindexButton_->setObjectName(QStringLiteral("ReindexButton"));
    reindexButton_->setDefault(true);
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton_->setObjectName(QStringLiteral("CancelButton"));
    helpButton_ = new QPushButton(QStringLiteral("Help"), this);
    helpButton_->setObjectName(QStringLiteral("HelpButton"));
    whatsThisButton_ = makeWhatsThisButton(this);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(reindexButton_);
    buttons->addWidget(cancelButton_);
    buttons->addWidget(helpButton_);
    buttons->addWidget(whatsThisButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(statusLine_);
    layout->addWidget(gauge_);
    layout->addStretch();
    layout->addLayout(buttons);

    connect(reindexButton_, &QPushButton::clicked, this, &TSystemReindex::ReindexButtonClick);
    connect(cancelButton_, &QPushButton::clicked, this, &TSystemReindex::reject);
    connect(helpButton_, &QPushButton::clicked, this, &TSystemReindex::HelpButtonClick);
}

void TSystemReindex::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!placed_) {
        placed_ = true;
        centreDialog(this, mainWindow_);
    }
}

void TSystemReindex::ReindexButtonClick() {
    if (rebuilding_) return;
    rebuilding_ = true;
    gauge_->setValue(0);
    gauge_->show();
    reindexButton_->setEnabled(false);
    cancelButton_->hide();
    helpButton_->hide();
    whatsThisButton_->hide();
    statusLine_->show();
    {
        BusyCursor busy;
        results_ = rebuildSystemIndexes(
            root_, [this](const QString& text) { showStatus(text); },
            [this](int percent) { showProgress(percent); });
    }
    gauge_->setValue(0);
    gauge_->hide();
    reindexButton_->setEnabled(true);
    cancelButton_->show();
    rebuilding_ = false;
    const QString failed = failedRebuildsMessage(results_);
    if (!failed.isEmpty()) inform(failed);
    accept();
}

void TSystemReindex::HelpButtonClick() {
    emit helpRequested(kHelpTopic);
}

// Repaints without taking the user's input: nothing may start or close the
// dialog while a table is half rebuilt.
void TSystemReindex::showStatus(const QString& text) {
    statusLine_->setText(text);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TSystemReindex::showProgress(int percent) {
    gauge_->setValue(std::clamp(percent, 0, 100));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TSystemReindex::reject() {
    if (rebuilding_) return;
    QDialog::reject();
}

void TSystemReindex::closeEvent(QCloseEvent* event) {
    if (rebuilding_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

}  // namespace vm
