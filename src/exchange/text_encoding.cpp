#include "text_encoding.h"

#include <QByteArrayView>
#include <QStringDecoder>
#include <algorithm>

#include "xbase/codepage.h"

namespace vm {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The length of a UTF-8 sequence its lead byte announces; 0 for a byte that
// cannot start one.
int sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// The length of the valid UTF-8 sequence at bytes[i]; 0 when it is not one,
// -1 when it is a valid start cut off by the end of the bytes.
int validSequenceAt(std::string_view bytes, std::size_t i) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const int length = sequenceLength(lead);
    if (length <= 1) return length;
    for (int k = 1; k < length; ++k) {
        if (i + k >= bytes.size()) return -1;
        const auto c = static_cast<unsigned char>(bytes[i + k]);
        if ((c & 0xC0) != 0x80) return 0;
        if (k == 1) {
            // Overlong forms, surrogates and code points past U+10FFFF.
            if (lead == 0xE0 && c < 0xA0) return 0;
            if (lead == 0xED && c > 0x9F) return 0;
            if (lead == 0xF0 && c < 0x90) return 0;
            if (lead == 0xF4 && c > 0x8F) return 0;
        }
    }
    return length;
}

// Whether the bytes are valid UTF-8; a sequence cut at the very end passes
// when `complete` is false.
bool validUtf8(std::string_view bytes, bool complete, bool* ascii) {
    bool onlyAscii = true;
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        onlyAscii = false;
        const int length = validSequenceAt(bytes, i);
        if (length == -1 && !complete) break;
        if (length <= 0) return false;
        i += std::size_t(length);
    }
    if (ascii) *ascii = onlyAscii;
    return true;
}

QString decodeWindows1252(std::string_view bytes) {
    const xbase::CodePage& page = xbase::CodePage::get(xbase::CodePage::Id::Windows1252);
    QString text(qsizetype(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (char c : bytes) *out++ = QChar(char16_t(page.toUnicode(static_cast<unsigned char>(c))));
    return text;
}

bool isAscii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

bool isValidUtf8(std::string_view bytes) {
    return validUtf8(bytes, true, nullptr);
}

DetectedEncoding detectEncoding(std::string_view bytes, bool complete) {
    DetectedEncoding detected;
    if (bytes.starts_with(kUtf8Bom)) {
        detected.bomLength = int(kUtf8Bom.size());
        bytes.remove_prefix(kUtf8Bom.size());
    }
    bool ascii = false;
    const bool utf8 = validUtf8(bytes, complete, &ascii);
    detected.ascii = utf8 && ascii;
    // A byte order mark wins: a damaged byte later does not make the file
    // another encoding.
    detected.encoding = utf8 || detected.bomLength ? TextEncoding::Utf8 : TextEncoding::Windows1252;
    return detected;
}

QString decodeText(std::string_view bytes, TextEncoding encoding) {
    if (isAscii(bytes)) return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    if (encoding == TextEncoding::Utf8 && isValidUtf8(bytes)) {
        if (!bytes.starts_with(kUtf8Bom)) {
            return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
        }
        // fromUtf8 drops a leading U+FEFF; inside a file it is the value's own.
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
        return decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    }
    return decodeWindows1252(bytes);
}

CodePageEncoder::CodePageEncoder(const xbase::CodePage& codePage) {
    // Bytes below 0x80 are ASCII in every code page we support; the first
    // byte wins where a page maps two bytes to one character.
    for (int b = 255; b >= 0x80; --b)
        byteOf_[codePage.toUnicode(static_cast<unsigned char>(b))] = static_cast<char>(b);
}

EncodedText CodePageEncoder::encode(QStringView text) {
    EncodedText result;
    result.bytes.reserve(std::size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (unit < 0x80) {
            result.bytes += static_cast<char>(unit);
            continue;
        }
        const qsizetype start = i;
        char32_t character = unit;
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            character = QChar::surrogateToUcs4(unit, text[++i].unicode());
        } else if (QChar::isSurrogate(unit)) {
            character = U'\uFFFD';
        }
        const auto found = byteOf_.find(character);  // no code page holds U+FFFD
        if (found != byteOf_.end()) {
            result.bytes += found->second;
        } else {
            result.refused.push_back({character, start});
        }
    }
    if (!result.ok()) {
        ++refusedValues_;
        for (const RefusedCharacter& r : result.refused) {
            if (std::find(refusedCharacters_.begin(), refusedCharacters_.end(), r.character) ==
                refusedCharacters_.end()) {
                refusedCharacters_.push_back(r.character);
            }
        }
    }
    return result;
}

EncodedText encodeForCodePage(QStringView text, const xbase::CodePage& codePage) {
    return CodePageEncoder(codePage).encode(text);
}

}  // namespace vm
