// The layout as a whole: clamping, stray objects, files, printing.
#include <cmath>

#include "design/base_panel.h"
#include "layout/graphic_control.h"

namespace vm {

void TGBasePanel::clampObjects() {
    selection_.clear();
    for (auto& object : objects_) {
        const QRect clamped = design::clampedToSurface(object->bounds(), size());
        if (clamped != object->bounds()) object->setBounds(clamped);
    }
    update();
}

void TGBasePanel::removeStrayObjects() {
    selection_.clear();
    std::erase_if(objects_, [this](const std::unique_ptr<TGGraphicControl>& object) {
        return design::isStray(object->bounds(), size());
    });
    update();
}

FilerOutcome TGBasePanel::saveLayoutToFile(const QString& path) {
    for (auto& object : objects_) object->clearData();
    return saveToFile(path);
}

FilerOutcome TGBasePanel::saveToFile(const QString& path) {
    const double zoom = zoom_;
    setZoom(1.0);
    removeStrayObjects();
    TGLabelObjectFiler::ObjectRefs refs;
    for (const auto& object : objects_) refs.push_back(object.get());
    const FilerOutcome outcome = filer_.saveToFile(refs, path);
    setZoom(zoom);
    return outcome;
}

FilerOutcome TGBasePanel::loadFromFile(const QString& path) {
    TGLabelObjectFiler::Objects loaded;
    // Names are given afresh among the loaded objects alone: they replace
    // the surface's.
    const FilerOutcome outcome = filer_.loadFromFile(path, {}, loaded);
    if (!outcome.ok) return outcome;
    selection_.clear();
    objects_ = std::move(loaded);
    for (auto& object : objects_) {
        object->setHost(this);
        object->setScale(zoom_);
    }
    refreshData();
    update();
    return outcome;
}

void TGBasePanel::printAll(PrintJob& job, double x, double y) {
    for (auto& object : objects_) object->printObject(job, x, y);
}

void TGBasePanel::refreshData() {
    for (auto& object : objects_) object->updateData();
    update();
}

}  // namespace vm
