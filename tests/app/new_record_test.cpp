#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/address_main.h"
#include "core/address_file.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/test_support.h"
#include "records/new_record_dialog.h"
#include "records/record_lookup.h"

using namespace vm;

namespace {

struct Person {
    const char* last;
    const char* first;
    const char* street;
    const char* city;
    const char* state;
    const char* zip;
};

const Person kPeople[] = {
    {"Brown", "Ann", "1 Elm St", "Boston", "MA", "02134"},
    {"Adams", "Bob", "2 Oak St", "Ottawa", "ON", "K1A 0B1"},
    {"Clark", "Cy", "3 Ash St", "Hull", "QC", "K1A 0B1"},
};

class NewRecordTest : public ::testing::Test {
protected:
    NewRecordTest() : root_(dir_.path()) {
        root_.ensureDirectories();
        MessageScript quiet;
        file_ = QDir(root_.dataDir()).filePath(QStringLiteral("a.dbf"));
        EXPECT_TRUE(address_file::create(file_, NewFileWidths()));
        std::optional<xbase::Table> t = address_file::openTableFile(file_);
        EXPECT_TRUE(t.has_value());
        for (const Person& p : kPeople) {
            t->append();
            t->setString("LNAME", p.last);
            t->setString("FNAME", p.first);
            t->setString("STREET", p.street);
            t->setString("CITY", p.city);
            t->setString("STATE", p.state);
            t->setString("ZIP", p.zip);
            t->commit();
        }
        t->close();
        EXPECT_TRUE(Settings(root_.settingsFile()).addRecentFile(file_));
    }

    xbase::Table openTable() {
        MessageScript quiet;
        std::optional<xbase::Table> t = address_file::openTableFile(file_);
        EXPECT_TRUE(t.has_value());
        return std::move(*t);
    }

    void writeAdding(bool plugCityState, bool duplicateCheck) {
        AddingPreferences p;
        p.plugCityState = plugCityState;
        p.autoDupCheck = duplicateCheck;
        MessageScript quiet;
        ASSERT_TRUE(Settings(root_.settingsFile()).writeAdding(p));
    }

    QTemporaryDir dir_;
    DataRoot root_;
    QString file_;
};

TEST_F(NewRecordTest, ZipLookupIgnoresCaseAndKeepsThePosition) {
    xbase::Table t = openTable();
    t.setOrder("CITY");
    t.go(1);
    auto found = cityStateForZip(t, QStringLiteral("k1a 0b1"));
    ASSERT_TRUE(found.has_value());
    // The first record with that ZIP in the ZIP order (Adams before Clark).
    EXPECT_EQ(QStringLiteral("Ottawa"), found->first);
    EXPECT_EQ(QStringLiteral("ON"), found->second);
    EXPECT_FALSE(cityStateForZip(t, QStringLiteral("99999")).has_value());
    EXPECT_FALSE(cityStateForZip(t, QString()).has_value());
    EXPECT_EQ(1u, t.recNo());
    EXPECT_EQ("CITY", t.orderTag());
}

TEST_F(NewRecordTest, DuplicateFoundWhateverTheLetterCase) {
    xbase::Table t = openTable();
    t.setOrder("ZIP");
    t.go(3);
    t.setExact(false);
    auto found = findDuplicate(t, QStringLiteral("bob"), QStringLiteral("ADAMS"));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(2u, *found);
    // Both names are needed; a first name that only starts the stored one is
    // no duplicate.
    EXPECT_FALSE(findDuplicate(t, QString(), QStringLiteral("Adams")).has_value());
    EXPECT_FALSE(findDuplicate(t, QStringLiteral("Bo"), QStringLiteral("Adams")).has_value());
    EXPECT_EQ(3u, t.recNo());
    EXPECT_EQ("ZIP", t.orderTag());
    EXPECT_FALSE(t.exact());

    t.go(2);
    EXPECT_EQ(QStringLiteral("Possible duplicate: \r\n\r\nBob Adams\r\n2 Oak St\r\nOttawa,ON "
                             "K1A 0B1\r\n\r\nContinue adding?"),
              duplicateQuestion(t));
}

TEST(NewRecordDialog, ShowsOnlyWhatIsAskedAndPageDownConfirms) {
    struct Case {
        bool zip, names;
    };
    for (const Case c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
        TGetFirstLastZip dialog(c.zip, c.names, 30, 20, 10);
        EXPECT_EQ(QStringLiteral("New Record"), dialog.windowTitle());
        auto* zip = dialog.findChild<QLineEdit*>(QStringLiteral("Zip"));
        auto* last = dialog.findChild<QLineEdit*>(QStringLiteral("LastName"));
        auto* first = dialog.findChild<QLineEdit*>(QStringLiteral("FirstName"));
        EXPECT_EQ(c.zip, !zip->isHidden());
        EXPECT_EQ(c.names, !last->isHidden());
        EXPECT_EQ(c.names, !first->isHidden());
        EXPECT_EQ(30, last->maxLength());
        EXPECT_EQ(20, first->maxLength());
        EXPECT_EQ(10, zip->maxLength());
        EXPECT_EQ(QStringLiteral("Ok [PgDn]"),
                  dialog.findChild<QPushButton*>(QStringLiteral("OkButton"))->text());
        QTest::keyClick(c.names ? last : zip, Qt::Key_PageDown);
        EXPECT_EQ(QDialog::Accepted, dialog.result());
    }
}

TEST(NewRecordDialog, EnterInTheZipConfirms) {
    TGetFirstLastZip dialog(true, true, 30, 30, 10);
    auto* zip = dialog.findChild<QLineEdit*>(QStringLiteral("Zip"));
    QTest::keyClicks(zip, QStringLiteral("02134"));
    QTest::keyClick(zip, Qt::Key_Return);
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    EXPECT_EQ(QStringLiteral("02134"), dialog.zip());
}

TEST(NewRecordDialog, EnterInANameMovesOnAndConfirmsOnlyWhereItEnds) {
    struct Case {
        bool zip;
        const char* edit;
        Qt::Key key;
        bool confirms;
    };
    const Case cases[] = {
        {true, "LastName", Qt::Key_Return, false},  {true, "FirstName", Qt::Key_Return, false},
        {true, "FirstName", Qt::Key_Enter, false},  {false, "LastName", Qt::Key_Return, false},
        {false, "FirstName", Qt::Key_Return, true}, {false, "FirstName", Qt::Key_Tab, true},
        {true, "Zip", Qt::Key_Return, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.edit) + (c.zip ? " with ZIP" : " without ZIP"));
        TGetFirstLastZip dialog(c.zip, true, 30, 20, 10);
        dialog.show();
        EXPECT_FALSE(dialog.findChild<QPushButton*>(QStringLiteral("OkButton"))->isDefault());
        auto* edit = dialog.findChild<QLineEdit*>(QLatin1String(c.edit));
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("Ann"));
        QTest::keyClick(edit, c.key);
        EXPECT_EQ(c.confirms, dialog.result() == QDialog::Accepted);
    }
}

