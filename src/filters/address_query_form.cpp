#include "filters/address_query_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <map>

#include "core/whats_this.h"

namespace vm {

namespace {

using enum FilterBox;

const char* const kHint =
    "Hint: to look for only part of a value, first type in a $ and then the value to look for. "
    "As an example, to find all records containing the code letter C in the Codes field, type "
    "in $C. Right click on any field or press HELP for more helpful tips";

const char* const kBoxHelp =
    "Type the value the records must start with. Separate values that may match with ;, values "
    "that must all match with +, and put ^ before a value that must not match. Start with >=, >, "
    "<= or < to compare, or with $ to look for part of the value.";

}  // namespace

TAddressQueryForm::TAddressQueryForm(const FilterQuery& values, TestFn test, QWidget* parent)
    : QDialog(parent), test_(std::move(test)) {
    setObjectName(QStringLiteral("TAddressQueryForm"));
    setWindowTitle(QStringLiteral("Address Filter"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildNamePart());
    layout->addWidget(buildAddressPart());

    matches_ = new QLabel(this);
    matches_->setObjectName(QStringLiteral("MatchCount"));
    layout->addWidget(matches_);
    auto* hint = new QLabel(QLatin1String(kHint), this);
    hint->setObjectName(QStringLiteral("HintLabel"));
    hint->setWordWrap(true);
    layout->addWidget(hint);

    auto* buttons = new QHBoxLayout;
    auto addButton = [&](const QString& text, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    QPushButton* okButton = addButton(QStringLiteral("Ok"), "OkButton");
    okButton->setDefault(true);
    QPushButton* cancelButton = addButton(QStringLiteral("Cancel"), "CancelButton");
    QPushButton* testButton = addButton(QStringLiteral("Test"), "TestButton");
    QPushButton* clearButton = addButton(QStringLiteral("Clear"), "ClearButton");
    QPushButton* helpButton = addButton(QStringLiteral("Help"), "HelpButton");
    buttons->addWidget(makeWhatsThisButton(this));
    buttons->addStretch();
    layout->addLayout(buttons);

    connect(okButton, &QPushButton::clicked, this, &TAddressQueryForm::ok);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(testButton, &QPushButton::clicked, this, &TAddressQueryForm::test);
    connect(clearButton, &QPushButton::clicked, this, &TAddressQueryForm::clearAll);
    connect(helpButton, &QPushButton::clicked, this, [this] { emit helpRequested(kHelpTopic); });

    std::map<QString, QString> help;
    for (QLineEdit* b : boxes_) help[b->objectName()] = QLatin1String(kBoxHelp);
    help[QStringLiteral("TaggedCheck")] = QStringLiteral("Only records that are tagged.");
    help[QStringLiteral("ReverseCheck")] =
        QStringLiteral("The records that do not match the filter instead of those that do.");
    help[QStringLiteral("TestButton")] =
        QStringLiteral("Applies the filter and shows how many records match.");
    help[QStringLiteral("ClearButton")] = QStringLiteral("Empties every box: no filter.");
    installWhatsThis(this, help, kHelpTopic);

    setValues(values);
}

QLineEdit* TAddressQueryForm::makeBox(FilterBox which) {
    const FilterBoxInfo& info = filterBox(which);
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("Query") + QLatin1String(info.field));
    edit->setAccessibleName(QString::fromLatin1(info.label).trimmed());
    boxes_[static_cast<int>(which)] = edit;
    return edit;
}

QLabel* TAddressQueryForm::captionFor(FilterBox which) {
    auto* label = new QLabel(QString::fromLatin1(filterBox(which).label), this);
    label->setBuddy(box(which));
    return label;
}

// Rows and columns as in the main window's name panel; the middle initial
// and the prefix have no box, so their cells stay empty.
QWidget* TAddressQueryForm::buildNamePart() {
    auto* part = new QWidget(this);
    part->setObjectName(QStringLiteral("NamePart"));
    auto* grid = new QGridLayout(part);
    struct Cell {
        FilterBox box;
        int row, column, span;
    };
    const Cell cells[] = {{Last, 0, 0, 1}, {First, 0, 2, 1}, {Title, 1, 2, 1}, {Org, 2, 0, 5}};
    for (const Cell& c : cells) {
        makeBox(c.box);
        grid->addWidget(captionFor(c.box), c.row, c.column);
        grid->addWidget(box(c.box), c.row, c.column + 1, 1, c.span);
    }
    return part;
}

// As the main window's address page: the Date box where the date display
// is, Tagged under Tagged and Reverse beside it.
QWidget* TAddressQueryForm::buildAddressPart() {
    auto* part = new QWidget(this);
    part->setObjectName(QStringLiteral("AddressPart"));
    auto* grid = new QGridLayout(part);
    auto put = [&](FilterBox which, int row, int column, int span) {
        makeBox(which);
        grid->addWidget(captionFor(which), row, column);
        grid->addWidget(box(which), row, column + 1, 1, span);
    };
    put(Street, 0, 0, 3);
    put(Street2, 1, 0, 3);
    put(City, 2, 0, 3);
    put(State, 3, 0, 1);
    put(Zip, 3, 2, 1);
    put(Country, 4, 0, 1);
    put(Date, 4, 2, 1);
    put(Phone, 5, 0, 1);
    put(Phone2, 6, 0, 1);
    put(Fax, 7, 0, 3);
    put(Email, 8, 0, 3);
    put(Codes, 9, 0, 3);
    put(User1, 10, 0, 3);
    put(User2, 11, 0, 3);

    QLineEdit* date = box(Date);
    date->setToolTip(QStringLiteral(
        "Note: enter dates in the form: YYYYMMDD\n(i.e. 19970428 for April 28, 1997)"));
    date->installEventFilter(this);
    dateNote_ = new QLabel(QStringLiteral("(YYYYMMDD)"), part);
    dateNote_->setObjectName(QStringLiteral("DateNote"));
    // Keeps its place while hidden, so the rows do not move with the focus.
    QSizePolicy keep = dateNote_->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    dateNote_->setSizePolicy(keep);
    dateNote_->hide();
    grid->addWidget(dateNote_, 5, 3);

    tagged_ = new QCheckBox(QStringLiteral("Tagged"), part);
    tagged_->setObjectName(QStringLiteral("TaggedCheck"));
    reverse_ = new QCheckBox(QStringLiteral("Reverse"), part);
    reverse_->setObjectName(QStringLiteral("ReverseCheck"));
    auto* checks = new QHBoxLayout;
    checks->setSpacing(10);
    checks->addWidget(tagged_);
    checks->addWidget(reverse_);
    checks->addStretch();
    grid->addLayout(checks, 12, 1, 1, 3);
    return part;
}

bool TAddressQueryForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == box(Date)) {
        if (event->type() == QEvent::FocusIn) dateNote_->show();
        if (event->type() == QEvent::FocusOut) dateNote_->hide();
    }
    return QDialog::eventFilter(watched, event);
}

FilterQuery TAddressQueryForm::values() const {
    FilterQuery q;
    for (int i = 0; i < kFilterBoxCount; ++i) q.values[i] = boxes_[i]->text();
    q.tagged = tagged_->isChecked();
    q.reverse = reverse_->isChecked();
    return q;
}

void TAddressQueryForm::setValues(const FilterQuery& values) {
    for (int i = 0; i < kFilterBoxCount; ++i) boxes_[i]->setText(values.values[i]);
    tagged_->setChecked(values.tagged);
    reverse_->setChecked(values.reverse);
}

void TAddressQueryForm::test() {
    matches_->setText(QStringLiteral("Searching..."));
    matches_->repaint();
    lastTest_ = test_ ? test_(values()) : TestResult{};
    matches_->setText(lastTest_.filtered
                          ? QString::number(lastTest_.count) + QStringLiteral(" matches")
                          : QStringLiteral("No filter set"));
}

void TAddressQueryForm::clearAll() {
    setValues(FilterQuery());
    test();
}

void TAddressQueryForm::ok() {
    test();
    if (lastTest_.count > 0 || !lastTest_.filtered) {
        accept();
        return;
    }
    QApplication::beep();
}

}  // namespace vm
