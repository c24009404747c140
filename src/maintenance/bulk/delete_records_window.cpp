/*
 * The Delete Records dialog shows three scope buttons. deleteNow() asks once, switches the frame
 * to its running look and runs one DeleteRecordsRun synchronously. It then reports the count and
 * the rebuild hint before closing. The run offers no cancel: the frame hides Cancel, and user
 * input is held off while it goes.
 */
#include "maintenance/bulk/delete_records_window.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "core/dialog_placement.h"
#include "core/help_calls.h"
#include "core/messages.h"
#include "core/named_widget.h"
#include "core/whats_this.h"
#include "design/surface_dialogs.h"
#include "maintenance/bulk/bulk_window_frame.h"

namespace vm {

TDeleteRecords::TDeleteRecords(xbase::Table& table, std::string filterText, QWidget* parent)
    : QDialog(parent), table_(table), filterText_(std::move(filterText)) {
    setObjectName(QStringLiteral("TDeleteRecords"));
    setWindowTitle(QStringLiteral("Delete Records"));
    options_ = new QWidget(this);
    options_->setObjectName(QStringLiteral("OptionPanel"));
    all_ = namedWidget<QRadioButton>(QStringLiteral("Delete &All Records"), "DeleteAll", options_);
    matching_ = namedWidget<QRadioButton>(QStringLiteral("Delete Records matching current &Filter"),
                                          "DeleteMatching", options_);
    notMatching_ = namedWidget<QRadioButton>(
        QStringLiteral("Delete Records which do &NOT match current Filter"), "DeleteNotMatching",
        options_);
    all_->setChecked(true);
    // Both filter scopes need a filter text; without one only Delete All can be chosen.
    matching_->setEnabled(!filterText_.empty());
    notMatching_->setEnabled(!filterText_.empty());
    auto* optionsLayout = new QVBoxLayout(options_);
    for (QRadioButton* b : {all_, matching_, notMatching_}) optionsLayout->addWidget(b);

    frame_ = buildBulkWindowFrame(this, options_, QStringLiteral("Deleting Records "),
                                  QStringLiteral("Delete Now"), "DeleteButton", kHelpTopic);
    connect(frame_.action, &QPushButton::clicked, this, &TDeleteRecords::deleteNow);
    installWhatsThis(this,
                     {{"DeleteButton", "Click here to delete the records now"},
                      {"CancelButton", "Click here to close without deleting"}},
                     kHelpTopic);
}

DeleteScope TDeleteRecords::scope() const {
    if (matching_->isChecked()) return DeleteScope::MatchingFilter;
    // All records is the fallback when neither filter scope is checked.
    return notMatching_->isChecked() ? DeleteScope::NotMatchingFilter : DeleteScope::AllRecords;
}

void TDeleteRecords::deleteNow() {
    if (!ask(QStringLiteral("Are you sure?"), QStringLiteral("DELETE"))) return;
    options_->hide();
    // Hides Help, what's-this and Cancel and disables Delete Now, leaving the status line and
    // progress bar in view.
    showRunning(frame_);
    try {
        const DeleteResult result =
            DeleteRecordsRun(table_, filterText_, scope()).run([this](const BulkProgress& p) {
                frame_.progress->setValue(p.percent);
                // User input is excluded, so no click can reach the dialog mid-run; painting and
                // other events still go through.
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            });
        inform(result.message);
        // The two messages, the count first and then the hint, appear only when the run finished
        // without an error.
        inform(DeleteRecordsRun::rebuildHint());
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()), QStringLiteral("Delete Records"));
    }
    // Reached on success and on error alike; records committed before an error stay deleted.
    accept();
}

void showDeleteRecords(const DataRoot&, xbase::Table* addressTable, const std::string& filterText,
                       QWidget* mainWindow) {
    // Without an address table the command does nothing.
    if (!addressTable) return;
    TDeleteRecords dialog(*addressTable, filterText, mainWindow);
    centreDialog(&dialog, mainWindow);
    SurfaceDialogs::runner()(dialog);
}

}  // namespace vm
