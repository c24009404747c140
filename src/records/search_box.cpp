#include "records/search_box.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "records/sort_orders.h"

namespace vm {

TSearchBox::TSearchBox(const QString& orderName, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TSearchBox"));
    setWindowTitle(QStringLiteral("Search"));
    auto* layout = new QVBoxLayout(this);

    auto* orderLabel = new QLabel(QStringLiteral("Search &Order"), this);
    layout->addWidget(orderLabel);
    order_ = new QComboBox(this);
    order_->setObjectName(QStringLiteral("SearchOrder"));
    for (const SortOrder& order : sortOrders()) order_->addItem(order.name);
    orderLabel->setBuddy(order_);
    layout->addWidget(order_);

    prompt_ = new QLabel(this);
    prompt_->setObjectName(QStringLiteral("SearchPrompt"));
    layout->addWidget(prompt_);
    auto* textLabel = new QLabel(QStringLiteral("&Search for"), this);
    layout->addWidget(textLabel);
    text_ = new QLineEdit(this);
    text_->setObjectName(QStringLiteral("SearchFor"));
    textLabel->setBuddy(text_);
    layout->addWidget(text_);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OkButton"));
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("CancelButton"));
    QPushButton* help = buttons->addButton(QStringLiteral("Help"), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("HelpButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { emit helpRequested(kHelpTopic); });
    layout->addWidget(buttons);

    const SortOrder* current = findSortOrder(orderName);
    order_->setCurrentIndex(current ? order_->findText(current->name) : 0);
    connect(order_, &QComboBox::currentIndexChanged, this, &TSearchBox::orderChanged);
    orderChanged();
}

QString TSearchBox::orderName() const {
    return order_->currentText();
}

int TSearchBox::orderPosition() const {
    return order_->currentIndex();
}

QString TSearchBox::text() const {
    return text_->text();
}

void TSearchBox::orderChanged() {
    prompt_->setText(QStringLiteral("Search ") + orderName() + QStringLiteral(" starting with..."));
    text_->setFocus();
}

}  // namespace vm
