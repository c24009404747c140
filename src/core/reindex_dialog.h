#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace xbase {
class Table;
}

namespace vm {

// Rebuilds an open address file: removes the records marked deleted, then
// builds the 26 tags, with a gauge for each step.
class TVLReindex : public QDialog {
    Q_OBJECT
public:
    explicit TVLReindex(xbase::Table& table, QWidget* parent = nullptr);

    // What the Reindex button runs; the dialog closes afterwards.
    void reindex();

signals:
    void helpRequested(int topic);

private:
    void showProgress(int percent);

    xbase::Table& table_;
    QLabel* status_;
    QProgressBar* gauge_;
    QPushButton* reindexButton_;
    QPushButton* cancelButton_;
    QPushButton* helpButton_;
};

}  // namespace vm
