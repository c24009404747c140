// The surface's commands: stacking, the clipboard, delete, align and centre,
// lock, selectable, select all, and the surface menu that offers them.
#include <algorithm>

#include "design/base_panel.h"
#include "layout/graphic_control.h"
#include "layout/object_menu.h"

namespace vm {

void TGBasePanel::restack(bool toFront) {
    std::vector<std::unique_ptr<TGGraphicControl>> chosen, rest;
    for (auto& object : objects_) {
        (selection_.contains(object.get()) ? chosen : rest).push_back(std::move(object));
    }
    objects_.clear();
    auto append = [this](std::vector<std::unique_ptr<TGGraphicControl>>& from) {
        for (auto& object : from) objects_.push_back(std::move(object));
    };
    if (toFront) {
        append(rest);
        append(chosen);
    } else {
        append(chosen);
        append(rest);
    }
    emit labelChanged();
    update();
}

void TGBasePanel::bringSelectionToFront() {
    restack(true);
}

void TGBasePanel::sendSelectionToBack() {
    restack(false);
    selection_.clear();
    update();
}

FilerOutcome TGBasePanel::copySelection() {
    TGLabelObjectFiler::ObjectRefs refs(selection_.objects().begin(), selection_.objects().end());
    return clipboard_.copy(refs);
}

FilerOutcome TGBasePanel::cutSelection() {
    const FilerOutcome copied = copySelection();
    if (copied.ok) deleteSelection();
    return copied;
}

bool TGBasePanel::canPaste() const {
    return clipboard_.canPaste();
}

FilerOutcome TGBasePanel::paste() {
    TGLabelObjectFiler::Objects pasted;
    const FilerOutcome outcome = clipboard_.paste(
        [this](const QString& name) { return nameInUse(name); }, pasted, clock_.elapsed());
    if (!outcome.ok || pasted.empty()) return outcome;
    selection_.clear();
    for (auto& object : pasted) {
        object->setHost(this);
        keepSizeAtZoom(*object);
        selection_.add(object.get());
        objects_.push_back(std::move(object));
    }
    emit labelChanged();
    update();
    return outcome;
}

void TGBasePanel::keepSizeAtZoom(TGGraphicControl& object) const {
    // Copied objects keep the size they had on the surface they came from.
    const QRect bounds = object.bounds();
    object.setScale(zoom_);
    object.setBounds(bounds);
}

void TGBasePanel::deleteSelection() {
    // From the last selected to the first.
    while (!selection_.empty()) removeObject(selection_.at(selection_.count() - 1));
}

void TGBasePanel::applyPlaced(const std::vector<design::Placed>& placed) {
    for (std::size_t i = 0; i < placed.size(); ++i) {
        TGGraphicControl* object = selection_.objects()[i];
        if (object->bounds() != placed[i].bounds) object->setBounds(placed[i].bounds);
    }
    emit labelChanged();
    update();
}

std::vector<design::Placed> TGBasePanel::selectedPlaces() const {
    std::vector<design::Placed> placed;
    for (TGGraphicControl* o : selection_.objects()) placed.push_back({o->bounds(), o->locked()});
    return placed;
}

void TGBasePanel::alignSelection(design::Alignment alignment) {
    std::vector<design::Placed> placed = selectedPlaces();
    design::align(placed, alignment);
    applyPlaced(placed);
}

void TGBasePanel::centreSelection(Qt::Orientation direction) {
    std::vector<design::Placed> placed = selectedPlaces();
    design::centre(placed, size(), direction);
    applyPlaced(placed);
}

void TGBasePanel::lockAll(bool locked) {
    for (auto& object : objects_) object->setLocked(locked);
    emit labelChanged();
}

void TGBasePanel::markAllSelectable(bool selectable) {
    for (auto& object : objects_) object->setUnselectable(!selectable);
    if (!selectable) selection_.clear();
    emit labelChanged();
    update();
}

void TGBasePanel::selectAll() {
    selection_.selectAll(objects());
    update();
}

std::unique_ptr<ObjectMenu> TGBasePanel::surfaceMenu() {
    auto menu = std::make_unique<ObjectMenu>();
    const bool any = !selection_.empty();
    const bool objects = !objects_.empty();
    auto entry = [&](const char* caption, bool enabled, std::function<void()> run) {
        menu->addAction(QLatin1String(caption), std::move(run))->setEnabled(enabled);
    };
    entry("Bring To Front", any, [this] { bringSelectionToFront(); });
    entry("Send To Back", any, [this] { sendSelectionToBack(); });
    menu->addSeparator();
    entry("Cut", any, [this] { cutSelection(); });
    entry("Copy", any, [this] { copySelection(); });
    entry("Paste", canPaste(), [this] { paste(); });
    menu->addSeparator();
    entry("Delete", any, [this] { deleteSelection(); });
    menu->addSeparator();
    entry("Align Left", any, [this] { alignSelection(design::Alignment::Left); });
    entry("Align Right", any, [this] { alignSelection(design::Alignment::Right); });
    entry("Align Tops", any, [this] { alignSelection(design::Alignment::Tops); });
    entry("Align Bottoms", any, [this] { alignSelection(design::Alignment::Bottoms); });
    menu->addSeparator();
    entry("Center Vertically", any, [this] { centreSelection(Qt::Vertical); });
    entry("Center Horizontally", any, [this] { centreSelection(Qt::Horizontal); });
    menu->addSeparator();
    entry("Lock All", objects, [this] { lockAll(true); });
    entry("Unlock All", objects, [this] { lockAll(false); });
    menu->addSeparator();
    entry("Mark All Selectable", true, [this] { markAllSelectable(true); });
    entry("Mark All Unselectable", true, [this] { markAllSelectable(false); });
    entry("Select All", true, [this] { selectAll(); });
    menu->addSeparator();
    entry("Font", any, [this] { chooseFontForSelection(); });
    return menu;
}

void TGBasePanel::chooseFontForSelection() {
    const auto chosen = dialogs().chooseFont(surfaceFont_);
    if (!chosen || selection_.empty()) return;
    for (TGGraphicControl* object : selection_.objects()) object->setObjectFont(*chosen);
    update();
    emit labelChanged();
}

void TGBasePanel::onSelectionOr(TGGraphicControl& object, const std::function<void()>& command) {
    if (selection_.contains(&object)) return command();
    const std::vector<TGGraphicControl*> kept = selection_.objects();
    selection_.clear();
    selection_.add(&object);
    command();
    // The earlier selection comes back, less whatever the command removed.
    const std::vector<TGGraphicControl*> now = objects();
    selection_.clear();
    for (TGGraphicControl* o : kept) {
        if (std::find(now.begin(), now.end(), o) != now.end()) selection_.add(o);
    }
    update();
}

void TGBasePanel::bringToFront(TGGraphicControl& object) {
    onSelectionOr(object, [this] { bringSelectionToFront(); });
}

void TGBasePanel::sendToBack(TGGraphicControl& object) {
    onSelectionOr(object, [this] { sendSelectionToBack(); });
}

void TGBasePanel::cut(TGGraphicControl& object) {
    onSelectionOr(object, [this] { cutSelection(); });
}

void TGBasePanel::copy(TGGraphicControl& object) {
    onSelectionOr(object, [this] { copySelection(); });
}

void TGBasePanel::remove(TGGraphicControl& object) {
    onSelectionOr(object, [this] { deleteSelection(); });
}

void TGBasePanel::clone(TGGraphicControl& object) {
    std::unique_ptr<TGGraphicControl> copy =
        filer_.clone(object, [this](const QString& name) { return nameInUse(name); });
    copy->setHost(this);
    keepSizeAtZoom(*copy);
    copy->setBounds(object.left() + design::SurfaceClipboard::kPasteOffset,
                    object.top() + design::SurfaceClipboard::kPasteOffset, object.width(),
                    object.height());
    objects_.push_back(std::move(copy));
    emit labelChanged();
    update();
}

}  // namespace vm
