#pragma once
// What the printing commands open: the sysdata folder, a system table of
// layouts in description order, and the address file with a filter file's
// query and a sort order. Each throws std::runtime_error with the message.

#include <QString>
#include <functional>
#include <ostream>
#include <string>

#include "xbase/table.h"

namespace vm::cli {

// The folder given, or the data root's sysdata folder.
QString sysdataDirOr(const std::string& given);

// The table of that name in the folder (any letter case), in its
// description order when it has the tag.
xbase::Table openLayoutTable(const QString& dir, const char* name);

// The address file read-only, without deleted records, with the query of
// the filter file and the sort order of that name when given.
xbase::Table openAddressRecords(const std::string& path, const std::string& filterFile,
                                const std::string& orderName);

// Progress on standard error: a line "N things" every `every` done.
std::function<void(int done)> progressLines(std::ostream& err, int every, const char* things);

}  // namespace vm::cli
