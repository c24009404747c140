#include "core/system_reindex.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <filesystem>
#include <map>
#include <optional>

#include "core/data_root.h"
#include "core/messages.h"
#include "core/system_reindex_dialog.h"
#include "core/system_tables.h"
#include "test_support.h"

using namespace vm;

namespace {

std::filesystem::path fsPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

const std::vector<SystemTable> kAllTables = {
    SystemTable::Letter, SystemTable::Report,        SystemTable::Envelope,
    SystemTable::Label,  SystemTable::LabelTemplate, SystemTable::Csz,
};

// A sysdata/ whose six tables each hold three rows, the middle one marked
// deleted, and whose indexes are in every state a rebuild must cope with.
class SystemReindexTest : public ::testing::Test {
protected:
    SystemReindexTest() : root(temp.path()) {
        EXPECT_TRUE(root.ensureDirectories());
        for (SystemTable which : kAllTables) fill(which);
        // An extra tag the rebuild must not keep.
        xbase::Table report = open(SystemTable::Report);
        report.createTag("LAYOUT", "UPPER(LAYOUT)");
        report.close();
        // Unreadable and missing index files.
        QFile junk(QDir(root.sysdataDir()).filePath("LABEL.CDX"));
        EXPECT_TRUE(junk.open(QIODevice::WriteOnly | QIODevice::Truncate));
        junk.write(QByteArray(600, '#'));
        junk.close();
        EXPECT_TRUE(QFile::remove(QDir(root.sysdataDir()).filePath("ENVELOPE.CDX")));
    }

    void fill(SystemTable which) {
        const SystemTableInfo& info = systemTable(which);
        std::optional<xbase::Table> table;
        if (info.createdWhenMissing) {
            ASSERT_TRUE(openSystemTable(root, which, table));
        } else {
            table.emplace(xbase::Table::create(
                fsPath(QDir(root.sysdataDir()).filePath(info.fileName)), info.fields));
            table->createTag(info.tag.toStdString(), info.keyOnOpen.toStdString());
        }
        const std::string key = info.tag.toStdString();
        for (const char* value : {"zulu", "gone", "able"}) {
            table->append();
            table->setString(key, value);
            if (std::string(value) == "gone") table->deleteRecord();
            table->commit();
        }
    }

    xbase::Table open(SystemTable which) const {
        return xbase::Table::open(fsPath(root.sysdataFile(systemTable(which).fileName)));
    }

    // Rows of the table in its tag's order, deleted ones shown with a star.
    std::string rowsInTagOrder(SystemTable which) const {
        xbase::Table table = open(which);
        table.setShowDeleted(true);
        const SystemTableInfo& info = systemTable(which);
        if (table.setOrder(info.tag.toStdString()) != 1) return "no tag";
        std::string out;
        for (table.first(); !table.eof(); table.next()) {
            out += (table.isDeleted() ? "*" : "") + table.getString(info.tag.toStdString()) + ' ';
        }
        return out;
    }

    std::string tagList(SystemTable which) const {
        xbase::Table table = open(which);
        std::string out;
        for (const xbase::TagInfo& tag : table.tags()) out += tag.name + '=' + tag.expression + ';';
        return out;
    }

    void expectRebuilt(SystemTable which) const {
        const SystemTableInfo& info = systemTable(which);
        SCOPED_TRACE(info.fileName.toStdString());
        EXPECT_EQ(rowsInTagOrder(which), "able zulu ");
        EXPECT_EQ(tagList(which), (info.tag + '=' + info.keyOnRebuild + ';').toStdString());
    }

