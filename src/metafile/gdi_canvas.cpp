#include "gdi_canvas.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

#include "gdi_font.h"

namespace vm::metafile {

namespace {

// Letters larger than this (pixels) are drawn as outlines.
constexpr double kLargestCachedGlyph = 256;

constexpr std::size_t kMaxSavedStates = 1024;
constexpr int kDefaultFontHeight = 12;  // logical units, for a height of 0

// Raster operations of bitmap records.
constexpr std::uint32_t kSrcAnd = 0x008800C6;
constexpr std::uint32_t kSrcPaint = 0x00EE0086;
constexpr std::uint32_t kPatCopy = 0x00F00021;
constexpr std::uint32_t kBlackness = 0x00000042;
constexpr std::uint32_t kWhiteness = 0x00FF0062;

bool finite(const QTransform& t) {
    return std::isfinite(t.m11()) && std::isfinite(t.m12()) && std::isfinite(t.m21()) &&
           std::isfinite(t.m22()) && std::isfinite(t.dx()) && std::isfinite(t.dy());
}

Qt::BrushStyle hatchStyle(int hatch) {
    switch (hatch) {
        case 0:
            return Qt::HorPattern;
        case 1:
            return Qt::VerPattern;
        case 2:
            return Qt::FDiagPattern;
        case 3:
            return Qt::BDiagPattern;
        case 4:
            return Qt::CrossPattern;
        default:
            return Qt::DiagCrossPattern;
    }
}

// The masked-bitmap idiom (AND a mask, then OR the picture) kept on devices
// without raster operations: what ANDing or ORing would leave alone becomes
// transparent.
QImage keyedOut(const QImage& image, QRgb key) {
    QImage keyed = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < keyed.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x) {
            if ((line[x] & 0xFFFFFF) == (key & 0xFFFFFF)) line[x] = 0;
        }
    }
    return keyed;
}

}  // namespace

GdiCanvas::GdiCanvas(QPainter& painter, const QRectF& clip, const QTransform& toTarget)
    : painter_(painter), clip_(clip), toTarget_(toTarget) {
    painter_.save();
    painterTransform_ = painter_.worldTransform();
    painter_.setClipRect(clip_, Qt::IntersectClip);
}

GdiCanvas::~GdiCanvas() {
    painter_.restore();
}

// -- Mapping ----------------------------------------------------------------

void GdiCanvas::lockViewport(const QRectF& viewport) {
    lockedViewport_ = viewport;
    state_.mapMode = kMapAnisotropic;
    state_.viewportOrg = viewport.topLeft();
    state_.viewportExt = viewport.size();
}

void GdiCanvas::setMapMode(int mode) {
    if (lockedViewport_ || mode < kMapText || mode > kMapAnisotropic) return;
    state_.mapMode = mode;
}

void GdiCanvas::setWindowExt(const QSizeF& ext) {
    // Windows refuses an extent of zero; it would divide by it.
    if (ext.width() == 0 || ext.height() == 0) return;
    state_.windowExt = ext;
}

void GdiCanvas::setViewportOrg(const QPointF& org) {
    if (!lockedViewport_) state_.viewportOrg = org;
}

void GdiCanvas::setViewportExt(const QSizeF& ext) {
    if (lockedViewport_ || ext.width() == 0 || ext.height() == 0) return;
    state_.viewportExt = ext;
}

void GdiCanvas::setWorldTransform(const QTransform& world) {
    if (!finite(world) || world.determinant() == 0) return;
    state_.world = world;
}

void GdiCanvas::saveState() {
    if (saved_.size() < kMaxSavedStates) saved_.push_back(state_);
}

void GdiCanvas::restoreState(int which) {
    std::size_t keep = 0;
    if (which < 0) {
        const std::size_t back = std::size_t(-std::int64_t(which));
        if (back > saved_.size()) return;
        keep = saved_.size() - back;
    } else {
        if (which == 0 || std::size_t(which) > saved_.size()) return;
        keep = std::size_t(which) - 1;
    }
    state_ = saved_[keep];
    saved_.resize(keep);
}

