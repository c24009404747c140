#include "envelopes/envelope_feed.h"

#include <algorithm>
#include <cmath>

namespace vm {

namespace {

// Whole tenths or hundredths of an inch. Sizes such as 10.51 are stored a
// hair below their decimal value; the nudge keeps trunc on the digit meant.
long long truncated(double inches, double scale) {
    return static_cast<long long>(std::trunc(inches * scale + 1e-7));
}

// Left, right or centred in the room left over.
double placed(int position, double room, bool mirrored) {
    switch (position) {
        case 0:
            return mirrored ? room : 0;
        case 1:
            return mirrored ? 0 : room;
        default:
            return room * 0.5;
    }
}

}  // namespace

QPointF envelopeOffset(const EnvelopeFeed& feed, QSizeF page, QSizeF envelope) {
    const bool pageIsEnvelope = truncated(page.width(), 10) == truncated(envelope.width(), 10) &&
                                truncated(page.height(), 10) == truncated(envelope.height(), 10);
    if (pageIsEnvelope) return {0, 0};

    const double roomAcross = page.width() - envelope.width();
    const double roomDown = page.height() - envelope.height();
    const bool faceDown = feed.facing == 1;
    double x = 0;
    double y = 0;
    if (feed.orientation == 0) {
        // Lying in the feeder: the position is across the page, and a face-down
        // envelope sees it from the other side.
        x = placed(feed.position, roomAcross, faceDown);
    } else {
        // Standing: the printer's page is turned, so the position runs down it.
        x = feed.clockWiseRotation ? 0 : roomAcross;
        y = placed(feed.position, roomDown, faceDown);
    }
    return {std::max(0.0, x), std::max(0.0, y)};
}

QString paperFeedDescription(const EnvelopeFeed& feed) {
    static const char* const positions[] = {"Left", "Right", "Center"};
    const QString crlf = QStringLiteral("\r\n");
    QString text = QStringLiteral("Position: ") +
                   QLatin1String(positions[std::clamp(feed.position, 0, 2)]) + crlf;
    text += feed.orientation == 0 ? QStringLiteral("Orientation : Portrait")
                                  : QStringLiteral("Orientation : Landscape");
    text += crlf;
    if (feed.clockWiseRotation) text += QStringLiteral("Clockwise Rotation") + crlf;
    text += feed.facing == 1 ? QStringLiteral("Facing Down") : QStringLiteral("Facing Up");
    return text;
}

bool pageSizeMismatch(QSizeF envelope, QSizeF page) {
    const auto apart = [](double a, double b) {
        return std::llabs(truncated(a, 100) - truncated(b, 100)) > 100;
    };
    return apart(envelope.width(), page.width()) || apart(envelope.height(), page.height());
}

}  // namespace vm