    QTemporaryDir temp;
    DataRoot root;
    MessageScript messages;
};

TEST_F(SystemReindexTest, EveryTableLosesItsDeletedRowsAndKeepsOneTag) {
    ASSERT_EQ(rowsInTagOrder(SystemTable::Letter), "able *gone zulu ");
    QStringList statuses;
    std::vector<std::vector<int>> percents;  // per step
    const auto results = rebuildSystemIndexes(
        root,
        [&](const QString& s) {
            statuses << s;
            percents.emplace_back();
        },
        [&](int percent) { percents.back().push_back(percent); });

    EXPECT_EQ(statuses,
              QStringList({"Rebuilding Letters File indexes", "Rebuilding Label File indexes",
                           "Rebuilding State/Province File indexes",
                           "Rebuilding Label Setup File indexes",
                           "Rebuilding Envelope File indexes", "Rebuilding Report File indexes"}));
    ASSERT_EQ(results.size(), 6u);
    for (const SystemReindexResult& r : results) {
        EXPECT_TRUE(r.rebuilt) << r.error.toStdString();
        expectRebuilt(r.table);
    }
    for (const std::vector<int>& step : percents) {
        ASSERT_FALSE(step.empty());
        for (int p : step) EXPECT_TRUE(p >= 0 && p <= 100) << p;
        EXPECT_EQ(step.back(), 100);
    }
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(SystemReindexTest, ATableThatFailsDoesNotStopTheOthers) {
    ASSERT_TRUE(QFile::remove(root.sysdataFile("CSZ.DBF")));
    ASSERT_TRUE(QFile::rename(root.sysdataFile("LETTER.DBF"),
                              QDir(root.sysdataDir()).filePath("letter.dbf")));
    const auto results = rebuildSystemIndexes(root);
    std::map<SystemTable, bool> rebuilt;
    for (const SystemReindexResult& r : results) rebuilt[r.table] = r.rebuilt;
    EXPECT_FALSE(rebuilt[SystemTable::Csz]);
    for (SystemTable which : kAllTables) {
        if (which == SystemTable::Csz) continue;
        EXPECT_TRUE(rebuilt[which]);
        expectRebuilt(which);
    }
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(SystemReindexTest, DialogShowsItsWorkAndClosesWhenDone) {
    TSystemReindex dialog(root);
    EXPECT_EQ(dialog.windowTitle(), "Rebuild System Indexes");
    auto* reindex = dialog.findChild<QPushButton*>("ReindexButton");
    auto* cancel = dialog.findChild<QPushButton*>("CancelButton");
    auto* help = dialog.findChild<QPushButton*>("HelpButton");
    auto* whatsThis = dialog.findChild<QToolButton*>("WhatsThisButton");
    auto* gauge = dialog.findChild<QProgressBar*>("Gauge");
    auto* status = dialog.findChild<QLabel*>("StatusLine");
    ASSERT_TRUE(reindex && cancel && help && whatsThis && gauge && status);
    EXPECT_EQ(reindex->text(), "Reindex");
    EXPECT_EQ(cancel->text(), "Cancel");
    EXPECT_EQ(help->text(), "Help");
    EXPECT_TRUE(gauge->isHidden());
    EXPECT_TRUE(status->isHidden());

    QSignalSpy helpSpy(&dialog, &TSystemReindex::helpRequested);
    help->click();
    ASSERT_EQ(helpSpy.count(), 1);
    EXPECT_EQ(helpSpy.at(0).at(0).toInt(), 1039);

    // While it works: the gauge and status line show, nothing else can be pressed.
    int reports = 0;
    QStringList seenStatus;
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    QObject::connect(gauge, &QProgressBar::valueChanged, [&](int value) {
        if (value == 0 && !dialog.isRebuilding()) return;
        ++reports;
        EXPECT_FALSE(gauge->isHidden());
        EXPECT_FALSE(status->isHidden());
        EXPECT_FALSE(reindex->isEnabled());
        EXPECT_TRUE(cancel->isHidden());
        EXPECT_TRUE(help->isHidden());
        EXPECT_TRUE(whatsThis->isHidden());
        if (!seenStatus.contains(status->text())) seenStatus << status->text();
        dialog.reject();  // Escape or the close box: ignored mid-rebuild
        EXPECT_EQ(rejected.count(), 0);
    });
    reindex->click();
    EXPECT_GT(reports, 0);
    EXPECT_EQ(seenStatus.size(), 6);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(gauge->isHidden());
    EXPECT_EQ(gauge->value(), 0);
    EXPECT_TRUE(reindex->isEnabled());
    EXPECT_FALSE(cancel->isHidden());
    for (SystemTable which : kAllTables) expectRebuilt(which);
}

TEST_F(SystemReindexTest, DialogNamesTheTablesThatCouldNotBeRebuilt) {
    ASSERT_TRUE(QFile::remove(root.sysdataFile("CSZ.DBF")));
    TSystemReindex dialog(root);
    dialog.findChild<QPushButton*>("ReindexButton")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(messages.shown().size(), 1u);
    const QString text = messages.shown().front().text;
    EXPECT_TRUE(text.startsWith("These system files could not be rebuilt:\nCSZ.DBF"))
        << text.toStdString();
    for (SystemTable which : kAllTables) {
        if (which != SystemTable::Csz) {
            EXPECT_FALSE(text.contains(systemTable(which).fileName)) << text.toStdString();
        }
    }
}

TEST_F(SystemReindexTest, CancelClosesWithNothingChanged) {
    TSystemReindex dialog(root);
    dialog.findChild<QPushButton*>("CancelButton")->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(rowsInTagOrder(SystemTable::Report), "able *gone zulu ");
}

}  // namespace
