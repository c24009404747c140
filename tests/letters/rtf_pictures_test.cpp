// Pictures: PNG and JPEG pictures become images of the document and are
// written back as the bytes they were read from; other kinds and damaged
// or oversized pictures are passed over.
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTextCursor>
#include <QTextImageFormat>
#include <QUrl>
#include <vector>

#include "rtf_test_support.h"

namespace vm::test {
namespace {

// Returns the image encoded as a file of the given format, held in memory.
QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// An RGB32 image of one colour, so any pixel can be checked.
QImage filled(int width, int height, QColor color) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// Lower-case hex, which is the form picture data takes in the RTF written and read here.
std::string hexOf(const QByteArray& bytes) {
    return bytes.toHex().toStdString();
}

// The image formats of the document's pictures.
std::vector<QTextImageFormat> pictures(const QTextDocument& document) {
    // Walks every fragment of every paragraph and keeps the image formats in document order.
    std::vector<QTextImageFormat> found;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat()) {
                found.push_back(it.fragment().charFormat().toImageFormat());
            }
        }
    }
    return found;
}

// The document's image resource named by the format.
QVariant resourceOf(const QTextDocument& document, const QTextImageFormat& format) {
    return document.resource(QTextDocument::ImageResource, QUrl(format.name()));
}

TEST(RtfPictures, PngIsWrittenAsItsOwnBytesAndReadBack) {
    const QByteArray png = encoded(filled(4, 3, Qt::red), "PNG");
    QTextDocument document;
    // Stored as the PNG bytes, so the writer has the file itself to write.
    document.addResource(QTextDocument::ImageResource, QUrl("logo"), png);
    QTextCursor cursor(&document);
    cursor.insertText("before ");
    QTextImageFormat format;
    format.setName("logo");
    format.setWidth(documentUnitsFromTwips(600));
    format.setHeight(documentUnitsFromTwips(400));
    cursor.insertImage(format);
    cursor.insertText(" after");

    const std::string rtf = writeRtf(document, {});
    // picw and pich give the pixel size, 4 by 3. The goals give the shown size in twips, 600 by
    // 400, taken from the format's width and height. A line end follows the header.
    EXPECT_TRUE(contains(rtf, "{\\pict\\pngblip\\picw4\\pich3\\picwgoal600\\pichgoal400\r\n"));
    // The hex is broken over lines, so line ends are removed before searching for the whole PNG.
    std::string unwrapped = rtf;
    std::erase_if(unwrapped, [](char c) { return c == '\r' || c == '\n'; });
    EXPECT_TRUE(contains(unwrapped, hexOf(png)));

    QTextDocument back;
    readRtf(rtf, back);
    EXPECT_EQ(paragraphs(back), "before \ufffc after");
    const auto found = pictures(back);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_DOUBLE_EQ(found[0].width(), documentUnitsFromTwips(600));
    EXPECT_DOUBLE_EQ(found[0].height(), documentUnitsFromTwips(400));
    // The bytes read back are the PNG that was written, not a new encoding of it.
    EXPECT_EQ(resourceOf(back, found[0]).toByteArray(), png);
}

TEST(RtfPictures, AnImageWithoutItsFileIsWrittenAsPngAtItsPixelSize) {
    QTextDocument document;
    // Stored as a QImage rather than bytes, and with no size set on the format, so the writer has
    // to encode it and work out its shown size.
    document.addResource(QTextDocument::ImageResource, QUrl("drawn"), filled(5, 2, Qt::green));
    QTextImageFormat format;
    format.setName("drawn");
    QTextCursor(&document).insertImage(format);

    const std::string rtf = writeRtf(document, {});
    // A pixel to a unit of the document, as QTextDocument shows it.
    EXPECT_TRUE(contains(rtf, "\\pngblip\\picw5\\pich2\\picwgoal" +
                                  std::to_string(twipsFromDocumentUnits(5)) + "\\pichgoal" +
                                  std::to_string(twipsFromDocumentUnits(2))));
    QTextDocument back;
    readRtf(rtf, back);
    const auto found = pictures(back);
    ASSERT_EQ(found.size(), 1u);
    const QImage image = QImage::fromData(resourceOf(back, found[0]).toByteArray());
    EXPECT_EQ(image.size(), QSize(5, 2));
    // The image is encoded as PNG, so the colour comes back exact.
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::green));
}

