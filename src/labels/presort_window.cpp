#include "labels/presort_window.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QTimer>
#include <QVBoxLayout>

#include "core/messages.h"
#include "labels/presort_feed.h"
#include "xbase/table.h"

namespace vm {

TSortBulkMail::TSortBulkMail(xbase::Table& table, QString psl, QWidget* parent)
    : QDialog(parent), table_(table), psl_(std::move(psl)) {
    setObjectName(QStringLiteral("TSortBulkMail"));
    setWindowTitle(QStringLiteral("Bulk Mail Presorting"));
    progress_ = new QLabel(this);
    progress_->setObjectName(QStringLiteral("ProgressText"));
    progress_->setMinimumWidth(260);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    connect(cancel, &QPushButton::clicked, this, &TSortBulkMail::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(progress_);
    layout->addWidget(cancel, 0, Qt::AlignCenter);
}

QString TSortBulkMail::progressText() const {
    return progress_->text();
}

void TSortBulkMail::setProgress(const QString& text) {
    progress_->setText(text);
    QCoreApplication::processEvents();
}

void TSortBulkMail::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (started_) return;
    started_ = true;
    // After the window is on the screen.
    QTimer::singleShot(0, this, &TSortBulkMail::run);
}

void TSortBulkMail::reject() {
    if (!running_) return QDialog::reject();
    // The reading stops after its current record.
    if (ask(QStringLiteral("Cancel PRESORT?"), windowTitle())) stop_ = true;
}

void TSortBulkMail::run() {
    running_ = true;
    setProgress(QStringLiteral("Reading database records..."));
    const auto zips = readPresortZips(table_, [this](std::uint32_t recNo) {
        setProgress(QStringLiteral("Reading record %1").arg(recNo));
        return !stop_;
    });
    if (!zips || stop_) {
        running_ = false;
        return QDialog::reject();
    }
    setProgress(QStringLiteral("Sorting Zip Codes..."));
    PresortPlan plan = planPresort(*zips);
    QSaveFile file(psl_);
    if (!psl_.isEmpty() && (!file.open(QIODevice::WriteOnly) ||
                            file.write(presortFileText(plan.groups)) < 0 || !file.commit())) {
        running_ = false;
        showError(QStringLiteral("%1 cannot be written: %2").arg(psl_, file.errorString()),
                  windowTitle());
        return QDialog::reject();
    }
    plan_ = std::move(plan);
    running_ = false;
    accept();
}

}  // namespace vm
