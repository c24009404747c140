#include "layout_values.h"

#include <cmath>

#include "layout_units.h"
#include "metafile/gdi_font.h"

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

const QStringList& EnumNames<TFontPitch>::names() {
    static const QStringList n = {"fpDefault", "fpVariable", "fpFixed"};
    return n;
}

int LayoutFont::pointSize() const {
    constexpr int kDefaultPoints = 10;  // a height of 0 asks for the default
    if (height_ == 0) return kDefaultPoints;
    QFont font(name);
    font.setBold(bold);
    font.setItalic(italic);
    const double pixels = metafile::characterHeight(font, height_);
    return std::max(1, int(std::lround(pixels * 72.0 / kLayoutPixelsPerInch)));
}

void LayoutFont::setPointSize(int points) {
    height_ = -int(std::lround(points * kLayoutPixelsPerInch / 72.0));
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
    f.setPointSize(std::max(1, int(pointSize() * scale)));
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setStrikeOut(strikeOut);
    if (pitch == TFontPitch::fpFixed) {
        f.setFixedPitch(true);
        f.setStyleHint(QFont::TypeWriter);
    }
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

PrintFont LayoutFont::toPrintFont() const {
    PrintFont font;
    font.family = name;
    font.pointSize = pointSize();
    font.bold = bold;
    font.italic = italic;
    font.underline = underline;
    font.strikeout = strikeOut;
    font.fixedPitch = pitch == TFontPitch::fpFixed;
    font.color = colorFromStored(color);
    return font;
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
