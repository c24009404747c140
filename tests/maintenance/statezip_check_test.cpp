// The state and ZIP check: the verdict on one state and ZIP, the scan over
// an address file, and the window from the main window's command.
#include "maintenance/statezip/statezip_check.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include "core/address_file.h"
#include "core/address_file_maker.h"
#include "core/data_root.h"
#include "core/field_text.h"
#include "core/messages.h"
#include "core/record_values.h"
#include "core/settings.h"
#include "core/system_tables.h"
#include "core/test_support.h"
#include "core/widget_probe.h"
#include "design/scripted_runner.h"
#include "maintenance/statezip/statezip_dialog.h"
#include "maintenance/statezip/statezip_entry.h"
#include "maintenance/statezip/statezip_grid_model.h"

using namespace vm;
using V = StateZipVerdict;

TEST(StateZipVerdicts, RangesAndStates) {
    StateZipRanges ranges;
    ranges.add("NY", "10001", "14999");
    ranges.add("NY", "00000", "99999");  // a second row for NY counts for nothing
    ranges.add("NC", "27006", "28909");
    struct Case {
        const char* state;
        const char* zip;
        bool includeBlank;
        V verdict;
    };
    const Case cases[] = {
        {"NY", "10001", false, V::Passes},
        {"NY", "14999", false, V::Passes},
        {"NY", "09999", false, V::ZipBelowRange},
        {"NY", "15000", false, V::ZipAboveRange},
        {"NY", "14999-1234", false, V::ZipAboveRange},  // greater as text
        {"NY", "1", false, V::ZipBelowRange},           // a prefix is the lesser
        {"ny", "12000", false, V::Passes},              // letter case does not matter
        {"N", "12000", false, V::UnknownState},         // nor does a prefix match
        {"ZZ", "12000", false, V::UnknownState},
        {"ZZ", "", false, V::Skipped},
        {"", "12000", false, V::Skipped},
        {"", "12000", true, V::UnknownState},
        {"NY", "", true, V::ZipBelowRange},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.verdict, judgeStateZip(ranges, c.state, c.zip, c.includeBlank))
            << c.state << " " << c.zip;
    }
    EXPECT_EQ(V::UnknownState, judgeStateZip(StateZipRanges(), "NY", "12000", false))
        << "an empty State/Province file lists every record";
}

namespace {

struct Person {
    const char* last;
    const char* first;
    const char* state;
    const char* zip;
    bool isdel = false;
};

// A data root with CSZ.DBF holding NY 10001-14999 and an address file of
// these people in this physical order.
class StateZipFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root_.ensureDirectories());
        std::optional<xbase::Table> csz;
        ASSERT_TRUE(createSystemTable(root_, SystemTable::Csz, csz));
        appendRecord(
            *csz,
            {{"NAME", "New York"}, {"STATE", "NY"}, {"LOW_ZIP", "10001"}, {"HIGH_ZIP", "14999"}});
        csz->close();
    }

    void makeAddresses(std::initializer_list<Person> people) {
        const QString file = test::makeAddressFile(root_.dataDir() + "/add0001.DBF", {});
        table_ = address_file::openTableFile(file);
        ASSERT_TRUE(table_);
        for (const Person& p : people) {
            appendRecord(*table_, {{"LNAME", p.last},
                                   {"FNAME", p.first},
                                   {"STATE", p.state},
                                   {"ZIP", p.zip},
                                   {"ISDEL", p.isdel ? "T" : "F"}});
        }
    }

    QStringList lastNames(const std::vector<std::uint32_t>& recNos) {
        QStringList names;
        for (std::uint32_t r : recNos) {
            table_->go(r);
            names << fieldText(*table_, "LNAME") + "," + fieldText(*table_, "FNAME");
        }
        return names;
    }

    QTemporaryDir dir_;
    DataRoot root_{dir_.path()};
    std::optional<xbase::Table> table_;
};

}  // namespace

