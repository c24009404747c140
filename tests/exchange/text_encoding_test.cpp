#include <gtest/gtest.h>

#include "core/test_support.h"
#include "exchange/text_encoding.h"
#include "xbase/codepage.h"

using namespace vm;

namespace {

const xbase::CodePage& windows1252() {
    return xbase::CodePage::get(xbase::CodePage::Id::Windows1252);
}

TEST(TextEncoding, DetectsUtf8AndWindows1252FromTheBytes) {
    struct Case {
        const char* name;
        std::string bytes;
        bool complete;
        TextEncoding encoding;
        int bom;
        bool ascii;
    };
    const Case cases[] = {
        {"plain ASCII", "Smith,John\r\n", true, TextEncoding::Utf8, 0, true},
        {"UTF-8", "M\xC3\xBCller,J\xC3\xBCrgen", true, TextEncoding::Utf8, 0, false},
        {"UTF-8 with mark", "\xEF\xBB\xBFZ\xC3\xBCrich", true, TextEncoding::Utf8, 3, false},
        {"mark over ASCII",
         "\xEF\xBB\xBF"
         "abc",
         true, TextEncoding::Utf8, 3, true},
        {"cp1252 letters", "M\xFCller,Jos\xE9", true, TextEncoding::Windows1252, 0, false},
        {"cp1252 euro and quotes", "\x80 5 \x93x\x94", true, TextEncoding::Windows1252, 0, false},
        {"overlong UTF-8", "\xC0\xAF", true, TextEncoding::Windows1252, 0, false},
        {"UTF-8 surrogate", "\xED\xA0\x80", true, TextEncoding::Windows1252, 0, false},
        // The start of a longer input may end inside a character.
        {"cut sequence in a sample", "ab\xC3", false, TextEncoding::Utf8, 0, false},
        {"cut sequence at the end", "ab\xC3", true, TextEncoding::Windows1252, 0, false},
    };
    for (const Case& c : cases) {
        const DetectedEncoding d = detectEncoding(c.bytes, c.complete);
        EXPECT_EQ(d.encoding, c.encoding) << c.name;
        EXPECT_EQ(d.bomLength, c.bom) << c.name;
        EXPECT_EQ(d.ascii, c.ascii) << c.name;
    }
}

TEST(TextEncoding, DecodesEachValueWithoutReplacementCharacters) {
    EXPECT_EQ(decodeText("Z\xC3\xBCrich", TextEncoding::Utf8), QString::fromUtf8("Zürich"));
    EXPECT_EQ(decodeText("Z\xFCrich \x80", TextEncoding::Windows1252),
              QString::fromUtf8("Zürich €"));
    // A Windows-1252 value in a file taken for UTF-8 still reads right.
    EXPECT_EQ(decodeText("Jos\xE9", TextEncoding::Utf8), QString::fromUtf8("José"));
    // Bytes that are valid UTF-8 but said to be Windows-1252 stay Windows-1252.
    EXPECT_EQ(decodeText("\xC3\xBC", TextEncoding::Windows1252), QString::fromUtf8("Ã¼"));
}

TEST(TextEncoding, CodePageRefusesWhatItCannotHoldAndCountsIt) {
    CodePageEncoder encoder(windows1252());
    const EncodedText fits = encoder.encode(QString::fromUtf8("Müller €"));
    EXPECT_TRUE(fits.ok());
    EXPECT_EQ(fits.bytes, "M\xFCller \x80");

    // A Cyrillic letter, an emoji (two UTF-16 units) and a lone surrogate.
    QString text = QString::fromUtf8("Жx😀y");
    text += QChar(0xD800);
    const EncodedText refused = encoder.encode(text);
    EXPECT_FALSE(refused.ok());
    ASSERT_EQ(refused.refused.size(), 3u);
    EXPECT_EQ(refused.refused[0].character, U'Ж');
    EXPECT_EQ(refused.refused[0].position, 0);
    EXPECT_EQ(refused.refused[1].character, U'😀');
    EXPECT_EQ(refused.refused[1].position, 2);
    EXPECT_EQ(refused.refused[2].character, U'\uFFFD');
    EXPECT_EQ(refused.bytes, "xy");  // never written: not ok()

    encoder.encode(QString::fromUtf8("Жу"));
    EXPECT_EQ(encoder.refusedValues(), 2);
    EXPECT_EQ(encoder.refusedCharacters(), (std::vector<char32_t>{U'Ж', U'😀', U'\uFFFD', U'у'}));
}

TEST(TextEncoding, OtherCodePagesHoldTheirOwnLetters) {
    const auto& cp437 = xbase::CodePage::get(xbase::CodePage::Id::Cp437);
    EXPECT_EQ(encodeForCodePage(QString::fromUtf8("é"), cp437).bytes, "\x82");
    EXPECT_FALSE(encodeForCodePage(QString::fromUtf8("€"), cp437).ok());
}

}  // namespace
