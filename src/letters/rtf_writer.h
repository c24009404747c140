#pragma once

#include <string>

#include "rtf_document.h"

class QTextDocument;

namespace vm {

// Writes a letter as RTF: Windows-1252 with \'hh and \u for characters
// beyond ASCII, font and colour tables, the page in twips, and each
// paragraph with its alignment, indents, spacing, line height, tab stops
// and page break, its runs with font, size, bold, italic, underline,
// strike-out, super- and subscript, colour and highlight, and its PNG and
// JPEG pictures. What readRtf reads back from it writes the same text again.
std::string writeRtf(const QTextDocument& document, const LetterPage& page);

}  // namespace vm
