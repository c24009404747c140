#pragma once
// What the windows of the bulk tools share below their options: a status
// line and a progress bar that show while a run goes on, and the row of the
// action, Cancel, Help and what's-this buttons.

#include <QString>

class QDialog;
class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;
class QWidget;

namespace vm {

struct BulkWindowFrame {
    QLabel* status = nullptr;  // none when the window has no status line
    QProgressBar* progress = nullptr;
    QPushButton* action = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* help = nullptr;
    QToolButton* whatsThis = nullptr;
};

// Lays `options` out in `dialog` above the frame, status line and progress
// bar hidden. Cancel rejects the dialog and Help shows `helpTopic`; the
// caller connects the action. An empty `statusText` leaves the status line
// out.
BulkWindowFrame buildBulkWindowFrame(QDialog* dialog, QWidget* options, const QString& statusText,
                                     const QString& actionText, const char* actionName,
                                     int helpTopic);

// While a run goes on: the status line and the progress bar instead of the
// help buttons and Cancel, the action off.
void showRunning(const BulkWindowFrame& frame);

}  // namespace vm
