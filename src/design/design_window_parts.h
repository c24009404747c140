#pragma once
// The pieces every design window is built of: tool and push buttons, the
// zoom spinner, the record buttons, and the keys the window takes before
// the surface does.

#include <QString>
#include <functional>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
class QScrollArea;
class QToolButton;
class QWidget;

namespace vm {

class DesignSession;

namespace design {

QToolButton* addToolButton(QWidget* bar, const QString& text, const char* name,
                           const QString& hint);
// Never a default button: Enter belongs to the surface and the description.
QPushButton* addPushButton(QWidget* bar, const QString& text, const char* name);
QLabel* addLabel(QWidget* bar, const QString& text, const char* name = nullptr);

// "ZoomSpinner" with its two halves, which call `zoom` (true: in).
QWidget* addZoomSpinner(QWidget* bar, const std::function<void(bool in)>& zoom);
// RecordFirst, RecordPrev, RecordNext and RecordLast moving the session's
// records; disabled without records.
void addRecordButtons(QWidget* bar, DesignSession& session, bool haveRecords);

// Keys while the description does not have the focus: numeric-pad plus and
// minus zoom, Page Up, Page Down, Home and End scroll the design area, and
// the rest goes to the surface. True when the key was used.
bool designWindowKey(QObject* receiver, QKeyEvent* event, QWidget* surface, QScrollArea* scroll,
                     QLineEdit* description, const std::function<void(bool in)>& zoom);

}  // namespace design
}  // namespace vm
