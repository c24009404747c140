#include "picture.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>
#include <array>
#include <cmath>
#include <cstring>

#include "layout_units.h"
#include "metafile/metafile.h"

namespace vm {

namespace {

// Little-endian reads that refuse to pass the end of the data.
class ByteReader {
public:
    explicit ByteReader(const QByteArray& data) : data_(data) {}
    quint32 u32(qsizetype at) const { return qFromLittleEndian<quint32>(take<4>(at).data()); }
    qint32 i32(qsizetype at) const { return qFromLittleEndian<qint32>(take<4>(at).data()); }
    quint16 u16(qsizetype at) const { return qFromLittleEndian<quint16>(take<2>(at).data()); }
    qint16 i16(qsizetype at) const { return qFromLittleEndian<qint16>(take<2>(at).data()); }

private:
    template <qsizetype N>
    std::array<char, N> take(qsizetype at) const {
        if (at < 0 || N > data_.size() || at > data_.size() - N) {
            throw PictureError("picture data ends early");
        }
        std::array<char, N> bytes;
        std::memcpy(bytes.data(), data_.constData() + at, N);
        return bytes;
    }
    const QByteArray& data_;
};

void checkDimensions(qint64 width, qint64 height) {
    if (width <= 0 || height <= 0) throw PictureError("picture has no size");
    if (width > kMaxPictureSide || height > kMaxPictureSide || width * height > kMaxPicturePixels) {
        throw PictureError("picture too large");
    }
}

QImage decode(const QByteArray& data, const char* format) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAllocationLimit(int(kMaxPictureBytes / (1024 * 1024)));
    QImage image = reader.read();
    if (image.isNull()) throw PictureError("picture cannot be read");
    return image;
}

bool isBmp(const QByteArray& d) {
    return d.startsWith("BM");
}
bool isIco(const QByteArray& d) {
    return d.size() >= 6 && d.startsWith(QByteArray("\0\0\1\0", 4));
}

bool isMetafile(const QByteArray& d) {
    return metafile::formatOf(d) != metafile::Format::None;
}

// The size a metafile asks for, in layout pixels; empty when it does not say.
QSize metafileSize(const QByteArray& d) {
    const QSizeF inches = metafile::sizeInInches(d);
    if (inches.isEmpty()) return {};
    const auto px = [](double v) {
        return int(std::min<double>(std::lround(v * kLayoutPixelsPerInch), kMaxPictureSide));
    };
    return {px(inches.width()), px(inches.height())};
}

void appendShortString(QByteArray& out, const QByteArray& text) {
    out.append(char(text.size()));
    out.append(text);
}

void appendU32(QByteArray& out, quint32 v) {
    char bytes[4];
    qToLittleEndian(v, bytes);
    out.append(bytes, 4);
}

}  // namespace

Picture Picture::bitmap(const QByteArray& d) {
    const ByteReader r(d);
    const quint32 headerSize = r.u32(14);
    qint64 width = 0, height = 0;
    if (headerSize == 12) {
        width = r.u16(18);
        height = r.u16(20);
    } else if (headerSize >= 40 && headerSize <= 124) {
        width = r.i32(18);
        height = std::abs(qint64(r.i32(22)));
    } else {
        throw PictureError("unknown bitmap header");
    }
    const quint32 pixelOffset = r.u32(10);
    if (pixelOffset >= quint64(d.size())) throw PictureError("bitmap has no pixels");
    checkDimensions(width, height);
    Picture p;
    p.kind_ = Kind::Bitmap;
    p.image_ = decode(d, "BMP");
    p.size_ = p.image_.size();
    p.bytes_ = d;
    return p;
}

Picture Picture::icon(const QByteArray& d) {
    const ByteReader r(d);
    const int count = r.u16(4);
    if (count == 0) throw PictureError("icon has no images");
    for (int i = 0; i < count; ++i) {
        const qsizetype entry = 6 + qsizetype(i) * 16;
        const quint32 bytes = r.u32(entry + 8);
        const quint32 offset = r.u32(entry + 12);
        if (bytes == 0 || offset < quint32(entry) || quint64(offset) + bytes > quint64(d.size())) {
            throw PictureError("icon image lies outside the file");
        }
    }
    Picture p;
    p.kind_ = Kind::Icon;
    p.image_ = decode(d, "ICO");
    checkDimensions(p.image_.width(), p.image_.height());
    p.size_ = p.image_.size();
    p.bytes_ = d;
    return p;
}

Picture Picture::metafile(const QByteArray& d) {
    if (d.size() > kMaxPictureBytes) throw PictureError("picture too large");
    const ByteReader r(d);
    if (metafile::formatOf(d) == metafile::Format::Emf) {
        const quint32 total = r.u32(48);
        if (total > quint64(d.size())) throw PictureError("metafile ends early");
    }
    Picture p;
    p.kind_ = Kind::Metafile;
    p.size_ = metafileSize(d);
    p.bytes_ = d;
    return p;
}

Picture Picture::fromFileData(const QByteArray& d) {
    if (d.size() > kMaxPictureBytes) throw PictureError("picture too large");
    if (isBmp(d)) return bitmap(d);
    if (isIco(d)) return icon(d);
    if (isMetafile(d)) return metafile(d);
    throw PictureError("not a bitmap, icon or metafile");
}

Picture Picture::fromFile(const QString& path) {
    QFile file(path);
    // A FIFO or a device would hold the open up; only files are read.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        throw PictureError("picture file cannot be opened");
    }
    if (file.size() > kMaxPictureBytes) throw PictureError("picture too large");
    return fromFileData(file.readAll());
}

QByteArray Picture::streamData() const {
    QByteArray out;
    switch (kind_) {
        case Kind::Bitmap:
            appendShortString(out, "TBitmap");
            appendU32(out, quint32(bytes_.size()));
            out.append(bytes_);
            break;
        case Kind::Metafile:
            appendShortString(out, "TMetafile");
            appendU32(out, quint32(bytes_.size()));
            out.append(bytes_);
            break;
        case Kind::Icon:
            appendShortString(out, "TIcon");
            out.append(bytes_);
            break;
        case Kind::None:
            break;
    }
    return out;
}

Picture Picture::fromStreamData(const QByteArray& d) {
    if (d.isEmpty()) return {};
    const int nameLength = uchar(d.at(0));
    if (1 + nameLength > d.size()) throw PictureError("stored picture ends early");
    const QByteArray className = d.mid(1, nameLength);
    const QByteArray rest = d.mid(1 + nameLength);
    if (className == "TIcon") return icon(rest);
    if (className != "TBitmap" && className != "TMetafile") {
        throw PictureError("unknown picture class");
    }
    const ByteReader r(rest);
    const quint32 length = r.u32(0);
    if (length > quint64(rest.size()) - 4) throw PictureError("stored picture ends early");
    const QByteArray bytes = rest.mid(4, length);
    if (bytes.isEmpty()) return {};
    if (className == "TBitmap") {
        if (!isBmp(bytes)) throw PictureError("stored bitmap is no bitmap");
        return bitmap(bytes);
    }
    if (!isMetafile(bytes)) throw PictureError("stored metafile is no metafile");
    return metafile(bytes);
}

}  // namespace vm
