#include "labels/label_sheet.h"

#include <algorithm>

namespace vm {

LabelSheet::LabelSheet(const LabelSetup& setup)
    : setup_(setup), across_(std::max(1, setup.across)), down_(std::max(1, setup.down)) {}

QPointF LabelSheet::gridOrigin(int column, int row) const {
    return {setup_.leftMargin + column * setup_.horizontalPitch,
            setup_.topMargin + row * setup_.verticalPitch};
}

QPointF LabelSheet::midExtra(int column, int row) const {
    const double x = column >= across_ / 2 && setup_.midExtraX > 0 ? setup_.midExtraX : 0.0;
    const double y = row >= down_ / 2 && setup_.midExtraY > 0 ? setup_.midExtraY : 0.0;
    return {x, y};
}

QRectF LabelSheet::labelRect(int position) const {
    return {origin(position), QSizeF(setup_.labelWidth, setup_.labelHeight)};
}

QRectF LabelSheet::pitchRect(int position) const {
    return {origin(position), QSizeF(setup_.horizontalPitch, setup_.verticalPitch)};
}

bool PositionMask::selected(int position) const {
    return position >= 0 && position < size() && selected_[std::size_t(position)];
}

void PositionMask::set(int position, bool on) {
    if (position >= 0 && position < size()) selected_[std::size_t(position)] = on;
}

void PositionMask::setAll(bool on) {
    std::fill(selected_.begin(), selected_.end(), on);
}

bool PositionMask::any() const {
    return std::find(selected_.begin(), selected_.end(), true) != selected_.end();
}

void PositionMask::resize(int positions) {
    selected_.resize(std::size_t(std::max(0, positions)), true);
}

PositionMask PositionMask::skipping(int positions, const std::vector<int>& skipped) {
    PositionMask mask(positions);
    for (int p : skipped) mask.set(p, false);
    return mask;
}

PositionWalker::PositionWalker(const LabelSheet& sheet, const PositionMask& mask)
    : sheet_(sheet), mask_(mask) {}

bool PositionWalker::next(int& position, bool& newSheet) {
    bool any = false;
    for (int p = 0; p < sheet_.positions(); ++p) any = any || mask_.selected(p);
    if (!any) return false;
    newSheet = false;
    do {
        ++position_;
        if (position_ >= sheet_.positions()) {
            position_ = 0;
            newSheet = started_;
        }
    } while (!mask_.selected(position_));
    started_ = true;
    position = position_;
    return true;
}

}  // namespace vm