TEST_F(NewRecordTest, AddFillsCityAndStateFromALowerCaseZip) {
    writeAdding(true, false);
    MessageScript script;
    TAddressMain window(root_);
    window.setNewRecordDialogRunner([](TGetFirstLastZip& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("Zip"))->setText(QStringLiteral("k1a 0b1"));
        return int(QDialog::Accepted);
    });
    window.firstActivation();
    window.addRecord();
    ASSERT_TRUE(window.session().isAdding());
    EXPECT_EQ(QStringLiteral("k1a 0b1"), window.fieldEdit(QStringLiteral("ZIP"))->text());
    EXPECT_EQ(QStringLiteral("Ottawa"), window.fieldEdit(QStringLiteral("CITY"))->text());
    EXPECT_EQ(QStringLiteral("ON"), window.fieldEdit(QStringLiteral("STATE"))->text());
    EXPECT_TRUE(script.shown().empty());
}

TEST_F(NewRecordTest, CancelledQuestionsAddNothing) {
    writeAdding(true, true);
    MessageScript script;
    TAddressMain window(root_);
    window.setNewRecordDialogRunner([](TGetFirstLastZip&) { return int(QDialog::Rejected); });
    window.firstActivation();
    window.addRecord();
    EXPECT_FALSE(window.session().isEditing());
}

TEST_F(NewRecordTest, DuplicateAnsweredNoShowsItAndAddsNothing) {
    writeAdding(false, true);
    MessageScript script;
    TAddressMain window(root_);
    window.setNewRecordDialogRunner([](TGetFirstLastZip& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("LastName"))->setText(QStringLiteral("clark"));
        dialog.findChild<QLineEdit*>(QStringLiteral("FirstName"))->setText(QStringLiteral("CY"));
        return int(QDialog::Accepted);
    });
    window.firstActivation();
    ASSERT_EQ(QStringLiteral("Adams"), window.fieldEdit(QStringLiteral("LNAME"))->text());

    script.answer(false);
    window.addRecord();
    EXPECT_FALSE(window.session().isEditing());
    EXPECT_EQ(QStringLiteral("Clark"), window.fieldEdit(QStringLiteral("LNAME"))->text());
    ASSERT_EQ(1u, script.shown().size());
    EXPECT_EQ(MessageKind::AskNoDefault, script.shown()[0].kind);
    EXPECT_EQ(QStringLiteral("Possible Duplicate"), script.shown()[0].caption);
    EXPECT_EQ(1, window.beeps());

    // Yes goes on with the names typed, from the record shown before.
    window.firstRecord();
    script.answer(true);
    window.addRecord();
    ASSERT_TRUE(window.session().isAdding());
    EXPECT_EQ(QStringLiteral("clark"), window.fieldEdit(QStringLiteral("LNAME"))->text());
    EXPECT_EQ(QStringLiteral("CY"), window.fieldEdit(QStringLiteral("FNAME"))->text());
    window.saveRecord();
    EXPECT_EQ(4u, window.session().table()->recordCount());
}

}  // namespace
