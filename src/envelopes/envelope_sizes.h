#pragma once
// The envelope sizes a layout can be made for, each known by its paper-size
// number (the number printers use for the paper), with the text the size
// chooser lists and the envelope's extent on the design surface.

#include <QPageSize>
#include <QSizeF>
#include <QString>
#include <optional>
#include <vector>

namespace vm {

struct EnvelopeSize {
    QString listText;
    int paperNumber;
    double width;   // inches across the design surface
    double height;  // inches down it
};

// The sixteen sizes, in the chooser's order.
const std::vector<EnvelopeSize>& envelopeSizes();

// Width and height of a size in inches; -1 for a number not in the table.
double envelopeWidth(int paperNumber);
double envelopeHeight(int paperNumber);
QSizeF envelopeInches(int paperNumber);

// The chooser's row of a size; nothing for a number not in the table.
std::optional<int> envelopeSizeRow(int paperNumber);

// The page size a printer knows the envelope by.
QPageSize envelopePageSize(int paperNumber);

// What a layout is made for when nothing else is known: a #10 envelope.
inline constexpr int kEnvelope10 = 20;

}  // namespace vm
