#pragma once
// The layout files of one kind in the sysdata directory, as the rows of a
// system table name them. A row's BINARY value is followed only when it is a
// proper layout file name, so a table brought from elsewhere cannot point
// the program at another file.

#include <QString>
#include <optional>

#include "layout/bin_names.h"

namespace vm {

struct StoreOutcome {
    bool ok = true;
    QString message;  // for the user when not ok
};

class LayoutFiles {
public:
    LayoutFiles(QString sysdataDir, LayoutFileKind kind);

    const QString& directory() const { return dir_; }

    // The file's full path; nothing when the value is no layout file name.
    std::optional<QString> path(const QString& binaryValue) const;
    bool exists(const QString& binaryValue) const;
    // A free name; nothing when all are taken.
    std::optional<QString> newName() const;
    QString noNameLeftMessage() const;

    // A byte copy of the file under a new free name, returned; a failed
    // copy leaves nothing behind.
    std::optional<QString> copyToNewName(const QString& binaryValue, QString* error) const;
    // Removes the file when there is one; false with a message when it
    // cannot be removed.
    StoreOutcome remove(const QString& binaryValue) const;

private:
    QString dir_;
    LayoutFileKind kind_;
};

}  // namespace vm
