#pragma once
// Finding a window's controls by object name and clicking them, for tests.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>
#include <QWidget>

namespace vm::test {

template <class W>
W* child(QWidget& window, const char* name) {
    W* found = window.findChild<W*>(QLatin1String(name));
    EXPECT_NE(nullptr, found) << name;
    return found;
}

// A real mouse click on the named button.
inline void clickButton(QWidget& window, const char* name) {
    auto* button = child<QAbstractButton>(window, name);
    if (button) QTest::mouseClick(button, Qt::LeftButton);
}

}  // namespace vm::test
