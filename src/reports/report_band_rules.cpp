#include "reports/report_band_rules.h"

namespace vm {

std::optional<QString> bandRefusal(TRPanelState state, TRPanelKind kind) {
    using enum TRPanelState;
    using enum TRPanelKind;
    if (state == psMultiLineDataLabel && kind != rpkMemo)
        return QStringLiteral("This object may only be used in the memo band");
    if (state == psDataLabel && kind != rpkDetail)
        return QStringLiteral("This object may only be used in the detail band");
    if ((state == psDateTime || state == psPageNumber) && (kind == rpkDetail || kind == rpkMemo))
        return QStringLiteral("This object may only be used in the header or footer bands");
    if (state == psImage && kind != rpkHeader)
        return QStringLiteral("This object may only be used in the header band");
    return std::nullopt;
}

std::optional<std::array<bool, 3>> drawingBandsFor(TRPanelState state) {
    using enum TRPanelState;
    switch (state) {
        case psPointing:
            return std::array{true, true, true};
        // Pictures, dates and page numbers are drawn on the header alone.
        case psImage:
        case psDateTime:
        case psPageNumber:
            return std::array{true, false, false};
        case psDataLabel:
            return std::array{false, true, false};
        default:
            return std::nullopt;
    }
}

}  // namespace vm
