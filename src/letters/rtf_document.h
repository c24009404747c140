#pragma once

#include <QString>

namespace vm {

inline constexpr double kTwipsPerInch = 1440.0;

inline double inchesFromTwips(int twips) {
    return twips / kTwipsPerInch;
}

// The page a letter is laid out on, in twips (1/1440 inch): what its RTF
// body carries besides the text. A new letter is US Letter with 1-inch
// margins.
struct LetterPage {
    int paperWidth = 12240;
    int paperHeight = 15840;
    int marginLeft = 1440;
    int marginRight = 1440;
    int marginTop = 1440;
    int marginBottom = 1440;

    // What RTF means when a file names no page: US Letter with 1.25-inch
    // margins left and right and 1-inch margins top and bottom.
    static LetterPage rtfDefault();

    // True when the margins leave room for text on the paper.
    bool leavesTextArea() const;

    bool operator==(const LetterPage&) const = default;
};

// Lengths inside a letter's text formats (indents, paragraph spacing, tab
// stops, line heights, picture sizes) are counted as the text layout counts
// them: in pixels of the screen's logical resolution, which the layout
// scales to whatever device it lays the letter out for (a printer, a PDF).
// So a letter measures true on the screen and on paper alike.
double documentUnitsPerInch();
double documentUnitsFromTwips(int twips);
// Rounded to whole twips; a length that is not finite gives 0.
int twipsFromDocumentUnits(double units);

// True for the characters a letter's text holds: everything but control
// characters (the tab excepted) and the characters QTextDocument keeps for
// its own structure (paragraph and frame marks, the object placeholder).
bool isTextCharacter(char32_t c);

// A font name as a font table holds it: without ';', which ends an entry,
// without tabs and line breaks, and without spaces at either end.
QString rtfFontName(QString name);

}  // namespace vm