// Scale is a percentage applied to the goal size: 320 at 150 gives 480 twips wide, and 160 at 50
// gives 80 high. When written back, the scale is folded into the goal, which becomes 480.
TEST(RtfPictures, JpegIsReadAtItsStatedSizeAndScale) {
    const QByteArray jpeg = encoded(filled(16, 8, Qt::blue), "JPEG");
    const std::string rtf =
        "{\\rtf1 a{\\pict\\jpegblip\\picw16\\pich8\\picwgoal320\\pichgoal160"
        "\\picscalex150\\picscaley50 " +
        hexOf(jpeg) + "}b}";
    QTextDocument document;
    readRtf(rtf, document);
    const auto found = pictures(document);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_DOUBLE_EQ(found[0].width(), documentUnitsFromTwips(480));
    EXPECT_DOUBLE_EQ(found[0].height(), documentUnitsFromTwips(80));
    EXPECT_EQ(resourceOf(document, found[0]).toByteArray(), jpeg);
    EXPECT_TRUE(contains(writeRtf(document, {}), "{\\pict\\jpegblip\\picw16\\pich8\\picwgoal480"));
}

TEST(RtfPictures, PictureIsDrawnWithTheDocument) {
    const QByteArray png = encoded(filled(8, 8, Qt::blue), "PNG");
    QTextDocument document;
    // An 8 by 8 picture with a goal size of 800 by 800 twips.
    readRtf("{\\rtf1{\\pict\\pngblip\\picwgoal800\\pichgoal800 " + hexOf(png) + "}}", document);
    QImage page(100, 100, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    document.drawContents(&painter);
    painter.end();
    int blue = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) blue += page.pixelColor(x, y) == QColor(Qt::blue);
    }
    // There is more blue than the 64 pixels of the picture at its own size, so it was drawn
    // enlarged to its goal size.
    EXPECT_GT(blue, 30 * 30);
}

// A valid PNG of more pixels than a letter's picture may have: small as a
// file, large once decoded.
QByteArray oversizedPng() {
    // 27,040,000 pixels, filled with 0 so the PNG compresses to a small file.
    QImage image(5200, 5200, QImage::Format_Mono);
    image.fill(0);
    return encoded(image, "PNG");
}

// Each picture sits between a and b, so passing it over leaves only "ab". The cases cover kinds
// other than PNG and JPEG, a kind that does not match its data, cut, empty, non-hex and oversized
// data, and pictures inside \nonshppict or inside a \* part.
TEST(RtfPictures, OtherKindsAndBadPicturesArePassedOver) {
    const std::string png = hexOf(encoded(filled(2, 2, Qt::red), "PNG"));
    const std::string jpeg = hexOf(encoded(filled(2, 2, Qt::red), "JPEG"));
    const struct {
        const char* name;
        std::string picture;
    } cases[] = {
        {"Windows metafile", "{\\pict\\wmetafile8\\picw2\\pich2 " + png + "}"},
        {"device-independent bitmap", "{\\pict\\dibitmap0 " + png + "}"},
        {"no kind", "{\\pict " + png + "}"},
        {"JPEG data called PNG", "{\\pict\\pngblip " + jpeg + "}"},
        {"cut data", "{\\pict\\pngblip " + png.substr(0, 40) + "}"},
        {"no data", "{\\pict\\pngblip}"},
        {"not hexadecimal", "{\\pict\\pngblip zzzz-not-a-picture}"},
        {"oversized", "{\\pict\\pngblip " + hexOf(oversizedPng()) + "}"},
        {"for readers without pictures", "{\\nonshppict{\\pict\\pngblip " + png + "}}"},
        {"inside a skipped part", "{\\*\\shpinst{\\sp{\\sv{\\pict\\pngblip " + png + "}}}}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument document;
        readRtf("{\\rtf1 a" + c.picture + "b}", document);
        EXPECT_EQ(paragraphs(document), "ab");
    }
}

TEST(RtfPictures, BinaryPictureDataIsRead) {
    const QByteArray png = encoded(filled(3, 3, Qt::red), "PNG");
    // \bin takes the given number of raw bytes. The space after the number ends the word and is
    // not part of the data.
    const std::string rtf = "{\\rtf1{\\pict\\pngblip\\bin" + std::to_string(png.size()) + " " +
                            png.toStdString() + "}}";
    QTextDocument document;
    readRtf(rtf, document);
    const auto found = pictures(document);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(resourceOf(document, found[0]).toByteArray(), png);
}

}  // namespace
}  // namespace vm::test
