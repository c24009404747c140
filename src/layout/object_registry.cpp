#include "object_registry.h"

#include "address_label.h"
#include "barcode_objects.h"
#include "graphic_control.h"
#include "image_object.h"
#include "line_shape.h"
#include "multi_line_labels.h"
#include "shapes.h"
#include "single_labels.h"

namespace vm {

void ObjectRegistry::add(const QString& className, Factory factory) {
    for (auto& [name, f] : classes_) {
        if (name == className) {
            f = std::move(factory);
            return;
        }
    }
    classes_.emplace_back(className, std::move(factory));
}

bool ObjectRegistry::contains(const QString& className) const {
    for (const auto& entry : classes_) {
        if (entry.first == className) return true;
    }
    return false;
}

std::unique_ptr<TGGraphicControl> ObjectRegistry::create(const QString& className) const {
    for (const auto& [name, factory] : classes_) {
        if (name == className) return factory();
    }
    return nullptr;
}

QStringList ObjectRegistry::classNames() const {
    QStringList out;
    for (const auto& entry : classes_) out << entry.first;
    return out;
}

ObjectRegistry ObjectRegistry::subset(const QStringList& names) const {
    ObjectRegistry out;
    for (const auto& [name, factory] : classes_) {
        if (names.contains(name)) out.add(name, factory);
    }
    return out;
}

void registerStandardLayoutClasses(ObjectRegistry& r) {
    r.add<TGPLabel>();
    r.add<TGPDLabel>();
    r.add<TGCounterLabel>();
    r.add<TGSymbolLabel>();
    r.add<TGDateTimeLabel>();
    r.add<TGPageNumberLabel>();
    r.add<TGMultiLineLabel>();
    r.add<TGDMultiLineLabel>();
    r.add<TGDMultiLineAddressLabel>();
    r.add<TGLabelShapes>();
    r.add<Trpshapes>();
    r.add<TGLineShape>();
    r.add<TGImage>();
    registerBarcodeLayoutClasses(r);
}

ObjectRegistry& layoutObjectRegistry() {
    static ObjectRegistry registry = [] {
        ObjectRegistry r;
        registerStandardLayoutClasses(r);
        return r;
    }();
    return registry;
}

}  // namespace vm
