#include "reindex_dialog.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/address_file.h"
#include "core/dialog_placement.h"
#include "xbase/table.h"

namespace vm {

TVLReindex::TVLReindex(xbase::Table& table, QWidget* parent) : QDialog(parent), table_(table) {
    setObjectName(QStringLiteral("TVLReindex"));
    setWindowTitle(QStringLiteral("Rebuild indexes for ") +
                   QFileInfo(QString::fromStdString(table.path().string())).fileName());
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("StatusLine"));
    gauge_ = new QProgressBar(this);
    gauge_->setObjectName(QStringLiteral("Gauge"));
    gauge_->setRange(0, 100);
    gauge_->hide();
    reindexButton_ = new QPushButton(QStringLiteral("Reindex"), this);
    reindexButton_->setObjectName(QStringLiteral("ReindexButton"));
    reindexButton_->setDefault(true);
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton_->setObjectName(QStringLiteral("CancelButton"));
    helpButton_ = new QPushButton(QStringLiteral("Help"), this);
    helpButton_->setObjectName(QStringLiteral("HelpButton"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(reindexButton_);
    buttons->addWidget(cancelButton_);
    buttons->addWidget(helpButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(status_);
    layout->addWidget(gauge_);
    layout->addLayout(buttons);
    setMinimumWidth(360);

    connect(reindexButton_, &QPushButton::clicked, this, &TVLReindex::reindex);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(helpButton_, &QPushButton::clicked, this, [this] { emit helpRequested(1040); });
}

void TVLReindex::showProgress(int percent) {
    gauge_->setValue(std::clamp(percent, 0, 100));
    // Let the window repaint while the work runs on this thread.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TVLReindex::reindex() {
    {
        BusyCursor busy;
        gauge_->show();
        reindexButton_->setEnabled(false);
        cancelButton_->hide();
        helpButton_->hide();
        status_->setText(QStringLiteral("Cleaning out old deleted records"));
        auto progress = [this](int percent) { showProgress(percent); };
        address_file::rebuild(table_, progress, progress, [this] {
            gauge_->setValue(0);
            status_->setText(QStringLiteral("Rebuilding indexes"));
        });
        gauge_->hide();
        gauge_->setValue(0);
        reindexButton_->setEnabled(true);
        cancelButton_->show();
    }
    accept();
}

}  // namespace vm
