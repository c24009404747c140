/*
 * Collects the font and colour tables one entry at a time as the reader passes on each number,
 * code page, name and channel. The reader marks where entries end, and a new entry also closes the
 * previous one. Both tables are capped in size.
 */
#include "rtf_tables.h"

#include <algorithm>

#include "rtf_document.h"
#include "rtf_text_decoder.h"

namespace vm {
namespace {

constexpr std::size_t kMaxFonts = 1024;
constexpr qsizetype kMaxFontName = 128;
constexpr std::size_t kMaxColors = 1024;

// A channel that was not given counts as 0; the value is clamped to 0..255, so \red300 gives 255.
int channel(const std::optional<int>& value) {
    return std::clamp(value.value_or(0), 0, 255);
}

}  // namespace

void RtfFontTable::beginEntry(int number) {
    // Closing any open entry here lets entries follow one another without a ';'.
    endEntry();
    entry_ = number;
}

void RtfFontTable::setCharset(int charset) {
    if (auto page = codePageOfCharset(charset)) pending_.codePage = page;
}

void RtfFontTable::setCodePage(int number) {
    if (auto page = codePageOfNumber(number)) pending_.codePage = page;
}

void RtfFontTable::endEntry() {
    // New font numbers beyond 1024 are dropped, but a number already present is still replaced;
    // for a repeated number the last entry wins.
    if (entry_ && (fonts_.size() < kMaxFonts || fonts_.count(*entry_))) {
        RtfFont font{rtfFontName(pending_.name.left(kMaxFontName)), pending_.codePage};
        fonts_[*entry_] = std::move(font);
    }
    entry_.reset();
    pending_ = RtfFont{};
}

const RtfFont* RtfFontTable::find(int number) const {
    const auto it = fonts_.find(number);
    return it == fonts_.end() ? nullptr : &it->second;
}

void RtfColorTable::endEntry() {
    if (colors_.size() < kMaxColors) {
        // An entry with no channel becomes the invalid, automatic colour but still takes up its
        // index; \red0 alone gives black.
        const bool automatic = !red_ && !green_ && !blue_;
        colors_.push_back(automatic ? QColor()
                                    : QColor(channel(red_), channel(green_), channel(blue_)));
    }
    red_.reset();
    green_.reset();
    blue_.reset();
}

void RtfColorTable::finish() {
    // Only a partly read entry is added, so a trailing ';' already handled adds nothing.
    if (red_ || green_ || blue_) endEntry();
}

QColor RtfColorTable::color(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= colors_.size()) return {};
    return colors_[static_cast<std::size_t>(index)];
}

}  // namespace vm
