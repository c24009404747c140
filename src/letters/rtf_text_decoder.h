#pragma once

#include <QString>
#include <optional>

#include "xbase/codepage.h"

namespace vm {

// The single-byte code page an RTF code page number names (\ansicpg, \cpg):
// those the table engine knows. Others give nothing and the caller keeps
// the code page it had.
std::optional<xbase::CodePage::Id> codePageOfNumber(int number);

// The code page of a font's \fcharset. The ANSI and default character sets
// and those of code pages we lack give nothing: the document's code page.
std::optional<xbase::CodePage::Id> codePageOfCharset(int charset);

// Turns the bytes and \uN values of RTF text into characters, appended as
// UTF-16 to the text they belong to. \uN values come as 16-bit halves;
// a first half waits for its second, and one that stays alone becomes
// U+FFFD. Characters a letter cannot hold are left out.
class RtfTextDecoder {
public:
    void addByte(unsigned char byte, const xbase::CodePage& page, QString& out);
    // `value` as written after \u: signed, so -4064 is U+F020.
    void addUnicode(int value, QString& out);
    void addCharacter(char32_t c, QString& out);
    // Finishes a pair left open: call before the text is taken.
    void settle(QString& out);

private:
    char16_t pendingHigh_ = 0;
};

}  // namespace vm
