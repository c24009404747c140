#pragma once

#include <QByteArray>
#include <QSize>
#include <QSizeF>
#include <optional>

class QTextDocument;
class QTextImageFormat;

namespace vm {

// A picture of the document as RTF holds it: PNG or JPEG bytes, the image's
// pixels and the size it is shown at, in points.
struct EncodedPicture {
    QByteArray data;
    bool png = true;
    QSize pixels;
    QSizeF size;
};

// The picture an image format shows: the bytes it was read from when they
// are PNG or JPEG, else the image encoded as PNG. Nothing when the document
// has no image by that name.
std::optional<EncodedPicture> encodedPicture(const QTextDocument& document,
                                             const QTextImageFormat& format);

}  // namespace vm
