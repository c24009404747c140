#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

namespace vm {

class PrintJob;

// What the status window says when a run ends, and asks before cancelling
// a print. "%p" stands for the page the run stopped at.
struct PrintStatusTexts {
    QString cancelQuestion = QStringLiteral("Cancel Printing?");
    QString canceled = QStringLiteral("\rPrint Canceled!");
    QString previewCanceled = QStringLiteral("\rPreview Canceled!");
    QString stopped = QStringLiteral("\rPreview Stopped at page %p!");
    QString completed = QStringLiteral("\rPrint Completed!");
};

// The window every print and preview run goes through: "Print Status" with
// Cancel, or "Preview Status" with Stop. Shown, it runs the loop that feeds
// the job, showing the job's status text and letting events in at every
// page; Stop ends the loop after the unit it is on, Cancel (once the user
// confirms) aborts the job. Then the button reads Ok; a preview that ran to
// its end closes the window by itself.
class TPrintStatus : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Print, Preview };
    enum class Outcome { Running, Completed, Stopped, Canceled };
    // The loop prints unit after unit (a label, a record) and returns when
    // done or as soon as stopRequested() is true.
    using Loop = std::function<void(PrintJob&, TPrintStatus&)>;

    TPrintStatus(Mode mode, PrintJob& job, Loop loop, QWidget* parent = nullptr);

    void setTexts(const PrintStatusTexts& texts) { texts_ = texts; }
    bool stopRequested() const { return stop_; }
    Outcome outcome() const { return outcome_; }
    QString statusText() const;

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void run();
    void buttonClicked();

    Mode mode_;
    PrintJob& job_;
    Loop loop_;
    PrintStatusTexts texts_;
    bool started_ = false;
    bool stop_ = false;
    Outcome outcome_ = Outcome::Running;
    QLabel* status_ = nullptr;
    QPushButton* button_ = nullptr;
};

}  // namespace vm
