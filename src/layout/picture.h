#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <stdexcept>

namespace vm {

// A picture file or stored picture that cannot be used: broken, truncated,
// of an unknown kind, or too large to decode.
class PictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The largest picture decoded, by its header's size, so a huge or lying
// header cannot take the memory.
inline constexpr int kMaxPictureSide = 16384;
inline constexpr qint64 kMaxPicturePixels = 40'000'000;
inline constexpr qint64 kMaxPictureBytes = 256LL * 1024 * 1024;

// The picture of a picture object: a bitmap or icon decoded to an image, or a
// metafile kept as its bytes (metafile.h plays them).
class Picture {
public:
    enum class Kind { None, Bitmap, Icon, Metafile };

    Kind kind() const { return kind_; }
    bool isEmpty() const { return kind_ == Kind::None; }
    // Size in layout pixels (a metafile's from its header).
    QSize size() const { return size_; }
    const QImage& image() const { return image_; }
    const QByteArray& bytes() const { return bytes_; }

    // From the bytes of a BMP, ICO, WMF or EMF file; throws PictureError.
    static Picture fromFileData(const QByteArray& data);
    static Picture fromFile(const QString& path);

    // The stored form: the class name as a short string (TBitmap, TIcon,
    // TMetafile), then the picture as the layout stream holds it.
    QByteArray streamData() const;
    static Picture fromStreamData(const QByteArray& data);

private:
    static Picture bitmap(const QByteArray& bmpFile);
    static Picture icon(const QByteArray& icoFile);
    static Picture metafile(const QByteArray& bytes);

    Kind kind_ = Kind::None;
    QSize size_;
    QImage image_;
    QByteArray bytes_;  // the file as loaded
};

}  // namespace vm
