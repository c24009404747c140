#include "layout_values.h"

#include <cmath>

#include "layout_units.h"

namespace vm {

const QStringList& EnumNames<TAlignment>::names() {
    static const QStringList n = {"taLeftJustify", "taRightJustify", "taCenter"};
    return n;
}

const QStringList& EnumNames<TPenStyle>::names() {
    static const QStringList n = {"psSolid",      "psDash",  "psDot",        "psDashDot",
                                  "psDashDotDot", "psClear", "psInsideFrame"};
    return n;
}

const QStringList& EnumNames<TPenMode>::names() {
    static const QStringList n = {"pmBlack",       "pmWhite",      "pmNop",         "pmNot",
                                  "pmCopy",        "pmNotCopy",    "pmMergePenNot", "pmMaskPenNot",
                                  "pmMergeNotPen", "pmMaskNotPen", "pmMerge",       "pmNotMerge",
                                  "pmMask",        "pmNotMask",    "pmXor",         "pmNotXor"};
    return n;
}

const QStringList& EnumNames<TBrushStyle>::names() {
    static const QStringList n = {"bsSolid",     "bsClear",     "bsHorizontal", "bsVertical",
                                  "bsFDiagonal", "bsBDiagonal", "bsCross",      "bsDiagCross"};
    return n;
}

int LayoutFont::height() const {
    return -int(std::lround(size * kLayoutPixelsPerInch / 72.0));
}

void LayoutFont::setHeight(int h) {
    if (h < 0) size = int(std::lround(-h * 72.0 / kLayoutPixelsPerInch));
    // A positive height is the cell height; internal leading is unknown here,
    // so it is taken as the character height.
    else if (h > 0)
        size = int(std::lround(h * 72.0 / kLayoutPixelsPerInch));
}

QStringList LayoutFont::styleNames() const {
    QStringList out;
    if (bold) out << "fsBold";
    if (italic) out << "fsItalic";
    if (underline) out << "fsUnderline";
    if (strikeOut) out << "fsStrikeOut";
    return out;
}

bool LayoutFont::setStyleNames(const QStringList& names) {
    static const QStringList known = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
    for (const QString& n : names) {
        if (!known.contains(n)) return false;
    }
    bold = names.contains("fsBold");
    italic = names.contains("fsItalic");
    underline = names.contains("fsUnderline");
    strikeOut = names.contains("fsStrikeOut");
    return true;
}

QFont LayoutFont::toQFont(double scale) const {
    QFont f(name);
    f.setPointSize(std::max(1, int(size * scale)));
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setStrikeOut(strikeOut);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

Qt::PenStyle LayoutPen::qtStyle() const {
    switch (style) {
        case TPenStyle::psDash:
            return Qt::DashLine;
        case TPenStyle::psDot:
            return Qt::DotLine;
        case TPenStyle::psDashDot:
            return Qt::DashDotLine;
        case TPenStyle::psDashDotDot:
            return Qt::DashDotDotLine;
        case TPenStyle::psClear:
            return Qt::NoPen;
        default:
            return Qt::SolidLine;
    }
}

Qt::BrushStyle LayoutBrush::qtStyle() const {
    switch (style) {
        case TBrushStyle::bsClear:
            return Qt::NoBrush;
        case TBrushStyle::bsHorizontal:
            return Qt::HorPattern;
        case TBrushStyle::bsVertical:
            return Qt::VerPattern;
        case TBrushStyle::bsFDiagonal:
            return Qt::FDiagPattern;
        case TBrushStyle::bsBDiagonal:
            return Qt::BDiagPattern;
        case TBrushStyle::bsCross:
            return Qt::CrossPattern;
        case TBrushStyle::bsDiagCross:
            return Qt::DiagCrossPattern;
        default:
            return Qt::SolidPattern;
    }
}

}  // namespace vm
