#pragma once

#include <QFont>
#include <QStringList>

namespace vm {

// Breaks each line at blanks so that every piece fits the width in layout
// pixels; a word wider than the width is broken between characters. An empty
// line stays one empty line. Line breaks inside a line (CR LF, LF) start new
// lines.
QStringList wrapLines(const QStringList& lines, const QFont& font, int width);

// The text split at its line breaks (CR LF, LF or CR).
QStringList splitLines(const QString& text);

}  // namespace vm
