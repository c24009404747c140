// Written, read and written again, a letter gives the same RTF text: the
// reader keeps everything the writer writes.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextCursor>
#include <QTextImageFormat>
#include <QUrl>

#include "rtf_test_support.h"

namespace vm::test {
namespace {

// Encodes a 6 by 4 image filled with one colour as PNG bytes in memory, so the letter's picture
// comes from a document resource rather than a file.
QByteArray pngOf(QColor color) {
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A letter with every formatting the writer knows, empty paragraphs,
// a picture and characters from several code pages.
void buildLetter(QTextDocument& document) {
    document.setDefaultFont(QFont("Arial", 10));
    // The picture is registered under the name "logo", and the image format below refers to it by
    // that name; the height of 48.5 is fractional, so a rounded size would make the second write
    // differ from the first.
    document.addResource(QTextDocument::ImageResource, QUrl("logo"), pngOf(Qt::darkCyan));
    QTextCursor cursor(&document);

    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    centred.setBottomMargin(12);
    // The first paragraph gets the centred format, with its bottom margin of 12, before the image
    // goes into it.
    cursor.setBlockFormat(centred);
    QTextImageFormat logo;
    logo.setName("logo");
    logo.setWidth(72);
    logo.setHeight(48.5);
    cursor.insertImage(logo);

    QTextCharFormat heading;
    heading.setFontFamilies({"Times New Roman"});
    heading.setFontPointSize(16);
    heading.setFontWeight(QFont::Bold);
    // insertBlock ends the picture's paragraph and starts the heading with both the centred block
    // format and the bold 16-point character format.
    cursor.insertBlock(centred, heading);
    cursor.insertText("Caf\u00e9 \u20ac & \u0416\u0443\u043a \u00a9 {braces} \\ [Full Name]",
                      heading);

    // This paragraph and the one with the 20-point mark below are both empty; their text is
    // identical, and only the format of each paragraph mark tells them apart.
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());  // empty, default mark

    QTextBlockFormat body;
    body.setAlignment(Qt::AlignJustify);
    body.setLeftMargin(36);
    body.setRightMargin(18);
    // A first-line indent of -18 with a left margin of 36 gives a hanging indent: the first line
    // starts at 18, the following lines at 36.
    body.setTextIndent(-18);
    body.setTopMargin(3);
    // Line height is proportional here (115 percent) and fixed (14) in the last paragraph, so both
    // kinds of spacing pass through the writer and the reader.
    body.setLineHeight(115, QTextBlockFormat::ProportionalHeight);
    body.setTabPositions(
        {QTextOption::Tab(72, QTextOption::LeftTab), QTextOption::Tab(288, QTextOption::RightTab)});
    cursor.insertBlock(body, QTextCharFormat());
    QTextCharFormat italic;
    italic.setFontItalic(true);
    italic.setForeground(QColor(128, 0, 64));
    QTextCharFormat marked;
    marked.setBackground(Qt::yellow);
    marked.setFontUnderline(true);
    QTextCharFormat small;
    small.setFontPointSize(7.5);
    small.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    small.setFontStrikeOut(true);
    // Runs in the default format sit between formatted ones, so every format is switched both on
    // and off in the RTF.
    cursor.insertText("Dear [First],\tplain ", QTextCharFormat());
    cursor.insertText("italic", italic);
    cursor.insertText(" and ", QTextCharFormat());
    cursor.insertText("marked", marked);
    // One run combines a fractional size of 7.5 points, superscript and strike-out.
    cursor.insertText("1st", small);
    // U+2028 breaks the line inside this paragraph without starting a new block; the emoji lies
    // outside the Basic Multilingual Plane and is held in the QString as a UTF-16 surrogate pair.
    cursor.insertText(QString("line") + QChar(0x2028) + "break " +
                      QString::fromUcs4(U"\U0001F600"));

    QTextCharFormat bigMark;
    bigMark.setFontPointSize(20);
    cursor.insertBlock(QTextBlockFormat(), bigMark);  // empty, with a tall mark

    QTextBlockFormat newPage;
    // The always-before policy starts "Second page" on a new page.
    newPage.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    newPage.setLineHeight(14, QTextBlockFormat::FixedHeight);
    cursor.insertBlock(newPage, QTextCharFormat());
    cursor.insertText("Second page", QTextCharFormat());
}

TEST(RtfRoundTrip, WrittenReadAndWrittenAgainIsTheSame) {
    QTextDocument letter;
    buildLetter(letter);
    // The reader has to hand back exactly these six page values in result.page for the first
    // expectation to hold.
    const LetterPage a4{11906, 16838, 1417, 1134, 1134, 851};
    const std::string first = writeRtf(letter, a4);

    QTextDocument back;
    const RtfReadResult result = readRtf(first, back);
    EXPECT_EQ(result.page, a4);
    // The paragraph comparison covers text, empty paragraphs and line separators, but not formats;
    // the formats are checked only because the second write has to match the first.
    EXPECT_EQ(paragraphs(back), paragraphs(letter));
    // Writing the read document with the page the reader returned must reproduce the first text
    // byte for byte, so anything the reader drops or changes shows up here.
    EXPECT_EQ(writeRtf(back, result.page), first);
}

TEST(RtfRoundTrip, FilesOfAWordProcessorAreWrittenTheSameAfterOneReading) {
    const QDir data(QStringLiteral(VELMONTRA_LETTERS_DATA));
    const QStringList names = data.entryList({"*.rtf"}, QDir::Files);
    // The test fails instead of passing with nothing checked when the folder holds no .rtf files.
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        // SCOPED_TRACE adds the file name to every failure reported during this pass.
        SCOPED_TRACE(name.toStdString());
        QFile file(data.filePath(name));
        // ASSERT stops the whole test at the first file that cannot be opened.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QTextDocument document;
        RtfReadResult result = readRtf(file.readAll().toStdString(), document);
        // The file's own bytes are never compared; the writer's output after one reading serves as
        // the reference.
        const std::string first = writeRtf(document, result.page);
        // The text is taken before the second read because that read fills the same document
        // object.
        const QString text = paragraphs(document);
        result = readRtf(first, document);
        EXPECT_EQ(paragraphs(document), text);
        EXPECT_EQ(writeRtf(document, result.page), first);
    }
}

TEST(RtfRoundTrip, FontNamesAreWrittenAsAFontTableHoldsThem) {
    QTextDocument document;
    QTextCharFormat odd;
    // The family name holds a semicolon, a tab, a line separator and spaces at both ends; the
    // expected font table entry shows all of them removed, leaving "OddName".
    odd.setFontFamilies({QString(" Odd;\tName") + QChar(QChar::LineSeparator) + " "});
    QTextCursor(&document).insertText("x", odd);
    const std::string first = writeRtf(document, {});
    // contains() checks a substring of the whole output and prints the full RTF when it is
    // missing.
    EXPECT_TRUE(contains(first, "{\\f1\\fnil\\fcharset0 OddName;}"));
    QTextDocument back;
    readRtf(first, back);
    EXPECT_EQ(formatOf(back, "x").font().families().value(0), "OddName");
    // The cleaned name also has to survive a second round: read back, then written out
    // identically.
    EXPECT_EQ(writeRtf(back, {}), first);

    // Control words inside a font name, here \tab and \line, and the space before the semicolon
    // are all dropped, so the name read is "Arial".
    readRtf(R"({\rtf1{\fonttbl{\f0 A\tab ri\line al ;}}\f0 x})", back);
    EXPECT_EQ(formatOf(back, "x").font().families().value(0), "Arial");
}

// Inputs the fuzz target found breaking the round trip or the reader: each
// reads to a page with room for text and gives the same RTF when written,
// read and written again.
TEST(RtfRoundTrip, InputsFoundByFuzzingReadAndWriteAgainTheSame) {
    // Every file in the folder is read, with no filter on extension.
    const QDir dir(QStringLiteral(VELMONTRA_LETTERS_FUZZ_REGRESSIONS));
    const QStringList names = dir.entryList(QDir::Files);
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QTextDocument document;
        const RtfReadResult read = readRtf(file.readAll().toStdString(), document);
        // Whatever sizes and margins the input gives, the page that is read must leave room for
        // text.
        EXPECT_TRUE(read.page.leavesTextArea());
        const std::string first = writeRtf(document, read.page);
        const RtfReadResult reread = readRtf(first, document);
        // The page must also be stable: writing it and reading it back gives the same values.
        EXPECT_EQ(reread.page, read.page);
        EXPECT_EQ(writeRtf(document, reread.page), first);
    }
}

}  // namespace
}  // namespace vm::test
