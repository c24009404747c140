#pragma once

#include <QDialog>

#include "exchange/export_run.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;

namespace xbase {
class Table;
}

namespace vm {

// Copies the records the main window shows into a new file: a DBF with the
// address file's structure, comma-separated text or vCards. "Save As"
// chooses the target and starts the copy at once; the window closes when
// the copy ends. A copy that is cancelled or fails leaves a file that was
// there before exactly as it was.
class TCopyOut : public QDialog {
    Q_OBJECT
public:
    TCopyOut(xbase::Table& addressTable, bool mainFiltered, QString startDirectory,
             QWidget* parent = nullptr);

    ExportFormat format() const;
    // The target chosen; empty for none.
    QString target() const { return target_; }
    // "Save As": the save dialog, then useTarget().
    void saveAs();
    // Checks the path as a target (refusals and the overwrite question are
    // told to the user) and copies to it when it is taken.
    void useTarget(const QString& path);
    // How the copy ended; nothing before one ran.
    enum class Outcome { None, Written, Cancelled, Failed };
    Outcome outcome() const { return outcome_; }

    // Esc and the close box: as Cancel.
    void reject() override;

private:
    QWidget* buildFormatPanel();
    QWidget* buildProgressPanel();
    bool acceptTarget(const QString& path);
    void copy();
    void cancelClicked();
    void setTarget(const QString& path);

    xbase::Table& table_;
    QString startDirectory_;
    QString target_;
    Outcome outcome_ = Outcome::None;
    ExportRun* run_ = nullptr;  // while copying

    QWidget* formatPanel_;
    QRadioButton* dbfButton_;
    QRadioButton* textButton_;
    QRadioButton* vCardButton_;
    QWidget* progressPanel_;
    QProgressBar* progress_;
    QLabel* status_;
    QLabel* fileLabel_;
    QPushButton* saveAsButton_;
    QPushButton* cancelButton_;
    QPushButton* helpButton_;
    QToolButton* whatsThisButton_;
};

}  // namespace vm
