#pragma once

#include <functional>
#include <vector>
// Small metafiles built byte by byte for the player tests.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QtEndian>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "metafile/metafile.h"

namespace vm::metafile::test {

inline QByteArray le32(std::initializer_list<std::int32_t> values) {
    QByteArray out;
    for (std::int32_t v : values) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    }
    return out;
}

inline QByteArray le16(std::initializer_list<std::int16_t> values) {
    QByteArray out;
    for (std::int16_t v : values) {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    }
    return out;
}

inline QByteArray f32(float value) {
    std::int32_t bits;
    std::memcpy(&bits, &value, 4);
    return le32({bits});
}

inline QByteArray utf16(const QString& text) {
    QByteArray out;
    for (QChar c : text) out += le16({std::int16_t(c.unicode())});
    return out;
}

// A 24-bit bottom-up DIB: info header, then the rows. Pixels as 0xRRGGBB,
// top row first.
inline QByteArray dib(int width, int height, std::initializer_list<std::uint32_t> topDown) {
    QByteArray header = le32({40, width, height});
    header += le16({1, 24});
    header += le32({0, 0, 0, 0, 0, 0});
    const std::vector<std::uint32_t> px(topDown);
    QByteArray rows;
    for (int y = height - 1; y >= 0; --y) {
        QByteArray row;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = px[std::size_t(y * width + x)];
            row += char(p & 0xFF);
            row += char((p >> 8) & 0xFF);
            row += char((p >> 16) & 0xFF);
        }
        while (row.size() % 4) row += '\0';
        rows += row;
    }
    return header + rows;
}

// An enhanced metafile whose frame is 100 x 100 device units of one unit a
// millimetre, so in the default mapping a logical unit is a hundredth of the
// picture's width.
class Emf {
public:
    Emf& add(std::uint32_t type, const QByteArray& params) {
        QByteArray p = params;
        while (p.size() % 4) p += '\0';
        records_ += le32({std::int32_t(type), std::int32_t(8 + p.size())}) + p;
        ++count_;
        return *this;
    }
    Emf& add(std::uint32_t type, std::initializer_list<std::int32_t> params) {
        return add(type, le32(params));
    }
    QByteArray bytes() const {
        const QByteArray end = le32({14, 20, 0, 0, 20});
        QByteArray header = le32({1, 88, 0, 0, 99, 99, 0, 0, 10000, 10000, 0x464D4520, 0x10000});
        const int total = 88 + int(records_.size()) + int(end.size());
        header += le32({total, count_ + 2});
        header += le16({16, 0});
        header += le32({0, 0, 0, 100, 100, 100, 100});
        return header + records_ + end;
    }

private:
    QByteArray records_;
    int count_ = 0;
};

// EMF record types used by the tests.
enum EmfRecord : std::uint32_t {
    kEmfPolygon = 3,
    kEmfPolyline = 4,
    kEmfSetWindowExt = 9,
    kEmfSetWindowOrg = 10,
    kEmfSetViewportExt = 11,
    kEmfSetMapMode = 17,
    kEmfSetBkMode = 18,
    kEmfSetTextAlign = 22,
    kEmfMoveTo = 27,
    kEmfSaveDc = 33,
    kEmfRestoreDc = 34,
    kEmfSelectObject = 37,
    kEmfCreatePen = 38,
    kEmfCreateBrush = 39,
    kEmfDeleteObject = 40,
    kEmfEllipse = 42,
    kEmfRectangle = 43,
    kEmfRoundRect = 44,
    kEmfLineTo = 54,
    kEmfStretchDiBits = 81,
    kEmfCreateFont = 82,
    kEmfTextOutW = 84,
    kEmfPolygon16 = 86,
    kEmfPolyline16 = 87,
    kEmfPolyPolygon16 = 91,
};

inline QByteArray emfPolyParams(std::initializer_list<QPoint> points, bool small) {
    QByteArray p = le32({0, 0, 0, 0, std::int32_t(points.size())});
    for (QPoint q : points) {
        p += small ? le16({std::int16_t(q.x()), std::int16_t(q.y())}) : le32({q.x(), q.y()});
    }
    return p;
}

// StretchDIBits of a whole DIB onto the destination.
inline QByteArray emfStretchDiBits(QRect dest, int width, int height, const QByteArray& dib,
                                   int headerSize = 40) {
    const int headerAt = 8 + 72;
    return le32({0, 0, 0, 0, dest.x(), dest.y(), 0, 0, width, height, headerAt, headerSize,
                 headerAt + headerSize, int(dib.size()) - headerSize, 0, 0x00CC0020, dest.width(),
                 dest.height()}) +
           dib;
}

