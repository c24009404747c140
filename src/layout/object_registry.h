#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace vm {

class TGGraphicControl;

// Layout object classes by the name a layout stores, so a reader can create
// an object from its class name. A surface keeps its own registry of the
// kinds it accepts.
class ObjectRegistry {
public:
    using Factory = std::function<std::unique_ptr<TGGraphicControl>()>;

    // Adds or replaces a class.
    void add(const QString& className, Factory factory);
    template <class T>
    void add() {
        add(T().className(), [] { return std::make_unique<T>(); });
    }
    bool contains(const QString& className) const;
    // A new object of the class (BuildObjectMenu not yet run); nullptr for
    // an unknown class.
    std::unique_ptr<TGGraphicControl> create(const QString& className) const;
    // Registration order.
    QStringList classNames() const;
    // The classes of the given names that this registry holds.
    ObjectRegistry subset(const QStringList& classNames) const;

private:
    std::vector<std::pair<QString, Factory>> classes_;
};

// Every layout object class built in this library.
void registerStandardLayoutClasses(ObjectRegistry& registry);
// The program's registry: the standard classes, and any other a module adds.
ObjectRegistry& layoutObjectRegistry();

}  // namespace vm
