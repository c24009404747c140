#include "window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <climits>

#include "core/dialog_placement.h"
#include "core/ini_file.h"

namespace vm {

namespace {

// A window must show this much of itself (or all of itself when smaller)
// on some screen to be within reach of the mouse.
constexpr int kMinimumVisible = 48;

const QString kLeft = QStringLiteral("Left");
const QString kTop = QStringLiteral("Top");
const QString kRight = QStringLiteral("Right");
const QString kBottom = QStringLiteral("Bottom");
const QString kMaximized = QStringLiteral("Maximized");

QRect boundingRect(const QList<QRect>& screens) {
    QRect all;
    for (const QRect& s : screens) all = all.united(s);
    return all;
}

bool showsEnough(const QRect& window, const QRect& screen) {
    const QRect seen = window.intersected(screen);
    return seen.width() >= std::min(kMinimumVisible, window.width()) &&
           seen.height() >= std::min(kMinimumVisible, window.height());
}

qint64 squaredDistance(const QPoint& a, const QPoint& b) {
    const qint64 dx = a.x() - b.x();
    const qint64 dy = a.y() - b.y();
    return dx * dx + dy * dy;
}

QRect onto(const QRect& window, const QRect& screen) {
    const int width = std::min(window.width(), screen.width());
    const int height = std::min(window.height(), screen.height());
    const int left =
        std::clamp(window.left(), screen.left(), screen.left() + screen.width() - width);
    const int top = std::clamp(window.top(), screen.top(), screen.top() + screen.height() - height);
    return QRect(left, top, width, height);
}

}  // namespace

ScreenLayout ScreenLayout::current(const QWidget* window) {
    ScreenLayout layout;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary) layout.screens.append(primary->geometry());
    for (QScreen* s : QGuiApplication::screens()) {
        if (s != primary) layout.screens.append(s->geometry());
    }
    QScreen* own = window && window->screen() ? window->screen() : primary;
    if (own) layout.pixelsPerInch = qRound(own->logicalDotsPerInch() * own->devicePixelRatio());
    return layout;
}

QString placementSection(const QString& windowClass, int pixelsPerInch) {
    QString section = windowClass + QStringLiteral("_Placement");
    if (pixelsPerInch > 96) section += QString::number(pixelsPerInch);
    return section;
}

QString windowClassName(const QWidget* window) {
    if (!window) return {};
    const QString name = QString::fromLatin1(window->metaObject()->className());
    const qsizetype colons = name.lastIndexOf(QStringLiteral("::"));
    return colons < 0 ? name : name.mid(colons + 2);
}

std::optional<QRect> placedRectangle(const StoredPlacement& stored, const ScreenLayout& screens) {
    if (stored.bottom == 0) return std::nullopt;
    // Widths are computed in 64 bits: the numbers come from a text file.
    const qint64 width = qint64(stored.right) - stored.left;
    const qint64 height = qint64(stored.bottom) - stored.top;
    if (width <= 0 || height <= 0 || width > INT_MAX / 2 || height > INT_MAX / 2) {
        return std::nullopt;
    }
    qint64 left = stored.left;
    qint64 top = stored.top;
    const QRect desktop = boundingRect(screens.screens);
    if (desktop.isEmpty()) return QRect(int(left), int(top), int(width), int(height));
    const qint64 desktopRight = qint64(desktop.left()) + desktop.width();
    const qint64 desktopBottom = qint64(desktop.top()) + desktop.height();
    if (left + width > desktopRight) left = desktopRight - width;
    if (top + height > desktopBottom) top = desktopBottom - height;
    const QRect rect(int(std::clamp<qint64>(left, INT_MIN / 2, INT_MAX / 2)),
                     int(std::clamp<qint64>(top, INT_MIN / 2, INT_MAX / 2)), int(width),
                     int(height));

    const bool reachable = std::any_of(screens.screens.begin(), screens.screens.end(),
                                       [&](const QRect& s) { return showsEnough(rect, s); });
    if (reachable) return rect;
    const QRect* nearest = &screens.screens.front();
    for (const QRect& s : screens.screens) {
        if (squaredDistance(s.center(), rect.center()) <
            squaredDistance(nearest->center(), rect.center())) {
            nearest = &s;
        }
    }
    return onto(rect, *nearest);
}

WindowPlacement::WindowPlacement(QString settingsFile, QWidget* window, QString windowClass)
    : settingsFile_(std::move(settingsFile)),
      window_(window),
      windowClass_(windowClass.isEmpty() ? windowClassName(window) : std::move(windowClass)),
      screens_(ScreenLayout::current(window)) {}

QString WindowPlacement::section() const {
    return placementSection(windowClass_, screens_.pixelsPerInch);
}

StoredPlacement WindowPlacement::stored() const {
    const IniFile ini(settingsFile_);
    const QString s = section();
    StoredPlacement p;
    p.left = ini.readInteger(s, kLeft, 0);
    p.top = ini.readInteger(s, kTop, 0);
    p.right = ini.readInteger(s, kRight, 0);
    p.bottom = ini.readInteger(s, kBottom, 0);
    p.maximized = ini.readBool(s, kMaximized, window_ && window_->isMaximized());
    return p;
}

bool WindowPlacement::restore(const QWidget* mainWindow) {
    if (!window_) return false;
    const StoredPlacement p = stored();
    if (const auto rect = placedRectangle(p, screens_)) {
        window_->setGeometry(*rect);
    } else {
        centreDialog(window_, mainWindow ? mainWindow : window_);
    }
    if (p.maximized) window_->setWindowState(window_->windowState() | Qt::WindowMaximized);
    return save();
}

bool WindowPlacement::save() const {
    if (!window_) return false;
    const bool maximized = window_->isMaximized();
    QRect normal = window_->geometry();
    if ((maximized || window_->isFullScreen()) && window_->normalGeometry().isValid()) {
        normal = window_->normalGeometry();
    }
    IniFile ini(settingsFile_);
    const QString s = section();
    return ini.update([&](IniDocument& doc) {
        doc.setValue(s, kLeft, QString::number(normal.left()));
        doc.setValue(s, kTop, QString::number(normal.top()));
        doc.setValue(s, kRight, QString::number(normal.left() + normal.width()));
        doc.setValue(s, kBottom, QString::number(normal.top() + normal.height()));
        doc.setValue(s, kMaximized, maximized ? QStringLiteral("1") : QStringLiteral("0"));
    });
}

bool restorePlacement(const QString& settingsFile, QWidget* window, const QWidget* mainWindow,
                      const QString& windowClass) {
    return WindowPlacement(settingsFile, window, windowClass).restore(mainWindow);
}

bool savePlacement(const QString& settingsFile, QWidget* window, const QString& windowClass) {
    return WindowPlacement(settingsFile, window, windowClass).save();
}

}  // namespace vm
