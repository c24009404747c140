// The import window for older address files and the export window, driven
// as the user would: files chosen through the (scripted) file dialog,
// answers given through the scripted messages, Cancel pressed mid-way.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include "core/data_root.h"
#include "core/messages.h"
#include "core/widget_probe.h"
#include "design/scripted_runner.h"
#include "exchange/copy_out_entry.h"
#include "exchange/import_older_entry.h"
#include "labels/address_table_fixture.h"
#include "older_release_fixture.h"
#include "xbase/table.h"

namespace vm {
namespace {

using test::Record;

// A file dialog step that picks `path`.
test::ScriptedRunner::Step pick(const QString& path) {
    // The reference dynamic_cast throws std::bad_cast when the dialog handed to this step is not a
    // file dialog, so a step list that falls out of step with the dialogs actually opened fails
    // loudly instead of picking into the wrong window.
    return [path](QDialog& dialog) {
        dynamic_cast<QFileDialog&>(dialog).selectFile(path);
        return true;
    };
}

void click(QWidget& window, const char* name) {
    // A button missing under that object name is silently skipped, so a renamed button shows up
    // later as a failed expectation rather than as a crash here.
    if (auto* button = test::child<QAbstractButton>(window, name)) button->click();
}

// Presses the window's Cancel as soon as events run, i.e. once the work
// has started.
void cancelOnceRunning(QWidget& window) {
    // A zero-delay single shot fires only when the event loop next runs; the click that follows
    // starts the work, so Cancel lands while that work is processing events. The window as context
    // object drops the timer if the window is destroyed first.
    QTimer::singleShot(0, &window, [&window] { click(window, "CancelButton"); });
}

class Windows : public testing::Test {
protected:
    // Four records are made and "Gone" is flagged through ISDEL, then hidden by the "!ISDEL"
    // query, so the visible set is Adams, Baker, Carter; the cancel test subtracts all four after
    // clearing the query, and the export tests expect exactly three.
    void SetUp() override {
        table_ = test::addressTable(dir_, {"Adams", "Baker", "Carter", "Gone"});
        ASSERT_TRUE(table_);
        table_->go(test::recordOf(*table_, QStringLiteral("Gone")));
        table_->setLogical(table_->requireField("ISDEL"), true);
        table_->commit();
        // What the main window shows: the records not flagged deleted.
        table_->setQuery("!ISDEL");
        table_->first();
    }
    QString file(const char* name) const { return dir_.filePath(QLatin1String(name)); }
    static QByteArray contents(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Declaration order matters: dir_ must exist before root_ takes its path, and table_ stays
    // optional so SetUp can assert on it.
    QTemporaryDir dir_;
    DataRoot root_{dir_.path()};
    std::optional<xbase::Table> table_;
};

TEST_F(Windows, ImportOlderChecksTheFileChosenThenImportsIt) {
    test::makeOlderFile(file("one.dbf").toStdString(), OlderRelease::V1,
                        {{{"LNAME", "Old"}, {"NOTES", "VIP"}, {"DATE", "12/24/2023"}}});
    test::makeOlderFile(file("two.dbf").toStdString(), OlderRelease::V2, {{{"LNAME", "New"}}});
    {
        // With a null table the import is refused with a message before its window is shown.
        MessageScript messages;
        showImportOlder(OlderRelease::V1, root_, nullptr, nullptr);
        EXPECT_EQ(messages.texts(), QStringList{"You need to have a database file open first"});
    }
    MessageScript messages;
    test::ScriptedRunner runner;
    QString caption;
    // Steps are consumed in the order dialogs open: the import window first, then one file dialog
    // per SelectButton click, so the three clicks get two.dbf (a 2.x file), add0001.dbf (the open
    // table) and one.dbf, in that order.
    runner.steps = {
        [&](QDialog& window) {
            caption = window.windowTitle();
            auto* importButton = test::child<QPushButton>(window, "ImportButton");
            auto* label = test::child<QLabel>(window, "DBFFileName");
            EXPECT_FALSE(importButton->isEnabled());
            click(window, "SelectButton");  // a 2.x file: refused
            EXPECT_FALSE(importButton->isEnabled());
            EXPECT_EQ(label->text(), "(none)");
            click(window, "SelectButton");  // the open file itself: refused
            EXPECT_FALSE(importButton->isEnabled());
            click(window, "SelectButton");
            EXPECT_TRUE(importButton->isEnabled());
            EXPECT_EQ(label->text(), file("one.dbf"));
            click(window, "ImportButton");
            return window.result() == QDialog::Accepted;
        },
        pick(file("two.dbf")),
        pick(file("add0001.dbf")),
        pick(file("one.dbf")),
    };
    showImportOlder(OlderRelease::V1, root_, &*table_, nullptr);
    // runner.opened lists each dialog's class name in opening order, proving one import window and
    // exactly three file dialogs.
    EXPECT_EQ(runner.opened,
              (QStringList{"vm::TImportOlder", "QFileDialog", "QFileDialog", "QFileDialog"}));
    EXPECT_EQ(caption, "Import Velmontra 1.x DBF");
    ASSERT_EQ(messages.texts().size(), 3);
    EXPECT_EQ(messages.texts()[0], file("two.dbf") + " does not appear to be a Velmontra 1.x DBF");
    EXPECT_EQ(messages.texts()[1], "Cannot import a file to itself");
    EXPECT_EQ(messages.texts()[2], "Import complete. Imported 1 records.");
    // The query is cleared so the imported record is found whatever its ISDEL; the 1.x NOTES value
    // arrives in CODES and 12/24/2023 is stored as 20231224.
    table_->setQuery("");
    table_->go(test::recordOf(*table_, QStringLiteral("Old")));
    EXPECT_EQ(table_->getString("CODES"), "VIP");
    EXPECT_EQ(table_->getString("DATE"), "20231224");
}

TEST_F(Windows, CancelStopsTheOlderImportAfterTheRecordAtHand) {
    std::vector<Record> many;
    // Three hundred records keep the import running long enough for the zero-delay Cancel to fire
    // before the end.
    for (int i = 0; i < 300; ++i) many.push_back({{"LNAME", "N" + std::to_string(i)}});
    test::makeOlderFile(file("two.dbf").toStdString(), OlderRelease::V2, many);
    MessageScript messages;
    test::ScriptedRunner runner;
    runner.steps = {[&](QDialog& window) {
                        click(window, "SelectButton");
                        cancelOnceRunning(window);
                        click(window, "ImportButton");
                        return true;
                    },
                    pick(file("two.dbf"))};
    showImportOlder(OlderRelease::V2, root_, &*table_, nullptr);
    table_->setQuery("");
    // With the query cleared, recordCount includes all four fixture records, "Gone" too, hence the
    // minus four; the bounds require some but not all records to be imported.
    const int imported = int(table_->recordCount()) - 4;
    EXPECT_GT(imported, 0);
    EXPECT_LT(imported, 300);
    EXPECT_EQ(
        messages.texts(),
        QStringList{QStringLiteral("Import cancelled after importing %1 records.").arg(imported)});
}

TEST_F(Windows, CopyOutWritesTheShownRecordsInEachFormat) {
    const std::uint32_t current = table_->recNo();
    struct Case {
        const char* format;
        const char* target;
    };
    // Each format gets a fresh MessageScript and runner; a successful copy says nothing, and a
    // message is printed with the failure if one appears.
    for (const Case& c : {Case{"rbASCII", "out.txt"}, Case{"rbDBF", "out.dbf"}}) {
        SCOPED_TRACE(c.target);
        MessageScript messages;
        test::ScriptedRunner runner;
        runner.steps = {[&](QDialog& window) {
                            test::child<QRadioButton>(window, c.format)->setChecked(true);
                            click(window, "SaveAsButton");
                            return window.result() == QDialog::Accepted;
                        },
                        pick(file(c.target))};
        showCopyOut(root_, &*table_, false, nullptr);
        EXPECT_EQ(runner.opened, (QStringList{"vm::TCopyOut", "QFileDialog"}));
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
    }
    // The export must leave the table positioned on the record it started from.
    EXPECT_EQ(table_->recNo(), current);
    const QList<QByteArray> lines = contents(file("out.txt")).split('\n');
    // A header line plus three records, each ended by a line break, splits into five pieces, the
    // last empty; "Gone" is absent because of the query.
    ASSERT_EQ(lines.size(), 5);  // the field names, three records, nothing after the last break
    EXPECT_TRUE(lines[0].startsWith("PREFIX,FNAME,MIDDLE,LNAME,"));
    EXPECT_TRUE(lines[1].startsWith(",,,Adams,"));
    EXPECT_TRUE(lines[3].startsWith(",,,Carter,"));
    xbase::Table copy =
        xbase::Table::open(file("out.dbf").toStdString(), xbase::OpenMode::ReadOnly);
    // ISDEL is asked for, yet the expected rows hold none, so the copy carries no non-empty ISDEL
    // for these records.
    EXPECT_EQ(
        test::recordsOf(copy, {"LNAME", "ISDEL"}),
        (std::vector<Record>{{{"LNAME", "Adams"}}, {{"LNAME", "Baker"}}, {{"LNAME", "Carter"}}}));
}

TEST_F(Windows, CopyOutRefusesBadTargetsAndACancelledCopyKeepsTheOldFile) {
    QFile old(file("old.txt"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old bytes");
    old.close();
    struct Case {
        const char* format;
        const char* target;
        // Answers are queued in the order the prompts appear: first the overwrite question, then
        // the cancel confirmation.
        std::vector<bool> answers;  // overwrite?, cancel copy?
        bool cancel;
        QStringList said;
    };
    const QString exists = file("old.txt") + " already exists.\r\nDo you want to overwrite it?";
    // Cases, in order: the DBF format with a .txt name; the open table itself as target; overwrite
    // declined; overwrite accepted, then Cancel pressed and confirmed.
    const std::vector<Case> cases = {
        {"rbDBF", "out.txt", {}, false, {"Must have a .DBF extension"}},
        {"rbASCII", "add0001.dbf", {}, false, {"Cannot copy a file to itself!"}},
        {"rbASCII", "old.txt", {false}, false, {exists}},
        {"rbASCII",
         "old.txt",
         {true, true},
         true,
         {exists, "Cancel copy?", "Copy cancelled. " + file("old.txt") + " was left as it was."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        MessageScript messages;
        for (bool a : c.answers) messages.answer(a);
        test::ScriptedRunner runner;
        // The "?" start value makes a step that never reads the label fail the "(none)" check; a
        // refused target leaves the label at "(none)".
        QString target = QStringLiteral("?");
        runner.steps = {[&](QDialog& window) {
                            test::child<QRadioButton>(window, c.format)->setChecked(true);
                            if (c.cancel) cancelOnceRunning(window);
                            click(window, "SaveAsButton");
                            target = test::child<QLabel>(window, "FileName")->text();
                            return false;
                        },
                        pick(file(c.target))};
        showCopyOut(root_, &*table_, true, nullptr);
        EXPECT_EQ(messages.texts(), c.said);
        if (!c.cancel) {
            EXPECT_EQ(target, "(none)");
        }
    }
    // Both the declined overwrite and the cancelled copy must leave old.txt untouched, and the
    // refused .DBF case must create no out.txt.
    EXPECT_EQ(contents(file("old.txt")), "old bytes");
    EXPECT_FALSE(QFile::exists(file("out.txt")));
    // ".F." matches no record, so the copy is refused with a message and no runner is needed.
    table_->setQuery(".F.");
    MessageScript messages;
    showCopyOut(root_, &*table_, true, nullptr);
    EXPECT_EQ(messages.texts(),
              QStringList{"No active records for current filter. Nothing to copy"});
}

}  // namespace
}  // namespace vm
