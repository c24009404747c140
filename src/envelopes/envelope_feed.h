#pragma once
// How the user feeds envelopes into the printer decides where on the page
// an envelope layout prints, and how the feed is described to the user.

#include <QPointF>
#include <QSizeF>
#include <QString>

#include "core/settings.h"

namespace vm {

// Where the layout's top-left corner goes on the page, in inches. `page` is
// the page as the printer reports it, already turned by its orientation;
// `envelope` the layout's envelope. Never negative.
QPointF envelopeOffset(const EnvelopeFeed& feed, QSizeF page, QSizeF envelope);

// The feed in words, one setting a line (CR LF between lines).
QString paperFeedDescription(const EnvelopeFeed& feed);

// True when the page and the envelope differ by more than an inch across or
// down, counted in whole hundredths of an inch.
bool pageSizeMismatch(QSizeF envelope, QSizeF page);

// What the confirmation dialog shows for a mismatch.
inline constexpr const char* kPageSizeWarning =
    "WARNING: Printer PAPER SIZE and ORIENTATION do not match selected Envelope.\r\n"
    "Use Printer Setup to correct this.";

}  // namespace vm
