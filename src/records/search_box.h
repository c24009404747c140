#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;

namespace vm {

// "Search": an order to search and the start of a key in it.
class TSearchBox : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 1026;

    // `orderName` is the sort order ticked now; it is selected at first.
    explicit TSearchBox(const QString& orderName, QWidget* parent = nullptr);

    QString orderName() const;
    int orderPosition() const;
    QString text() const;

signals:
    void helpRequested(int topic);

private:
    void orderChanged();

    QComboBox* order_;
    QLabel* prompt_;
    QLineEdit* text_;
};

}  // namespace vm