TEST_F(StateZipFixture, ScanListsByNameLeavingOutFlaggedAndBlankRecords) {
    makeAddresses({{"smith", "Zoe", "NY", "15000"},
                   {"Adams", "Al", "NY", "12000"},
                   {"Smith", "adam", "TX", "75001"},
                   {"Gone", "Gary", "TX", "75001", true},
                   {"Blank", "Bea", "", "12000"},
                   {"Smithers", "Ann", "NY", "09999"}});
    table_->setQuery("!ISDEL");
    const StateZipRanges ranges = [&] {
        std::optional<xbase::Table> csz;
        EXPECT_TRUE(openSystemTable(root_, SystemTable::Csz, csz));
        return StateZipRanges::load(*csz);
    }();
    EXPECT_EQ(QStringList({"Smith,adam", "smith,Zoe", "Smithers,Ann"}),
              lastNames(StateZipScan(*table_, ranges, false).run()));
    EXPECT_EQ(QStringList({"Blank,Bea", "Smith,adam", "smith,Zoe", "Smithers,Ann"}),
              lastNames(StateZipScan(*table_, ranges, true).run()));

    // A stop keeps what was found: here after the first record.
    std::vector<int> percents;
    const auto stopped = StateZipScan(*table_, ranges, false).run([&](int percent, int) {
        percents.push_back(percent);
        return false;
    });
    EXPECT_EQ(QStringList({"smith,Zoe"}), lastNames(stopped));
    EXPECT_EQ(std::vector<int>{20}, percents) << "one of the five records not flagged";
}

TEST_F(StateZipFixture, WindowChecksRepairsAndTags) {
    makeAddresses({{"Baker", "Bo", "NY", "15000"}, {"Adams", "Al", "NY", "12000"}});
    ASSERT_TRUE(Settings(root_.settingsFile()).writeGlobalTagId("7TAG"));
    test::ScriptedRunner runner;
    runner.steps.push_back([](QDialog& dialog) {
        auto& check = dynamic_cast<TStateZipCheck&>(dialog);
        dialog.show();
        test::clickButton(dialog, "PerformCheck");
        EXPECT_EQ(TStateZipCheck::Stage::Done, check.stage());
        StateZipGridModel& results = check.results();
        EXPECT_EQ(1, results.rowCount());
        // The ZIP column, repaired in place.
        int zipColumn = -1;
        for (int c = 0; c < results.columnCount(); ++c) {
            if (results.headerData(c, Qt::Horizontal, Qt::DisplayRole) == "Zip/Postal Code") {
                zipColumn = c;
            }
        }
        EXPECT_TRUE(results.setData(results.index(0, zipColumn), "14000", Qt::EditRole));
        {
            MessageScript refuse;  // too long for the field: refused, record kept
            EXPECT_FALSE(
                results.setData(results.index(0, zipColumn), "123456789012345", Qt::EditRole));
            EXPECT_EQ(1u, refuse.shown().size());
        }
        EXPECT_EQ(QVariant("14000"), results.data(results.index(0, zipColumn), Qt::DisplayRole));
        // Through the grid: Cancel drops the open edit, Save writes it.
        auto* grid = test::child<QTableView>(dialog, "ChkStateZip");
        const auto editZip = [&](const char* button) {
            grid->setCurrentIndex(results.index(0, zipColumn));
            test::clickButton(dialog, "EditRecord");
            auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
            EXPECT_TRUE(editor) << button;
            if (editor) editor->setText("13000");
            test::clickButton(dialog, button);
            EXPECT_EQ(nullptr, grid->indexWidget(grid->currentIndex())) << button;
        };
        editZip("CancelEdit");
        EXPECT_EQ(QVariant("14000"), results.data(results.index(0, zipColumn), Qt::DisplayRole));
        editZip("SaveRecord");
        EXPECT_EQ(QVariant("13000"), results.data(results.index(0, zipColumn), Qt::DisplayRole));
        MessageScript yes;
        yes.answer(true);
        check.tagAll();
        EXPECT_EQ(QStringList{"Tag all records with questionable state or zipcodes?"}, yes.texts());
        EXPECT_EQ(QVariant("Yes"), results.data(results.index(0, 0), Qt::DisplayRole));
        return false;
    });
    showStateZipCheck(root_, &*table_, false, nullptr);
    EXPECT_EQ(1, runner.opened.size());
    table_->setQuery("");
    table_->go(1);
    EXPECT_EQ(QStringLiteral("13000"), fieldText(*table_, "ZIP"));
    EXPECT_EQ(QStringLiteral("7TAG"), fieldText(*table_, "TAG"));
    table_->go(2);
    EXPECT_EQ(QString(), fieldText(*table_, "TAG")) << "only the listed record is tagged";
}

