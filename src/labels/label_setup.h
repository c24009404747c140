#pragma once
// A label setup: the stock's geometry (one label's size, how many across and
// down, where the first sits, the pitch between them, the paper) with the
// template it came from, and the name of its layout file. Lengths are inches.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace vm {

struct LabelSetup {
    QString description;
    QString printer;  // LJ, IJ, DM, LP; empty for a stock typed in
    double labelHeight = 1.0;
    double labelWidth = 2.625;
    int across = 3;
    int down = 10;
    double topMargin = 0.5;
    double leftMargin = 0.188;
    double horizontalPitch = 2.75;
    double verticalPitch = 1.0;
    double sheetWidth = 8.5;
    double sheetHeight = 11.0;
    QString paperSize = QStringLiteral("LTR");
    QString shape = QStringLiteral("RR");  // RR rounded, SR rectangle, EL round
    QString templateDescription = QStringLiteral("Avery 5160  Address");
    QString manufacturer = QStringLiteral("AVERY");
    QString productType = QStringLiteral("ADDRESS LABELS");
    double midExtraX = 0;
    double midExtraY = 0;
    QString art;
    QString layoutFile;  // BIN00001.L, in sysdata

    // The setup used when there is none.
    static LabelSetup defaults();
    // Where New starts.
    static LabelSetup forNew();

    bool userDefined() const {
        return manufacturer.compare(QStringLiteral("USER"), Qt::CaseInsensitive) == 0;
    }
    // "Sheet Name": the template's description, "[User Defined]" without one.
    QString sheetName() const;
    // LTRL, A4L and USERL print across the long side.
    bool landscape() const;
    bool operator==(const LabelSetup&) const = default;
};

// Descriptions are typed up to 60 characters and stored with 50.
inline constexpr int kStoredDescriptionLength = 50;
inline constexpr int kTypedDescriptionLength = 60;
QString storedDescription(const QString& typed);

// Lengths are stored with three decimals.
double roundedLength(double inches);

// Millimetres and inches.
inline constexpr double kMillimetresPerInch = 25.4;
double inchesFromMillimetres(double mm);  // rounded to 3 decimals
double millimetresFromInches(double inches);

// The papers a setup may name, with their list entries and sizes.
struct PaperChoice {
    QString entry;  // "Letter (8.5 x 11\")"
    QString code;   // "LTR"
    double width;   // inches; 0 for the user-defined entries
    double height;
    bool userDefined() const { return width == 0; }
};
const std::vector<PaperChoice>& paperChoices();
// The choice with that code (any letter case); nothing for an unknown code.
std::optional<PaperChoice> paperChoice(const QString& code);

// The label shapes with their list entries.
struct ShapeChoice {
    QString entry;  // "Rectangular with Rounded Edges"
    QString code;   // "RR"
};
const std::vector<ShapeChoice>& shapeChoices();

// A stock typed in: taken from the values as the user-defined layout dialog
// returns them, with the template fields emptied.
LabelSetup withUserDefinedStock(LabelSetup setup);

// Why the typed values cannot make a label, in the order the checks are
// made; nothing when they can.
std::optional<QString> userLayoutProblem(const LabelSetup& setup);

// The template fields of a stock row replace the setup's geometry.
void takeStock(LabelSetup& setup, const LabelSetup& stock);

}  // namespace vm
