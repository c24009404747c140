#include "filters/tag_all_records.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <vector>

#include "core/dialog_placement.h"
#include "core/messages.h"
#include "xbase/error.h"
#include "xbase/table.h"

namespace vm {

TTagAllRecords::TTagAllRecords(xbase::Table& table, QString globalTagId, QWidget* parent)
    : QDialog(parent), table_(table), globalTagId_(std::move(globalTagId)) {
    setObjectName(QStringLiteral("TTagAllRecords"));
    setWindowTitle(QStringLiteral("Tagging"));
    status_ = new QLabel(QStringLiteral("Tagging Records"), this);
    status_->setObjectName(QStringLiteral("StatusLabel"));
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("CountLabel"));
    gauge_ = new QProgressBar(this);
    gauge_->setObjectName(QStringLiteral("Gauge"));
    gauge_->setRange(0, 100);
    gauge_->setValue(0);
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton_->setObjectName(QStringLiteral("CancelButton"));
    okButton_ = new QPushButton(QStringLiteral("Ok"), this);
    okButton_->setObjectName(QStringLiteral("OkButton"));
    okButton_->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancelButton_);
    buttons->addWidget(okButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(status_);
    layout->addWidget(count_);
    layout->addWidget(gauge_);
    layout->addLayout(buttons);
    setMinimumWidth(300);

    connect(cancelButton_, &QPushButton::clicked, this, &TTagAllRecords::cancelClicked);
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
}

void TTagAllRecords::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // After the dialog has been painted, so the user sees it work.
    if (!started_) QMetaObject::invokeMethod(this, &TTagAllRecords::run, Qt::QueuedConnection);
}

void TTagAllRecords::reject() {
    if (running_ || !started_) {
        if (running_) cancelClicked();
        return;
    }
    QDialog::reject();
}

void TTagAllRecords::cancelClicked() {
    if (!running_) {
        QDialog::reject();
        return;
    }
    if (ask(QStringLiteral("Cancel Tagging?"), QStringLiteral("CANCEL"))) stopped_ = true;
}

void TTagAllRecords::run() {
    if (started_) return;
    started_ = true;
    running_ = true;
    {
        BusyCursor busy;
        try {
            tagRecords();
        } catch (const xbase::Error& e) {
            // The records tagged so far stay tagged.
            if (table_.isModified()) table_.revert();
            stopped_ = true;
            showError(QString::fromUtf8(e.what()), QStringLiteral("Tag All Filter Matches"));
        }
    }
    running_ = false;
    finish();
}

void TTagAllRecords::tagRecords() {
    // The records are listed first: a tagged record may leave the query or
    // move in the order, and walking the query itself would then skip
    // records or meet them twice.
    std::vector<std::uint32_t> records;
    for (table_.first(); !table_.eof(); table_.next()) records.push_back(table_.recNo());
    const std::size_t tag = table_.requireField("TAG");
    const std::string id = globalTagId_.toStdString();
    for (std::uint32_t recNo : records) {
        if (stopped_) break;
        table_.go(recNo);
        table_.setString(tag, id);
        table_.commit();
        ++tagged_;
        count_->setText(QString::number(tagged_) + QStringLiteral(" tagged"));
        gauge_->setValue(static_cast<int>(std::lround(100.0 * tagged_ / records.size())));
        emit recordTagged(tagged_);
        // Lets Cancel be pressed between two records.
        QApplication::processEvents();
    }
}

void TTagAllRecords::finish() {
    table_.first();
    status_->setText(stopped_ ? QStringLiteral("Cancelled before completion")
                              : QStringLiteral("Complete"));
    count_->clear();
    cancelButton_->hide();
    okButton_->show();
    okButton_->setDefault(true);
    okButton_->setFocus();
}

}  // namespace vm
