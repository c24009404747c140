#include "new_database_dialogs.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "core/address_file.h"
#include "core/data_root.h"
#include "core/dialog_placement.h"
#include "core/messages.h"

namespace vm {

namespace {

// Captions of the width edits, in the order of the configurable fields.
const std::array<const char*, NewFileWidths::kCount> kLengthCaptions = {
    "Last Name",  "First Name", "Prefix", "Title",      "Organization", "Address #1",
    "Address #2", "City",       "State",  "Zip/Postal", "Country",      "Phone #1",
    "Phone #2",   "Fax",        "E-Mail", "Codes",      "Comments #1",  "Comments #2"};

// The order the dialog shows them in: first name before last name.
const std::array<int, NewFileWidths::kCount> kShownOrder = {1, 0,  2,  3,  4,  5,  6,  7,  8,
                                                            9, 10, 11, 12, 13, 14, 15, 16, 17};

QPushButton* button(const QString& text, const char* name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

}  // namespace

TSpecifyFieldLengths::TSpecifyFieldLengths(const NewFileWidths& widths,
                                           std::function<void(const NewFileWidths&)> save,
                                           QWidget* parent)
    : QDialog(parent), widths_(widths), save_(std::move(save)) {
    setObjectName(QStringLiteral("TSpecifyFieldLengths"));
    setWindowTitle(QStringLiteral("Specify Field Lengths"));
    auto* grid = new QGridLayout;
    for (int row = 0; row < NewFileWidths::kCount; ++row) {
        const int i = kShownOrder[row];
        auto* edit = new QLineEdit(QString::number(widths_.width(i)), this);
        edit->setObjectName(QStringLiteral("Edit") + QLatin1String(NewFileWidths::fieldNames()[i]));
        edit->setMaxLength(2);
        edit->installEventFilter(this);
        auto* label = new QLabel(QLatin1String(kLengthCaptions[i]), this);
        label->setBuddy(edit);
        const int column = (row % 2) * 2;
        grid->addWidget(label, row / 2, column);
        grid->addWidget(edit, row / 2, column + 1);
        edits_[i] = edit;
    }
    auto* note = new QLabel(
        QStringLiteral("NOTE: Minimum size = 10 characters                  Maximum size = 80 "
                       "characters"),
        this);
    keep_ = new QCheckBox(QStringLiteral("Use these settings for all new databases"), this);
    keep_->setObjectName(QStringLiteral("UseForAll"));
    auto* okButton = button(QStringLiteral("Ok"), "OkButton", this);
    okButton->setDefault(true);
    auto* cancelButton = button(QStringLiteral("Cancel"), "CancelButton", this);
    auto* defaultsButton = button(QStringLiteral("Defaults"), "DefaultsButton", this);
    auto* helpButton = button(QStringLiteral("Help"), "HelpButton", this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(defaultsButton);
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    buttons->addWidget(helpButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(note);
    layout->addWidget(keep_);
    layout->addLayout(buttons);
    connect(okButton, &QPushButton::clicked, this, &TSpecifyFieldLengths::ok);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(defaultsButton, &QPushButton::clicked, this, &TSpecifyFieldLengths::defaults);
    connect(helpButton, &QPushButton::clicked, this, [this] { emit helpRequested(2097); });
}

QLineEdit* TSpecifyFieldLengths::edit(const QString& field) const {
    for (int i = 0; i < NewFileWidths::kCount; ++i) {
        if (field.compare(QLatin1String(NewFileWidths::fieldNames()[i]), Qt::CaseInsensitive) ==
            0) {
            return edits_[i];
        }
    }
    return nullptr;
}

void TSpecifyFieldLengths::settle(int i) {
    bool number = false;
    const int value = edits_[i]->text().trimmed().toInt(&number);
    if (number && value >= 10 && value <= 80) {
        widths_.setWidth(i, value);
    } else {
        edits_[i]->setText(QString::number(widths_.width(i)));
    }
}

bool TSpecifyFieldLengths::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        for (int i = 0; i < NewFileWidths::kCount; ++i) {
            if (edits_[i] == watched) settle(i);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TSpecifyFieldLengths::defaults() {
    widths_ = NewFileWidths::dialogDefaults();
    for (int i = 0; i < NewFileWidths::kCount; ++i)
        edits_[i]->setText(QString::number(widths_.width(i)));
}

void TSpecifyFieldLengths::ok() {
    for (int i = 0; i < NewFileWidths::kCount; ++i) settle(i);
    if (keep_->isChecked() && save_) save_(widths_);
    accept();
}

TNewDataBaseName::TNewDataBaseName(QString dataDir, NewFileWidths widths,
                                   std::function<void(const NewFileWidths&)> saveWidths,
                                   std::function<bool(const QString&, const NewFileWidths&)> create,
                                   QWidget* parent)
    : QDialog(parent),
      dataDir_(std::move(dataDir)),
      widths_(widths),
      saveWidths_(std::move(saveWidths)),
      create_(std::move(create)) {
    setObjectName(QStringLiteral("TNewDataBaseName"));
    setWindowTitle(QStringLiteral("Create new database"));
    name_ = new QLineEdit(address_file::proposeNewName(dataDir_), this);
    name_->setObjectName(QStringLiteral("NameEdit"));
    name_->setMaxLength(8);
    auto* prompt = new QLabel(QStringLiteral("&Enter the database name (no extension)"), this);
    prompt->setBuddy(name_);
    invalid_ = new QLabel(
        QStringLiteral("Invalid name. Must start with A..Z, followed by A..Z,0..9 or \"_\" "
                       "(underscore)"),
        this);
    invalid_->setObjectName(QStringLiteral("InvalidName"));
    okButton_ = button(QStringLiteral("Ok [PgDn]"), "OkButton", this);
    okButton_->setDefault(true);
    okButton_->setShortcut(Qt::Key_PageDown);
    auto* cancelButton = button(QStringLiteral("Cancel"), "CancelButton", this);
    auto* lengthsButton =
        button(QStringLiteral("Specify Field Lengths"), "FieldLengthsButton", this);
    auto* helpButton = button(QStringLiteral("Help"), "HelpButton", this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lengthsButton);
    buttons->addStretch();
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton);
    buttons->addWidget(helpButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(name_);
    layout->addWidget(invalid_);
    layout->addLayout(buttons);

    connect(name_, &QLineEdit::textChanged, this, &TNewDataBaseName::nameChanged);
    connect(okButton_, &QPushButton::clicked, this, &TNewDataBaseName::ok);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(helpButton, &QPushButton::clicked, this, [this] { emit helpRequested(1037); });
    connect(lengthsButton, &QPushButton::clicked, this, [this] {
        specifyFieldLengths([this](TSpecifyFieldLengths& dialog) {
            centreDialog(&dialog, parentWidget());
            return dialog.exec();
        });
    });
    nameChanged();
}

void TNewDataBaseName::nameChanged() {
    const bool valid = address_file::isValidName(name_->text());
    okButton_->setEnabled(valid);
    invalid_->setVisible(!valid);
}

QString TNewDataBaseName::path() const {
    return QDir(dataDir_).filePath(name_->text() + QStringLiteral(".DBF"));
}

void TNewDataBaseName::specifyFieldLengths(const std::function<int(TSpecifyFieldLengths&)>& run) {
    TSpecifyFieldLengths dialog(widths_, saveWidths_, this);
    connect(&dialog, &TSpecifyFieldLengths::helpRequested, this, &TNewDataBaseName::helpRequested);
    if (run(dialog) == QDialog::Accepted) widths_ = dialog.widths();
}

void TNewDataBaseName::ok() {
    if (!address_file::isValidName(name_->text())) return;
    if (QFileInfo::exists(findIgnoringCase(dataDir_, name_->text() + QStringLiteral(".DBF")))) {
        inform(QStringLiteral("That file already exists.Please select another name"));
        return;
    }
    if (create_(path(), widths_)) accept();
}

}  // namespace vm
