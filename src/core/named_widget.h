#pragma once

#include <QString>
#include <QWidget>

namespace vm {

// A control made with its caption and given the object name by which tests,
// what's-this texts and help find it.
template <class W>
W* namedWidget(const QString& caption, const char* name, QWidget* parent) {
    auto* widget = new W(caption, parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

}  // namespace vm
