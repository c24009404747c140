#pragma once

#include <string_view>

#include "rtf_document.h"

class QTextDocument;

namespace vm {

struct RtfReadResult {
    LetterPage page;
    // False when the input was not RTF: it was then taken as plain text in
    // Windows-1252, one paragraph a line (empty input gives an empty letter).
    bool wasRtf = false;
};

// Reads a letter's RTF body into `document`, replacing what it held.
// Reads tolerantly what word processors write: parts it does not show
// (document information, style sheet, headers and footers, field
// instructions, unknown \* destinations, \bin data, pictures other than
// PNG and JPEG) are passed over, and damaged or cut-off input gives as much
// text as it holds. Any input ends reading without harm.
RtfReadResult readRtf(std::string_view rtf, QTextDocument& document);

}  // namespace vm
