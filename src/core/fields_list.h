#pragma once

#include <QString>
#include <QStringList>

namespace vm {

class DataRoot;

// The browse grid's column order, kept in sysdata/FIELDS.LST: one field name
// per line.
QString fieldsListPath(const DataRoot& root);

// The names of `knownNames` that the file lists, in the file's order and
// spelled as in `knownNames`; names it does not know, and a name listed
// again, are skipped. Empty when the file is missing or unreadable.
QStringList readFieldsList(const QString& path, const QStringList& knownNames);

// The new field order: the listed names first, in their order, then the
// fields the list leaves out, in their order in `fields`.
QStringList applyFieldsList(const QStringList& fields, const QStringList& listed);

// Replaces the file with `names`, one per line ending CR LF. The old file
// stays whole when writing fails.
bool writeFieldsList(const QString& path, const QStringList& names);

}  // namespace vm
