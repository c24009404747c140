#pragma once

#include <QByteArray>
#include <QSizeF>
#include <optional>
#include <string_view>

#include "rtf_control_words.h"

namespace vm {

// A picture ready for the document: its PNG or JPEG bytes as the file had
// them, and the size to show it at in points.
struct RtfPicture {
    QByteArray data;
    QSizeF size;
};

// Gathers one \pict group: its kind, sizes and data. PNG and JPEG pictures
// that decode become pictures of the document; other kinds are skipped.
// The data and the image's pixel count are bounded.
class RtfPictureReader {
public:
    void begin();
    // Applies a picture word; false when `word` is not one.
    bool apply(RtfWord word, int param, bool hasParam);
    void addHex(std::string_view text);
    void addBinary(std::string_view data);
    std::optional<RtfPicture> finish();

private:
    enum class Kind { Other, Png, Jpeg };
    void addByte(char byte);

    Kind kind_ = Kind::Other;
    QByteArray data_;
    bool tooLarge_ = false;
    int highNibble_ = -1;
    int widthGoal_ = 0;  // twips
    int heightGoal_ = 0;
    int scaleX_ = 100;  // percent
    int scaleY_ = 100;
};

}  // namespace vm
