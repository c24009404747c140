#pragma once

#include <QAction>
#include <QList>
#include <QObject>
#include <functional>
#include <map>

class QMenu;
class QWidget;

namespace vm {

// An object's pop-up menu as actions, built without widgets so that layouts
// can be loaded and printed where no widget may be made. A sub-menu is an
// action with a menu of its own. The design surface turns it into a QMenu.
class ObjectMenu : public QObject {
    Q_OBJECT
public:
    explicit ObjectMenu(QObject* parent = nullptr) : QObject(parent) {}

    QAction* addAction(const QString& caption, std::function<void()> run, int tag = 0);
    QAction* addCheckable(const QString& caption, std::function<void()> run, int tag = 0);
    QAction* addSeparator();
    ObjectMenu* addSubMenu(const QString& caption);

    const QList<QAction*>& actions() const { return actions_; }
    ObjectMenu* subMenu(const QAction* action) const;
    // The entry with this caption, looked up through sub-menus with '/'
    // ("Alignment/Left"); nullptr when there is none.
    QAction* find(const QString& path) const;
    // Captions in order, "-" for separators (sub-menus as their caption).
    QStringList captions() const;
    void removeAction(QAction* action);
    // Removes a separator at the end and doubled separators.
    void tidySeparators();
    void clear();

    // The entries copied into a widget menu (the actions themselves are shared).
    void populate(QMenu& menu) const;

private:
    QList<QAction*> actions_;
    std::map<const QAction*, ObjectMenu*> subMenus_;
};

}  // namespace vm
