#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

#include "core/address_file.h"
#include "core/messages.h"
#include "core/new_database_dialogs.h"
#include "core/reindex_dialog.h"
#include "test_support.h"

using namespace vm;

TEST(TNewDataBaseName, ProposesAFreeNameChecksItAndCreates) {
    QTemporaryDir dir;
    QFile(dir.filePath("ADD0001.DBF")).open(QIODevice::WriteOnly);
    QStringList created;
    TNewDataBaseName dialog(dir.path(), NewFileWidths(), {},
                            [&](const QString& path, const NewFileWidths&) {
                                created << path;
                                return true;
                            });
    EXPECT_EQ(dialog.windowTitle(), "Create new database");
    auto* name = dialog.findChild<QLineEdit*>("NameEdit");
    auto* ok = dialog.findChild<QPushButton*>("OkButton");
    auto* invalid = dialog.findChild<QLabel*>("InvalidName");
    ASSERT_TRUE(name && ok && invalid);
    EXPECT_EQ(name->text(), "ADD0002");
    EXPECT_EQ(name->maxLength(), 8);
    name->setText("1abc");
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_FALSE(invalid->isHidden());

    MessageScript script;
    name->setText("add0001");  // exists, in another letter case
    EXPECT_TRUE(ok->isEnabled());
    ok->click();
    EXPECT_EQ(script.texts(), QStringList{"That file already exists.Please select another name"});
    EXPECT_TRUE(created.isEmpty());
    name->setText("Clients");
    ok->click();
    EXPECT_EQ(created, QStringList{dir.filePath("Clients.DBF")});
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(TSpecifyFieldLengths, BadWidthsRevertDefaultsAndSavingOnlyWhenTicked) {
    std::vector<NewFileWidths> saved;
    TNewDataBaseName parent(
        QDir::tempPath(), NewFileWidths(), [&](const NewFileWidths& w) { saved.push_back(w); },
        [](const QString&, const NewFileWidths&) { return false; });
    parent.specifyFieldLengths([](TSpecifyFieldLengths& dialog) {
        QLineEdit* lname = dialog.edit("LNAME");
        lname->setText("9");
        dialog.ok();  // leaving the edits applies the rule to each
        EXPECT_EQ(lname->text(), "30");
        dialog.edit("CITY")->setText("55");
        dialog.defaults();
        EXPECT_EQ(dialog.edit("FAX")->text(), "30");
        dialog.edit("ZIP")->setText("12");
        dialog.ok();
        return QDialog::Accepted;
    });
    EXPECT_TRUE(saved.empty());
    EXPECT_EQ(parent.widths().widthOf("FAX"), 30);
    EXPECT_EQ(parent.widths().widthOf("ZIP"), 12);

    parent.specifyFieldLengths([](TSpecifyFieldLengths& dialog) {
        dialog.findChild<QCheckBox*>("UseForAll")->setChecked(true);
        dialog.edit("STATE")->setText("81");
        dialog.ok();
        return QDialog::Rejected;  // closed some other way: nothing taken
    });
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].widthOf("STATE"), 20);
    EXPECT_EQ(parent.widths().widthOf("ZIP"), 12);
}

TEST(TVLReindex, PacksAndBuildsTheTagsWithAGauge) {
    QTemporaryDir dir;
    const QString path = dir.filePath("list.dbf");
    {
        MessageScript quiet;
        ASSERT_TRUE(address_file::create(path, NewFileWidths()));
    }
    std::optional<xbase::Table> table = address_file::openTableFile(path);
    ASSERT_TRUE(table);
    for (const char* name : {"Jones", "Gone", "Brown"}) {
        table->append();
        table->setString("LNAME", name);
        table->commit();
    }
    table->go(2);
    table->deleteRecord();
    table->closeIndexes();

    TVLReindex dialog(*table);
    EXPECT_EQ(dialog.windowTitle(), "Rebuild indexes for list.dbf");
    std::vector<int> gauge;
    auto* bar = dialog.findChild<QProgressBar*>("Gauge");
    QObject::connect(bar, &QProgressBar::valueChanged, [&](int v) { gauge.push_back(v); });
    dialog.findChild<QPushButton*>("ReindexButton")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(table->recordCount(), 2u);
    EXPECT_EQ(address_file::missingTag(*table), QString());
    EXPECT_NE(std::find(gauge.begin(), gauge.end(), 100), gauge.end());
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(dialog.findChild<QLabel*>("StatusLine")->text(), "Rebuilding indexes");
}
