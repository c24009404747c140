#pragma once

#include <QDialog>
#include <memory>

#include "exchange/older_release.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace xbase {
class Table;
}

namespace vm {

// Brings the records of a release 1.x or 2.x address file into the open
// address file: the user picks the file, which is checked at once, then
// imports it; the outcome is told in a message and the window closes.
class TImportOlder : public QDialog {
    Q_OBJECT
public:
    TImportOlder(OlderRelease release, xbase::Table& addressTable, QString shortDatePattern,
                 QString startDirectory, QWidget* parent = nullptr);
    ~TImportOlder() override;

    // "Select DBF File": the open-file dialog, then useFile().
    void chooseFile();
    // Takes the file when it is a file of the release, else says why and
    // forgets it; an empty path forgets the choice.
    void useFile(const QString& path);
    // "Import": appends the file's records, tells the outcome, closes.
    void startImport();
    // What the import did; null before it ran.
    const ImportResult* result() const { return result_.get(); }

    // Esc and the close box: as Cancel.
    void reject() override;

private:
    void forgetFile();
    void cancelClicked();
    void showProgress(int percent);

    OlderRelease release_;
    xbase::Table& table_;
    QString shortDatePattern_;
    QString startDirectory_;
    std::unique_ptr<OlderReleaseSource> source_;
    std::unique_ptr<ImportResult> result_;
    ImportRun* run_ = nullptr;  // while importing

    QLabel* fileLabel_;
    QLabel* status_;
    QProgressBar* progress_;
    QPushButton* selectButton_;
    QPushButton* importButton_;
    QPushButton* cancelButton_;
    QPushButton* helpButton_;
    QToolButton* whatsThisButton_;
};

}  // namespace vm
