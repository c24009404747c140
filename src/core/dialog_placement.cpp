#include "dialog_placement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace vm {

void centreDialog(QWidget* dialog, const QWidget* mainWindow) {
    if (!dialog) return;
    // Before it is first shown a dialog has only a placeholder size.
    if (!dialog->isVisible() && !dialog->testAttribute(Qt::WA_Resized)) dialog->adjustSize();
    const QSize size = dialog->frameGeometry().size();
    QScreen* screen = mainWindow ? mainWindow->screen() : QGuiApplication::primaryScreen();
    QRect around;
    if (!mainWindow || mainWindow == dialog || mainWindow->isMaximized()) {
        if (!screen) return;
        around = screen->geometry();
    } else {
        around = mainWindow->frameGeometry();
    }
    // Integer halves truncate toward zero, as a negative difference must too.
    int left = around.left() + (around.width() - size.width()) / 2;
    int top = around.top() + (around.height() - size.height()) / 2;
    // The dialog stays on the screen it opens on, its top-left corner first.
    if (screen) {
        const QRect area = screen->availableGeometry();
        left = std::max(area.left(), std::min(left, area.right() + 1 - size.width()));
        top = std::max(area.top(), std::min(top, area.bottom() + 1 - size.height()));
    }
    dialog->move(left, top);
}

BusyCursor::BusyCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor() {
    QApplication::restoreOverrideCursor();
}

}  // namespace vm
