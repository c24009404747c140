#pragma once
// Where the labels of a setup sit on a sheet, and which positions a run
// uses: positions are numbered row by row from the top-left, column +
// row x across, from 0.

#include <QPointF>
#include <QRectF>
#include <vector>

#include "labels/label_setup.h"

namespace vm {

class LabelSheet {
public:
    explicit LabelSheet(const LabelSetup& setup);

    int across() const { return across_; }
    int down() const { return down_; }
    int positions() const { return across_ * down_; }
    const LabelSetup& setup() const { return setup_; }

    // The top-left corner of a label in inches from the sheet's corner; the
    // right half of the columns (from across / 2) moves by MIDEXTRAX and the
    // lower half of the rows by MIDEXTRAY when those are positive.
    QPointF origin(int column, int row) const {
        return gridOrigin(column, row) + midExtra(column, row);
    }
    // The same without the middle gutter, and the gutter alone.
    QPointF gridOrigin(int column, int row) const;
    QPointF midExtra(int column, int row) const;
    QPointF origin(int position) const { return origin(position % across_, position / across_); }
    // The label's own rectangle there.
    QRectF labelRect(int position) const;
    // The rectangle a heading may use: one pitch by one pitch.
    QRectF pitchRect(int position) const;

private:
    LabelSetup setup_;
    int across_;
    int down_;
};

// The positions a run prints on: every position of the sheet, all selected
// at first.
class PositionMask {
public:
    explicit PositionMask(int positions = 0)
        : selected_(std::size_t(std::max(0, positions)), true) {}
    int size() const { return int(selected_.size()); }
    bool selected(int position) const;
    void set(int position, bool on);
    void toggle(int position) { set(position, !selected(position)); }
    void setAll(bool on);
    bool any() const;
    // Fits the mask to another sheet: positions kept where they exist, new
    // ones selected.
    void resize(int positions);
    // The positions given are left out (for "--skip 0,1,2").
    static PositionMask skipping(int positions, const std::vector<int>& skipped);

private:
    std::vector<bool> selected_;
};

// Walks the positions of successive sheets, across then down, skipping
// those not selected; a new sheet starts after the last position.
class PositionWalker {
public:
    PositionWalker(const LabelSheet& sheet, const PositionMask& mask);
    // The next selected position; `newSheet` tells when it lies on a new
    // sheet. False when no position is selected at all (the run could never
    // place a label).
    bool next(int& position, bool& newSheet);

private:
    const LabelSheet& sheet_;
    const PositionMask& mask_;
    int position_ = -1;
    bool started_ = false;
};

}  // namespace vm
