#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>

#include "../metafile/metafile_fixture.h"
#include "core/messages.h"
#include "layout/image_object.h"
#include "print/job_players.h"
#include "print/print_job.h"
#include "test_host.h"

namespace vm {
namespace {

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format));
    return bytes;
}

QImage sample(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
}

void putU32(QByteArray& d, int at, quint32 v) {
    qToLittleEndian(v, d.data() + at);
}
void putU16(QByteArray& d, int at, quint16 v) {
    qToLittleEndian(v, d.data() + at);
}

// A bitmap header that claims the given size over a few bytes of pixels.
QByteArray bitmapClaiming(qint32 width, qint32 height) {
    QByteArray d = encoded(sample(2, 2), "BMP");
    putU32(d, 18, quint32(width));
    putU32(d, 22, quint32(height));
    return d;
}

QByteArray placeableWmf() {
    QByteArray d(22 + 18, '\0');
    putU32(d, 0, 0x9AC6CDD7);
    putU16(d, 10, 1440);  // right: one inch at 1440 units per inch
    putU16(d, 12, 720);   // bottom: half an inch
    putU16(d, 14, 1440);
    putU16(d, 22, 1);  // the standard header that follows
    putU16(d, 24, 9);
    return d;
}

TEST(Picture, BitmapAndIconDecodeWithTheirSize) {
    const Picture bmp = Picture::fromFileData(encoded(sample(30, 20), "BMP"));
    EXPECT_EQ(bmp.kind(), Picture::Kind::Bitmap);
    EXPECT_EQ(bmp.size(), QSize(30, 20));
    const Picture ico = Picture::fromFileData(encoded(sample(32, 32), "ICO"));
    EXPECT_EQ(ico.kind(), Picture::Kind::Icon);
    EXPECT_EQ(ico.size(), QSize(32, 32));
}

TEST(Picture, MetafileIsKeptAsBytesWithTheSizeItAsksFor) {
    const Picture wmf = Picture::fromFileData(placeableWmf());
    EXPECT_EQ(wmf.kind(), Picture::Kind::Metafile);
    EXPECT_EQ(wmf.size(), QSize(96, 48));
    EXPECT_EQ(wmf.bytes(), placeableWmf());
}

struct BadPicture {
    const char* name;
    std::function<QByteArray()> bytes;
};

class RefusedPicture : public ::testing::TestWithParam<BadPicture> {};

