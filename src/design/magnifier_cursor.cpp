#include "design/magnifier_cursor.h"

#include <QPainter>
#include <QPixmap>

namespace vm {

QCursor magnifierCursor() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 4));
    p.drawEllipse(QRectF(3, 3, 16, 16));
    p.drawLine(17, 17, 27, 27);
    p.setPen(QPen(Qt::black, 2));
    p.drawEllipse(QRectF(3, 3, 16, 16));
    p.drawLine(17, 17, 27, 27);
    return QCursor(pixmap, 11, 11);
}

}  // namespace vm
