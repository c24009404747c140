#include "print/print_types.h"

namespace vm {

QFont PrintFont::toQFont() const {
    QFont qfont(family);
    qfont.setPointSizeF(pointSize > 0 ? pointSize : 1.0);
    qfont.setBold(bold);
    qfont.setItalic(italic);
    qfont.setUnderline(underline);
    qfont.setStrikeOut(strikeout);
    if (fixedPitch) {
        qfont.setFixedPitch(true);
        qfont.setStyleHint(QFont::TypeWriter);
    }
    // Hinted advances depend on the pixel size; unhinted ones scale, so a
    // measurement taken at one resolution holds at every other.
    qfont.setHintingPreference(QFont::PreferNoHinting);
    // Latin text needs no shaping; left out, a page of a long listing is
    // painted a tenth faster, and measuring (the same font) agrees with it.
    qfont.setStyleStrategy(QFont::PreferNoShaping);
    return qfont;
}

double PrintPen::widthInches(double devicePixelsPerInch) const {
    switch (unit) {
        case PenUnit::Inches:
            return width;
        case PenUnit::Points:
            return width / 72.0;
        case PenUnit::DevicePixels:
            return devicePixelsPerInch > 0 ? width / devicePixelsPerInch : 0.0;
    }
    return width;
}

PaperSetup PaperSetup::standard(PaperKind kind, PageOrientation orientation) {
    PaperSetup setup;
    setup.kind = kind;
    setup.orientation = orientation;
    switch (kind) {
        case PaperKind::Letter:
        case PaperKind::Custom:
            setup.portraitInches = {8.5, 11.0};
            break;
        case PaperKind::Legal:
            setup.portraitInches = {8.5, 14.0};
            break;
        case PaperKind::A4:
            setup.portraitInches = {210.0 / 25.4, 297.0 / 25.4};
            break;
        case PaperKind::A5:
            setup.portraitInches = {148.0 / 25.4, 210.0 / 25.4};
            break;
        case PaperKind::Envelope10:
            setup.portraitInches = {4.125, 9.5};
            break;
    }
    return setup;
}

PaperSetup PaperSetup::custom(double widthInches, double heightInches,
                              PageOrientation orientation) {
    PaperSetup setup;
    setup.kind = PaperKind::Custom;
    setup.portraitInches = {widthInches, heightInches};
    setup.orientation = orientation;
    return setup;
}

double PaperSetup::pageWidth() const {
    return orientation == PageOrientation::Portrait ? portraitInches.width()
                                                    : portraitInches.height();
}

double PaperSetup::pageHeight() const {
    return orientation == PageOrientation::Portrait ? portraitInches.height()
                                                    : portraitInches.width();
}

}  // namespace vm
