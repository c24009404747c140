// Letters written by a word processor: the documents in data/sources made
// into RTF by LibreOffice Writer ("soffice --headless --convert-to rtf").
// Their text, paragraph and character formats, pages and pictures.
#include <QFile>
#include <QImage>
#include <QUrl>

#include "rtf_test_support.h"

namespace vm::test {
namespace {

// Reads a file from the letters data directory and parses it into document. If the file does not
// open, a failure is recorded and readAll gives empty bytes. The read then goes on with empty
// input, so the test's own checks fail as well.
struct Fixture {
    QTextDocument document;
    RtfReadResult result;

    explicit Fixture(const char* name) {
        QFile file(QStringLiteral(VELMONTRA_LETTERS_DATA "/") + name);
        if (!file.open(QIODevice::ReadOnly)) ADD_FAILURE() << "missing fixture " << name;
        result = readRtf(file.readAll().toStdString(), document);
    }
};

TEST(RtfFixtures, FormatsOfALetter) {
    Fixture letter("letter-formats.rtf");
    const QTextDocument& d = letter.document;
    EXPECT_TRUE(letter.result.wasRtf);
    // The fields are paper width, paper height, then left, right, top and bottom margins, all in
    // twips, as the page test of the RTF formats shows. Here that is an A4 page with a 1417 left
    // margin and 1134 on the other three sides.
    EXPECT_EQ(letter.result.page, (LetterPage{11906, 16838, 1417, 1134, 1134, 1134}));
    // Paragraphs are joined by '\n'. The tab, the euro sign and the Cyrillic and Polish letters
    // must all come through decoded.
    EXPECT_EQ(paragraphs(d),
              "Velmontra Letter\n"
              "Dear [First], this is bold, italic and underlined text in red.\n"
              "Name\tCaf\u00e9\t\u20ac 12\n"
              "\u0416\u0443\u043a \u2013 \u0141\u00f3d\u017a");
    EXPECT_EQ(d.defaultFont().families().value(0), "Liberation Serif");

    const QTextCharFormat heading = formatOf(d, "Velmontra");
    EXPECT_EQ(blockWith(d, "Velmontra").blockFormat().alignment(), Qt::AlignHCenter);
    EXPECT_EQ(heading.font().families().value(0), "Liberation Sans");
    EXPECT_EQ(heading.fontPointSize(), 16);
    EXPECT_EQ(heading.fontWeight(), QFont::Bold);

    const QTextBlockFormat body = blockWith(d, "Dear").blockFormat();
    EXPECT_EQ(body.alignment(), Qt::AlignJustify);
    // Lengths are stated in twips and compared after the same conversion the reader makes. At 1440
    // twips to the inch, 567 twips is one centimetre.
    EXPECT_DOUBLE_EQ(body.leftMargin(), documentUnitsFromTwips(567));
    EXPECT_DOUBLE_EQ(body.textIndent(), documentUnitsFromTwips(283));
    EXPECT_DOUBLE_EQ(body.topMargin(), documentUnitsFromTwips(113));
    EXPECT_DOUBLE_EQ(body.bottomMargin(), documentUnitsFromTwips(170));
    EXPECT_EQ(formatOf(d, "Dear").font().families().value(0), "Liberation Serif");
    EXPECT_EQ(formatOf(d, "Dear").fontPointSize(), 12);
    // Not bold: the heading's bold did not carry over into the next paragraph.
    EXPECT_NE(formatOf(d, "Dear").fontWeight(), QFont::Bold);
    EXPECT_EQ(formatOf(d, "bold").fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatOf(d, "italic").fontItalic());
    EXPECT_TRUE(formatOf(d, "underlined").fontUnderline());
    EXPECT_EQ(formatOf(d, "red").foreground().color(), QColor(192, 0, 0));

    // Tab stops keep their order and kinds: a left tab at 1701 twips, then a right tab at 5669.
    const QList<QTextOption::Tab> tabs = blockWith(d, "Name").blockFormat().tabPositions();
    ASSERT_EQ(tabs.size(), 2);
    EXPECT_EQ(tabs[0], QTextOption::Tab(documentUnitsFromTwips(1701), QTextOption::LeftTab));
    EXPECT_EQ(tabs[1], QTextOption::Tab(documentUnitsFromTwips(5669), QTextOption::RightTab));
    EXPECT_EQ(blockWith(d, "\u0416").blockFormat().alignment(), Qt::AlignRight);
}

TEST(RtfFixtures, LinesParagraphsAndPages) {
    Fixture letter("letter-pages.rtf");
    const QTextDocument& d = letter.document;
    EXPECT_EQ(letter.result.page, LetterPage{});
    // \line becomes U+2028 inside its paragraph, and the empty line is an empty paragraph. The
    // page break adds no paragraph of its own.
    EXPECT_EQ(paragraphs(d), "First page\u2028second line\n\nOne and a half spaced.\nSecond page");
    const QTextBlockFormat spaced = blockWith(d, "One and").blockFormat();
    EXPECT_EQ(spaced.lineHeightType(), QTextBlockFormat::ProportionalHeight);
    EXPECT_EQ(spaced.lineHeight(), 150);
    // The break sits on the paragraph after it, as a break before; the paragraph ahead of it has
    // none.
    EXPECT_FALSE(blockWith(d, "spaced").blockFormat().pageBreakPolicy());
    EXPECT_TRUE(blockWith(d, "Second page")
                    .blockFormat()
                    .pageBreakPolicy()
                    .testFlag(QTextFormat::PageBreak_AlwaysBefore));
}

TEST(RtfFixtures, PictureOfALetter) {
    Fixture letter("letter-picture.rtf");
    const QTextDocument& d = letter.document;
    EXPECT_EQ(paragraphs(d), "Logo: \ufffc end");  // one picture, not its older copy
    // The object replacement character marks the picture's place in the text.
    const QTextCharFormat format = formatOf(d, "\ufffc");
    ASSERT_TRUE(format.isImageFormat());
    // This is the picture's shown size in document units; its pixel size is checked below.
    EXPECT_DOUBLE_EQ(format.toImageFormat().width(), documentUnitsPerInch());  // one inch
    EXPECT_DOUBLE_EQ(format.toImageFormat().height(), documentUnitsPerInch() * 0.75);
    // The picture's bytes are the document's image resource under the format's name. Decoded, they
    // give an 8 by 6 image.
    const QImage image = QImage::fromData(
        d.resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name()))
            .toByteArray());
    EXPECT_EQ(image.size(), QSize(8, 6));
    EXPECT_EQ(image.pixelColor(3, 3), QColor(Qt::blue));
}

}  // namespace
}  // namespace vm::test
