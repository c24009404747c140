#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <stdexcept>
#include <vector>

#include "layout_values.h"

namespace vm {

class TGGraphicControl;

// What kind of value a stored property holds, and so how a filer writes it.
// Values travel as QVariant: Integer and Colour as int, Boolean as bool,
// Enumeration as the value's name (QString), Set as a QStringList of member
// names, String as QString, StringList as QStringList, Binary as QByteArray.
enum class PropertyKind { Integer, Boolean, Enumeration, Set, String, Colour, StringList, Binary };

// When a property is written to a layout stream.
enum class StoreRule {
    Always,          // every time
    WhenNotDefault,  // only when it differs from its declared default
    WhenNotEmpty,    // strings, lists and binary data that hold something
};

// Raised when a value does not suit the property (wrong type, unknown name).
class PropertyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One stored property of a layout object class. Nested values are described
// by their stored paths ("Font.Name", "Pen.Width", "Items.Strings").
struct PropertyDescription {
    QString name;
    PropertyKind kind;
    QVariant defaultValue;  // the value a new object has
    StoreRule rule;
    QStringList identifiers;  // enumeration values or set members, in order
    std::function<QVariant(const TGGraphicControl&)> get;
    std::function<void(TGGraphicControl&, const QVariant&)> set;
};

// A class's properties: the base class's first, then its own, in declaration
// order.
using PropertyList = std::vector<PropertyDescription>;

const PropertyDescription* findProperty(const PropertyList& list, const QString& name);
// The list with one property's store rule changed, for a class that stores
// an inherited property differently.
PropertyList withStoreRule(PropertyList list, const QString& name, StoreRule rule);

// Checked conversions for setters.
int propertyInt(const QVariant& v, const QString& name);
bool propertyBool(const QVariant& v, const QString& name);
QString propertyString(const QVariant& v, const QString& name);
QStringList propertyStrings(const QVariant& v, const QString& name);

template <class E>
E propertyEnum(const QVariant& v, const QString& name) {
    E value{};
    if (!enumFromName(propertyString(v, name), value)) {
        throw PropertyError("unknown value " + v.toString().toStdString() + " for " +
                            name.toStdString());
    }
    return value;
}

// Builds descriptions for one class T; getters and setters work on a T.
template <class T>
class PropertyBuilder {
public:
    explicit PropertyBuilder(PropertyList base) : list_(std::move(base)) {}

    PropertyBuilder& add(const QString& name, PropertyKind kind, QVariant def, StoreRule rule,
                         std::function<QVariant(const T&)> get,
                         std::function<void(T&, const QVariant&)> set,
                         QStringList identifiers = {}) {
        list_.push_back({name, kind, std::move(def), rule, std::move(identifiers),
                         [get](const TGGraphicControl& o) { return get(as(o)); },
                         [set](TGGraphicControl& o, const QVariant& v) { set(as(o), v); }});
        return *this;
    }

    template <class E>
    PropertyBuilder& addEnum(const QString& name, E def, StoreRule rule, E (T::*get)() const,
                             void (T::*set)(E)) {
        return add(
            name, PropertyKind::Enumeration, enumName(def), rule,
            [get](const T& o) { return QVariant(enumName((o.*get)())); },
            [set, name](T& o, const QVariant& v) { (o.*set)(propertyEnum<E>(v, name)); },
            EnumNames<E>::names());
    }

    PropertyBuilder& addInt(const QString& name, int def, StoreRule rule, int (T::*get)() const,
                            void (T::*set)(int), PropertyKind kind = PropertyKind::Integer) {
        return add(
            name, kind, def, rule, [get](const T& o) { return QVariant((o.*get)()); },
            [set, name](T& o, const QVariant& v) { (o.*set)(propertyInt(v, name)); });
    }

    PropertyBuilder& addBool(const QString& name, bool def, StoreRule rule, bool (T::*get)() const,
                             void (T::*set)(bool)) {
        return add(
            name, PropertyKind::Boolean, def, rule,
            [get](const T& o) { return QVariant((o.*get)()); },
            [set, name](T& o, const QVariant& v) { (o.*set)(propertyBool(v, name)); });
    }

    PropertyBuilder& addString(const QString& name, const QString& def, QString (T::*get)() const,
                               void (T::*set)(const QString&)) {
        return add(
            name, PropertyKind::String, def, StoreRule::WhenNotEmpty,
            [get](const T& o) { return QVariant((o.*get)()); },
            [set, name](T& o, const QVariant& v) { (o.*set)(propertyString(v, name)); });
    }

