#include "envelopes/feed_picture.h"

#include <QPainter>
#include <QTransform>

namespace vm {

namespace {

constexpr int kLongSide = 60;
constexpr int kShortSide = 36;

// The envelope lying wide, as seen from the side facing the user.
QImage lyingEnvelope(bool front) {
    QImage image(kLongSide, kShortSide, QImage::Format_RGB32);
    image.fill(QColor(250, 245, 225));
    QPainter p(&image);
    p.setPen(Qt::black);
    p.drawRect(0, 0, kLongSide - 1, kShortSide - 1);
    if (front) {
        // Stamp at the top right, return address at the top left, the
        // address in the middle: which way up it lies shows at a glance.
        p.fillRect(kLongSide - 12, 3, 9, 10, Qt::red);
        p.drawLine(4, 4, 20, 4);
        p.drawLine(4, 7, 16, 7);
        for (int line = 0; line < 3; ++line) {
            const int y = 18 + line * 4;
            p.drawLine(22, y, 46, y);
        }
    } else {
        // The flap: a V from the top corners, closed towards the top edge.
        p.drawLine(0, 0, kLongSide / 2, kShortSide / 2);
        p.drawLine(kLongSide / 2, kShortSide / 2, kLongSide - 1, 0);
        p.fillRect(kLongSide / 2 - 3, kShortSide / 2 - 2, 6, 4, Qt::red);
    }
    return image;
}

// A portrait sheet with faint text lines.
QImage page() {
    QImage image(kFeedPageWidth, kFeedPageHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(Qt::black);
    p.drawRect(0, 0, kFeedPageWidth - 1, kFeedPageHeight - 1);
    p.setPen(QColor(200, 200, 200));
    for (int y = 50; y < kFeedPageHeight - 8; y += 8) p.drawLine(10, y, kFeedPageWidth - 11, y);
    return image;
}

}  // namespace

QImage feedEnvelopePicture(const EnvelopeFeed& feed) {
    const QImage lying = lyingEnvelope(feed.facing == 0);
    if (feed.orientation == 0) return lying;
    return lying.transformed(QTransform().rotate(feed.clockWiseRotation ? 90 : -90));
}

QRect feedEnvelopeRect(const EnvelopeFeed& feed) {
    const int width = feed.orientation == 0 ? kLongSide : kShortSide;
    const int height = feed.orientation == 0 ? kShortSide : kLongSide;
    int x = kFeedPageWidth / 2 - width / 2;
    if (feed.position == 0) x = 2;
    if (feed.position == 1) x = kFeedPageWidth - width - 2;
    return {x, 2, width, height};
}

QImage feedPicture(const EnvelopeFeed& feed) {
    QImage picture = page();
    QPainter p(&picture);
    p.drawImage(feedEnvelopeRect(feed).topLeft(), feedEnvelopePicture(feed));
    return picture;
}

}  // namespace vm
