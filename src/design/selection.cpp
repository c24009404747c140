#include "design/selection.h"

#include <algorithm>

#include "design/surface_geometry.h"
#include "layout/graphic_control.h"

namespace vm::design {

bool Selection::contains(const TGGraphicControl* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

TGGraphicControl* Selection::at(std::size_t index) const {
    return index < objects_.size() ? objects_[index] : nullptr;
}

void Selection::add(TGGraphicControl* object) {
    if (!object || object->unselectable() || contains(object)) return;
    objects_.push_back(object);
}

void Selection::remove(const TGGraphicControl* object) {
    objects_.erase(std::remove(objects_.begin(), objects_.end(), object), objects_.end());
}

void Selection::click(TGGraphicControl* object, bool adding) {
    if (!adding) clear();
    add(object);
}

void Selection::band(const QRect& band, const std::vector<TGGraphicControl*>& objects,
                     bool toggling) {
    if (!toggling) clear();
    for (TGGraphicControl* object : objects) {
        if (object->unselectable() || !object->bounds().intersects(band)) continue;
        if (toggling && contains(object)) {
            remove(object);
        } else {
            add(object);
        }
    }
}

void Selection::selectAll(const std::vector<TGGraphicControl*>& objects) {
    clear();
    for (TGGraphicControl* object : objects) add(object);
}

QRect Selection::frame() const {
    std::vector<QRect> bounds;
    for (const TGGraphicControl* object : objects_) bounds.push_back(object->bounds());
    return frameAround(bounds);
}

}  // namespace vm::design