TEST_P(RefusedPicture, ThrowsBeforeDecoding) {
    EXPECT_THROW(Picture::fromFileData(GetParam().bytes()), PictureError);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedPicture,
    ::testing::Values(
        BadPicture{"huge_bitmap", [] { return bitmapClaiming(100000, 100000); }},
        BadPicture{"wide_bitmap", [] { return bitmapClaiming(kMaxPictureSide + 1, 1); }},
        BadPicture{"negative_width", [] { return bitmapClaiming(-5, 10); }},
        BadPicture{"truncated_header", [] { return QByteArray("BM\x10\0\0\0", 6); }},
        BadPicture{"icon_entry_outside",
                   [] {
                       QByteArray d = encoded(sample(16, 16), "ICO");
                       putU32(d, 6 + 12, quint32(d.size() + 100));
                       return d;
                   }},
        BadPicture{"icon_without_images", [] { return QByteArray("\0\0\1\0\0\0", 6); }},
        BadPicture{"text_file", [] { return QByteArray("hello, world"); }},
        BadPicture{"empty", [] { return QByteArray(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Picture, StoredFormRoundTripsAndRefusesLies) {
    const Picture bmp = Picture::fromFileData(encoded(sample(4, 3), "BMP"));
    const QByteArray stored = bmp.streamData();
    EXPECT_EQ(stored.mid(0, 8), QByteArray("\x07TBitmap"));
    EXPECT_EQ(Picture::fromStreamData(stored).image(), bmp.image());
    QByteArray lying = stored;
    putU32(lying, 8, quint32(stored.size()));  // longer than what follows
    EXPECT_THROW(Picture::fromStreamData(lying), PictureError);
    EXPECT_THROW(Picture::fromStreamData(QByteArray("\x09TMetafile\x04\0\0\0abcd", 18)),
                 PictureError);
    EXPECT_THROW(Picture::fromStreamData(QByteArray("\x50TBitmap")), PictureError);
    const Picture wmf = Picture::fromStreamData(Picture::fromFileData(placeableWmf()).streamData());
    EXPECT_EQ(wmf.kind(), Picture::Kind::Metafile);
}

TEST(ImageObject, AutoSizeTakesThePictureSizeAndSwitchesStretchOff) {
    TGImage image;
    image.setPicture(Picture::fromFileData(encoded(sample(300, 200), "BMP")));
    EXPECT_EQ(image.bounds().size(), QSize(105, 105));
    image.setAutoSize(true);
    EXPECT_EQ(image.bounds().size(), QSize(300, 200));
    EXPECT_FALSE(image.stretch());
    image.setStretch(true);
    EXPECT_FALSE(image.autoSize());
}

// An enhanced metafile filled red over its whole frame.
QByteArray redEmf() {
    using namespace metafile::test;
    Emf emf;
    emf.add(kEmfCreateBrush, {1, 0, 0x0000FF, 0})
        .add(kEmfSelectObject, {1})
        .add(kEmfCreatePen, {2, 5, 0, 0, 0})  // a null pen
        .add(kEmfSelectObject, {2})
        .add(kEmfRectangle, {0, 0, 100, 100});
    return emf.bytes();
}

TEST(ImageObject, PrintsBitmapsAndMetafilesFillingTheBox) {
    TGImage image;
    image.setBounds(96, 48, 96, 96);
    image.setStretch(false);
    {
        PrintJob job;
        image.printObject(job, 0, 0);
        EXPECT_TRUE(job.page(1).ops.empty()) << "no picture prints nothing";
    }
    image.setPicture(Picture::fromFileData(encoded(sample(10, 10), "BMP")));
    {
        PrintJob job;
        image.printObject(job, 0.5, 0.5);
        const auto& op = std::get<ImageOp>(job.page(1).ops.at(0));
        EXPECT_EQ(op.rect, QRectF(1.5, 1.0, 1.0, 1.0));
    }
    image.setPicture(Picture::fromFileData(redEmf()));
    {
        PrintJob job;
        image.printObject(job, 0, 0);
        ASSERT_EQ(job.page(1).ops.size(), 1u);
        EXPECT_EQ(std::get<MetafileOp>(job.page(1).ops.at(0)).rect, QRectF(1.0, 0.5, 1.0, 1.0));
        EXPECT_TRUE(job.page(1).texts().empty());
        const QImage page = renderJobPage(job.recording(), 1, 96);
        EXPECT_EQ(page.pixel(100, 52), qRgb(255, 0, 0));
        EXPECT_EQ(page.pixel(188, 140), qRgb(255, 0, 0));
        EXPECT_EQ(page.pixel(94, 96), qRgb(255, 255, 255));
        EXPECT_EQ(page.pixel(144, 146), qRgb(255, 255, 255));
    }
}

// On the design surface a metafile draws itself; one that draws nothing
// shows a frame so the object can still be found.
TEST(ImageObject, ScreenShowsTheMetafileOrAFrame) {
    const auto paintedImage = [](const QByteArray& metafile) {
        TGImage image;
        image.setBounds(0, 0, 50, 50);
        image.setPicture(Picture::fromFileData(metafile));
        QImage screen(50, 50, QImage::Format_RGB32);
        screen.fill(Qt::white);
        QPainter painter(&screen);
        image.paint(painter);
        return screen;
    };
    const QImage drawn = paintedImage(redEmf());
    EXPECT_EQ(drawn.pixel(25, 25), qRgb(255, 0, 0));
    EXPECT_EQ(drawn.pixel(0, 25), qRgb(255, 0, 0));
    const QImage framed = paintedImage(placeableWmf());  // headers, no records
    EXPECT_EQ(framed.pixel(0, 25), qRgb(0, 0, 0));
    EXPECT_EQ(framed.pixel(3, 3), qRgb(255, 255, 255));
}

TEST(ImageObject, AFileThatCannotBeLoadedIsReportedAndClearsThePicture) {
    QTemporaryDir dir;
    const QString bad = dir.filePath("bad.bmp");
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bitmapClaiming(100000, 100000));
    file.close();

    test::TestHost host;
    TGImage image;
    image.setHost(&host);
    image.setPicture(Picture::fromFileData(encoded(sample(10, 10), "BMP")));
    image.buildObjectMenu();
    host.answers.image = ImageChoice{bad, true, false};
    MessageScript script;
    image.objectMenu()->find("Load Image From Disk")->trigger();
    EXPECT_TRUE(image.picture().isEmpty());
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown().front().text, "Error loading file!");
}

}  // namespace
}  // namespace vm
