#pragma once

#include <QString>

namespace xbase {
class CodePage;
}

namespace vm {

// The text in capitals by the code page's own rule, the one index keys,
// UPPER() and seeks follow: a letter becomes its capital only when the code
// page holds both (ß and µ stay). A character the code page cannot hold is
// left as it is, for the engine to name when it refuses it.
QString inCapitals(const QString& text, const xbase::CodePage& codePage);

// The same by the rule of Windows-1252, the code page of new files, for text
// capitalised before a table is at hand.
QString inCapitals(const QString& text);

}  // namespace vm
