#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

#include "exchange/import_run.h"

class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace xbase {
class Table;
}

namespace vm {

// What the two import dialogs share: the file label, the Select, Match
// and Import buttons, the status line and gauge, Cancel and Help, and the
// run itself. Cancel closes the dialog before the import and asks the run
// to stop during it; the dialog closes itself after every import.
class ImportWindow : public QDialog {
public:
    bool importing() const { return run_ != nullptr; }
    // Sees the gauge's percentage whenever the run reports progress; for
    // tests, which press Cancel from here.
    void setProgressWatcher(std::function<void(int)> watcher) { watcher_ = std::move(watcher); }

    void reject() override;

protected:
    ImportWindow(xbase::Table& destination, const char* fileLabelName, const QString& selectCaption,
                 int helpTopic, QString shortDatePattern, QWidget* parent);

    virtual void selectFile() = 0;
    virtual void matchFields() = 0;
    virtual void startImport() = 0;

    // Shows the chosen file ("(none)" for an empty path) and which buttons
    // the state allows.
    void showChoice(const QString& path, bool canMatch, bool canImport);
    // Options between the file label and the buttons (the text file's
    // encoding and first line).
    QVBoxLayout* optionsArea() const { return optionsArea_; }
    void setStatus(const QString& text);

    // Runs the import of `source` with `matches`, tells the outcome and
    // closes the dialog.
    void runImport(ImportSource& source, MatchList matches);

    xbase::Table& destination_;

private:
    void showProgress(int percent);

    QLabel* fileLabel_;
    QVBoxLayout* optionsArea_;
    QWidget* buttonPanel_;
    QPushButton* matchButton_;
    QPushButton* importButton_;
    QLabel* status_;
    QProgressBar* gauge_;
    QPushButton* cancelButton_;
    QPushButton* helpButton_;
    ImportRun* run_ = nullptr;
    std::function<void(int)> watcher_;
    ImportOptions options_;
};

}  // namespace vm