QTransform GdiCanvas::pageTransform() const {
    double sx = 1, sy = 1;
    const auto perMm = [&](double mm) {
        sx = unitsPerMm_.width() * mm;
        sy = -unitsPerMm_.height() * mm;  // y grows upwards
    };
    switch (state_.mapMode) {
        case kMapLoMetric:
            perMm(0.1);
            break;
        case kMapHiMetric:
            perMm(0.01);
            break;
        case kMapLoEnglish:
            perMm(0.254);
            break;
        case kMapHiEnglish:
            perMm(0.0254);
            break;
        case kMapTwips:
            perMm(25.4 / 1440);
            break;
        case kMapIsotropic:
        case kMapAnisotropic:
            sx = state_.viewportExt.width() / state_.windowExt.width();
            sy = state_.viewportExt.height() / state_.windowExt.height();
            if (state_.mapMode == kMapIsotropic) {
                const double m = std::min(std::abs(sx), std::abs(sy));
                sx = std::copysign(m, sx);
                sy = std::copysign(m, sy);
            }
            break;
        default:
            break;
    }
    return QTransform::fromTranslate(-state_.windowOrg.x(), -state_.windowOrg.y()) *
           QTransform::fromScale(sx, sy) *
           QTransform::fromTranslate(state_.viewportOrg.x(), state_.viewportOrg.y());
}

QTransform GdiCanvas::transform() const {
    return state_.world * pageTransform() * toTarget_ * painterTransform_;
}

void GdiCanvas::select(const GdiObject& object) {
    if (const auto* pen = std::get_if<GdiPen>(&object)) state_.pen = *pen;
    if (const auto* brush = std::get_if<GdiBrush>(&object)) state_.brush = *brush;
    if (const auto* font = std::get_if<GdiFont>(&object)) state_.font = *font;
}

// -- Drawing ----------------------------------------------------------------

QPen GdiCanvas::qtPen() const {
    const GdiPen& p = state_.pen;
    const int style = p.style & 0xF;
    if (style == GdiPen::Null) return Qt::NoPen;
    QPen pen(p.colour);
    pen.setWidthF(std::max(0.0, p.width));
    const int cap = p.style & 0xF00;
    pen.setCapStyle(cap == 0x100 ? Qt::SquareCap : cap == 0x200 ? Qt::FlatCap : Qt::RoundCap);
    const int join = p.style & 0xF000;
    pen.setJoinStyle(join == 0x1000   ? Qt::BevelJoin
                     : join == 0x2000 ? Qt::MiterJoin
                                      : Qt::RoundJoin);
    // Windows dashes only its thin pens; wider ones draw solid.
    if (p.width <= 1) {
        switch (style) {
            case GdiPen::Dash:
                pen.setStyle(Qt::DashLine);
                break;
            case GdiPen::Dot:
                pen.setStyle(Qt::DotLine);
                break;
            case GdiPen::DashDot:
                pen.setStyle(Qt::DashDotLine);
                break;
            case GdiPen::DashDotDot:
                pen.setStyle(Qt::DashDotDotLine);
                break;
            default:
                break;
        }
        if (pen.style() != Qt::SolidLine) pen.setWidthF(0);
    }
    return pen;
}

QBrush GdiCanvas::qtBrush() const {
    const GdiBrush& b = state_.brush;
    switch (b.style) {
        case GdiBrush::Solid:
            return QBrush(b.colour);
        case GdiBrush::Hatched:
            return QBrush(b.colour, hatchStyle(b.hatch));
        case GdiBrush::Pattern:
            if (!b.pattern.isNull()) return QBrush(b.pattern);
            return Qt::NoBrush;
        default:
            return Qt::NoBrush;
    }
}

bool GdiCanvas::reasonable(const QRectF& bounds) const {
    return std::isfinite(bounds.left()) && std::isfinite(bounds.top()) &&
           std::isfinite(bounds.right()) && std::isfinite(bounds.bottom());
}

void GdiCanvas::draw(const QPainterPath& figure, bool stroke, bool fill) {
    const QTransform t = transform();
    if (!finite(t) || !reasonable(t.mapRect(figure.boundingRect()))) return;
    QPainterPath shape = figure;
    shape.setFillRule(state_.fillRule);
    painter_.setTransform(t);
    painter_.setPen(stroke ? qtPen() : QPen(Qt::NoPen));
    painter_.setBrush(fill ? qtBrush() : QBrush(Qt::NoBrush));
    painter_.drawPath(shape);
    drew_ = true;
}

void GdiCanvas::emitFigure(const QPainterPath& figure, bool stroke, bool fill) {
    if (pathOpen_) {
        path_.addPath(figure);
        return;
    }
    draw(figure, stroke, fill);
}

void GdiCanvas::moveTo(const QPointF& p) {
    state_.position = p;
    if (pathOpen_) path_.moveTo(p);
}

void GdiCanvas::lineTo(const QPointF& p) {
    polylineTo(QPolygonF{p});
}

