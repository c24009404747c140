#pragma once
// The pieces every design window is built of: tool and push buttons, the
// zoom spinner, the record buttons, and the keys the window takes before
// the surface does.

#include <QObject>
#include <QString>
#include <functional>
#include <initializer_list>
#include <span>
#include <vector>

#include "design/label_panel.h"

class QButtonGroup;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QWidget;

namespace vm {

class DesignSession;

namespace design {

// An empty row of tool buttons.
QWidget* newToolBar(QWidget* parent);

QToolButton* addToolButton(QWidget* bar, const QString& text, const char* name,
                           const QString& hint);
// A button that stays down or up, telling `apply` which.
QToolButton* addToggle(QWidget* bar, const QString& text, const char* name, const QString& hint,
                       const std::function<void(bool down)>& apply);

// A drawing tool of a design window's tool bar.
struct DesignTool {
    TLPanelState state;
    const char* name;
    const char* text;
    const char* hint;
};
// The tools of those states, in that order, with their names, pictures and
// hints as every design window shows them.
std::vector<DesignTool> designTools(std::initializer_list<TLPanelState> states);
// The tools as one exclusive group (ids: the panel states), the pointer
// down; `picked` is told the state of a tool clicked.
QButtonGroup* addTools(QWidget* bar, std::span<const DesignTool> tools,
                       const std::function<void(TLPanelState)>& picked);
// Never a default button: Enter belongs to the surface and the description.
QPushButton* addPushButton(QWidget* bar, const QString& text, const char* name);
QLabel* addLabel(QWidget* bar, const QString& text, const char* name = nullptr);

// "ZoomSpinner" with its two halves, which call `zoom` (true: in).
QWidget* addZoomSpinner(QWidget* bar, const std::function<void(bool in)>& zoom);
// RecordFirst, RecordPrev, RecordNext and RecordLast moving the session's
// records; disabled without records.
void addRecordButtons(QWidget* bar, DesignSession& session, bool haveRecords);

// Watches a design window and all its controls: the mouse over the surface
// updates the position display, and the window takes the keys first (see
// designWindowKey). Install it once the window is built.
class DesignWindowInput : public QObject {
public:
    struct Parts {
        DesignSession* session;
        QWidget* surface;
        QScrollArea* scroll;
        QLineEdit* description;
        QLabel* left;
        QLabel* top;
        std::function<void(bool in)> zoom;
    };
    DesignWindowInput(QWidget* window, Parts parts);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Parts parts_;
};

// Keys while the description does not have the focus: numeric-pad plus and
// minus zoom, Page Up, Page Down, Home and End scroll the design area, and
// the rest goes to the surface. True when the key was used.
bool designWindowKey(QObject* receiver, QKeyEvent* event, QWidget* surface, QScrollArea* scroll,
                     QLineEdit* description, const std::function<void(bool in)>& zoom);

}  // namespace design
}  // namespace vm
