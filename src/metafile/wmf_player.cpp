#include "wmf_player.h"

#include "dib.h"
#include "gdi_canvas.h"

namespace vm::metafile {

namespace {

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::uint64_t kPlaceableSize = 22;

enum Function : std::uint16_t {
    kEof = 0x0000,
    kSaveDc = 0x001E,
    kCreatePalette = 0x00F7,
    kSetBkMode = 0x0102,
    kSetMapMode = 0x0103,
    kSetPolyFillMode = 0x0106,
    kRestoreDc = 0x0127,
    kSelectObject = 0x012D,
    kSetTextAlign = 0x012E,
    kDibCreatePatternBrush = 0x0142,
    kDeleteObject = 0x01F0,
    kCreatePatternBrush = 0x01F9,
    kSetBkColor = 0x0201,
    kSetTextColor = 0x0209,
    kSetWindowOrg = 0x020B,
    kSetWindowExt = 0x020C,
    kOffsetWindowOrg = 0x020F,
    kLineTo = 0x0213,
    kMoveTo = 0x0214,
    kCreatePen = 0x02FA,
    kCreateFont = 0x02FB,
    kCreateBrush = 0x02FC,
    kPolygon = 0x0324,
    kPolyline = 0x0325,
    kScaleWindowExt = 0x0410,
    kEllipse = 0x0418,
    kRectangle = 0x041B,
    kTextOut = 0x0521,
    kPolyPolygon = 0x0538,
    kRoundRect = 0x061C,
    kPatBlt = 0x061D,
    kCreateRegion = 0x06FF,
    kDibBitBlt = 0x0940,
    kExtTextOut = 0x0A32,
    kDibStretchBlt = 0x0B41,
    kStretchDib = 0x0F43,
};

// Records give rectangles as bottom, right, top, left from `at` on.
QRectF boxAt(ByteView r, std::uint64_t at) {
    return QRectF(QPointF(r.i16(at + 6), r.i16(at + 4)), QPointF(r.i16(at + 2), r.i16(at)));
}

// And points as y, x.
QPointF pointAt(ByteView r, std::uint64_t at) {
    return QPointF(r.i16(at + 2), r.i16(at));
}

QPolygonF pointsAt(ByteView r, std::uint64_t at, std::uint64_t count) {
    if (!r.fits(at, count, 4)) throw RecordError("points run past their record");
    QPolygonF points;
    points.reserve(qsizetype(count));
    for (std::uint64_t i = 0; i < count; ++i) {
        points << QPointF(r.i16(at + 4 * i), r.i16(at + 4 * i + 2));
    }
    return points;
}

QString ansiText(ByteView r, std::uint64_t at, std::uint64_t length) {
    const ByteView bytes = r.sub(at, length);
    return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
}

class WmfPlayer {
public:
    WmfPlayer(GdiCanvas& canvas, std::size_t objects) : canvas_(canvas), objects_(objects) {}
    void play(std::uint16_t function, ByteView r);

private:
    void polyPolygon(ByteView r);
    void createFont(ByteView r);
    void textOut(ByteView r);
    void extTextOut(ByteView r);
    void bitmapRecord(std::uint16_t function, ByteView r);