void GdiCanvas::polyline(const QPolygonF& points) {
    if (points.size() < 2) return;
    QPainterPath figure;
    figure.addPolygon(points);
    emitFigure(figure, true, false);
}

void GdiCanvas::polylineTo(const QPolygonF& points) {
    if (points.isEmpty()) return;
    if (pathOpen_) {
        if (path_.elementCount() == 0) path_.moveTo(state_.position);
        for (const QPointF& p : points) path_.lineTo(p);
    } else {
        QPolygonF line{state_.position};
        line += points;
        polyline(line);
    }
    state_.position = points.back();
}

void GdiCanvas::polygon(const QPolygonF& points) {
    if (points.size() < 2) return;
    QPainterPath figure;
    figure.addPolygon(points);
    figure.closeSubpath();
    emitFigure(figure, true, true);
}

void GdiCanvas::polyPolygon(const std::vector<QPolygonF>& polygons) {
    QPainterPath figure;
    for (const QPolygonF& p : polygons) {
        if (p.size() < 2) continue;
        figure.addPolygon(p);
        figure.closeSubpath();
    }
    if (!figure.isEmpty()) emitFigure(figure, true, true);
}

void GdiCanvas::polyPolyline(const std::vector<QPolygonF>& lines) {
    QPainterPath figure;
    for (const QPolygonF& p : lines) {
        if (p.size() >= 2) figure.addPolygon(p);
    }
    if (!figure.isEmpty()) emitFigure(figure, true, false);
}

void GdiCanvas::polyBezier(const QPolygonF& points) {
    if (points.size() < 4 || (points.size() - 1) % 3 != 0) return;
    QPainterPath figure(points[0]);
    for (qsizetype i = 1; i + 2 < points.size(); i += 3) {
        figure.cubicTo(points[i], points[i + 1], points[i + 2]);
    }
    emitFigure(figure, true, false);
}

void GdiCanvas::polyBezierTo(const QPolygonF& points) {
    if (points.size() < 3 || points.size() % 3 != 0) return;
    QPainterPath figure(state_.position);
    if (pathOpen_ && path_.elementCount() == 0) path_.moveTo(state_.position);
    for (qsizetype i = 0; i + 2 < points.size(); i += 3) {
        if (pathOpen_) {
            path_.cubicTo(points[i], points[i + 1], points[i + 2]);
        } else {
            figure.cubicTo(points[i], points[i + 1], points[i + 2]);
        }
    }
    if (!pathOpen_) draw(figure, true, false);
    state_.position = points.back();
}

void GdiCanvas::rectangle(const QRectF& box) {
    QPainterPath figure;
    figure.addRect(box.normalized());
    emitFigure(figure, true, true);
}

void GdiCanvas::roundRect(const QRectF& box, const QSizeF& corner) {
    QPainterPath figure;
    // The corner is given as the ellipse that rounds it; Qt wants radii.
    figure.addRoundedRect(box.normalized(), std::abs(corner.width()) / 2,
                          std::abs(corner.height()) / 2);
    emitFigure(figure, true, true);
}

void GdiCanvas::ellipse(const QRectF& box) {
    QPainterPath figure;
    figure.addEllipse(box.normalized());
    emitFigure(figure, true, true);
}

