#include "design/print_status.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/messages.h"
#include "print/print_job.h"

namespace vm {

TPrintStatus::TPrintStatus(Mode mode, PrintJob& job, Loop loop, QWidget* parent)
    : QDialog(parent), mode_(mode), job_(job), loop_(std::move(loop)) {
    setObjectName(QStringLiteral("TPrintStatus"));
    const bool preview = mode_ == Mode::Preview;
    setWindowTitle(preview ? QStringLiteral("Preview Status") : QStringLiteral("Print Status"));
    auto* layout = new QVBoxLayout(this);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("StatusLabel"));
    status_->setMinimumWidth(280);
    layout->addWidget(status_);
    button_ = new QPushButton(preview ? QStringLiteral("Stop") : QStringLiteral("Cancel"), this);
    button_->setObjectName(QStringLiteral("StatusButton"));
    layout->addWidget(button_, 0, Qt::AlignHCenter);
    connect(button_, &QPushButton::clicked, this, &TPrintStatus::buttonClicked);
}

QString TPrintStatus::statusText() const {
    return status_->text();
}

void TPrintStatus::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (started_) return;
    started_ = true;
    // Once the window is on the screen.
    QTimer::singleShot(0, this, &TPrintStatus::run);
}

void TPrintStatus::run() {
    job_.setStatusHandler([this](const QString& text) { status_->setText(text); });
    status_->setText(job_.statusText());  // the first page, before any change
    job_.setYieldHandler([] { QCoreApplication::processEvents(); });
    loop_(job_, *this);
    job_.setYieldHandler({});
    job_.setStatusHandler({});
    const bool preview = mode_ == Mode::Preview;
    QString ending;
    if (job_.aborted()) {
        outcome_ = Outcome::Canceled;
        ending = preview ? texts_.previewCanceled : texts_.canceled;
    } else if (stop_) {
        outcome_ = Outcome::Stopped;
        ending = QString(texts_.stopped)
                     .replace(QStringLiteral("%p"), QString::number(job_.pageNumber()));
    } else {
        outcome_ = Outcome::Completed;
        if (preview) return accept();  // on to the preview
        ending = texts_.completed;
    }
    status_->setText(job_.statusText() + ending);
    button_->setText(QStringLiteral("Ok"));
}

void TPrintStatus::buttonClicked() {
    if (outcome_ != Outcome::Running) return accept();
    if (mode_ == Mode::Preview) {
        stop_ = true;
    } else if (ask(texts_.cancelQuestion, windowTitle())) {
        stop_ = true;
        job_.abort();
    }
}

void TPrintStatus::reject() {
    // Escape or the close box while running is the button; after, it closes.
    if (outcome_ == Outcome::Running) return buttonClicked();
    QDialog::reject();
}

}  // namespace vm
