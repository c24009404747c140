#include "preferences_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/dialog_placement.h"
#include "core/messages.h"
#include "core/whats_this.h"

namespace vm {

namespace {

constexpr int kAddingCount = 3;
constexpr int kCarryCount = 7;
constexpr int kSkipColumns = 3;

// Captions in the order of addingSwitches().
const char* const kCaptions[] = {
    "Enter today's date in the date field",
    "Automatically insert city and state/province",
    "Automatically check for duplicate names",
    // carry forward
    "Organization",
    "Address 1",
    "Address 2",
    "City",
    "State/Province",
    "Zip/Postal Code",
    "Country",
    // skip
    "Organization",
    "Phone #1",
    "E-Mail",
    "State/Province",
    "Zip/Postal Code",
    "Country",
    "Address 2",
    "Last Name",
    "Middle Initial",
    "First Name",
    "Title",
    "Phone #2",
    "Fax",
    "Codes",
    "Prefix",
    "Comments #1",
    "Date",
    "Comments #2",
};
static_assert(std::size(kCaptions) == kAddingCount + kCarryCount + 18);

const char* const kAddingHelp[] = {
    "A new record gets today's date.",
    "The city and state/province of a new record are looked up from the ZIP or postal code "
    "you type.",
    "Before a record is added, the file is searched for the same first and last name.",
};
const char* const kCarryHelp =
    "A new record takes this field from the record that was current when you chose Add.";
const char* const kSkipHelp = "While you add a record, the Tab key passes over this field.";
const char* const kCountryHelp =
    "The country a new record gets when no country is carried forward.";

}  // namespace

TPreferences::TPreferences(const QString& settingsFile, QWidget* parent)
    : QDialog(parent), settings_(settingsFile) {
    setObjectName(QStringLiteral("Preferences"));
    setWindowTitle(QStringLiteral("Preferences"));
    switches_.resize(addingSwitches().size(), nullptr);

    auto* top = new QHBoxLayout;
    top->addWidget(buildAddingGroup(), 3);
    top->addWidget(buildCarryGroup(), 2);

    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("OkButton"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    auto* help = new QPushButton(QStringLiteral("Help"), this);
    help->setObjectName(QStringLiteral("HelpButton"));
    QToolButton* whatsThis = makeWhatsThisButton(this);
    connect(ok, &QPushButton::clicked, this, &TPreferences::OkButtonClick);
    connect(cancel, &QPushButton::clicked, this, &TPreferences::CancelButtonClick);
    connect(help, &QPushButton::clicked, this, &TPreferences::HelpButtonClick);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    buttons->addWidget(whatsThis);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buildSkipGroup());
    layout->addLayout(buttons);

    setPreferences(settings_.adding());
}

QCheckBox* TPreferences::makeSwitch(int index, QWidget* parent) {
    auto* box = new QCheckBox(QString::fromUtf8(kCaptions[index]), parent);
    box->setObjectName(QString(addingSwitches()[index].key));
    switches_[index] = box;
    return box;
}

QWidget* TPreferences::buildAddingGroup() {
    auto* group = new QGroupBox(QStringLiteral(" When adding new records"), this);
    auto* layout = new QVBoxLayout(group);
    for (int i = 0; i < kAddingCount; ++i) {
        QCheckBox* box = makeSwitch(i, group);
        offerWhatsThis(box, QString::fromUtf8(kAddingHelp[i]), kHelpTopic);
        layout->addWidget(box);
    }
    auto* country = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Default Country Name"), group);
    defaultCountry_ = new QLineEdit(group);
    defaultCountry_->setObjectName(QStringLiteral("DefaultCountry"));
    defaultCountry_->setMaxLength(kDefaultCountryLength);
    label->setBuddy(defaultCountry_);
    offerWhatsThis(defaultCountry_, QString::fromUtf8(kCountryHelp), kHelpTopic);
    country->addWidget(label);
    country->addWidget(defaultCountry_, 1);
    layout->addLayout(country);
    layout->addStretch(1);
    return group;
}

QWidget* TPreferences::buildCarryGroup() {
    auto* group = new QGroupBox(QStringLiteral("Carry forward the following fields:"), this);
    auto* layout = new QVBoxLayout(group);
    for (int i = kAddingCount; i < kAddingCount + kCarryCount; ++i) {
        QCheckBox* box = makeSwitch(i, group);
        offerWhatsThis(box, QString::fromUtf8(kCarryHelp), kHelpTopic);
        layout->addWidget(box);
    }
    return group;
}

QWidget* TPreferences::buildSkipGroup() {
    auto* group = new QGroupBox(QStringLiteral("Skip through the following fields:"), this);
    auto* layout = new QGridLayout(group);
    const int first = kAddingCount + kCarryCount;
    const int count = int(addingSwitches().size()) - first;
    const int rows = (count + kSkipColumns - 1) / kSkipColumns;
    // Down the columns, in the order of the keys.
    for (int n = 0; n < count; ++n) {
        QCheckBox* box = makeSwitch(first + n, group);
        offerWhatsThis(box, QString::fromUtf8(kSkipHelp), kHelpTopic);
        layout->addWidget(box, n % rows, n / rows);
    }
    return group;
}

AddingPreferences TPreferences::preferences() const {
    AddingPreferences p;
    const auto all = addingSwitches();
    for (std::size_t i = 0; i < all.size(); ++i) p.*all[i].flag = switches_[i]->isChecked();
    p.defaultCountry = defaultCountry_->text();
    return p;
}

void TPreferences::setPreferences(const AddingPreferences& p) {
    const auto all = addingSwitches();
    for (std::size_t i = 0; i < all.size(); ++i) switches_[i]->setChecked(p.*all[i].flag);
    defaultCountry_->setText(p.defaultCountry.left(kDefaultCountryLength));
}

void TPreferences::OkButtonClick() {
    // Closing as if saved would lose the user's choices without a word.
    if (!settings_.writeAdding(preferences())) {
        inform(QStringLiteral("The preferences could not be saved.\r\n") + settings_.errorString());
    }
    accept();
}

void TPreferences::CancelButtonClick() {
    reject();
}

void TPreferences::HelpButtonClick() {
    emit helpRequested(kHelpTopic);
}

void TPreferences::showEvent(QShowEvent* event) {
    if (!placed_) {
        placed_ = true;
        centreDialog(this, parentWidget());
    }
    QDialog::showEvent(event);
}

}  // namespace vm
