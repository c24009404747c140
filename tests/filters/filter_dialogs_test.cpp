#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "core/messages.h"
#include "core/test_support.h"
#include "filter_address_file.h"
#include "filters/address_query_form.h"
#include "filters/filter_commands.h"
#include "filters/tag_all_records.h"

namespace vm {
namespace {

using enum FilterBox;
using test::FilterAddressFile;

template <typename T>
T* child(QWidget& parent, const char* name) {
    T* found = parent.findChild<T*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

void click(QWidget& dialog, const char* button) {
    QTest::mouseClick(child<QPushButton>(dialog, button), Qt::LeftButton);
}

std::vector<test::Record> people() {
    return {{{"LNAME", "Jones"}, {"FNAME", "Ann"}, {"PHONE2", "555-1"}},
            {{"LNAME", "Jones"}, {"FNAME", "Bob"}},
            {{"LNAME", "Brown"}, {"FNAME", "Cy"}},
            {{"LNAME", "Adams"}, {"FNAME", "Di"}}};
}

class QueryForm : public ::testing::Test {
protected:
    FilterAddressFile file_{people()};
    AddressFilter filter_;
};

TEST_F(QueryForm, TestShowsTheCountOfTheBoxesAndClearEmptiesThem) {
    int runs = 0;
    setFilterCommand(filter_, file_.table(), {}, nullptr, [&](TAddressQueryForm& form) {
        ++runs;
        EXPECT_EQ(form.objectName(), QStringLiteral("TAddressQueryForm"));
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Address Filter"));
        QLabel* matches = child<QLabel>(form, "MatchCount");
        QTest::keyClicks(form.box(Last), QStringLiteral("jo"));
        click(form, "TestButton");
        EXPECT_EQ(matches->text(), QStringLiteral("2 matches"));
        EXPECT_TRUE(filter_.isSet());
        EXPECT_EQ(file_.shown(), (QStringList{"Jones", "Jones"}));

        // Box 12 is Phone 2, and reaches value 12.
        QTest::keyClicks(form.box(Phone2), QStringLiteral("555"));
        click(form, "TestButton");
        EXPECT_EQ(matches->text(), QStringLiteral("1 matches"));
        EXPECT_EQ(filter_.query()[Phone2], QStringLiteral("555"));

        child<QCheckBox>(form, "ReverseCheck")->setChecked(true);
        click(form, "ClearButton");
        EXPECT_EQ(form.values(), FilterQuery());
        EXPECT_EQ(matches->text(), QStringLiteral("No filter set"));
        EXPECT_FALSE(filter_.isSet());
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(runs, 1);
}

TEST_F(QueryForm, OkKeepsTheBoxesAndCancelPutsTheValuesBack) {
    FilterQuery before;
    before[Last] = QStringLiteral("BROWN");
    filter_.setQuery(before);
    filter_.apply(file_.table(), {});

    auto typeJones = [](TAddressQueryForm& form) {
        EXPECT_EQ(form.box(Last)->text(), QStringLiteral("BROWN"));
        form.box(Last)->setText(QStringLiteral("JONES"));
    };
    EXPECT_EQ(setFilterCommand(filter_, file_.table(), {}, nullptr,
                               [&](TAddressQueryForm& form) {
                                   typeJones(form);
                                   // Cancel after a Test: the test's filter is undone.
                                   click(form, "TestButton");
                                   click(form, "CancelButton");
                                   return form.result();
                               }),
              1u);
    EXPECT_EQ(filter_.query(), before);
    // Not the Jones the Test went to.
    EXPECT_EQ(file_.table().getString("LNAME"), "Brown");
    EXPECT_EQ(file_.shown(), QStringList{"Brown"});

    EXPECT_EQ(setFilterCommand(filter_, file_.table(), {}, nullptr,
                               [&](TAddressQueryForm& form) {
                                   typeJones(form);
                                   click(form, "OkButton");
                                   EXPECT_EQ(form.result(), QDialog::Accepted);
                                   return form.result();
                               }),
              2u);
    EXPECT_EQ(filter_.query()[Last], QStringLiteral("JONES"));
    EXPECT_EQ(file_.shown(), (QStringList{"Jones", "Jones"}));
}

TEST_F(QueryForm, OkWithNoMatchClosesAndShowsAllRecords) {
    setFilterCommand(filter_, file_.table(), {}, nullptr, [&](TAddressQueryForm& form) {
        form.box(Codes)->setText(QStringLiteral("NOBODY"));
        click(form, "OkButton");
        EXPECT_EQ(child<QLabel>(form, "MatchCount")->text(), QStringLiteral("No filter set"));
        return form.result();
    });
    EXPECT_FALSE(filter_.isSet());
    EXPECT_EQ(file_.table().query(), "!ISDEL");
    EXPECT_EQ(file_.shown().size(), 4);
}

TEST_F(QueryForm, TheDateNoteShowsWhileTheDateBoxHasTheFocus) {
    TAddressQueryForm form(FilterQuery(), {});
    QLabel* note = child<QLabel>(form, "DateNote");
    EXPECT_EQ(note->text(), QStringLiteral("(YYYYMMDD)"));
    EXPECT_TRUE(form.box(Date)->toolTip().startsWith(
        QStringLiteral("Note: enter dates in the form: YYYYMMDD\n")));
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(form.box(Date), &in);
    EXPECT_FALSE(note->isHidden());
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(form.box(Date), &out);
    EXPECT_TRUE(note->isHidden());
}

TEST_F(QueryForm, ClearFilterShowsEveryRecordFromTheFirst) {
    filter_.query()[Last] = QStringLiteral("JONES");
    filter_.apply(file_.table(), {});
    clearFilterCommand(filter_, file_.table());
    EXPECT_FALSE(filter_.isSet());
    EXPECT_EQ(filter_.query(), FilterQuery());
    EXPECT_EQ(file_.table().query(), "!ISDEL");
    EXPECT_EQ(file_.table().getString("LNAME"), "Adams");
}

// Ten records, LNAME R0..R9, none tagged.
std::vector<test::Record> tenRecords() {
    std::vector<test::Record> records;
    for (int i = 0; i < 10; ++i) records.push_back({{"LNAME", QStringLiteral("R%1").arg(i)}});
    return records;
}

class TagAll : public ::testing::Test {
protected:
    int taggedInFile(const QString& id) {
        int n = 0;
        file_.table().setQuery("");
        for (file_.table().first(); !file_.table().eof(); file_.table().next()) {
            n += QString::fromStdString(file_.table().getString("TAG")) == id;
        }
        return n;
    }

    FilterAddressFile file_{tenRecords()};
    AddressFilter filter_;
    const QString id_ = QStringLiteral("NEWID");
};

TEST_F(TagAll, TagsEveryMatchEvenWhenTaggingTakesThemOutOfTheQuery) {
    // Untagged records: each one tagged leaves the query and moves in the
    // TAG order.
    filter_.query().tagged = true;
    filter_.query().reverse = true;
    ASSERT_EQ(filter_.apply(file_.table(), id_), 10u);
    file_.table().setOrder("TAG");
    int suspended = 0, resumed = 0;
    CommandHooks hooks;
    hooks.suspendDisplay = [&] { ++suspended; };
    hooks.resumeDisplay = [&] { ++resumed; };
    MessageScript messages;
    messages.answer(true);
    ASSERT_TRUE(tagAllFilterMatches(file_.table(), id_, hooks, nullptr, [](TTagAllRecords& d) {
        d.run();
        EXPECT_EQ(child<QLabel>(d, "StatusLabel")->text(), QStringLiteral("Complete"));
        EXPECT_EQ(d.taggedCount(), 10);
        return d.result();
    }));
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral("Tag all records matching filter?"));
    EXPECT_EQ(messages.shown()[0].caption, QStringLiteral("TAG ALL"));
    EXPECT_EQ(suspended, 1);
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(taggedInFile(id_), 10);
}

TEST_F(TagAll, NoLeavesEverythingAlone) {
    MessageScript messages;
    messages.answer(false);
    bool ran = false;
    EXPECT_FALSE(tagAllFilterMatches(file_.table(), id_, {}, nullptr, [&](TTagAllRecords&) {
        ran = true;
        return 0;
    }));
    EXPECT_FALSE(ran);
    EXPECT_EQ(taggedInFile(id_), 0);
}

TEST_F(TagAll, CancellingHalfWayKeepsTheRecordsDone) {
    filter_.query()[Last] = QStringLiteral("R");
    ASSERT_EQ(filter_.apply(file_.table(), id_), 10u);
    TTagAllRecords dialog(file_.table(), id_);
    MessageScript messages;
    messages.answer(false).answer(true);
    QObject::connect(&dialog, &TTagAllRecords::recordTagged, [&](int count) {
        // The first Cancel is answered No and tagging goes on.
        if (count == 2 || count == 4) click(dialog, "CancelButton");
    });
    dialog.run();
    EXPECT_EQ(messages.texts(), (QStringList{"Cancel Tagging?", "Cancel Tagging?"}));
    EXPECT_EQ(messages.shown()[0].caption, QStringLiteral("CANCEL"));
    EXPECT_TRUE(dialog.wasCancelled());
    EXPECT_EQ(dialog.taggedCount(), 4);
    EXPECT_EQ(child<QLabel>(dialog, "StatusLabel")->text(),
              QStringLiteral("Cancelled before completion"));
    EXPECT_TRUE(child<QLabel>(dialog, "CountLabel")->text().isEmpty());
    EXPECT_TRUE(child<QPushButton>(dialog, "CancelButton")->isHidden());
    EXPECT_FALSE(child<QPushButton>(dialog, "OkButton")->isHidden());
    EXPECT_EQ(file_.table().getString("LNAME"), "R0");
    EXPECT_EQ(taggedInFile(id_), 4);
}

TEST_F(TagAll, ShowingTheDialogStartsTheTaggingAndOkCloses) {
    TTagAllRecords dialog(file_.table(), id_);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Tagging"));
    dialog.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.taggedCount(), 10);
    EXPECT_FALSE(dialog.isRunning());
    click(dialog, "OkButton");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
}  // namespace vm
