#pragma once

#include <QList>
#include <QRect>
#include <QString>

#include <optional>

class QWidget;

namespace vm {

// The screens a window may be placed on: their rectangles (the first the
// primary screen) and the resolution, whose pixels per inch name the
// section so each resolution keeps its own placements.
struct ScreenLayout {
    QList<QRect> screens;
    int pixelsPerInch = 96;

    // The screens as they are now; the resolution of the window's screen.
    static ScreenLayout current(const QWidget* window = nullptr);
};

// A window's rectangle as stored: right and bottom are one past the last
// pixel (left + width, top + height). Bottom 0 means nothing is stored.
struct StoredPlacement {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool maximized = false;
};

// Class name + "_Placement", followed by the pixels per inch above 96:
// TAddressMain_Placement, TAddressMain_Placement120.
QString placementSection(const QString& windowClass, int pixelsPerInch);
// The window's class name without its namespace.
QString windowClassName(const QWidget* window);

// Where a stored rectangle goes on the screens, or nothing when the window
// should be centred (nothing stored, or a rectangle without area). A
// rectangle reaching past the right or bottom edge of the screens moves
// back by the excess and ends at that edge. One that then shows too little
// of itself on every screen (a screen removed, a hand-edited file) is moved
// onto the nearest screen, shrunk to it if need be; one that shows enough
// stays, also with a negative left or top.
std::optional<QRect> placedRectangle(const StoredPlacement& stored, const ScreenLayout& screens);

// The size and position of a resizable window in the settings file.
class WindowPlacement {
public:
    // An empty `windowClass` takes the window's own class name.
    WindowPlacement(QString settingsFile, QWidget* window, QString windowClass = {});

    // The screens to place on; by default those of the window now.
    void setScreens(const ScreenLayout& screens) { screens_ = screens; }
    const ScreenLayout& screens() const { return screens_; }
    QString section() const;

    // The stored values; Maximized defaults to the window's state now.
    StoredPlacement stored() const;
    // When first activated: gives the window its stored rectangle (or
    // centres it over `mainWindow`, on the screen when that is null or the
    // window itself), maximizes it when it was, and saves at once.
    // False when that save failed.
    bool restore(const QWidget* mainWindow);
    // The window's normal (not maximized) rectangle and whether it is
    // maximized. False when the file could not be written.
    bool save() const;

private:
    QString settingsFile_;
    QWidget* window_;
    QString windowClass_;
    ScreenLayout screens_;
};

bool restorePlacement(const QString& settingsFile, QWidget* window, const QWidget* mainWindow,
                      const QString& windowClass = {});
bool savePlacement(const QString& settingsFile, QWidget* window, const QString& windowClass = {});

}  // namespace vm
