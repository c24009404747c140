#include "gdi_objects.h"

#include <algorithm>

namespace vm::metafile {

std::optional<GdiObject> stockObject(std::uint32_t number) {
    const auto brush = [](QColor c) { return GdiObject(GdiBrush{GdiBrush::Solid, c, 0, {}}); };
    const auto pen = [](QColor c) { return GdiObject(GdiPen{GdiPen::Solid, 0, c}); };
    switch (number) {
        case 0:
            return brush(Qt::white);
        case 1:
            return brush(QColor(192, 192, 192));
        case 2:
            return brush(QColor(128, 128, 128));
        case 3:
            return brush(QColor(64, 64, 64));
        case 4:
        case 18:  // the DC brush, black until set
            return brush(Qt::black);
        case 5:
            return GdiObject(GdiBrush{GdiBrush::Null, Qt::white, 0, {}});
        case 6:
            return pen(Qt::white);
        case 7:
        case 19:  // the DC pen
            return pen(Qt::black);
        case 8:
            return GdiObject(GdiPen{GdiPen::Null, 0, Qt::black});
        case 10:
        case 11:
        case 16: {
            GdiFont fixed;
            fixed.fixedPitch = true;
            fixed.face = QStringLiteral("Courier New");
            return GdiObject(fixed);
        }
        case 12:
        case 13:
        case 14:
        case 17:
            return GdiObject(GdiFont{});
    }
    return std::nullopt;
}

ObjectTable::ObjectTable(std::size_t count) : slots_(std::min(count, kMaxSlots)) {}

bool ObjectTable::put(std::size_t index, GdiObject object) {
    if (index >= slots_.size()) return false;
    slots_[index] = std::move(object);
    return true;
}

bool ObjectTable::putInFreeSlot(GdiObject object) {
    const auto free = std::find(slots_.begin(), slots_.end(), std::nullopt);
    if (free == slots_.end()) return false;
    *free = std::move(object);
    return true;
}

const GdiObject* ObjectTable::get(std::size_t index) const {
    if (index >= slots_.size() || !slots_[index]) return nullptr;
    return &*slots_[index];
}

void ObjectTable::remove(std::size_t index) {
    if (index < slots_.size()) slots_[index].reset();
}

}  // namespace vm::metafile
