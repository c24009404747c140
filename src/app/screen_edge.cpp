#include "app/screen_edge.h"

namespace vm {

QPoint positionAfterResize(const QRect& frame, const QRect& screen) {
    QPoint position = frame.topLeft();
    if (frame.left() > 0 && frame.left() + frame.width() > screen.left() + screen.width()) {
        position.setX(0);
    }
    if (frame.top() > 0 && frame.top() + frame.height() > screen.top() + screen.height()) {
        position.setY(0);
    }
    return position;
}

}  // namespace vm
