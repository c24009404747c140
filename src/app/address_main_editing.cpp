// The main window's record editing: Add, Edit, Save, Cancel and Delete.
#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTextCursor>

#include "app/address_main.h"
#include "app/command_errors.h"
#include "core/dates.h"
#include "core/dialog_placement.h"
#include "core/messages.h"
#include "records/new_record.h"
#include "records/new_record_dialog.h"
#include "records/record_lookup.h"
#include "xbase/table.h"

namespace vm {

namespace {

// The adding preference that takes an edit out of the Tab order.
bool skipped(const AddingPreferences& p, const QString& field) {
    static const std::pair<const char*, bool AddingPreferences::*> skips[] = {
        {"LNAME", &AddingPreferences::skipLastName},
        {"FNAME", &AddingPreferences::skipFirstName},
        {"MIDDLE", &AddingPreferences::skipMiddleInitial},
        {"PREFIX", &AddingPreferences::skipPrefix},
        {"TITLE", &AddingPreferences::skipTitle},
        {"ORG", &AddingPreferences::skipOrganization},
        {"STREET2", &AddingPreferences::skipAddress2},
        {"STATE", &AddingPreferences::skipState},
        {"ZIP", &AddingPreferences::skipZip},
        {"COUNTRY", &AddingPreferences::skipCountry},
        {"PHONE", &AddingPreferences::skipPhone1},
        {"PHONE2", &AddingPreferences::skipPhone2},
        {"FAX", &AddingPreferences::skipFax},
        {"EMAIL", &AddingPreferences::skipEmail},
        {"CODES", &AddingPreferences::skipCodes},
        {"USER1", &AddingPreferences::skipComments1},
        {"USER2", &AddingPreferences::skipComments2},
    };
    for (const auto& [name, flag] : skips) {
        if (field == QLatin1String(name)) return p.*flag;
    }
    return false;
}

}  // namespace

void TAddressMain::addRecord() {
    if (!session_.isOpen() || session_.isEditing()) return;
    tabs_->setCurrentIndex(0);
    CarriedValues carried;
    carried.org = session_.value(QStringLiteral("ORG"));
    carried.city = session_.value(QStringLiteral("CITY"));
    carried.state = session_.value(QStringLiteral("STATE"));
    carried.zip = session_.value(QStringLiteral("ZIP"));
    carried.street = session_.value(QStringLiteral("STREET"));
    carried.street2 = session_.value(QStringLiteral("STREET2"));
    if (adding_.carryCountry) carried.country = session_.value(QStringLiteral("COUNTRY"));

    std::vector<std::pair<QString, QString>> asked;
    bool go = true;
    reportingErrors(QStringLiteral("Add"), [&] { go = askNewRecord(asked); });
    if (!go) return;

    session_.startAdd();
    memoLoading_ = true;
    memo_->clear();
    memoLoading_ = false;
    for (const FieldEdit& e : edits_) e.edit->clear();
    displayDate_->clear();
    tagged_->setChecked(false);
    pendingValues_.clear();
    for (const auto& [field, value] : newRecordValues(adding_, carried, QDate::currentDate())) {
        if (QLineEdit* edit = fieldEdit(field)) {
            edit->setText(value);
        } else {
            pendingValues_.emplace_back(field, value);
        }
    }
    // What the user typed in the New Record questions wins over the carried values.
    for (const auto& [field, value] : asked) fieldEdit(field)->setText(value);
    displayDate_->setText(
        displayDate(pendingValue(QStringLiteral("DATE")), calculated_.shortDatePattern()));
    updateButtons();

    QLineEdit* focus = fieldEdit(QStringLiteral("STREET"));
    for (const char* field : {"LNAME", "FNAME", "MIDDLE", "PREFIX", "TITLE", "ORG"}) {
        QLineEdit* edit = fieldEdit(QLatin1String(field));
        const bool mustBeEmpty = QLatin1String(field) == QLatin1String("LNAME") ||
                                 QLatin1String(field) == QLatin1String("FNAME");
        if (skipped(adding_, QLatin1String(field))) continue;
        if (mustBeEmpty && !edit->text().isEmpty()) continue;
        focus = edit;
        break;
    }
    focus->setFocus();
    setSkipFields(true);
}

bool TAddressMain::askNewRecord(std::vector<std::pair<QString, QString>>& values) {
    if (!adding_.plugCityState && !adding_.autoDupCheck) return true;
    xbase::Table& table = *session_.table();
    auto width = [&table](const char* field) {
        return table.layout()[table.requireField(field)].width;
    };
    TGetFirstLastZip dialog(adding_.plugCityState, adding_.autoDupCheck, width("LNAME"),
                            width("FNAME"), width("ZIP"), this);
    centreDialog(&dialog, this);
    connect(&dialog, &TGetFirstLastZip::helpRequested, this, &TAddressMain::helpRequested);
    if (runNewRecordDialog_(dialog) != QDialog::Accepted) return false;

    auto keep = [&values](const char* field, const QString& value) {
        if (!value.isEmpty()) values.emplace_back(QLatin1String(field), value);
    };
    keep("FNAME", dialog.firstName());
    keep("LNAME", dialog.lastName());
    keep("ZIP", dialog.zip());
    if (adding_.plugCityState) {
        if (auto cityState = cityStateForZip(table, dialog.zip())) {
            keep("CITY", cityState->first);
            keep("STATE", cityState->second);
        }
    }
    if (adding_.autoDupCheck) {
        if (auto duplicate = findDuplicate(table, dialog.firstName(), dialog.lastName())) {
            beep();
            const std::uint32_t was = table.recNo();
            table.go(*duplicate);
            if (askNoDefault(duplicateQuestion(table), QStringLiteral("Possible Duplicate"))) {
                table.go(was);
                return true;
            }
            // No: the duplicate stays the record shown and nothing is added.
            showRecord();
            updateButtons();
            return false;
        }
    }
    return true;
}

void TAddressMain::setSkipFields(bool on) {
    for (const FieldEdit& e : edits_) {
        const bool skip = on && skipped(adding_, QLatin1String(e.field));
        e.edit->setFocusPolicy(skip ? Qt::ClickFocus : Qt::StrongFocus);
    }
    displayDate_->setFocusPolicy(on && adding_.skipDate ? Qt::ClickFocus : Qt::StrongFocus);
}

void TAddressMain::editRecord() {
    if (!editButton_->isEnabled()) return;
    session_.startEdit();
    updateButtons();
}

void TAddressMain::startEditFromTyping(QWidget* typedInto) {
    if (session_.isEditing()) return;
    if (editButton_->isEnabled()) {
        session_.startEdit();
        updateButtons();
    } else if (typedInto && !session_.hasCurrent() && addButton_->isEnabled()) {
        startAddFromTyping(typedInto);
    }
}

void TAddressMain::startAddFromTyping(QWidget* typedInto) {
    auto* line = qobject_cast<QLineEdit*>(typedInto);
    const QString typed = line ? line->text() : memo_->toPlainText();
    addRecord();
    if (!session_.isAdding()) {
        // The New Record questions were cancelled: the typing goes with them.
        showRecord();
        return;
    }
    // What was typed wins over the values the Add filled in.
    if (line) {
        line->setText(typed);
    } else {
        tabs_->setCurrentIndex(1);
        memoLoading_ = true;
        memo_->setPlainText(typed);
        memo_->moveCursor(QTextCursor::End);
        memoLoading_ = false;
    }
    typedInto->setFocus();
}

std::vector<std::pair<QString, QString>> TAddressMain::editedValues() const {
    std::vector<std::pair<QString, QString>> values;
    for (const FieldEdit& e : edits_) values.emplace_back(QLatin1String(e.field), e.edit->text());
    values.insert(values.end(), pendingValues_.begin(), pendingValues_.end());
    return values;
}

QString TAddressMain::pendingValue(const QString& field) const {
    for (const auto& [name, value] : pendingValues_) {
        if (name == field) return value;
    }
    return session_.isAdding() ? QString() : session_.value(field);
}

void TAddressMain::setPendingValue(const QString& field, const QString& value) {
    std::erase_if(pendingValues_, [&field](const auto& p) { return p.first == field; });
    pendingValues_.emplace_back(field, value);
}

void TAddressMain::saveRecord() {
    if (!session_.isEditing()) return;
    // A refused value keeps the edit and what the user typed.
    if (!reportingErrors(QStringLiteral("Save"),
                         [&] { session_.save(editedValues(), memo_->toPlainText()); })) {
        return;
    }
    pendingValues_.clear();
    reapplyFilterIfEmpty();
    setSkipFields(false);
    showRecord();
    updateButtons();
}

void TAddressMain::cancelRecord() {
    if (!session_.isEditing()) return;
    session_.cancel();
    pendingValues_.clear();
    setSkipFields(false);
    showRecord();
    updateButtons();
}

void TAddressMain::deleteRecord() {
    if (!deleteButton_->isEnabled()) return;
    if (!ask(QStringLiteral("Delete this record?"), QStringLiteral("DELETE"))) return;
    reportingErrors(QStringLiteral("Delete"), [&] { session_.deleteCurrent(); });
    reapplyFilterIfEmpty();
    showRecord();
    updateButtons();
}

}  // namespace vm
