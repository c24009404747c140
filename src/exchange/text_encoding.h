#pragma once

#include <QString>
#include <QStringView>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace xbase {
class CodePage;
}

namespace vm {

// The encodings of the text files we read: what other programs write on
// Linux (UTF-8) and on Windows (its ANSI code page, Windows-1252).
enum class TextEncoding { Utf8, Windows1252 };

struct DetectedEncoding {
    TextEncoding encoding = TextEncoding::Utf8;
    int bomLength = 0;   // 3 when the bytes start with the UTF-8 byte order mark
    bool ascii = false;  // no byte above 0x7F (after the mark)
};

// Tells UTF-8 from Windows-1252 by the bytes: a byte order mark, or bytes
// that all form valid UTF-8 sequences, mean UTF-8; anything else is
// Windows-1252. `complete` false means `bytes` is the start of a longer
// input, so a sequence cut at its end does not count against UTF-8.
DetectedEncoding detectEncoding(std::string_view bytes, bool complete = true);

// Whether the bytes are valid UTF-8 (no overlong forms, no surrogates).
bool isValidUtf8(std::string_view bytes);

// Decodes bytes of the encoding. Text said to be UTF-8 that is not valid
// UTF-8 is decoded as Windows-1252, so no byte becomes a replacement
// character; a file that mixes both still reads right value by value.
QString decodeText(std::string_view bytes, TextEncoding encoding);

// One character a code page cannot hold, and where it stood in the text.
struct RefusedCharacter {
    char32_t character;  // U+FFFD for a lone surrogate
    qsizetype position;  // index of its first UTF-16 unit in the text
};

struct EncodedText {
    std::string bytes;                      // complete only when nothing was refused
    std::vector<RefusedCharacter> refused;  // in text order
    bool ok() const { return refused.empty(); }
};

// Encodes text into the bytes of a DBF file's code page. Characters the code
// page cannot hold are left out of `bytes` and listed, never replaced: a
// caller writes the bytes only when ok().
EncodedText encodeForCodePage(QStringView text, const xbase::CodePage& codePage);

// Encodes many values into one code page and keeps count of the values that
// were refused and of the distinct characters that caused it, for the
// summary an import or export shows at its end.
class CodePageEncoder {
public:
    explicit CodePageEncoder(const xbase::CodePage& codePage);

    // The encoded value, or the list of characters refused (also counted).
    EncodedText encode(QStringView text);

    int refusedValues() const { return refusedValues_; }
    // Each refused character once, in the order first met.
    const std::vector<char32_t>& refusedCharacters() const { return refusedCharacters_; }

private:
    std::unordered_map<char32_t, char> byteOf_;
    int refusedValues_ = 0;
    std::vector<char32_t> refusedCharacters_;
};

}  // namespace vm
