#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace vm::metafile {

// A COLORREF: 0x00BBGGRR.
inline QColor colourRef(std::uint32_t ref) {
    return QColor(int(ref & 0xFF), int((ref >> 8) & 0xFF), int((ref >> 16) & 0xFF));
}

struct GdiPen {
    enum Style { Solid, Dash, Dot, DashDot, DashDotDot, Null, InsideFrame };
    int style = Solid;  // the PS_* style, without end cap and join bits
    double width = 0;   // logical units; 0 is one device pixel
    QColor colour = Qt::black;
};

struct GdiBrush {
    enum Style { Solid = 0, Null = 1, Hatched = 2, Pattern = 3 };
    int style = Solid;
    QColor colour = Qt::white;
    int hatch = 0;   // HS_* for hatched brushes
    QImage pattern;  // for pattern brushes
};

struct GdiFont {
    int height = 0;      // logical units: negative the em, positive the cell
    int escapement = 0;  // tenths of a degree, counter-clockwise
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool fixedPitch = false;
    QString face;
};

// Objects a metafile creates; a palette or region only holds its slot.
using GdiObject = std::variant<std::monostate, GdiPen, GdiBrush, GdiFont>;

// The stock objects an enhanced metafile selects by number.
std::optional<GdiObject> stockObject(std::uint32_t number);

// The metafile's table of created objects. Its size comes from the header,
// capped, so a lying header cannot take the memory.
class ObjectTable {
public:
    static constexpr std::size_t kMaxSlots = 65536;
    explicit ObjectTable(std::size_t count);

    // False when the index lies outside the table.
    bool put(std::size_t index, GdiObject object);
    // The first free slot, as Windows metafiles number their objects.
    bool putInFreeSlot(GdiObject object);
    const GdiObject* get(std::size_t index) const;
    void remove(std::size_t index);

private:
    std::vector<std::optional<GdiObject>> slots_;
};

}  // namespace vm::metafile
