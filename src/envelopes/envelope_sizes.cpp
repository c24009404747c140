#include "envelopes/envelope_sizes.h"

#include <algorithm>

namespace vm {

namespace {

constexpr double mm(double millimetres) {
    return millimetres / 25.4;
}

const EnvelopeSize* find(int paperNumber) {
    const auto& sizes = envelopeSizes();
    const auto it = std::find_if(sizes.begin(), sizes.end(), [paperNumber](const EnvelopeSize& s) {
        return s.paperNumber == paperNumber;
    });
    return it == sizes.end() ? nullptr : &*it;
}

}  // namespace

const std::vector<EnvelopeSize>& envelopeSizes() {
    // The list texts are shown as they have always read, spacing included.
    // Metric envelopes are measured in true inches; they lie wide like the
    // others, except B6, which the list has always shown standing.
    static const std::vector<EnvelopeSize> sizes{
        {QStringLiteral("Envelope #9 3 7/8 x 8 7/8 inches"), 19, 8.875, 3.875},
        {QStringLiteral("Envelope #10 4 1/8 x 9 1/2 inches"), 20, 9.5, 4.125},
        {QStringLiteral("Envelope #11 4 1/2 x 10 3/8 inches"), 21, 10.375, 4.5},
        {QStringLiteral("Envelope #12 4 3/4 x 11 inches"), 22, 11, 4.75},
        {QStringLiteral("Envelope #14 5 x 11 1/2 inches"), 23, 11.5, 5},
        {QStringLiteral("Envelope DL 110 x 220 mm"), 27, mm(220), mm(110)},
        {QStringLiteral("Envelope C5 162 x 229 mm "), 28, mm(229), mm(162)},
        {QStringLiteral("Envelope C4  229 x 324 mm"), 30, mm(324), mm(229)},
        {QStringLiteral("Envelope C6  114 x 162 mm"), 31, mm(162), mm(114)},
        {QStringLiteral("Envelope C65 114 x 229 mm"), 32, mm(229), mm(114)},
        {QStringLiteral("Envelope B4  250 x 353 mm"), 33, mm(353), mm(250)},
        {QStringLiteral("Envelope B5  176 x 250 mm"), 34, mm(250), mm(176)},
        {QStringLiteral("Envelope B6  176 x 125 mm"), 35, mm(125), mm(176)},
        {QStringLiteral("Envelope 110 x 230 mm"), 36, mm(230), mm(110)},
        {QStringLiteral("Envelope Monarch 3 7/8 x 7 1/2 inches"), 37, 7.5, 3.875},
        {QStringLiteral("6 3/4 Envelope 3 5/8 x 6 1/2 inches"), 38, 6.5, 3.625},
    };
    return sizes;
}

double envelopeWidth(int paperNumber) {
    const EnvelopeSize* size = find(paperNumber);
    return size ? size->width : -1;
}

double envelopeHeight(int paperNumber) {
    const EnvelopeSize* size = find(paperNumber);
    return size ? size->height : -1;
}

QSizeF envelopeInches(int paperNumber) {
    return {envelopeWidth(paperNumber), envelopeHeight(paperNumber)};
}

std::optional<int> envelopeSizeRow(int paperNumber) {
    const auto& sizes = envelopeSizes();
    for (std::size_t row = 0; row < sizes.size(); ++row) {
        if (sizes[row].paperNumber == paperNumber) return int(row);
    }
    return std::nullopt;
}

QPageSize envelopePageSize(int paperNumber) {
    // Upright, the short side across, as printers list paper; a standard
    // envelope size where the measure matches one.
    const QSizeF inches = envelopeInches(paperNumber);
    const QSizeF upright(std::min(inches.width(), inches.height()),
                         std::max(inches.width(), inches.height()));
    return QPageSize(upright * 25.4, QPageSize::Millimeter, {}, QPageSize::FuzzyMatch);
}

}  // namespace vm
