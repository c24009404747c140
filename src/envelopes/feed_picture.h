#pragma once
// The picture of a feed both feed dialogs show: a portrait page with the
// envelope on it as the user puts it into the printer.

#include <QImage>
#include <QRect>

#include "core/settings.h"

namespace vm {

// The page picture's size in pixels.
inline constexpr int kFeedPageWidth = 100;
inline constexpr int kFeedPageHeight = 127;

// The envelope alone: its front face up, its back face down; lying wide
// (60 x 36) for portrait, standing (36 x 60) for landscape, turned a quarter
// clockwise with clockwise rotation and anticlockwise without.
QImage feedEnvelopePicture(const EnvelopeFeed& feed);

// Where the envelope goes on the page: 2 pixels from the top, and 2 from
// the left edge, 2 from the right edge or centred by the feed's position.
QRect feedEnvelopeRect(const EnvelopeFeed& feed);

// The page with the envelope on it.
QImage feedPicture(const EnvelopeFeed& feed);

}  // namespace vm
