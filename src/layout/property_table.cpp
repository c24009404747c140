#include "property_table.h"

namespace vm {

const PropertyDescription* findProperty(const PropertyList& list, const QString& name) {
    for (const PropertyDescription& p : list) {
        if (p.name.compare(name, Qt::CaseInsensitive) == 0) return &p;
    }
    return nullptr;
}

PropertyList withStoreRule(PropertyList list, const QString& name, StoreRule rule) {
    for (PropertyDescription& p : list) {
        if (p.name == name) p.rule = rule;
    }
    return list;
}

namespace {

[[noreturn]] void wrongType(const QVariant& v, const QString& name) {
    throw PropertyError("value of type " + std::string(v.typeName() ? v.typeName() : "none") +
                        " does not suit " + name.toStdString());
}

}  // namespace

int propertyInt(const QVariant& v, const QString& name) {
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    if (!ok || n < INT32_MIN || n > INT32_MAX || v.typeId() == QMetaType::QString) {
        wrongType(v, name);
    }
    return int(n);
}

bool propertyBool(const QVariant& v, const QString& name) {
    if (v.typeId() != QMetaType::Bool) wrongType(v, name);
    return v.toBool();
}

QString propertyString(const QVariant& v, const QString& name) {
    if (v.typeId() != QMetaType::QString) wrongType(v, name);
    return v.toString();
}

QStringList propertyStrings(const QVariant& v, const QString& name) {
    if (v.typeId() != QMetaType::QStringList) wrongType(v, name);
    return v.toStringList();
}

}  // namespace vm