    // Font.Color, Font.Height, Font.Name, Font.Pitch, Font.Style of a font property.
    PropertyBuilder& addFont(const LayoutFont& def, LayoutFont (T::*get)() const,
                             void (T::*set)(const LayoutFont&)) {
        auto change = [get, set](T& o, auto&& edit) {
            LayoutFont f = (o.*get)();
            edit(f);
            (o.*set)(f);
        };
        add(
            "Font.Color", PropertyKind::Colour, def.color, StoreRule::Always,
            [get](const T& o) { return QVariant((o.*get)().color); },
            [change](T& o, const QVariant& v) {
                change(o, [&](LayoutFont& f) { f.color = propertyInt(v, "Font.Color"); });
            });
        add(
            "Font.Height", PropertyKind::Integer, def.height(), StoreRule::Always,
            [get](const T& o) { return QVariant((o.*get)().height()); },
            [change](T& o, const QVariant& v) {
                change(o, [&](LayoutFont& f) { f.setHeight(propertyInt(v, "Font.Height")); });
            });
        add(
            "Font.Name", PropertyKind::String, def.name, StoreRule::WhenNotEmpty,
            [get](const T& o) { return QVariant((o.*get)().name); },
            [change](T& o, const QVariant& v) {
                change(o, [&](LayoutFont& f) { f.name = propertyString(v, "Font.Name"); });
            });
        add(
            "Font.Pitch", PropertyKind::Enumeration, enumName(def.pitch), StoreRule::WhenNotDefault,
            [get](const T& o) { return QVariant(enumName((o.*get)().pitch)); },
            [change](T& o, const QVariant& v) {
                change(o,
                       [&](LayoutFont& f) { f.pitch = propertyEnum<TFontPitch>(v, "Font.Pitch"); });
            },
            EnumNames<TFontPitch>::names());
        return add(
            "Font.Style", PropertyKind::Set, QStringList(), StoreRule::Always,
            [get](const T& o) { return QVariant((o.*get)().styleNames()); },
            [change](T& o, const QVariant& v) {
                change(o, [&](LayoutFont& f) {
                    if (!f.setStyleNames(propertyStrings(v, "Font.Style")))
                        throw PropertyError("unknown font style");
                });
            },
            {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"});
    }

    // Pen.Color, Pen.Mode, Pen.Style, Pen.Width, each stored when not default.
    PropertyBuilder& addPen(LayoutPen (T::*get)() const, void (T::*set)(const LayoutPen&)) {
        const LayoutPen def;
        auto change = [get, set](T& o, auto&& edit) {
            LayoutPen p = (o.*get)();
            edit(p);
            (o.*set)(p);
        };
        add(
            "Pen.Color", PropertyKind::Colour, def.color, StoreRule::WhenNotDefault,
            [get](const T& o) { return QVariant((o.*get)().color); },
            [change](T& o, const QVariant& v) {
                change(o, [&](LayoutPen& p) { p.color = propertyInt(v, "Pen.Color"); });
            });
        add(
            "Pen.Mode", PropertyKind::Enumeration, enumName(def.mode), StoreRule::WhenNotDefault,
            [get](const T& o) { return QVariant(enumName((o.*get)().mode)); },
            [change](T& o, const QVariant& v) {
                change(o, [&](LayoutPen& p) { p.mode = propertyEnum<TPenMode>(v, "Pen.Mode"); });
            },
            EnumNames<TPenMode>::names());
        add(
            "Pen.Style", PropertyKind::Enumeration, enumName(def.style), StoreRule::WhenNotDefault,
            [get](const T& o) { return QVariant(enumName((o.*get)().style)); },
            [change](T& o, const QVariant& v) {
                change(o, [&](LayoutPen& p) { p.style = propertyEnum<TPenStyle>(v, "Pen.Style"); });
            },
            EnumNames<TPenStyle>::names());
        return add(
            "Pen.Width", PropertyKind::Integer, def.width, StoreRule::WhenNotDefault,
            [get](const T& o) { return QVariant((o.*get)().width); },
            [change](T& o, const QVariant& v) {
                change(o, [&](LayoutPen& p) { p.width = propertyInt(v, "Pen.Width"); });
            });
    }

    const PropertyList& list() const { return list_; }

private:
    static T& as(TGGraphicControl& o) {
        auto* t = dynamic_cast<T*>(&o);
        if (!t) throw PropertyError("property of another class");
        return *t;
    }
    static const T& as(const TGGraphicControl& o) {
        auto* t = dynamic_cast<const T*>(&o);
        if (!t) throw PropertyError("property of another class");
        return *t;
    }

    PropertyList list_;
};

}  // namespace vm
