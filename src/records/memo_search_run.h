#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>

class QLabel;
class QPushButton;

namespace xbase {
class Table;
}

namespace vm {

// One run of the memo search through the table's current order and query:
// from the first record, or from the record after the current one. It moves
// record by record so a window can let the user cancel between records.
class MemoSearch {
public:
    enum class Start { First, AfterCurrent };

    MemoSearch(xbase::Table& table, QString text, Start start);

    // Looks at up to `records` more records; true once the search is over.
    bool step(int records);
    // Ends the search here, as if nothing had been found.
    void cancel();

    bool finished() const { return finished_; }
    // The record that matched is current; otherwise the record current at
    // the start is current again.
    bool found() const { return found_; }

private:
    void finish(bool found);

    xbase::Table& table_;
    QString text_;
    std::uint32_t remembered_;
    bool finished_ = false;
    bool found_ = false;
};

// The "Searching" window: runs a MemoSearch when shown, lets window events
// through between records so Cancel works, and closes itself at the end.
class TVLMSearching : public QDialog {
    Q_OBJECT
public:
    TVLMSearching(MemoSearch& search, const QString& text, QWidget* parent = nullptr);

    // Runs the search to its end (also called when the window is shown).
    void run();

protected:
    void showEvent(QShowEvent* event) override;

private:
    MemoSearch& search_;
    QPushButton* cancel_;
    bool started_ = false;
};

}  // namespace vm
