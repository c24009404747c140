#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <stdexcept>

#include "filters/filter_query.h"

class QFileDialog;

namespace vm {

// A filter file (.FLT): 20 lines ending CR LF, the eighteen values as typed
// in filter-file order, then "T" or "F" for Tagged and for Reverse. Lines
// ending in LF alone read as well; missing lines read as empty.
class FilterFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr int kFilterFileLines = 20;
// Far more than twenty typed lines can hold; a bigger file is no filter.
inline constexpr qint64 kFilterFileLimit = 1 << 20;

FilterQuery parseFilterFile(const QByteArray& bytes);
QByteArray filterFileBytes(const FilterQuery& query);

// Both throw FilterFileError with a sentence for the user.
FilterQuery readFilterFile(const QString& path);
void writeFilterFile(const QString& path, const FilterQuery& query);

inline constexpr const char* kFltExtensionMessage = "Must have a .FLT extension";
inline constexpr const char* kNotFilterFileMessage = "Must be a Filter (.FLT) file";

// The path Save Filter writes for the one chosen: as chosen when its name
// ends in .FLT (any case), with ".FLT" added when the name has no dot;
// nothing when the name has another extension. Only the file name counts,
// so a folder with a dot in its name is no extension.
std::optional<QString> filterSavePath(const QString& chosen);

// Save Filter after the dialog: checks the name, asks before overwriting and
// writes. True when the file was written; the user has been told otherwise.
bool saveFilter(const QString& chosen, const FilterQuery& query);

// Restore Filter after the dialog: the values of the chosen file, or nothing
// (the user has been told) when it is no .FLT file or cannot be read.
std::optional<FilterQuery> restoreFilter(const QString& chosen);

// The save and open dialogs of the two commands, starting in `directory`.
void prepareSaveFilterDialog(QFileDialog& dialog, const QString& directory);
void prepareRestoreFilterDialog(QFileDialog& dialog, const QString& directory);

}  // namespace vm
