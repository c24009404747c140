#include "rtf_picture_reader.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <algorithm>

#include "rtf_document.h"

namespace vm {
namespace {

constexpr qsizetype kMaxPictureBytes = 32 * 1024 * 1024;
// 25 million pixels: a photograph of 6000 by 4000 fits, and so does its
// 100 MB image.
constexpr qint64 kMaxPixels = 25'000'000;
constexpr int kMaxSide = 30'000;
// What a picture without a stated size and without its own resolution is
// shown at: the usual screen resolution.
constexpr double kDefaultDotsPerInch = 96.0;
// 44 inches, the longest side a picture is shown at.
constexpr int kMaxGoal = 63360;
// Some writers state the goal in pixels and scale it up (1200 percent).
constexpr int kMaxScale = 100000;

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The picture's length in document units along one side: its goal in twips
// scaled, or else its pixels at the image's own resolution.
double sideInUnits(int goalTwips, int scalePercent, int pixels, int dotsPerMeter) {
    double units = 0;
    if (goalTwips > 0) {
        units = documentUnitsFromTwips(goalTwips) * scalePercent / 100.0;
    } else {
        const double dpi = dotsPerMeter * 0.0254;
        units = pixels * documentUnitsPerInch() /
                (dpi >= 10.0 && dpi <= 10000.0 ? dpi : kDefaultDotsPerInch);
    }
    return std::clamp(units, documentUnitsFromTwips(1), documentUnitsFromTwips(kMaxGoal));
}

}  // namespace

void RtfPictureReader::begin() {
    *this = RtfPictureReader{};
}

bool RtfPictureReader::apply(RtfWord word, int param, bool hasParam) {
    const int value = hasParam ? param : 0;
    switch (word) {
        case RtfWord::PngBlip:
            kind_ = Kind::Png;
            return true;
        case RtfWord::JpegBlip:
            kind_ = Kind::Jpeg;
            return true;
        case RtfWord::PictureWidthGoal:
            widthGoal_ = std::clamp(value, 0, kMaxGoal);
            return true;
        case RtfWord::PictureHeightGoal:
            heightGoal_ = std::clamp(value, 0, kMaxGoal);
            return true;
        case RtfWord::PictureScaleX:
            scaleX_ = std::clamp(value, 1, kMaxScale);
            return true;
        case RtfWord::PictureScaleY:
            scaleY_ = std::clamp(value, 1, kMaxScale);
            return true;
        case RtfWord::PictureWidth:
        case RtfWord::PictureHeight:
            return true;  // the image's own size is used
        default:
            return false;
    }
}

void RtfPictureReader::addHex(std::string_view text) {
    if (kind_ == Kind::Other) return;  // not kept: no need to decode it
    for (char c : text) {
        const int nibble = hexValue(c);
        if (nibble < 0) continue;  // spaces and damage between the digits
        if (highNibble_ < 0) {
            highNibble_ = nibble;
        } else {
            addByte(static_cast<char>(highNibble_ * 16 + nibble));
            highNibble_ = -1;
        }
    }
}

void RtfPictureReader::addBinary(std::string_view data) {
    if (kind_ == Kind::Other) return;
    for (char c : data) addByte(c);
}

void RtfPictureReader::addByte(char byte) {
    if (data_.size() >= kMaxPictureBytes) {
        tooLarge_ = true;
        return;
    }
    data_.append(byte);
}

std::optional<RtfPicture> RtfPictureReader::finish() {
    if (kind_ == Kind::Other || tooLarge_ || data_.isEmpty()) return std::nullopt;
    QBuffer buffer(&data_);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, kind_ == Kind::Png ? "png" : "jpeg");
    const QSize pixels = reader.size();
    if (!pixels.isValid() || pixels.width() > kMaxSide || pixels.height() > kMaxSide ||
        qint64(pixels.width()) * pixels.height() > kMaxPixels) {
        return std::nullopt;
    }
    const QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    const QSizeF size(sideInUnits(widthGoal_, scaleX_, image.width(), image.dotsPerMeterX()),
                      sideInUnits(heightGoal_, scaleY_, image.height(), image.dotsPerMeterY()));
    return RtfPicture{data_, size};
}

}  // namespace vm
