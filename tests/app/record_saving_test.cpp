// Saving records from the main window: a record reaches the file whole or
// not at all, typing into an empty file starts an Add, the record keys work
// from inside the edits.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include "app/address_main.h"
#include "core/address_file_maker.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/test_support.h"
#include "xbase/table.h"

using namespace vm;
using namespace vm::test;

namespace {

// Types text the way the keyboard does, any character included.
void type(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
    }
}

class RecordSavingTest : public ::testing::Test {
protected:
    RecordSavingTest() : root_(dir_.path()) { root_.ensureDirectories(); }

    std::unique_ptr<TAddressMain> windowOn(const QStringList& lastNames,
                                           const AddingPreferences& adding = {}) {
        MessageScript quiet;
        // A file of its own for every window a test opens.
        const QString name = QStringLiteral("a%1.dbf").arg(++files_);
        const QString file = makeAddressFile(QDir(root_.dataDir()).filePath(name), lastNames);
        Settings settings(root_.settingsFile());
        EXPECT_TRUE(settings.addRecentFile(file));
        EXPECT_TRUE(settings.writeAdding(adding));
        auto window = std::make_unique<TAddressMain>(root_);
        window->firstActivation();
        return window;
    }

    QTemporaryDir dir_;
    DataRoot root_;
    int files_ = 0;
};

TEST_F(RecordSavingTest, ARefusedValueWritesNothingAndKeepsWhatWasTyped) {
    struct Case {
        bool adding;
        const char* refusedIn;  // a field's edit, or MEMO
        const char* field;      // as the message names it
    };
    const Case cases[] = {{true, "CITY", "CITY"},
                          {true, "MEMO", "MEMO"},
                          {false, "CITY", "CITY"},
                          {false, "MEMO", "MEMO"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.adding ? "Add, " : "Edit, ") + c.refusedIn);
        MessageScript script;
        auto window = windowOn({QStringLiteral("Adams")});
        if (c.adding) window->addRecord();
        QLineEdit* last = window->fieldEdit(QStringLiteral("LNAME"));
        last->selectAll();
        type(last, QStringLiteral("Zed"));
        ASSERT_TRUE(window->session().isEditing());
        auto* memo = window->findChild<QPlainTextEdit*>(QStringLiteral("Memo"));
        QWidget* refused = QLatin1String(c.refusedIn) == QLatin1String("MEMO")
                               ? static_cast<QWidget*>(memo)
                               : window->fieldEdit(QLatin1String(c.refusedIn));
        // The edits refuse such typing; a value set otherwise still meets Save.
        if (auto* line = qobject_cast<QLineEdit*>(refused)) {
            line->setText(QStringLiteral("Łódź"));
        } else {
            type(refused, QStringLiteral("Łódź"));
        }

        for (int attempt = 0; attempt < 2; ++attempt) {
            QTest::keyClick(last, Qt::Key_Return, Qt::ControlModifier);
            EXPECT_TRUE(window->session().isEditing());
            EXPECT_EQ(1u, window->session().table()->recordCount());
            EXPECT_EQ(QStringLiteral("Zed"), last->text());
        }
        const QString kept =
            refused == memo ? memo->toPlainText() : static_cast<QLineEdit*>(refused)->text();
        EXPECT_EQ(QStringLiteral("Łódź"), kept);
        ASSERT_EQ(2u, script.shown().size());
        const ShownMessage& shown = script.shown().front();
        EXPECT_EQ(MessageKind::Error, shown.kind);
        EXPECT_EQ(QStringLiteral("Save"), shown.caption);
        EXPECT_TRUE(shown.text.contains(QLatin1String(c.field))) << shown.text.toStdString();
        EXPECT_TRUE(shown.text.contains(QStringLiteral("Ł"))) << shown.text.toStdString();

        window->cancelRecord();
        EXPECT_EQ(1u, window->session().table()->recordCount());
        EXPECT_EQ(QStringLiteral("Adams"), window->session().value(QStringLiteral("LNAME")));
        EXPECT_TRUE(window->session().value(QStringLiteral("CITY")).isEmpty());
        EXPECT_TRUE(window->session().memo().isEmpty());
    }
}

