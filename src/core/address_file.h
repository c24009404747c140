#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "core/address_schema.h"
#include "xbase/table.h"

namespace vm {

// Creating, opening, checking and rebuilding address files. Failures are
// told to the user through the message routines; the functions report
// whether they succeeded.
namespace address_file {

// Creates the file with these widths and its 26 tags, then closes it.
bool create(const QString& path, const NewFileWidths& widths);
// Replaces the table's index with the 26 tags.
bool createIndexes(xbase::Table& table, const xbase::ProgressFn& progress = {});
// Whether the table holds every stored field of an address file with its
// type (its widths may differ).
bool isAddressFile(const xbase::Table& table);
// Opens a file that must hold every stored field of an address file with
// its type (its widths may differ). On failure tells why, when the reason is
// a missing file, and returns nothing.
std::optional<xbase::Table> openTableFile(const QString& path);
// The first of the 26 tags (in the check's order) the table lacks; empty
// when all are there.
QString missingTag(const xbase::Table& table);
// Removes the records marked deleted and builds the 26 tags anew; progress
// first for the pack, then (after `tagsStarting`) for the tags. A failure is
// told to the user.
bool rebuild(xbase::Table& table, const xbase::ProgressFn& packProgress,
             const xbase::ProgressFn& tagProgress, const std::function<void()>& tagsStarting = {});

QString openFailureMessage(const QString& path);
QString rebuildQuestion(const QString& path);

// Opens an address file the way the main window does: the open, the index
// check and, when a tag is missing, the rebuild question; `runRebuild` shows
// the rebuild window for the open table. `opened` says whether the file
// itself could be opened (the table may still have been closed after the
// question).
struct OpenResult {
    std::optional<xbase::Table> table;
    bool opened = false;
};
OpenResult open(const QString& path, const std::function<void(xbase::Table&)>& runRebuild);

// "ADD" and four digits, the first number whose DBF is not in `dataDir`.
QString proposeNewName(const QString& dataDir);
// A letter or "_", then letters, digits or "_".
bool isValidName(const QString& name);

}  // namespace address_file
}  // namespace vm
