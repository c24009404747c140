#include "dialog_placement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace vm {

void centreDialog(QWidget* dialog, const QWidget* mainWindow) {
    if (!dialog) return;
    const QSize size = dialog->frameGeometry().size();
    QRect around;
    if (!mainWindow || mainWindow == dialog || mainWindow->isMaximized()) {
        QScreen* screen = mainWindow ? mainWindow->screen() : QGuiApplication::primaryScreen();
        if (!screen) return;
        around = screen->geometry();
    } else {
        around = mainWindow->frameGeometry();
    }
    // Integer halves truncate toward zero, as a negative difference must too.
    const int left = around.left() + (around.width() - size.width()) / 2;
    const int top = around.top() + (around.height() - size.height()) / 2;
    dialog->move(left, top);
}

BusyCursor::BusyCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor() {
    QApplication::restoreOverrideCursor();
}

}  // namespace vm
