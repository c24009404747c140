#include "records/new_record_dialog.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vm {

TGetFirstLastZip::TGetFirstLastZip(bool askZip, bool askNames, int lastWidth, int firstWidth,
                                   int zipWidth, QWidget* parent)
    : QDialog(parent), askZip_(askZip) {
    setObjectName(QStringLiteral("TGetFirstLastZip"));
    setWindowTitle(QStringLiteral("New Record"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);

    auto edit = [this](const char* name, int width) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(width);
        return e;
    };
    last_ = edit("LastName", lastWidth);
    first_ = edit("FirstName", firstWidth);
    zip_ = edit("Zip", zipWidth);
    auto* lastLabel = new QLabel(QStringLiteral("Last Name"), this);
    auto* firstLabel = new QLabel(QStringLiteral("First Name"), this);
    auto* zipLabel = new QLabel(QStringLiteral("Zip Code or Postal Code"), this);
    lastLabel->setBuddy(last_);
    firstLabel->setBuddy(first_);
    zipLabel->setBuddy(zip_);

    int row = 0;
    if (askNames) {
        grid->addWidget(lastLabel, row, 0);
        grid->addWidget(last_, row++, 1);
        grid->addWidget(firstLabel, row, 0);
        grid->addWidget(first_, row++, 1);
    } else {
        lastLabel->hide();
        last_->hide();
        firstLabel->hide();
        first_->hide();
    }
    // Without the names the ZIP takes the first row.
    if (askZip) {
        grid->addWidget(zipLabel, row, 0);
        grid->addWidget(zip_, row++, 1);
    } else {
        zipLabel->hide();
        zip_->hide();
    }

    auto* buttons = new QHBoxLayout;
    ok_ = new QPushButton(QStringLiteral("Ok [PgDn]"), this);
    ok_->setObjectName(QStringLiteral("OkButton"));
    // Not the default: an early Enter in a name must not skip the duplicate
    // check by ending the dialog.
    ok_->setAutoDefault(false);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    cancel->setAutoDefault(false);
    auto* help = new QPushButton(QStringLiteral("Help"), this);
    help->setObjectName(QStringLiteral("HelpButton"));
    help->setAutoDefault(false);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    layout->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { emit helpRequested(kHelpTopic); });
    connect(zip_, &QLineEdit::returnPressed, this, &QDialog::accept);
    last_->installEventFilter(this);
    first_->installEventFilter(this);
}

QString TGetFirstLastZip::lastName() const {
    return last_->text().trimmed();
}

QString TGetFirstLastZip::firstName() const {
    return first_->text().trimmed();
}

QString TGetFirstLastZip::zip() const {
    return askZip_ ? zip_->text().trimmed() : QString();
}

void TGetFirstLastZip::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_PageDown) {
        ok_->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TGetFirstLastZip::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == last_ || watched == first_) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // With no ZIP to ask for, leaving the first name ends the dialog.
        if (watched == first_ && !askZip_ && (enter || key == Qt::Key_Tab)) {
            accept();
            return true;
        }
        // Enter in a name moves on, as Tab does.
        if (enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace vm
