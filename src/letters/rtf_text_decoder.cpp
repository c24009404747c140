#include "rtf_text_decoder.h"

#include "rtf_document.h"

namespace vm {
namespace {

using Id = xbase::CodePage::Id;

constexpr char32_t kReplacement = 0xFFFD;

// Drops characters that isTextCharacter rejects and writes values above 0xFFFF as a surrogate
// pair.
void append(char32_t c, QString& out) {
    if (!isTextCharacter(c)) return;
    if (c > 0xFFFF) {
        out += QChar(QChar::highSurrogate(c));
        out += QChar(QChar::lowSurrogate(c));
    } else {
        out += QChar(static_cast<char16_t>(c));
    }
}

}  // namespace

std::optional<xbase::CodePage::Id> codePageOfNumber(int number) {
    switch (number) {
        case 1252:
            return Id::Windows1252;
        case 1250:
            return Id::Windows1250;
        case 1251:
            return Id::Windows1251;
        case 1253:
            return Id::Windows1253;
        case 1254:
            return Id::Windows1254;
        case 437:
            return Id::Cp437;
        case 850:
            return Id::Cp850;
        case 852:
            return Id::Cp852;
        case 865:
            return Id::Cp865;
        case 866:
            return Id::Cp866;
        default:
            return std::nullopt;
    }
}

std::optional<xbase::CodePage::Id> codePageOfCharset(int charset) {
    switch (charset) {
        case 161:
            return Id::Windows1253;  // Greek
        case 162:
            return Id::Windows1254;  // Turkish
        case 204:
            return Id::Windows1251;  // Cyrillic
        case 238:
            return Id::Windows1250;  // Central European
        case 255:
            return Id::Cp437;  // OEM
        default:
            return std::nullopt;
    }
}

void RtfTextDecoder::addByte(unsigned char byte, const xbase::CodePage& page, QString& out) {
    settle(out);
    append(page.toUnicode(byte), out);
}

void RtfTextDecoder::addUnicode(int value, QString& out) {
    if (value < -32768 || value > 65535) {  // no 16-bit value: stands for nothing
        settle(out);
        return;
    }
    const auto unit = static_cast<char16_t>(value < 0 ? value + 65536 : value);
    if (QChar::isHighSurrogate(unit)) {
        settle(out);
        pendingHigh_ = unit;
        return;
    }
    if (QChar::isLowSurrogate(unit)) {
        // A low surrogate with no held high one becomes U+FFFD.
        if (pendingHigh_ == 0) {
            append(kReplacement, out);
        } else {
            append(QChar::surrogateToUcs4(pendingHigh_, unit), out);
            pendingHigh_ = 0;
        }
        return;
    }
    settle(out);
    append(unit, out);
}

void RtfTextDecoder::addCharacter(char32_t c, QString& out) {
    settle(out);
    append(c, out);
}

// A pendingHigh_ of 0 means nothing is held, since 0 is never a surrogate.
void RtfTextDecoder::settle(QString& out) {
    if (pendingHigh_ == 0) return;
    pendingHigh_ = 0;
    append(kReplacement, out);
}

}  // namespace vm
