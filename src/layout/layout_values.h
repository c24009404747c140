#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include "print/print_types.h"

namespace vm {

// Names of an enumeration's values as a layout stores them, in value order.
template <class E>
struct EnumNames;

template <class E>
QString enumName(E value) {
    return EnumNames<E>::names().value(static_cast<int>(value));
}

// The value with the given name; false when the name is not one of them.
template <class E>
bool enumFromName(const QString& name, E& value) {
    const int i = EnumNames<E>::names().indexOf(name);
    if (i < 0) return false;
    value = static_cast<E>(i);
    return true;
}

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
template <>
struct EnumNames<TAlignment> {
    static const QStringList& names();
};

enum class TFontPitch { fpDefault, fpVariable, fpFixed };
template <>
struct EnumNames<TFontPitch> {
    static const QStringList& names();
};

// A font as layouts keep it. The height stays as stored, in layout pixels:
// negative, the character height; positive, the cell height (character plus
// internal leading). Only drawing turns it into points.
struct LayoutFont {
    QString name = QStringLiteral("Arial");
    int color = 0;  // 0x00BBGGRR
    TFontPitch pitch = TFontPitch::fpDefault;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    int height() const { return height_; }
    void setHeight(int height) { height_ = height; }
    // Whole points, as the font is drawn and offered for editing.
    int pointSize() const;
    // Stores the character height of that many points.
    void setPointSize(int points);
    // Style as the names of a set: fsBold, fsItalic, fsUnderline, fsStrikeOut.
    QStringList styleNames() const;
    bool setStyleNames(const QStringList& names);

    // The font at its size times scale, truncated to whole points.
    QFont toQFont(double scale = 1.0) const;
    PrintFont toPrintFont() const;
    bool operator==(const LayoutFont&) const = default;

private:
    int height_ = -13;  // 10 points
};

enum class TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
template <>
struct EnumNames<TPenStyle> {
    static const QStringList& names();
};
enum class TPenMode {
    pmBlack,
    pmWhite,
    pmNop,
    pmNot,
    pmCopy,
    pmNotCopy,
    pmMergePenNot,
    pmMaskPenNot,
    pmMergeNotPen,
    pmMaskNotPen,
    pmMerge,
    pmNotMerge,
    pmMask,
    pmNotMask,
    pmXor,
    pmNotXor
};
template <>
struct EnumNames<TPenMode> {
    static const QStringList& names();
};
enum class TBrushStyle {
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross
};
template <>
struct EnumNames<TBrushStyle> {
    static const QStringList& names();
};

struct LayoutPen {
    int color = 0;
    TPenMode mode = TPenMode::pmCopy;
    TPenStyle style = TPenStyle::psSolid;
    int width = 1;  // pixels
    Qt::PenStyle qtStyle() const;
    bool operator==(const LayoutPen&) const = default;
};

struct LayoutBrush {
    int color = 0xFFFFFF;
    TBrushStyle style = TBrushStyle::bsSolid;
    Qt::BrushStyle qtStyle() const;
    bool operator==(const LayoutBrush&) const = default;
};

}  // namespace vm
