/*
 * Turns an image of a QTextDocument into bytes RTF can carry. encodedPicture fetches the image
 * resource named by the format. It keeps bytes that start with a PNG or JPEG signature and
 * re-encodes anything else to PNG. It then reads the pixel size back from those bytes and works
 * out the shown size from the format. Empty data or an unreadable size gives nullopt.
 */
#include "rtf_picture_writer.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

namespace vm {
namespace {

// The fixed eight-byte PNG file signature.
bool isPng(const QByteArray& data) {
    return data.startsWith("\x89PNG\r\n\x1a\n");
}

bool isJpeg(const QByteArray& data) {
    // The JPEG start-of-image marker followed by the first byte of the next marker.
    return data.startsWith("\xFF\xD8\xFF");
}

QByteArray pngOf(const QImage& image) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // An empty result stands for failure: encodedPicture returns nullopt for it.
    if (image.isNull() || !image.save(&buffer, "PNG")) return {};
    return data;
}

// Only QImage, QPixmap and encoded-bytes resources give an image; any other variant, including an
// absent resource, gives a null image.
QImage imageOf(const QVariant& resource) {
    switch (resource.typeId()) {
        case QMetaType::QImage:
            return resource.value<QImage>();
        case QMetaType::QPixmap:
            return resource.value<QPixmap>().toImage();
        case QMetaType::QByteArray:
            return QImage::fromData(resource.toByteArray());
        default:
            return {};
    }
}

// `data` is taken by value so the buffer can point at a local copy. The reader detects the format
// from the content and gives an invalid size when it cannot.
QSize pixelsOf(QByteArray data) {
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).size();
}

// The size shown: what the format says, a missing side in the image's
// proportion, and without either the image's pixels, as QTextDocument
// shows it.
QSizeF shownSize(const QTextImageFormat& format, QSize pixels) {
    double width = format.width();
    double height = format.height();
    if (width > 0 && height > 0) return {width, height};
    // Example: a width of 200 with 400 by 300 pixels gives a height of 150. The caller has already
    // rejected empty pixel sizes, so neither division is by zero.
    if (width > 0) return {width, width * pixels.height() / pixels.width()};
    if (height > 0) return {height * pixels.width() / pixels.height(), height};
    return QSizeF(pixels);
}

}  // namespace

std::optional<EncodedPicture> encodedPicture(const QTextDocument& document,
                                             const QTextImageFormat& format) {
    const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(format.name()));
    EncodedPicture picture;
    // Only this path sets `png`; a re-encoded image keeps the default true, since pngOf writes
    // PNG.
    if (resource.typeId() == QMetaType::QByteArray &&
        (isPng(resource.toByteArray()) || isJpeg(resource.toByteArray()))) {
        picture.data = resource.toByteArray();
        picture.png = isPng(picture.data);
    } else {
        picture.data = pngOf(imageOf(resource));
    }
    if (picture.data.isEmpty()) return std::nullopt;
    picture.pixels = pixelsOf(picture.data);
    // Bytes that start with a signature but whose size cannot be read are rejected here.
    if (picture.pixels.isEmpty()) return std::nullopt;
    picture.size = shownSize(format, picture.pixels);
    return picture;
}

}  // namespace vm
