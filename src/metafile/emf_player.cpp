#include "emf_player.h"

#include "dib.h"
#include "gdi_canvas.h"

namespace vm::metafile {

namespace {

constexpr std::uint32_t kEmfSignature = 0x464D4520;  // " EMF"
constexpr std::uint32_t kHeaderSize = 88;
constexpr std::uint32_t kStockObject = 0x80000000;

enum Record : std::uint32_t {
    kHeader = 1,
    kPolyBezier = 2,
    kPolygon = 3,
    kPolyline = 4,
    kPolyBezierTo = 5,
    kPolylineTo = 6,
    kPolyPolyline = 7,
    kPolyPolygon = 8,
    kSetWindowExt = 9,
    kSetWindowOrg = 10,
    kSetViewportExt = 11,
    kSetViewportOrg = 12,
    kEof = 14,
    kSetMapMode = 17,
    kSetBkMode = 18,
    kSetPolyFillMode = 19,
    kSetTextAlign = 22,
    kSetTextColor = 24,
    kSetBkColor = 25,
    kMoveTo = 27,
    kScaleViewportExt = 31,
    kScaleWindowExt = 32,
    kSaveDc = 33,
    kRestoreDc = 34,
    kSetWorldTransform = 35,
    kModifyWorldTransform = 36,
    kSelectObject = 37,
    kCreatePen = 38,
    kCreateBrush = 39,
    kDeleteObject = 40,
    kEllipse = 42,
    kRectangle = 43,
    kRoundRect = 44,
    kCreatePalette = 49,
    kLineTo = 54,
    kBeginPath = 59,
    kEndPath = 60,
    kCloseFigure = 61,
    kFillPath = 62,
    kStrokeAndFillPath = 63,
    kStrokePath = 64,
    kAbortPath = 68,
    kBitBlt = 76,
    kStretchBlt = 77,
    kStretchDiBits = 81,
    kCreateFont = 82,
    kTextOutA = 83,
    kTextOutW = 84,
    kPolyBezier16 = 85,
    kPolygon16 = 86,
    kPolyline16 = 87,
    kPolyBezierTo16 = 88,
    kPolylineTo16 = 89,
    kPolyPolyline16 = 90,
    kPolyPolygon16 = 91,
    kCreateMonoBrush = 93,
    kCreateDibPatternBrush = 94,
    kExtCreatePen = 95,
};

QRectF rectAt(ByteView r, std::uint64_t at) {
    return QRectF(QPointF(r.i32(at), r.i32(at + 4)), QPointF(r.i32(at + 8), r.i32(at + 12)));
}

QPointF pointAt(ByteView r, std::uint64_t at) {
    return QPointF(r.i32(at), r.i32(at + 4));
}

// `count` points from `at` on, 16 or 32 bits a coordinate.
QPolygonF pointsAt(ByteView r, std::uint64_t at, std::uint64_t count, bool small) {
    const std::uint64_t size = small ? 4 : 8;
    if (!r.fits(at, count, size)) throw RecordError("points run past their record");
    QPolygonF points;
    points.reserve(qsizetype(count));
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t p = at + i * size;
        points << (small ? QPointF(r.i16(p), r.i16(p + 2)) : pointAt(r, p));
    }
    return points;
}

// A DIB a bitmap record carries at the offsets it gives.
QImage recordDib(ByteView r, std::uint64_t headerAt, std::uint64_t headerSize, std::uint64_t bitsAt,
                 std::uint64_t bitsSize, bool* bottomUp = nullptr) {
    if (headerSize == 0) return {};
    const ByteView header = r.sub(headerAt, headerSize);
    if (bottomUp) *bottomUp = dibIsBottomUp(header);
    return decodeDib(header, r.sub(bitsAt, bitsSize));
}

QRectF sourceRect(const QImage& image, bool bottomUp, double x, double y, double w, double h) {
    if (bottomUp) y = image.height() - y - h;
    return QRectF(x, y, w, h);
}

class EmfPlayer {
public:
    EmfPlayer(GdiCanvas& canvas, std::size_t handles) : canvas_(canvas), objects_(handles) {}
    void play(std::uint32_t type, ByteView r);

private:
    void poly(std::uint32_t type, ByteView r, bool small);
    void polyPoly(std::uint32_t type, ByteView r, bool small);
    void text(ByteView r, bool wide);
    void createFont(ByteView r);
    void extCreatePen(ByteView r);
    void selectObject(std::uint32_t handle);
    void stretchDiBits(ByteView r);
    void blt(ByteView r, bool stretched);
    void modifyWorld(ByteView r);
    QTransform transformAt(ByteView r, std::uint64_t at) const;