TEST_F(StateZipFixture, AStateFileThatCannotBeOpenedClosesTheWindow) {
    makeAddresses({{"Baker", "Bo", "NY", "15000"}});
    test::put(root_.sysdataFile("CSZ.DBF"), "not a table");
    test::ScriptedRunner runner;
    MessageScript messages;
    runner.steps.push_back([](QDialog& dialog) {
        dialog.show();
        test::clickButton(dialog, "PerformCheck");
        EXPECT_FALSE(dialog.isVisible()) << "the window closes instead of standing empty";
        EXPECT_EQ(QDialog::Rejected, dialog.result());
        return false;
    });
    showStateZipCheck(root_, &*table_, false, nullptr);
    EXPECT_EQ(QStringList{"Unable to Open or Create CSZ.DBF"}, messages.texts());
}

TEST_F(StateZipFixture, AMissingStateFileOpensNothing) {
    makeAddresses({{"Baker", "Bo", "NY", "15000"}});
    QFile::remove(root_.sysdataFile("CSZ.DBF"));
    test::ScriptedRunner runner;
    MessageScript messages;
    showStateZipCheck(root_, &*table_, false, nullptr);
    EXPECT_TRUE(runner.opened.isEmpty());
    EXPECT_EQ(
        QStringList{
            "The file CSZ.DBF has been removed from the SYSDATA directory. Unable to continue."},
        messages.texts());
}

TEST_F(StateZipFixture, TheStateFileIsEditedInPlace) {
    makeAddresses({});
    TStateZipCheck check(root_, *table_);
    check.toggleStateEditing();
    ASSERT_TRUE(check.states());
    StateZipGridModel& states = *check.states();
    EXPECT_EQ(1, states.rowCount());
    check.addState();
    ASSERT_EQ(2, states.rowCount());
    // The blank new row sorts first; it becomes Texas.
    EXPECT_TRUE(states.setData(states.index(0, 1), "TX", Qt::EditRole));
    EXPECT_TRUE(states.setData(states.index(0, 2), "75001", Qt::EditRole));
    EXPECT_TRUE(states.setData(states.index(0, 3), "79999", Qt::EditRole));
    check.toggleStateEditing();
    EXPECT_EQ(nullptr, check.states());

    std::optional<xbase::Table> csz;
    ASSERT_TRUE(openSystemTable(root_, SystemTable::Csz, csz));
    const StateZipRanges ranges = StateZipRanges::load(*csz);
    EXPECT_EQ(V::Passes, judgeStateZip(ranges, "TX", "75001", false));
    EXPECT_EQ(V::ZipAboveRange, judgeStateZip(ranges, "TX", "80000", false));
}

TEST_F(StateZipFixture, CancelStopsTheCheckKeepingWhatWasFound) {
    makeAddresses({{"Carter", "Cy", "TX", "75001"},
                   {"Baker", "Bo", "TX", "75001"},
                   {"Adams", "Al", "TX", "75001"}});
    table_->setQuery("!ISDEL");
    TStateZipCheck check(root_, *table_);
    check.show();
    MessageScript messages;
    messages.answer(true);
    // Pressed while the check runs: the first record has been looked at.
    QTimer::singleShot(0, &check, [&] {
        EXPECT_EQ(TStateZipCheck::Stage::Running, check.stage());
        check.reject();  // Close does nothing meanwhile
        test::clickButton(check, "CancelButton");
    });
    test::clickButton(check, "PerformCheck");
    EXPECT_EQ(QStringList{"Cancel operation?"}, messages.texts());
    EXPECT_TRUE(check.isVisible());
    EXPECT_EQ(TStateZipCheck::Stage::Done, check.stage());
    ASSERT_EQ(1, check.results().rowCount());
    EXPECT_EQ(QVariant("Carter"),
              check.results().data(check.results().index(0, 1), Qt::DisplayRole));
}
