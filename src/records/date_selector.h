#pragma once

#include <QDate>
#include <QDialog>

class QCalendarWidget;
class QLabel;

namespace vm {

// "Select a Date": a calendar with its day's long date above it.
class TDateSelector : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 1025;
    enum class Choice { Cancel, Ok, NoDate };

    // Starts on the stored date ("yyyymmdd"), or on today when it is no date.
    explicit TDateSelector(const QString& storedDate, QWidget* parent = nullptr);

    Choice choice() const { return choice_; }
    QDate date() const;
    // What DATE gets: the day as "yyyymmdd", or empty for No Date.
    QString storedValue() const;

signals:
    void helpRequested(int topic);

private:
    void showDay();
    void choose(Choice choice);

    QCalendarWidget* calendar_;
    QLabel* longDate_;
    Choice choice_ = Choice::Cancel;
};

}  // namespace vm