    GdiCanvas& canvas_;
    ObjectTable objects_;
};

void EmfPlayer::play(std::uint32_t type, ByteView r) {
    DeviceState& s = canvas_.state();
    switch (type) {
        case kPolyBezier:
        case kPolygon:
        case kPolyline:
        case kPolyBezierTo:
        case kPolylineTo:
            return poly(type, r, false);
        case kPolyBezier16:
        case kPolygon16:
        case kPolyline16:
        case kPolyBezierTo16:
        case kPolylineTo16:
            return poly(type - (kPolyBezier16 - kPolyBezier), r, true);
        case kPolyPolyline:
        case kPolyPolygon:
            return polyPoly(type, r, false);
        case kPolyPolyline16:
        case kPolyPolygon16:
            return polyPoly(type - (kPolyPolyline16 - kPolyPolyline), r, true);
        case kSetWindowExt:
            return canvas_.setWindowExt(QSizeF(r.i32(8), r.i32(12)));
        case kSetWindowOrg:
            return canvas_.setWindowOrg(pointAt(r, 8));
        case kSetViewportExt:
            return canvas_.setViewportExt(QSizeF(r.i32(8), r.i32(12)));
        case kSetViewportOrg:
            return canvas_.setViewportOrg(pointAt(r, 8));
        case kScaleWindowExt:
        case kScaleViewportExt: {
            const double xNum = r.i32(8), xDen = r.i32(12), yNum = r.i32(16), yDen = r.i32(20);
            if (xDen == 0 || yDen == 0) return;
            if (type == kScaleWindowExt) {
                const QSizeF e = s.windowExt;
                return canvas_.setWindowExt(
                    QSizeF(e.width() * xNum / xDen, e.height() * yNum / yDen));
            }
            const QSizeF e = s.viewportExt;
            return canvas_.setViewportExt(
                QSizeF(e.width() * xNum / xDen, e.height() * yNum / yDen));
        }
        case kSetMapMode:
            return canvas_.setMapMode(r.i32(8));
        case kSetBkMode:
            s.opaqueBackground = r.u32(8) == 2;
            return;
        case kSetPolyFillMode:
            s.fillRule = r.u32(8) == 2 ? Qt::WindingFill : Qt::OddEvenFill;
            return;
        case kSetTextAlign:
            s.textAlign = r.u32(8);
            return;
        case kSetTextColor:
            s.textColour = colourRef(r.u32(8));
            return;
        case kSetBkColor:
            s.backColour = colourRef(r.u32(8));
            return;
        case kMoveTo:
            return canvas_.moveTo(pointAt(r, 8));
        case kLineTo:
            return canvas_.lineTo(pointAt(r, 8));
        case kSaveDc:
            return canvas_.saveState();
        case kRestoreDc:
            return canvas_.restoreState(r.i32(8));
        case kSetWorldTransform:
            return canvas_.setWorldTransform(transformAt(r, 8));
        case kModifyWorldTransform:
            return modifyWorld(r);
        case kSelectObject:
            return selectObject(r.u32(8));
        case kDeleteObject:
            return objects_.remove(r.u32(8));
        case kCreatePen:
            objects_.put(r.u32(8), GdiPen{int(r.u32(12)), double(r.i32(16)), colourRef(r.u32(24))});
            return;
        case kExtCreatePen:
            return extCreatePen(r);
        case kCreateBrush:
            objects_.put(r.u32(8),
                         GdiBrush{int(r.u32(12)), colourRef(r.u32(16)), int(r.u32(20)), {}});
            return;
        case kCreateMonoBrush:
        case kCreateDibPatternBrush: {
            const QImage pattern = recordDib(r, r.u32(16), r.u32(20), r.u32(24), r.u32(28));
            objects_.put(r.u32(8), pattern.isNull()
                                       ? GdiBrush{GdiBrush::Solid, Qt::gray, 0, {}}
                                       : GdiBrush{GdiBrush::Pattern, Qt::black, 0, pattern});
            return;
        }
        case kCreatePalette:
            objects_.put(r.u32(8), std::monostate{});
            return;
        case kCreateFont:
            return createFont(r);
        case kEllipse:
            return canvas_.ellipse(rectAt(r, 8));
        case kRectangle:
            return canvas_.rectangle(rectAt(r, 8));
        case kRoundRect:
            return canvas_.roundRect(rectAt(r, 8), QSizeF(r.i32(24), r.i32(28)));
        case kBeginPath:
            return canvas_.beginPath();
        case kEndPath:
            return canvas_.endPath();
        case kCloseFigure:
            return canvas_.closeFigure();
        case kFillPath:
            return canvas_.fillPath();
        case kStrokeAndFillPath:
            return canvas_.strokeAndFillPath();
        case kStrokePath:
            return canvas_.strokePath();
        case kAbortPath:
            return canvas_.abortPath();
        case kStretchDiBits:
            return stretchDiBits(r);
        case kBitBlt:
            return blt(r, false);
        case kStretchBlt:
            return blt(r, true);
        case kTextOutA:
            return text(r, false);
        case kTextOutW:
            return text(r, true);
        default:
            return;  // not drawn here
    }
}

void EmfPlayer::poly(std::uint32_t type, ByteView r, bool small) {
    const QPolygonF points = pointsAt(r, 28, r.u32(24), small);
    switch (type) {
        case kPolyBezier:
            return canvas_.polyBezier(points);
        case kPolygon:
            return canvas_.polygon(points);
        case kPolyline:
            return canvas_.polyline(points);
        case kPolyBezierTo:
            return canvas_.polyBezierTo(points);
        case kPolylineTo:
            return canvas_.polylineTo(points);
    }
}

void EmfPlayer::polyPoly(std::uint32_t type, ByteView r, bool small) {
    const std::uint32_t figures = r.u32(24);
    const std::uint32_t total = r.u32(28);
    if (!r.fits(32, figures, 4)) throw RecordError("counts run past their record");
    const std::uint64_t pointsAt32 = 32 + std::uint64_t(figures) * 4;
    // The counts must add up to the points the record holds.
    std::uint64_t sum = 0;
    for (std::uint32_t i = 0; i < figures; ++i) sum += r.u32(32 + std::uint64_t(i) * 4);
    if (sum != total) throw RecordError("point counts do not add up");
    const QPolygonF all = pointsAt(r, pointsAt32, total, small);
    std::vector<QPolygonF> parts;
    parts.reserve(figures);
    qsizetype start = 0;
    for (std::uint32_t i = 0; i < figures; ++i) {
        const qsizetype n = qsizetype(r.u32(32 + std::uint64_t(i) * 4));
        parts.push_back(all.mid(start, n));
        start += n;
    }
    if (type == kPolyPolygon) return canvas_.polyPolygon(parts);
    canvas_.polyPolyline(parts);
}

void EmfPlayer::text(ByteView r, bool wide) {
    const QPointF reference = pointAt(r, 36);
    const std::uint32_t chars = r.u32(44);
    const std::uint32_t offset = r.u32(48);
    const std::uint32_t options = r.u32(52);
    const std::uint64_t charSize = wide ? 2 : 1;
    if (!r.fits(offset, chars, charSize)) throw RecordError("text runs past its record");
    QString text;
    text.reserve(qsizetype(chars));
    for (std::uint32_t i = 0; i < chars; ++i) {
        const std::uint64_t at = offset + i * charSize;
        text += wide ? QChar(r.u16(at)) : QChar(r.u8(at));
    }
    std::optional<QRectF> rect;
    if (options & (kTextOpaque | kTextClipped)) rect = rectAt(r, 56);
    canvas_.text(reference, text, options, rect);
}

void EmfPlayer::createFont(ByteView r) {
    GdiFont f;
    f.height = r.i32(12);
    f.escapement = r.i32(20);
    f.weight = r.i32(28);
    f.italic = r.u8(32);
    f.underline = r.u8(33);
    f.strikeOut = r.u8(34);
    f.fixedPitch = (r.u8(39) & 3) == 1;
    for (std::uint64_t i = 0; i < 32; ++i) {
        const char16_t c = r.u16(40 + 2 * i);
        if (c == 0) break;
        f.face += QChar(c);
    }
    objects_.put(r.u32(8), f);
}

void EmfPlayer::extCreatePen(ByteView r) {
    constexpr std::uint32_t kGeometric = 0x10000;
    constexpr std::uint32_t kNullBrush = 1;
    const std::uint32_t style = r.u32(28);
    GdiPen pen;
    pen.style = int(style & 0xFFFF);
    // A cosmetic pen is one pixel whatever its width says.
    pen.width = (style & kGeometric) ? double(r.u32(32)) : 0.0;
    pen.colour = colourRef(r.u32(40));
    if (r.u32(36) == kNullBrush) pen.style = GdiPen::Null;
    objects_.put(r.u32(8), pen);
}

void EmfPlayer::selectObject(std::uint32_t handle) {
    if (handle & kStockObject) {
        if (auto stock = stockObject(handle & ~kStockObject)) canvas_.select(*stock);
        return;
    }
    if (const GdiObject* object = objects_.get(handle)) canvas_.select(*object);
}

void EmfPlayer::stretchDiBits(ByteView r) {
    constexpr std::uint32_t kPaletteIndices = 1;
    if (r.u32(64) == kPaletteIndices) return;  // no palette to look them up in
    bool bottomUp = true;
    const QImage image = recordDib(r, r.u32(48), r.u32(52), r.u32(56), r.u32(60), &bottomUp);
    const QRectF dest(r.i32(24), r.i32(28), r.i32(72), r.i32(76));
    const QRectF source = sourceRect(image, bottomUp, r.i32(32), r.i32(36), r.i32(40), r.i32(44));
    canvas_.bitmap(dest, image, source, r.u32(68));
}

void EmfPlayer::blt(ByteView r, bool stretched) {
    const QRectF dest(r.i32(24), r.i32(28), r.i32(32), r.i32(36));
    const std::uint32_t rop = r.u32(40);
    const std::uint32_t headerSize = r.u32(88);
    if (headerSize == 0) return canvas_.bitmap(dest, QImage(), QRectF(), rop);
    bool bottomUp = true;
    const QImage image = recordDib(r, r.u32(84), headerSize, r.u32(92), r.u32(96), &bottomUp);
    if (image.isNull()) return;
    const double w = stretched ? r.i32(100) : dest.width();
    const double h = stretched ? r.i32(104) : dest.height();
    canvas_.bitmap(dest, image, sourceRect(image, bottomUp, r.i32(44), r.i32(48), w, h), rop);
}

QTransform EmfPlayer::transformAt(ByteView r, std::uint64_t at) const {
    return QTransform(r.f32(at), r.f32(at + 4), r.f32(at + 8), r.f32(at + 12), r.f32(at + 16),
                      r.f32(at + 20));
}

void EmfPlayer::modifyWorld(ByteView r) {
    const QTransform x = transformAt(r, 8);
    const QTransform& world = canvas_.state().world;
    switch (r.u32(32)) {
        case 1:
            return canvas_.setWorldTransform(QTransform());
        case 2:
            return canvas_.setWorldTransform(x * world);
        case 3:
            return canvas_.setWorldTransform(world * x);
        case 4:
            return canvas_.setWorldTransform(x);
    }
}

// The frame in device units of the reference device, where the records draw.
QRectF deviceFrame(const EmfHeader& h) {
    const QSizeF& perMm = h.deviceUnitsPerMm;
    const QRectF frame(h.frame.left() / 100 * perMm.width(), h.frame.top() / 100 * perMm.height(),
                       h.frame.width() / 100 * perMm.width(),
                       h.frame.height() / 100 * perMm.height());
    if (frame.width() > 0 && frame.height() > 0) return frame;
    return h.bounds;
}

}  // namespace

