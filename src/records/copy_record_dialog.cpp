#include "records/copy_record_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace vm {

TCopyToClipBoard::TCopyToClipBoard(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TCopyToClipBoard"));
    setWindowTitle(QStringLiteral("Copy Record To Clipboard"));
    auto* layout = new QVBoxLayout(this);
    auto box = [this, layout](const QString& text, const char* name) {
        auto* check = new QCheckBox(text, this);
        check->setObjectName(QLatin1String(name));
        check->setChecked(true);
        layout->addWidget(check);
        return check;
    };
    name_ = box(QStringLiteral("Name, Organization, Title"), "NameGroup");
    address_ = box(QStringLiteral("Address"), "AddressGroup");
    phones_ = box(QStringLiteral("Phone Numbers"), "PhoneGroup");
    codes_ = box(QStringLiteral("Codes"), "CodesGroup");
    // "&&" shows one ampersand.
    comments_ = box(QStringLiteral("Comments 1 && 2"), "CommentsGroup");

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OkButton"));
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("CancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

ClipboardGroups TCopyToClipBoard::groups() const {
    return {name_->isChecked(), address_->isChecked(), phones_->isChecked(), codes_->isChecked(),
            comments_->isChecked()};
}

}  // namespace vm
