#pragma once

#include <QString>
#include <QStringList>

namespace vm {

// Where the program in `programDir` finds the system tables delivered with
// it: share/velmontra/sysdata of its installation (../share/velmontra/sysdata
// from the program), else the sysdata/ folder the build makes beside it.
QString deliveredTablesDir(const QString& programDir);

// Gives the sysdata/ folder `to` the delivered files of `from` that it
// lacks, and returns their names. A table comes with its index and memo
// (the files of the same base name) and only when `to` has no table of that
// name in any letter case: a user's own table is never replaced, nor paired
// with a delivered index. Delivered label layouts (BIN*.L) come only with
// the label setups (LABEL.DBF) that name them. Index or memo files left without their table are
// replaced. Copies keep their modification times, so a table and its index
// stay in step; the table is copied last, so a copy cut short is made again
// at the next start.
QStringList seedDeliveredTables(const QString& from, const QString& to);

}  // namespace vm