std::optional<EmfHeader> readEmfHeader(ByteView data) {
    try {
        if (data.u32(0) != kHeader || data.u32(40) != kEmfSignature) return std::nullopt;
        const std::uint32_t size = data.u32(4);
        if (size < kHeaderSize || size % 4 != 0 || size > data.size()) return std::nullopt;
        EmfHeader h;
        h.bounds = QRectF(QPointF(data.i32(8), data.i32(12)), QPointF(data.i32(16), data.i32(20)));
        h.frame = QRectF(QPointF(data.i32(24), data.i32(28)), QPointF(data.i32(32), data.i32(36)));
        h.bytes = data.u32(48);
        h.handles = data.u16(56);
        const double pixelsX = data.i32(72), pixelsY = data.i32(76);
        const double mmX = data.i32(80), mmY = data.i32(84);
        if (pixelsX <= 0 || pixelsY <= 0 || mmX <= 0 || mmY <= 0) return std::nullopt;
        h.deviceUnitsPerMm = QSizeF(pixelsX / mmX, pixelsY / mmY);
        return h;
    } catch (const RecordError&) {
        return std::nullopt;
    }
}

bool playEmf(QPainter& painter, ByteView data, const QRectF& target) {
    const std::optional<EmfHeader> header = readEmfHeader(data);
    if (!header || target.isEmpty()) return false;
    const QRectF frame = deviceFrame(*header);
    if (!(frame.width() > 0 && frame.height() > 0)) return false;
    QTransform toTarget = QTransform::fromTranslate(-frame.left(), -frame.top());
    toTarget *=
        QTransform::fromScale(target.width() / frame.width(), target.height() / frame.height());
    toTarget *= QTransform::fromTranslate(target.left(), target.top());

    GdiCanvas canvas(painter, target, toTarget);
    canvas.setDeviceResolution(header->deviceUnitsPerMm);
    EmfPlayer player(canvas, header->handles);
    // The header's own length wins when the data carries more after it.
    const std::uint64_t end = std::min<std::uint64_t>(data.size(), header->bytes);
    std::uint64_t at = 0;
    while (at + 8 <= end) {
        const std::uint32_t type = data.u32(at);
        const std::uint32_t size = data.u32(at + 4);
        // A length that cannot be right leaves no way to the next record.
        if (size < 8 || size % 4 != 0 || size > end - at) break;
        if (type == kEof) break;
        try {
            player.play(type, data.sub(at, size));
        } catch (const RecordError&) {
            // skipped: the record does not hold what it claims
        }
        at += size;
    }
    return canvas.drewAnything();
}

}  // namespace vm::metafile
