#pragma once
// Which objects each band of a report may hold, and which bands a drawing
// tool lets the user draw on. Apart from any widget, so the rules are
// checked on their own.

#include <QString>
#include <array>
#include <optional>

namespace vm {

// The object kind the next rectangle dragged on a report band creates.
enum class TRPanelState {
    psPointing,
    psLabel,
    psDataLabel,
    psMultiLineDataLabel,
    psLine,
    psImage,
    psDateTime,
    psPageNumber,
    psSymbolLabel,
    psRectangle,
    psEllipse,
    psRoundRectangle,
};

// The band a report surface is.
enum class TRPanelKind { rpkHeader, rpkDetail, rpkMemo, rpkFooter };

// The message refusing an object of that kind on that band, or nothing when
// the band may hold it. The rules are checked in a fixed order, so an object
// breaking two gets the first message.
std::optional<QString> bandRefusal(TRPanelState state, TRPanelKind kind);

// Whether the header, detail and footer band accept drawing once the tool
// is chosen; nothing for a tool that leaves them as they were.
std::optional<std::array<bool, 3>> drawingBandsFor(TRPanelState state);

}  // namespace vm
