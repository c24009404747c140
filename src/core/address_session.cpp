#include "core/address_session.h"

#include <QDir>
#include <QFileInfo>

#include "core/address_file.h"
#include "core/address_schema.h"
#include "core/data_root.h"
#include "core/field_text.h"
#include "core/record_values.h"
#include "core/settings.h"

namespace vm {

namespace {

std::string utf8(const QString& text) {
    return text.toStdString();
}

}  // namespace

QString startFile(const DataRoot& root, const Settings& settings) {
    const QStringList recent = settings.recentFiles();
    if (!recent.isEmpty()) return recent.first();
    const QString path = findIgnoringCase(root.dataDir(), QStringLiteral("add0001.DBF"));
    if (QFileInfo::exists(path)) return path;
    if (!root.ensureDirectories()) return {};
    if (!address_file::create(path, settings.newFileWidths())) return {};
    return path;
}

AddressSession::AddressSession(QString settingsFile, RebuildFn runRebuild)
    : settingsFile_(std::move(settingsFile)), runRebuild_(std::move(runRebuild)) {}

bool AddressSession::open(const QString& requested) {
    // The caller may pass currentFile() itself, which close() empties.
    const QString path = requested;
    triedFile_ = path;
    close();
    address_file::OpenResult result = address_file::open(path, runRebuild_);
    // A file that opened heads the recent files even when the rebuild
    // question was declined and it was closed again.
    if (result.opened) Settings(settingsFile_).addRecentFile(path);
    if (!result.table) return false;
    table_ = std::move(result.table);
    currentFile_ = path;
    table_->setShowDeleted(false);
    table_->setOrder("LNAME");
    table_->first();
    return true;
}

bool AddressSession::switchTo(const QString& path) {
    const QString previous = currentFile_;
    if (open(path)) return true;
    if (!previous.isEmpty()) open(previous);
    return false;
}

void AddressSession::close() {
    if (table_) {
        cancel();
        table_->close();
    }
    table_.reset();
    currentFile_.clear();
}

bool AddressSession::hasCurrent() const {
    return table_ && !table_->eof();
}

bool AddressSession::first() {
    if (!table_) return false;
    table_->first();
    return hasCurrent();
}

bool AddressSession::last() {
    if (!table_) return false;
    table_->last();
    return hasCurrent();
}

bool AddressSession::next() {
    if (!table_) return false;
    table_->next();
    if (!table_->eof()) return true;
    table_->last();
    return false;
}

bool AddressSession::prior() {
    if (!table_) return false;
    table_->prior();
    return !table_->bof();
}

void AddressSession::startEdit() {
    if (!hasCurrent()) return;
    editing_ = true;
    adding_ = false;
}

void AddressSession::startAdd() {
    if (!table_) return;
    editing_ = true;
    adding_ = true;
}

void AddressSession::save(const FieldValues& values, const QString& memo) {
    if (!table_ || !editing_) return;
    RecordValues record;
    for (const auto& [name, text] : values) {
        const AddressField* field = findAddressField(name);
        if (!field || field->type != xbase::FieldType::Character) continue;
        record.emplace_back(utf8(name), utf8(text));
    }
    record.emplace_back("MEMO", utf8(memoToStore(memo)));
    // A refused value leaves the file and the edit state as they were.
    if (adding_) {
        appendRecord(*table_, record);
    } else {
        writeRecord(*table_, record);
    }
    editing_ = adding_ = false;
}

void AddressSession::cancel() {
    if (table_ && table_->isModified()) table_->revert();
    editing_ = adding_ = false;
}

void AddressSession::deleteCurrent() {
    if (!hasCurrent()) return;
    const bool shown = table_->showDeleted();
    table_->setShowDeleted(true);
    table_->deleteRecord();
    table_->setLogical(table_->requireField("ISDEL"), true);
    table_->commit();
    table_->setShowDeleted(shown);
    // The deleted record no longer counts; step back to the one before it.
    table_->prior();
    if (table_->eof() || table_->isDeleted()) table_->first();
}

QString AddressSession::value(const QString& field) const {
    if (!hasCurrent()) return {};
    const std::string name = utf8(field);
    if (!table_->fieldIndex(name)) return {};
    return fieldText(*table_, name);
}

QString AddressSession::memo() const {
    if (!hasCurrent()) return {};
    return QString::fromStdString(table_->getMemo(table_->requireField("MEMO")));
}

ButtonStates AddressSession::states(bool filtered) const {
    ButtonStates s;
    s.open = isOpen();
    s.editing = s.open && editing_;
    s.current = hasCurrent();
    s.filtered = filtered;
    return s;
}

QString memoToStore(const QString& memo) {
    if (!memo.isEmpty() && memo.size() % 4 == 0) return memo + QLatin1Char(' ');
    return memo;
}

}  // namespace vm