inline QByteArray emfFont(std::uint32_t handle, int height, const QString& face) {
    QByteArray p = le32({std::int32_t(handle), height, 0, 0, 0, 400});
    p += QByteArray(8, '\0');
    QByteArray name = utf16(face);
    name.resize(64, '\0');
    return p + name;
}

inline QByteArray emfText(QPoint at, const QString& text) {
    constexpr int kStringAt = 76;
    return le32({0, 0, 0, 0, 1}) + f32(1) + f32(1) +
           le32({at.x(), at.y(), int(text.size()), kStringAt, 0, 0, 0, 0, 0, 0}) + utf16(text);
}

// A placeable Windows metafile whose box is 100 x 100 logical units.
class Wmf {
public:
    Wmf& add(std::uint16_t function, const QByteArray& params) {
        QByteArray p = params;
        if (p.size() % 2) p += '\0';
        QByteArray size(4, '\0');
        qToLittleEndian(std::uint32_t(3 + p.size() / 2), size.data());
        records_ += size + le16({std::int16_t(function)}) + p;
        return *this;
    }
    Wmf& add(std::uint16_t function, std::initializer_list<std::int16_t> params) {
        return add(function, le16(params));
    }
    QByteArray bytes(int objects = 8) const {
        QByteArray placeable = le32({std::int32_t(0x9AC6CDD7)});
        placeable += le16({0, 0, 0, 100, 100, 96});
        placeable += le32({0});
        placeable += le16({0});
        const QByteArray end = le32({3}) + le16({0});
        const int words = 9 + int(records_.size() + end.size()) / 2;
        QByteArray header = le16({1, 9, 0x0300});
        header += le32({words});
        header += le16({std::int16_t(objects)});
        header += le32({0});
        header += le16({0});
        return placeable + header + records_ + end;
    }

private:
    QByteArray records_;
};

enum WmfFunction : std::uint16_t {
    kWmfSetBkMode = 0x0102,
    kWmfSelectObject = 0x012D,
    kWmfDeleteObject = 0x01F0,
    kWmfSetWindowOrg = 0x020B,
    kWmfSetWindowExt = 0x020C,
    kWmfLineTo = 0x0213,
    kWmfMoveTo = 0x0214,
    kWmfCreatePen = 0x02FA,
    kWmfCreateFont = 0x02FB,
    kWmfCreateBrush = 0x02FC,
    kWmfPolygon = 0x0324,
    kWmfEllipse = 0x0418,
    kWmfRectangle = 0x041B,
    kWmfTextOut = 0x0521,
    kWmfPolyPolygon = 0x0538,
    kWmfStretchDib = 0x0F43,
};

// A solid brush of the colour 0xBBGGRR.
inline QByteArray wmfBrush(std::uint32_t colourRef) {
    return le16({0}) + le32({std::int32_t(colourRef)}) + le16({0});
}

inline QByteArray wmfFont(int height, const QByteArray& face) {
    QByteArray p = le16({std::int16_t(height), 0, 0, 0, 400});
    p += QByteArray(8, '\0');
    return p + face + '\0';
}

// A white image the size of the target, the picture drawn over all of it.
inline QImage drawn(const QByteArray& bytes, bool* drewAnything = nullptr, int side = 100) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const bool drew = play(painter, bytes, QRectF(0, 0, side, side));
    if (drewAnything) *drewAnything = drew;
    return image;
}

// A pixel and the colour it must have.
struct Probe {
    QPoint at;
    QRgb colour;
};

// One picture of a table of drawing cases, with the pixels to check.
template <class Picture>
struct DrawCaseOf {
    const char* name;
    std::function<Picture()> picture;
    std::vector<Probe> probes;
};

// Plays the picture (which must draw) and checks every probe.
inline void expectProbes(const QByteArray& bytes, const std::vector<Probe>& probes) {
    bool drew = false;
    const QImage image = drawn(bytes, &drew);
    EXPECT_TRUE(drew);
    for (const Probe& p : probes) {
        EXPECT_EQ(image.pixel(p.at), p.colour) << "at " << p.at.x() << "," << p.at.y();
    }
}

}  // namespace vm::metafile::test
