#pragma once

#include <QStringView>

namespace vm {

inline constexpr qsizetype memoSearchMemoLimit = 32767;
inline constexpr qsizetype memoSearchTextLimit = 255;

// Case-insensitive search in the first memoSearchMemoLimit characters of a
// memo for the first memoSearchTextLimit characters of a text. An empty memo
// contains nothing, and an empty text is never found: otherwise a search with
// nothing typed in would match every record.
bool memoContains(QStringView memoText, QStringView text);

}  // namespace vm
