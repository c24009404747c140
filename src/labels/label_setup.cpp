#include "labels/label_setup.h"

#include <cmath>

namespace vm {

LabelSetup LabelSetup::defaults() {
    LabelSetup s;
    s.description = QStringLiteral("Default Label Setup");
    s.printer = QStringLiteral("LJ");
    return s;
}

LabelSetup LabelSetup::forNew() {
    LabelSetup s = defaults();
    s.horizontalPitch = 2.765;
    s.verticalPitch = 1.01;
    s.productType = QStringLiteral("ADDRESS/SHIPPING LABELS");
    return s;
}

QString LabelSetup::sheetName() const {
    return templateDescription.trimmed().isEmpty() ? QStringLiteral("[User Defined]")
                                                   : templateDescription;
}

bool LabelSetup::landscape() const {
    const QString code = paperSize.trimmed().toUpper();
    return code == QStringLiteral("LTRL") || code == QStringLiteral("A4L") ||
           code == QStringLiteral("USERL");
}

QString storedDescription(const QString& typed) {
    return typed.left(kStoredDescriptionLength);
}

double roundedLength(double inches) {
    // Through the three-decimal text the file holds, so what is kept is
    // exactly what is read back.
    return QString::number(inches, 'f', 3).toDouble();
}

double inchesFromMillimetres(double mm) {
    return roundedLength(mm / kMillimetresPerInch);
}

double millimetresFromInches(double inches) {
    return inches * kMillimetresPerInch;
}

const std::vector<PaperChoice>& paperChoices() {
    static const std::vector<PaperChoice> choices = {
        {QStringLiteral("Letter (8.5 x 11\")"), QStringLiteral("LTR"), 8.5, 11},
        {QStringLiteral("Letter Landscape (11 x 8.5\")"), QStringLiteral("LTRL"), 11, 8.5},
        {QStringLiteral("A4 (210 x 297mm)"), QStringLiteral("A4"), 8.27, 11.69},
        {QStringLiteral("A4 Landscape ( 297 x 210mm)"), QStringLiteral("A4L"), 11.69, 8.27},
        {QStringLiteral("A5 (148 x 210mm)"), QStringLiteral("A5"), 5.82, 8.27},
        {QStringLiteral("Other Portrait (User Defined)"), QStringLiteral("USERP"), 0, 0},
        {QStringLiteral("Other Landscape (User Defined)"), QStringLiteral("USERL"), 0, 0},
    };
    return choices;
}

std::optional<PaperChoice> paperChoice(const QString& code) {
    for (const PaperChoice& c : paperChoices()) {
        if (c.code.compare(code.trimmed(), Qt::CaseInsensitive) == 0) return c;
    }
    return std::nullopt;
}

const std::vector<ShapeChoice>& shapeChoices() {
    static const std::vector<ShapeChoice> choices = {
        {QStringLiteral("Rectangular with Rounded Edges"), QStringLiteral("RR")},
        {QStringLiteral("Rectangular"), QStringLiteral("SR")},
        {QStringLiteral("Round"), QStringLiteral("EL")},
    };
    return choices;
}

LabelSetup withUserDefinedStock(LabelSetup setup) {
    setup.manufacturer = QStringLiteral("USER");
    setup.templateDescription.clear();
    setup.printer.clear();
    setup.productType.clear();
    setup.art.clear();
    setup.midExtraX = 0;
    setup.midExtraY = 0;
    return setup;
}

std::optional<QString> userLayoutProblem(const LabelSetup& s) {
    if (s.labelHeight < 0.3)
        return QStringLiteral("Label Height must be at least .3 inches (or 7mm)");
    if (s.labelWidth < 0.5) return QStringLiteral("Label Width must be at least .5 inch (or 13mm)");
    if (s.across > 1 && s.horizontalPitch < s.labelWidth) {
        return QStringLiteral("Horizontal Pitch must be at least = Label Width");
    }
    if (s.down > 1 && s.verticalPitch < s.labelHeight) {
        return QStringLiteral("Vertical Pitch must be at least = Label Height");
    }
    if (s.sheetWidth < 0.3) return QStringLiteral("Page Width must be at least .3 inch");
    if (s.sheetHeight < 0.3) return QStringLiteral("Page Height must be at least .3 inches");
    return std::nullopt;
}

void takeStock(LabelSetup& setup, const LabelSetup& stock) {
    const QString description = setup.description;
    const QString layoutFile = setup.layoutFile;
    setup = stock;
    setup.description = description;
    setup.layoutFile = layoutFile;
}

}  // namespace vm
