#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

class QTableView;
class QPushButton;

namespace xbase {
class Table;
}

namespace vm {

class AddressBrowseModel;
class CalculatedFields;

// A new field order after the grid's columns were moved: the shown fields
// take the places the shown fields held, in their new order; the others
// keep their places.
QStringList reorderedFields(const QStringList& fieldOrder, const QStringList& shownInNewOrder);

// "Address Browse": the open file as a grid through its current order and
// query. The grid's current row is the table's current record, also after
// the window closes.
class TAddressBrowseForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 1034;

    // `toggleTag` tags or untags the table's current record (the main
    // window's command).
    TAddressBrowseForm(xbase::Table& table, const CalculatedFields& calculated,
                       QStringList fieldOrder, std::function<void()> toggleTag,
                       QWidget* parent = nullptr);
    ~TAddressBrowseForm() override;

    AddressBrowseModel& model() { return *model_; }
    QTableView* grid() const { return grid_; }
    // The table's fields in the order the grid shows them now.
    QStringList fieldOrder() const;
    // Times the window beeped (moving past an end).
    int beeps() const { return beeps_; }

    void firstRow();
    void priorRow();
    void nextRow();
    void lastRow();
    void tagRow();

signals:
    void helpRequested(int topic);

private:
    void goToRow(int row);
    // Counts estimated rows to their exact places while the grid is shown,
    // a slice at a time between events.
    void settleRowsLater();
    void rowChanged(int row);
    void beep();

    xbase::Table& table_;
    QStringList fieldOrder_;
    std::function<void()> toggleTag_;
    AddressBrowseModel* model_;
    QTableView* grid_;
    int beeps_ = 0;
};

}  // namespace vm
