#include "design/property_dialogs.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <climits>

namespace vm {

TGetLabelText::TGetLabelText(const QString& text, QWidget* parent)
    : PropertyDialog(QStringLiteral("TGetLabelText"), QStringLiteral("Text"), 40004, parent) {
    body()->addWidget(new QLabel(QStringLiteral("Enter Text"), this));
    edit_ = new QLineEdit(text, this);
    edit_->setObjectName(QStringLiteral("LabelText"));
    body()->addWidget(edit_);
}

QString TGetLabelText::text() const {
    return edit_->text();
}

TMultiLineTextEditor::TMultiLineTextEditor(const LayoutFont& font, const QStringList& lines,
                                           QWidget* parent)
    : PropertyDialog(QStringLiteral("TMultiLineTextEditor"),
                     QStringLiteral("Multi-line Text Editor"), 40001, parent) {
    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName(QStringLiteral("Memo"));
    memo_->setFont(font.toQFont());
    memo_->setPlainText(lines.join(QLatin1Char('\n')));
    // Typing or pasting past the limit keeps the first characters.
    connect(memo_, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = memo_->toPlainText();
        if (text.size() <= kMaxCharacters) return;
        QSignalBlocker quiet(memo_);
        memo_->setPlainText(text.left(kMaxCharacters));
        memo_->moveCursor(QTextCursor::End);
    });
    body()->addWidget(memo_);
}

QStringList TMultiLineTextEditor::lines() const {
    return memo_->toPlainText().split(QLatin1Char('\n'));
}

TGetCounter::TGetCounter(const CounterSettings& settings, QWidget* parent)
    : PropertyDialog(QStringLiteral("TGetCounter"), QStringLiteral("Counter"), 40006, parent) {
    auto* form = new QFormLayout;
    body()->addLayout(form);
    auto spin = [this](const char* name, int low, int high, int value) {
        auto* box = new QSpinBox(this);
        box->setObjectName(QLatin1String(name));
        box->setRange(low, high);
        box->setValue(value);
        return box;
    };
    start_ = spin("Startingnumber", INT_MIN, INT_MAX, settings.startingNumber);
    repeat_ = spin("RepeatFor", 1, 999, settings.repeatEach);
    zeros_ = spin("LeadingZeros", 0, 9, settings.leadingZeros);
    before_ = new QLineEdit(settings.textBefore, this);
    before_->setObjectName(QStringLiteral("TextBefore"));
    after_ = new QLineEdit(settings.textAfter, this);
    after_->setObjectName(QStringLiteral("TextAfter"));
    form->addRow(QStringLiteral("Starting Number"), start_);
    form->addRow(QStringLiteral("Repeat number for #of  labels?"), repeat_);
    form->addRow(QStringLiteral("Text  before"), before_);
    form->addRow(QStringLiteral("Text after"), after_);
    auto* zeros = new QHBoxLayout;
    zeros->addWidget(zeros_);
    zeros->addWidget(new QLabel(QStringLiteral(" digits"), this));
    form->addRow(QStringLiteral("Leading zeros to "), zeros);
}

CounterSettings TGetCounter::settings() const {
    return {repeat_->value(), start_->value(), before_->text(), after_->text(), zeros_->value()};
}

TFieldSelectionBox::TFieldSelectionBox(const QStringList& labels, const QString& current,
                                       QWidget* parent)
    : PropertyDialog(QStringLiteral("TFieldSelectionBox"), QStringLiteral("Select Field"), 40007,
                     parent) {
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("ListOfFields"));
    list_->addItems(labels);
    const auto at = labels.indexOf(current);
    list_->setCurrentRow(at >= 0 ? int(at) : 0);
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    body()->addWidget(list_);
}

std::optional<QString> TFieldSelectionBox::chosen() const {
    if (!list_->currentItem()) return std::nullopt;
    return list_->currentItem()->text();
}

TAddressLayout::TAddressLayout(const AddressLayoutSettings& s, QWidget* parent)
    : PropertyDialog(QStringLiteral("TAddressLayout"), QStringLiteral("Address Label Layout"),
                     40009, parent) {
    const std::pair<const char*, bool> parts[] = {{"&Name", s.useName},
                                                  {"&Title", s.useTitle},
                                                  {"&Organization", s.useCompany},
                                                  {"Address &1", s.useStreet},
                                                  {"Address &2", s.useStreet2},
                                                  {"City + &State", s.useCityState},
                                                  {"&Zip/Postal code", s.useZip},
                                                  {"&Phone #1", s.usePhone},
                                                  {"&Country", s.useCountry},
                                                  {"&Uppercase", s.upperCase}};
    for (const auto& [caption, on] : parts) {
        auto* box = new QCheckBox(QLatin1String(caption), this);
        box->setChecked(on);
        boxes_.push_back(box);
        body()->addWidget(box);
    }
    for (const char* caption :
         {"&After state", "&Before city", "A&fter country", "B&efore country"}) {
        auto* place = new QRadioButton(QLatin1String(caption), this);
        zipPlaces_.push_back(place);
        body()->addWidget(place);
    }
    const int zip = std::clamp(s.zipOptions, 0, 3);
    zipPlaces_[std::size_t(zip)]->setChecked(true);
    connect(boxes_[6], &QCheckBox::toggled, this, &TAddressLayout::zipTicked);
    zipTicked();
}

void TAddressLayout::zipTicked() {
    for (QRadioButton* place : zipPlaces_) place->setEnabled(boxes_[6]->isChecked());
}

AddressLayoutSettings TAddressLayout::settings() const {
    AddressLayoutSettings s;
    bool* flags[] = {&s.useName,      &s.useTitle, &s.useCompany, &s.useStreet,  &s.useStreet2,
                     &s.useCityState, &s.useZip,   &s.usePhone,   &s.useCountry, &s.upperCase};
    for (std::size_t i = 0; i < boxes_.size(); ++i) *flags[i] = boxes_[i]->isChecked();
    for (std::size_t i = 0; i < zipPlaces_.size(); ++i) {
        if (zipPlaces_[i]->isChecked()) {
            s.zipOptions = static_cast<int>(i);
            break;
        }
    }
    return s;
}

}  // namespace vm
