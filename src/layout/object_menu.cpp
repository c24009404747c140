#include "object_menu.h"

#include <QMenu>

namespace vm {

QAction* ObjectMenu::addAction(const QString& caption, std::function<void()> run, int tag) {
    auto* action = new QAction(caption, this);
    action->setData(tag);
    if (run) connect(action, &QAction::triggered, this, [run] { run(); });
    actions_.append(action);
    return action;
}

QAction* ObjectMenu::addCheckable(const QString& caption, std::function<void()> run, int tag) {
    QAction* action = addAction(caption, std::move(run), tag);
    action->setCheckable(true);
    return action;
}

QAction* ObjectMenu::addSeparator() {
    auto* action = new QAction(this);
    action->setSeparator(true);
    actions_.append(action);
    return action;
}

ObjectMenu* ObjectMenu::addSubMenu(const QString& caption) {
    QAction* action = addAction(caption, nullptr);
    auto* menu = new ObjectMenu(this);
    subMenus_[action] = menu;
    return menu;
}

ObjectMenu* ObjectMenu::subMenu(const QAction* action) const {
    auto it = subMenus_.find(action);
    return it == subMenus_.end() ? nullptr : it->second;
}

QAction* ObjectMenu::find(const QString& path) const {
    const int slash = path.indexOf('/');
    const QString head = slash < 0 ? path : path.left(slash);
    for (QAction* a : actions_) {
        if (a->isSeparator() || a->text() != head) continue;
        if (slash < 0) return a;
        if (ObjectMenu* sub = subMenu(a)) return sub->find(path.mid(slash + 1));
    }
    return nullptr;
}

QStringList ObjectMenu::captions() const {
    QStringList out;
    for (QAction* a : actions_) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

void ObjectMenu::removeAction(QAction* action) {
    if (!actions_.removeOne(action)) return;
    if (auto it = subMenus_.find(action); it != subMenus_.end()) {
        delete it->second;
        subMenus_.erase(it);
    }
    delete action;
}

void ObjectMenu::tidySeparators() {
    for (int i = actions_.size() - 1; i >= 0; --i) {
        const bool last = i == actions_.size() - 1;
        const bool doubled = i > 0 && actions_[i - 1]->isSeparator();
        if (actions_[i]->isSeparator() && (last || doubled)) removeAction(actions_[i]);
    }
}

void ObjectMenu::clear() {
    while (!actions_.isEmpty()) removeAction(actions_.last());
}

void ObjectMenu::populate(QMenu& menu) const {
    for (QAction* a : actions_) {
        if (ObjectMenu* sub = subMenu(a)) {
            sub->populate(*menu.addMenu(a->text()));
        } else {
            menu.addAction(a);
        }
    }
}

}  // namespace vm
