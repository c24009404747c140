#include "records/date_selector.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace vm {

namespace {

QPushButton* addButton(QBoxLayout* row, const QString& text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    row->addWidget(button);
    return button;
}

}  // namespace

TDateSelector::TDateSelector(const QString& storedDate, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TDateSelector"));
    setWindowTitle(QStringLiteral("Select a Date"));
    auto* layout = new QVBoxLayout(this);
    longDate_ = new QLabel(this);
    longDate_->setObjectName(QStringLiteral("LongDate"));
    longDate_->setAlignment(Qt::AlignCenter);
    layout->addWidget(longDate_);
    calendar_ = new QCalendarWidget(this);
    calendar_->setObjectName(QStringLiteral("Calendar"));
    layout->addWidget(calendar_);

    auto* moves = new QHBoxLayout;
    layout->addLayout(moves);
    auto shift = [this](int years, int months) {
        calendar_->setSelectedDate(calendar_->selectedDate().addYears(years).addMonths(months));
    };
    connect(addButton(moves, QStringLiteral("Year-"), "YearBack", this), &QPushButton::clicked,
            this, [shift] { shift(-1, 0); });
    connect(addButton(moves, QStringLiteral("Month-"), "MonthBack", this), &QPushButton::clicked,
            this, [shift] { shift(0, -1); });
    connect(addButton(moves, QStringLiteral("Today"), "Today", this), &QPushButton::clicked, this,
            [this] { calendar_->setSelectedDate(QDate::currentDate()); });
    connect(addButton(moves, QStringLiteral("Month +"), "MonthForward", this),
            &QPushButton::clicked, this, [shift] { shift(0, 1); });
    connect(addButton(moves, QStringLiteral("Year+"), "YearForward", this), &QPushButton::clicked,
            this, [shift] { shift(1, 0); });

    auto* answers = new QHBoxLayout;
    layout->addLayout(answers);
    QPushButton* ok = addButton(answers, QStringLiteral("Ok"), "OkButton", this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { choose(Choice::Ok); });
    connect(addButton(answers, QStringLiteral("No Date"), "NoDateButton", this),
            &QPushButton::clicked, this, [this] { choose(Choice::NoDate); });
    connect(addButton(answers, QStringLiteral("Cancel"), "CancelButton", this),
            &QPushButton::clicked, this, [this] { choose(Choice::Cancel); });
    connect(addButton(answers, QStringLiteral("Help"), "HelpButton", this), &QPushButton::clicked,
            this, [this] { emit helpRequested(kHelpTopic); });

    const QDate stored = QDate::fromString(storedDate.trimmed(), QStringLiteral("yyyyMMdd"));
    calendar_->setSelectedDate(stored.isValid() ? stored : QDate::currentDate());
    connect(calendar_, &QCalendarWidget::selectionChanged, this, &TDateSelector::showDay);
    connect(calendar_, &QCalendarWidget::activated, this, [this] { choose(Choice::Ok); });
    showDay();
}

QDate TDateSelector::date() const {
    return calendar_->selectedDate();
}

QString TDateSelector::storedValue() const {
    return choice_ == Choice::NoDate ? QString() : date().toString(QStringLiteral("yyyyMMdd"));
}

void TDateSelector::showDay() {
    longDate_->setText(QLocale().toString(calendar_->selectedDate(), QLocale::LongFormat));
}

void TDateSelector::choose(Choice choice) {
    choice_ = choice;
    if (choice == Choice::Cancel) {
        reject();
    } else {
        accept();
    }
}

}  // namespace vm
