#pragma once

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>
#include <optional>
#include <vector>

#include "gdi_objects.h"

namespace vm::metafile {

// Mapping modes, text alignment and raster operations by their GDI numbers.
enum MapMode {
    kMapText = 1,
    kMapLoMetric = 2,
    kMapHiMetric = 3,
    kMapLoEnglish = 4,
    kMapHiEnglish = 5,
    kMapTwips = 6,
    kMapIsotropic = 7,
    kMapAnisotropic = 8
};
inline constexpr std::uint32_t kAlignUpdateCp = 1;
inline constexpr std::uint32_t kTextOpaque = 0x2;   // ETO_OPAQUE
inline constexpr std::uint32_t kTextClipped = 0x4;  // ETO_CLIPPED

// What a device context holds while a metafile plays.
struct DeviceState {
    GdiPen pen{GdiPen::Solid, 0, Qt::black};
    GdiBrush brush{GdiBrush::Solid, Qt::white, 0, {}};
    GdiFont font;
    QColor textColour = Qt::black;
    QColor backColour = Qt::white;
    bool opaqueBackground = true;
    std::uint32_t textAlign = 0;
    Qt::FillRule fillRule = Qt::OddEvenFill;
    int mapMode = kMapText;
    QPointF windowOrg;
    QSizeF windowExt{1, 1};
    QPointF viewportOrg;
    QSizeF viewportExt{1, 1};
    QTransform world;
    QPointF position;
};

// A GDI device context drawn onto a QPainter: the state records change, the
// mapping from logical coordinates to the painter, and the drawing calls
// both metafile players share. Coordinates are logical units.
class GdiCanvas {
public:
    // `toTarget` maps the picture's device space onto the painter's
    // coordinates; nothing is drawn outside `clip` (painter coordinates).
    GdiCanvas(QPainter& painter, const QRectF& clip, const QTransform& toTarget);
    ~GdiCanvas();
    GdiCanvas(const GdiCanvas&) = delete;
    GdiCanvas& operator=(const GdiCanvas&) = delete;

    DeviceState& state() { return state_; }
    bool drewAnything() const { return drew_; }

    // -- Mapping -----------------------------------------------------------
    // Device units per millimetre, for the metric and English mapping modes.
    void setDeviceResolution(const QSizeF& unitsPerMm) { unitsPerMm_ = unitsPerMm; }
    // Windows metafiles play into a viewport their player sets; their own
    // viewport records and mapping modes are then ignored.
    void lockViewport(const QRectF& viewport);
    void setMapMode(int mode);
    void setWindowOrg(const QPointF& org) { state_.windowOrg = org; }
    void setWindowExt(const QSizeF& ext);
    void setViewportOrg(const QPointF& org);
    void setViewportExt(const QSizeF& ext);
    void setWorldTransform(const QTransform& world);
    void saveState();
    // A negative number counts back from the latest saved state.
    void restoreState(int which);

    void select(const GdiObject& object);

    // -- Drawing -----------------------------------------------------------
    void moveTo(const QPointF& p);
    void lineTo(const QPointF& p);
    void polyline(const QPolygonF& points);
    void polylineTo(const QPolygonF& points);
    void polygon(const QPolygonF& points);
    void polyPolygon(const std::vector<QPolygonF>& polygons);
    void polyPolyline(const std::vector<QPolygonF>& lines);
    void polyBezier(const QPolygonF& points);
    void polyBezierTo(const QPolygonF& points);
    void rectangle(const QRectF& box);
    void roundRect(const QRectF& box, const QSizeF& corner);
    void ellipse(const QRectF& box);
    void text(const QPointF& reference, const QString& text, std::uint32_t options,
              const std::optional<QRectF>& rect);
    // The source rectangle in image pixels, rows from the top. A null image
    // fills the destination as the raster operation asks, when it needs no
    // source.
    void bitmap(const QRectF& dest, const QImage& image, const QRectF& source, std::uint32_t rop);

    // -- Paths ---------------------------------------------------------------
    void beginPath();
    void endPath() { pathOpen_ = false; }
    void abortPath();
    void closeFigure();
    void fillPath() { finishPath(false, true); }
    void strokePath() { finishPath(true, false); }
    void strokeAndFillPath() { finishPath(true, true); }

private:
    // Logical coordinates to the painter's.
    QTransform transform() const;
    QTransform pageTransform() const;
    QPen qtPen() const;
    QBrush qtBrush() const;
    // A figure in logical coordinates: added to an open path, or drawn.
    void emitFigure(const QPainterPath& figure, bool stroke, bool fill);
    void draw(const QPainterPath& figure, bool stroke, bool fill);
    void finishPath(bool stroke, bool fill);
    void patternFill(const QRectF& dest, std::uint32_t rop);
    bool reasonable(const QRectF& painterBounds) const;

    QPainter& painter_;
    QRectF clip_;
    QTransform toTarget_;
    QTransform painterTransform_;  // the caller's, kept under ours
    QSizeF unitsPerMm_{96 / 25.4, 96 / 25.4};
    std::optional<QRectF> lockedViewport_;
    DeviceState state_;
    std::vector<DeviceState> saved_;
    bool pathOpen_ = false;
    QPainterPath path_;
    bool drew_ = false;
};

}  // namespace vm::metafile
