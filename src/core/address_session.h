#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "xbase/table.h"

namespace vm {

class DataRoot;
class Settings;

// The file the program opens when it starts: the first recent file; else
// DATA/add0001.DBF, made with the new-file widths when it does not exist.
// Empty when that file cannot be made (the user has been told).
QString startFile(const DataRoot& root, const Settings& settings);

// What the main window's controls allow, from the state of the open file.
struct ButtonStates {
    bool open = false;
    bool editing = false;
    bool current = false;
    bool filtered = false;

    // A record is shown and can be worked on.
    bool ready() const { return open && !editing && current; }
    bool canAdd() const { return open && !editing; }
    bool recordMenu() const { return open && !editing; }
    bool filterCommand() const { return filtered || ready(); }
    bool clearFilterShown() const { return filtered; }
    bool clearFilterEnabled() const { return filtered && !editing; }
    bool fileMenu() const { return !editing; }
};

// The address file the main window owns for the whole run: opening with
// the index check and the fall-back to the file open before, the recent
// files list, moving through the records in the current order and the
// record's edit state.
class AddressSession {
public:
    using RebuildFn = std::function<void(xbase::Table&)>;

    AddressSession(QString settingsFile, RebuildFn runRebuild);

    // Opens `path` (closing the file open now). On success the order is
    // last name and the path heads the recent files. True when open.
    bool open(const QString& path);
    // As open(), but when it fails and a file was open before, that file is
    // opened again (a recent file that has gone away).
    bool switchTo(const QString& path);
    void close();

    bool isOpen() const { return table_.has_value(); }
    const QString& currentFile() const { return currentFile_; }
    // The path the last open tried, whether it opened or not; empty before
    // the first.
    const QString& triedFile() const { return triedFile_; }
    xbase::Table* table() { return table_ ? &*table_ : nullptr; }
    const xbase::Table* table() const { return table_ ? &*table_ : nullptr; }

    // False when the move ran into an end (the caller beeps); the record
    // shown stays the one at that end.
    bool first();
    bool last();
    bool next();
    bool prior();
    bool hasCurrent() const;

    // The record's edit state: editing an existing one or a new one. A new
    // record is appended only when saved, so cancelling it leaves nothing.
    bool isEditing() const { return editing_; }
    bool isAdding() const { return adding_; }
    void startEdit();
    void startAdd();
    // Writes the fields (name, text) and the memo into the record being
    // edited or a new one, which becomes current.
    using FieldValues = std::vector<std::pair<QString, QString>>;
    void save(const FieldValues& values, const QString& memo);
    void cancel();
    // Marks the current record deleted (and ISDEL) and moves to the one
    // before it.
    void deleteCurrent();

    // The current record's field without trailing blanks; empty when there
    // is no current record.
    QString value(const QString& field) const;
    QString memo() const;

    ButtonStates states(bool filtered) const;

private:
    QString settingsFile_;
    RebuildFn runRebuild_;
    std::optional<xbase::Table> table_;
    QString currentFile_;
    QString triedFile_;
    bool editing_ = false;
    bool adding_ = false;
};

// A memo whose length is a positive multiple of four gets a blank after its
// last line, as the memo store of older versions needed.
QString memoToStore(const QString& memo);

}  // namespace vm