TEST_F(RecordSavingTest, AfterARefusalTheCorrectedRecordIsSavedWhole) {
    MessageScript script;
    auto window = windowOn({QStringLiteral("Adams")});
    window->addRecord();
    window->fieldEdit(QStringLiteral("LNAME"))->setText(QStringLiteral("Zed"));
    window->fieldEdit(QStringLiteral("CITY"))->setText(QStringLiteral("Łódź"));
    window->fieldEdit(QStringLiteral("ZIP"))->setText(QStringLiteral("90-001"));
    window->saveRecord();
    ASSERT_TRUE(window->session().isAdding());
    window->fieldEdit(QStringLiteral("CITY"))->setText(QStringLiteral("Lodz"));
    window->saveRecord();
    EXPECT_FALSE(window->session().isEditing());
    EXPECT_EQ(2u, window->session().table()->recordCount());
    EXPECT_EQ(QStringLiteral("Zed"), window->session().value(QStringLiteral("LNAME")));
    EXPECT_EQ(QStringLiteral("Lodz"), window->session().value(QStringLiteral("CITY")));
    EXPECT_EQ(QStringLiteral("90-001"), window->session().value(QStringLiteral("ZIP")));
}

TEST_F(RecordSavingTest, EditsRefuseACharacterTheFileCannotHoldAndSayWhy) {
    MessageScript script;
    auto window = windowOn({QStringLiteral("Adams")});
    QLineEdit* city = window->fieldEdit(QStringLiteral("CITY"));
    type(city, QStringLiteral("Ł"));
    EXPECT_TRUE(city->text().isEmpty());
    EXPECT_FALSE(window->session().isEditing());
    EXPECT_TRUE(window->statusBar()->currentMessage().contains(QStringLiteral("\"Ł\"")))
        << window->statusBar()->currentMessage().toStdString();

    type(city, QStringLiteral("Kraków"));
    city->insert(QStringLiteral(" Łódź"));  // as a paste
    EXPECT_EQ(QStringLiteral("Kraków"), city->text());
    EXPECT_TRUE(window->session().isEditing());
    EXPECT_TRUE(script.shown().empty());
}

TEST_F(RecordSavingTest, TypingIntoAnEmptyFileStartsAnAdd) {
    AddingPreferences adding;
    adding.plugDate = true;
    for (const char* typedInto : {"EditCITY", "Memo"}) {
        SCOPED_TRACE(typedInto);
        MessageScript script;
        auto window = windowOn({}, adding);
        ASSERT_FALSE(window->session().hasCurrent());
        auto* widget = window->findChild<QWidget*>(QLatin1String(typedInto));
        widget->setFocus();
        type(widget, QStringLiteral("Boston"));
        ASSERT_TRUE(window->session().isAdding());
        const auto* line = qobject_cast<QLineEdit*>(widget);
        EXPECT_EQ(QStringLiteral("Boston"),
                  line ? line->text() : static_cast<QPlainTextEdit*>(widget)->toPlainText());
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy"));
        EXPECT_TRUE(
            window->findChild<QLineEdit*>(QStringLiteral("DisplayDate"))->text().contains(today));

        auto* tagged = window->findChild<QCheckBox*>(QStringLiteral("Tagged"));
        QTest::mouseClick(tagged, Qt::LeftButton);
        EXPECT_TRUE(tagged->isChecked());
        window->fieldEdit(QStringLiteral("LNAME"))->setText(QStringLiteral("Adams"));
        window->saveRecord();
        EXPECT_EQ(1u, window->session().table()->recordCount());
        EXPECT_FALSE(window->session().value(QStringLiteral("TAG")).isEmpty());
        EXPECT_EQ(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")),
                  window->session().value(QStringLiteral("DATE")));
        EXPECT_TRUE(script.shown().empty());
    }
}

TEST_F(RecordSavingTest, RecordKeysWorkWithTheFocusInAnEdit) {
    MessageScript script;
    auto window = windowOn({QStringLiteral("Adams"), QStringLiteral("Brown")});
    auto* memo = window->findChild<QPlainTextEdit*>(QStringLiteral("Memo"));
    for (QWidget* focus : {static_cast<QWidget*>(window->fieldEdit(QStringLiteral("CITY"))),
                           static_cast<QWidget*>(memo)}) {
        SCOPED_TRACE(focus->objectName().toStdString());
        window->firstRecord();
        QTest::keyClick(focus, Qt::Key_Right, Qt::ControlModifier);
        EXPECT_EQ(QStringLiteral("Brown"), window->session().value(QStringLiteral("LNAME")));
        QTest::keyClick(focus, Qt::Key_Left, Qt::ControlModifier);
        EXPECT_EQ(QStringLiteral("Adams"), window->session().value(QStringLiteral("LNAME")));
        EXPECT_FALSE(window->session().isEditing());
    }
    // While editing the keys stay with the edit.
    QLineEdit* city = window->fieldEdit(QStringLiteral("CITY"));
    window->editRecord();
    QTest::keyClick(city, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(QStringLiteral("Adams"), window->session().value(QStringLiteral("LNAME")));
}

}  // namespace
