#pragma once

#include <QRect>
#include <vector>

namespace vm {
class TGGraphicControl;
}

namespace vm::design {

// The objects selected on a surface, in the order they were selected (the
// first is the one the object menu and single-object sizing work on).
class Selection {
public:
    const std::vector<TGGraphicControl*>& objects() const { return objects_; }
    std::size_t count() const { return objects_.size(); }
    bool empty() const { return objects_.empty(); }
    bool contains(const TGGraphicControl* object) const;
    // Nothing for an index out of range.
    TGGraphicControl* at(std::size_t index) const;

    // Adds an object unless it is selected already or cannot be selected.
    void add(TGGraphicControl* object);
    void remove(const TGGraphicControl* object);
    void clear() { objects_.clear(); }

    // A click on an object: it alone is selected, or with `adding` (Shift)
    // it joins the selection.
    void click(TGGraphicControl* object, bool adding);
    // A rubber band over `objects` (in drawing order): those whose bounds
    // meet the band are selected; with `toggling` (Shift) those already
    // selected leave the selection and the others join it.
    void band(const QRect& band, const std::vector<TGGraphicControl*>& objects, bool toggling);
    // Every selectable object, in drawing order.
    void selectAll(const std::vector<TGGraphicControl*>& objects);

    // The frame drawn around the selection (nothing when it is empty).
    QRect frame() const;

private:
    std::vector<TGGraphicControl*> objects_;
};

}  // namespace vm::design