void GdiCanvas::text(const QPointF& reference, const QString& text, std::uint32_t options,
                     const std::optional<QRectF>& rect) {
    const QTransform t = transform();
    if (!finite(t)) return;
    if (rect && (options & kTextOpaque)) {
        QPainterPath box;
        box.addRect(rect->normalized());
        painter_.setTransform(t);
        painter_.fillPath(box, state_.backColour);
        drew_ = true;
    }
    const bool updateCp = state_.textAlign & kAlignUpdateCp;
    const QPointF at = t.map(updateCp ? state_.position : reference);
    if (text.isEmpty() || !std::isfinite(at.x()) || !std::isfinite(at.y())) return;

    const GdiFont& f = state_.font;
    QFont font(f.face.isEmpty() ? QStringLiteral("Arial") : f.face);
    font.setWeight(QFont::Weight(std::clamp(f.weight == 0 ? 400 : f.weight, 100, 900)));
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strikeOut);
    if (f.fixedPitch) font.setStyleHint(QFont::TypeWriter);
    font.setHintingPreference(QFont::PreferNoHinting);
    const double em = f.height == 0 ? kDefaultFontHeight : characterHeight(font, f.height);
    const double yScale = std::hypot(t.m21(), t.m22());
    const double xScale = std::hypot(t.m11(), t.m12());
    const double pixels = em * yScale;
    // Too small to see, or far larger than the picture: nothing to draw.
    const double largest = 4 * std::hypot(clip_.width(), clip_.height()) + 100;
    const double stretch = xScale / yScale;
    if (!(pixels >= 0.5) || pixels > largest || !(stretch > 1e-3 && stretch < 1e3)) return;
    font.setPixelSize(std::max(1, int(std::lround(pixels))));

    const QFontMetricsF metrics(font, painter_.device());
    const double width = metrics.horizontalAdvance(text);
    double x = 0;
    switch (state_.textAlign & 6) {
        case 6:
            x = -width / 2;
            break;
        case 2:
            x = -width;
            break;
    }
    double y = metrics.ascent();  // top
    if ((state_.textAlign & 24) == 24) {
        y = 0;  // baseline
    } else if (state_.textAlign & 8) {
        y = -metrics.descent();  // bottom
    }

    painter_.save();
    if (rect && (options & kTextClipped)) {
        painter_.setTransform(t);
        painter_.setClipRect(rect->normalized(), Qt::IntersectClip);
    }
    // Text stays upright whatever the axes do; the escapement turns it.
    QTransform placed = QTransform::fromTranslate(at.x(), at.y());
    placed.rotate(-f.escapement / 10.0);
    placed.scale(stretch, 1);
    painter_.setTransform(placed);
    painter_.setFont(font);
    if (state_.opaqueBackground) {
        painter_.fillRect(QRectF(x, y - metrics.ascent(), width, metrics.height()),
                          state_.backColour);
    }
    painter_.setPen(state_.textColour);
    if (pixels * std::max(stretch, 1.0) > kLargestCachedGlyph) {
        // Very large letters as outlines: the glyph cache fails on them.
        QPainterPath outline;
        outline.addText(QPointF(x, y), font, text);
        painter_.fillPath(outline, state_.textColour);
    } else {
        painter_.drawText(QPointF(x, y), text);
    }
    painter_.restore();
    if (updateCp) state_.position = t.inverted().map(placed.map(QPointF(x + width, 0)));
    drew_ = true;
}

void GdiCanvas::bitmap(const QRectF& dest, const QImage& image, const QRectF& source,
                       std::uint32_t rop) {
    if (image.isNull()) {
        patternFill(dest, rop);
        return;
    }
    const QRectF from = source.normalized() & QRectF(image.rect());
    if (from.isEmpty() || dest.width() == 0 || dest.height() == 0) return;
    const QTransform t = transform();
    if (!finite(t) || !reasonable(t.mapRect(dest))) return;
    QImage shown = image;
    if (rop == kSrcAnd) shown = keyedOut(image, qRgb(255, 255, 255));
    if (rop == kSrcPaint) shown = keyedOut(image, qRgb(0, 0, 0));
    // The source rectangle stretched onto the destination, which may be
    // mirrored by negative extents.
    const QTransform unit(dest.width() / from.width(), 0, 0, dest.height() / from.height(),
                          dest.x(), dest.y());
    painter_.setTransform(unit * t);
    // Windows stretches by repeating pixels; smoothing would blur a mask's
    // keyed colour into a fringe.
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter_.drawImage(QRectF(QPointF(0, 0), from.size()), shown, from);
    drew_ = true;
}

void GdiCanvas::patternFill(const QRectF& dest, std::uint32_t rop) {
    QBrush fill;
    if (rop == kPatCopy) {
        fill = qtBrush();
    } else if (rop == kBlackness) {
        fill = QBrush(Qt::black);
    } else if (rop == kWhiteness) {
        fill = QBrush(Qt::white);
    } else {
        return;
    }
    const QTransform t = transform();
    if (!finite(t) || !reasonable(t.mapRect(dest))) return;
    QPainterPath box;
    box.addRect(dest.normalized());
    painter_.setTransform(t);
    painter_.fillPath(box, fill);
    drew_ = true;
}

// -- Paths ------------------------------------------------------------------

void GdiCanvas::beginPath() {
    path_ = QPainterPath();
    pathOpen_ = true;
}

void GdiCanvas::abortPath() {
    path_ = QPainterPath();
    pathOpen_ = false;
}

void GdiCanvas::closeFigure() {
    if (pathOpen_) path_.closeSubpath();
}

void GdiCanvas::finishPath(bool stroke, bool fill) {
    pathOpen_ = false;
    QPainterPath figure = path_;
    path_ = QPainterPath();
    if (figure.isEmpty()) return;
    if (fill) figure.closeSubpath();
    draw(figure, stroke, fill);
}

}  // namespace vm::metafile