    GdiCanvas& canvas_;
    ObjectTable objects_;
};

void WmfPlayer::play(std::uint16_t function, ByteView r) {
    DeviceState& s = canvas_.state();
    switch (function) {
        case kSaveDc:
            return canvas_.saveState();
        case kRestoreDc:
            return canvas_.restoreState(r.i16(6));
        case kSetBkMode:
            s.opaqueBackground = r.u16(6) == 2;
            return;
        case kSetMapMode:
            return canvas_.setMapMode(r.u16(6));
        case kSetPolyFillMode:
            s.fillRule = r.u16(6) == 2 ? Qt::WindingFill : Qt::OddEvenFill;
            return;
        case kSetTextAlign:
            s.textAlign = r.u16(6);
            return;
        case kSetBkColor:
            s.backColour = colourRef(r.u32(6));
            return;
        case kSetTextColor:
            s.textColour = colourRef(r.u32(6));
            return;
        case kSetWindowOrg:
            return canvas_.setWindowOrg(pointAt(r, 6));
        case kSetWindowExt: {
            const QPointF e = pointAt(r, 6);
            return canvas_.setWindowExt(QSizeF(e.x(), e.y()));
        }
        case kOffsetWindowOrg:
            return canvas_.setWindowOrg(s.windowOrg + pointAt(r, 6));
        case kScaleWindowExt: {
            const double yDen = r.i16(6), yNum = r.i16(8), xDen = r.i16(10), xNum = r.i16(12);
            if (xDen == 0 || yDen == 0) return;
            const QSizeF e = s.windowExt;
            return canvas_.setWindowExt(QSizeF(e.width() * xNum / xDen, e.height() * yNum / yDen));
        }
        case kSelectObject:
            if (const GdiObject* object = objects_.get(r.u16(6))) canvas_.select(*object);
            return;
        case kDeleteObject:
            return objects_.remove(r.u16(6));
        case kCreatePen:
            objects_.putInFreeSlot(GdiPen{r.u16(6), double(r.i16(8)), colourRef(r.u32(12))});
            return;
        case kCreateBrush:
            objects_.putInFreeSlot(GdiBrush{r.u16(6), colourRef(r.u32(8)), r.u16(12), {}});
            return;
        case kDibCreatePatternBrush: {
            const QImage pattern =
                decodePackedDib(r.sub(10, r.size() - std::min<std::size_t>(10, r.size())));
            objects_.putInFreeSlot(pattern.isNull()
                                       ? GdiBrush{GdiBrush::Solid, Qt::gray, 0, {}}
                                       : GdiBrush{GdiBrush::Pattern, Qt::black, 0, pattern});
            return;
        }
        case kCreatePatternBrush:
        case kCreatePalette:
        case kCreateRegion:
            // Not drawn, but they take a slot, which later numbers count on.
            objects_.putInFreeSlot(std::monostate{});
            return;
        case kCreateFont:
            return createFont(r);
        case kMoveTo:
            return canvas_.moveTo(pointAt(r, 6));
        case kLineTo:
            return canvas_.lineTo(pointAt(r, 6));
        case kRectangle:
            return canvas_.rectangle(boxAt(r, 6));
        case kEllipse:
            return canvas_.ellipse(boxAt(r, 6));
        case kRoundRect:
            return canvas_.roundRect(boxAt(r, 10), QSizeF(r.i16(8), r.i16(6)));
        case kPolygon:
            return canvas_.polygon(pointsAt(r, 8, std::uint16_t(r.i16(6))));
        case kPolyline:
            return canvas_.polyline(pointsAt(r, 8, std::uint16_t(r.i16(6))));
        case kPolyPolygon:
            return polyPolygon(r);
        case kTextOut:
            return textOut(r);
        case kExtTextOut:
            return extTextOut(r);
        case kPatBlt:
        case kDibBitBlt:
        case kDibStretchBlt:
        case kStretchDib:
            return bitmapRecord(function, r);
        default:
            return;  // not drawn here
    }
}

void WmfPlayer::polyPolygon(ByteView r) {
    const std::uint16_t figures = r.u16(6);
    if (!r.fits(8, figures, 2)) throw RecordError("counts run past their record");
    std::uint64_t at = 8 + std::uint64_t(figures) * 2;
    std::vector<QPolygonF> parts;
    parts.reserve(figures);
    for (std::uint16_t i = 0; i < figures; ++i) {
        const std::uint16_t n = r.u16(8 + std::uint64_t(i) * 2);
        parts.push_back(pointsAt(r, at, n));
        at += std::uint64_t(n) * 4;
    }
    canvas_.polyPolygon(parts);
}

void WmfPlayer::createFont(ByteView r) {
    GdiFont f;
    f.height = r.i16(6);
    f.escapement = r.i16(10);
    f.weight = r.i16(14);
    f.italic = r.u8(16);
    f.underline = r.u8(17);
    f.strikeOut = r.u8(18);
    f.fixedPitch = (r.u8(23) & 3) == 1;
    for (std::uint64_t at = 24; at < r.size() && at < 24 + 32; ++at) {
        const char c = char(r.u8(at));
        if (c == 0) break;
        f.face += QLatin1Char(c);
    }
    objects_.putInFreeSlot(f);
}

void WmfPlayer::textOut(ByteView r) {
    const std::uint64_t length = std::uint16_t(r.i16(6));
    const std::uint64_t padded = length + (length & 1);
    const QString text = ansiText(r, 8, length);
    canvas_.text(pointAt(r, 8 + padded), text, 0, std::nullopt);
}

void WmfPlayer::extTextOut(ByteView r) {
    const QPointF at = pointAt(r, 6);
    const std::uint64_t length = std::uint16_t(r.i16(10));
    const std::uint16_t options = r.u16(12);
    std::uint64_t textAt = 14;
    std::optional<QRectF> rect;
    if (options & (kTextOpaque | kTextClipped)) {
        rect = QRectF(QPointF(r.i16(14), r.i16(16)), QPointF(r.i16(18), r.i16(20)));
        textAt += 8;
    }
    canvas_.text(at, ansiText(r, textAt, length), options, rect);
}

void WmfPlayer::bitmapRecord(std::uint16_t function, ByteView r) {
    const std::uint32_t rop = r.u32(6);
    // The record's size in words without a bitmap is its function's high byte
    // plus three; those records fill with the brush.
    const bool withoutBitmap = r.size() == (std::uint64_t(function >> 8) + 3) * 2;
    if (function == kPatBlt) {
        return canvas_.bitmap(QRectF(r.i16(16), r.i16(14), r.i16(12), r.i16(10)), QImage(),
                              QRectF(), rop);
    }
    if (withoutBitmap && function != kStretchDib) {
        const std::uint64_t at = function == kDibBitBlt ? 16 : 20;  // past a reserved word
        const QRectF dest(r.i16(at + 6), r.i16(at + 4), r.i16(at + 2), r.i16(at));
        return canvas_.bitmap(dest, QImage(), QRectF(), rop);
    }
    double xSrc, ySrc, wSrc, hSrc;
    QRectF dest;
    std::uint64_t dibAt = 0;
    switch (function) {
        case kStretchDib:
            if (r.u16(10) == 1) return;  // palette indices, with no palette to look in
            hSrc = r.i16(12), wSrc = r.i16(14), ySrc = r.i16(16), xSrc = r.i16(18);
            dest = QRectF(r.i16(26), r.i16(24), r.i16(22), r.i16(20));
            dibAt = 28;
            break;
        case kDibStretchBlt:
            hSrc = r.i16(10), wSrc = r.i16(12), ySrc = r.i16(14), xSrc = r.i16(16);
            dest = QRectF(r.i16(24), r.i16(22), r.i16(20), r.i16(18));
            dibAt = 26;
            break;
        default:  // kDibBitBlt
            ySrc = r.i16(10), xSrc = r.i16(12);
            hSrc = r.i16(14), wSrc = r.i16(16);
            dest = QRectF(r.i16(20), r.i16(18), wSrc, hSrc);
            dibAt = 22;
            break;
    }
    const ByteView dib = r.sub(dibAt, r.size() - std::min<std::uint64_t>(dibAt, r.size()));
    const QImage image = decodePackedDib(dib);
    if (image.isNull()) return;
    if (dibIsBottomUp(dib)) ySrc = image.height() - ySrc - hSrc;
    canvas_.bitmap(dest, image, QRectF(xSrc, ySrc, wSrc, hSrc), rop);
}

// The window a metafile without a placeable box draws in: the first one its
// records set.
std::optional<QRectF> recordWindow(ByteView data, std::uint64_t at) {
    std::optional<QPointF> org;
    while (at + 6 <= data.size()) {
        const std::uint64_t size = std::uint64_t(data.u32(at)) * 2;
        const std::uint16_t function = data.u16(at + 4);
        if (size < 6 || size > data.size() - at || function == kEof) break;
        const ByteView r = data.sub(at, size);
        try {
            if (function == kSetWindowOrg && !org) org = pointAt(r, 6);
            if (function == kSetWindowExt) {
                const QPointF e = pointAt(r, 6);
                return QRectF(org.value_or(QPointF()), QSizeF(e.x(), e.y()));
            }
        } catch (const RecordError&) {
        }
        at += size;
    }
    return std::nullopt;
}

}  // namespace

std::optional<WmfHeader> readWmfHeader(ByteView data) {
    try {
        WmfHeader h;
        std::uint64_t at = 0;
        if (data.u32(0) == kPlaceableKey) {
            const QRectF box(QPointF(data.i16(6), data.i16(8)),
                             QPointF(data.i16(10), data.i16(12)));
            h.box = box;
            h.unitsPerInch = data.u16(14);
            at = kPlaceableSize;
        }
        const std::uint16_t type = data.u16(at);
        const std::uint16_t headerWords = data.u16(at + 2);
        if ((type != 1 && type != 2) || headerWords != 9) return std::nullopt;
        h.objects = data.u16(at + 10);
        h.recordsAt = at + headerWords * 2;
        if (h.recordsAt > data.size()) return std::nullopt;
        return h;
    } catch (const RecordError&) {
        return std::nullopt;
    }
}

bool playWmf(QPainter& painter, ByteView data, const QRectF& target) {
    const std::optional<WmfHeader> header = readWmfHeader(data);
    if (!header || target.isEmpty()) return false;
    std::optional<QRectF> window = header->box;
    if (!window) window = recordWindow(data, header->recordsAt);
    if (!window || window->width() == 0 || window->height() == 0) return false;

    GdiCanvas canvas(painter, target, QTransform());
    canvas.lockViewport(target);
    canvas.setWindowOrg(window->topLeft());
    canvas.setWindowExt(window->size());
    WmfPlayer player(canvas, header->objects);
    std::uint64_t at = header->recordsAt;
    while (at + 6 <= data.size()) {
        const std::uint64_t size = std::uint64_t(data.u32(at)) * 2;
        const std::uint16_t function = data.u16(at + 4);
        // A length that cannot be right leaves no way to the next record.
        if (size < 6 || size > data.size() - at) break;
        if (function == kEof) break;
        try {
            player.play(function, data.sub(at, size));
        } catch (const RecordError&) {
            // skipped: the record does not hold what it claims
        }
        at += size;
    }
    return canvas.drewAnything();
}

}  // namespace vm::metafile
