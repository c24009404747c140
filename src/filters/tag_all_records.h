#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QProgressBar;
class QPushButton;

namespace xbase {
class Table;
}

namespace vm {

// Tags every record the table's query lets through with the global tag id,
// one record at a time. Cancel stops after the record in hand and keeps the
// work done. Used by Tag All Filter Matches and the list checks.
class TTagAllRecords : public QDialog {
    Q_OBJECT
public:
    TTagAllRecords(xbase::Table& table, QString globalTagId, QWidget* parent = nullptr);

    // The tagging. Runs once, as soon as the dialog is shown; tests call it
    // directly.
    void run();

    int taggedCount() const { return tagged_; }
    bool wasCancelled() const { return stopped_; }
    bool isRunning() const { return running_; }

    // Cancel while tagging: asks, and stops on Yes; afterwards closes.
    void cancelClicked();

signals:
    // After each record, with the running count.
    void recordTagged(int count);

protected:
    void showEvent(QShowEvent* event) override;
    // Escape and the close box count as Cancel.
    void reject() override;

private:
    void tagRecords();
    void finish();

    xbase::Table& table_;
    QString globalTagId_;
    bool started_ = false;
    bool running_ = false;
    bool stopped_ = false;
    int tagged_ = 0;
    QLabel* status_;
    QLabel* count_;
    QProgressBar* gauge_;
    QPushButton* cancelButton_;
    QPushButton* okButton_;
};

}  // namespace vm
