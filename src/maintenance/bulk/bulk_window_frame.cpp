/*
 * Builds the shared lower part of a bulk tool's dialog and hands the caller the created widgets in
 * a BulkWindowFrame. The caller wires the action button, then calls showRunning when a run starts.
 * Every widget and layout is made with the dialog as parent, or added to its layout.
 */
#include "maintenance/bulk/bulk_window_frame.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

#include "core/help_calls.h"
#include "core/named_widget.h"
#include "core/whats_this.h"

namespace vm {

BulkWindowFrame buildBulkWindowFrame(QDialog* dialog, QWidget* options, const QString& statusText,
                                     const QString& actionText, const char* actionName,
                                     int helpTopic) {
    BulkWindowFrame frame;
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(options);
    if (!statusText.isEmpty()) {
        frame.status = namedWidget<QLabel>(statusText, "StatusLabel", dialog);
        frame.status->hide();
        layout->addWidget(frame.status);
    }
    frame.progress = new QProgressBar(dialog);
    frame.progress->setObjectName(QStringLiteral("ProgressBar"));
    // The range 0 to 100 matches the percent that BulkTicker reports.
    frame.progress->setRange(0, 100);
    frame.progress->hide();
    layout->addWidget(frame.progress);

    frame.action = namedWidget<QPushButton>(actionText, actionName, dialog);
    frame.cancel = namedWidget<QPushButton>(QStringLiteral("Cancel"), "CancelButton", dialog);
    frame.help = namedWidget<QPushButton>(QStringLiteral("Help"), "HelpButton", dialog);
    frame.whatsThis = makeWhatsThisButton(dialog);
    QObject::connect(frame.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(frame.help, &QPushButton::clicked, dialog,
                     [helpTopic] { showHelpTopic(helpTopic); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // The buttons sit right-aligned after the stretch, in this order.
    for (QWidget* b :
         std::initializer_list<QWidget*>{frame.action, frame.cancel, frame.help, frame.whatsThis}) {
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    return frame;
}

void showRunning(const BulkWindowFrame& frame) {
    frame.help->hide();
    frame.whatsThis->hide();
    // status is null when the frame was built with an empty status text, so it is checked before
    // use.
    if (frame.status) frame.status->show();
    frame.progress->show();
    frame.action->setEnabled(false);
    frame.cancel->hide();
}

}  // namespace vm
