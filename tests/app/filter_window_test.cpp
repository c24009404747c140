#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/address_main.h"
#include "core/address_file.h"
#include "core/address_file_maker.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/test_support.h"
#include "filters/address_query_form.h"
#include "filters/filter_file.h"
#include "filters/tag_all_records.h"
#include "records/browse_form.h"
#include "records/browse_model.h"
#include "xbase/table.h"

using namespace vm;
using namespace vm::test;

namespace {

// The main window on a file of five people, started as the program starts.
class FilterWindowTest : public ::testing::Test {
protected:
    FilterWindowTest() : root_(dir_.path()) {
        root_.ensureDirectories();
        first_ = makeFile(QStringLiteral("a.dbf"), {"Adams", "Baker", "Jones", "Johnson", "Clark"});
        second_ = makeFile(QStringLiteral("b.dbf"), {"Jordan", "Smith"});
        Settings(root_.settingsFile()).addRecentFile(first_);
        window_ = std::make_unique<TAddressMain>(root_);
        window_->firstActivation();
        script_.clear();
    }
    QString makeFile(const QString& name, const QStringList& names) {
        return makeAddressFile(QDir(root_.dataDir()).filePath(name), names);
    }
    QString status() const {
        return window_->findChild<QLabel*>(QStringLiteral("FilterStatus"))->text();
    }
    QString shownLast() const { return window_->fieldEdit(QStringLiteral("LNAME"))->text(); }
    bool enabled(const char* action) const {
        return window_->findChild<QAction*>(QLatin1String(action))->isEnabled();
    }
    // Set Filter with the last-name box holding `text`.
    void filterLastNames(const QString& text) {
        window_->setQueryFormRunner([text](TAddressQueryForm& form) {
            form.box(FilterBox::Last)->setText(text);
            return int(QDialog::Accepted);
        });
        window_->setFilter();
    }

    QTemporaryDir dir_;
    DataRoot root_;
    MessageScript script_;
    QString first_, second_;
    std::unique_ptr<TAddressMain> window_;
};

TEST_F(FilterWindowTest, SetAndClearFilterDriveTheRecordsAndTheStatus) {
    EXPECT_EQ(QStringLiteral("5 records (no filter)"), status());
    EXPECT_FALSE(enabled("FileClearFilter"));
    auto* clearButton = window_->findChild<QPushButton*>(QStringLiteral("ClearFilterButton"));
    EXPECT_TRUE(clearButton->isHidden());

    filterLastNames(QStringLiteral("JO"));
    EXPECT_EQ(QStringLiteral("2 filter matches"), status());
    EXPECT_EQ(QStringLiteral("Johnson"), shownLast());
    EXPECT_TRUE(enabled("FileClearFilter"));
    EXPECT_TRUE(enabled("FileTagAll"));
    EXPECT_FALSE(clearButton->isHidden());
    window_->nextRecord();
    EXPECT_EQ(QStringLiteral("Jones"), shownLast());

    // The values stay when another file is opened.
    window_->openAddressFile(second_);
    EXPECT_EQ(QStringLiteral("1 filter matches"), status());
    EXPECT_EQ(QStringLiteral("Jordan"), shownLast());

    clearButton->click();
    EXPECT_EQ(QStringLiteral("2 records (no filter)"), status());
    EXPECT_TRUE(clearButton->isHidden());

    // A filter matching nothing is dropped.
    filterLastNames(QStringLiteral("ZZZ"));
    EXPECT_EQ(QStringLiteral("2 records (no filter)"), status());
    EXPECT_FALSE(window_->filter().isSet());
}

TEST_F(FilterWindowTest, TaggedFilterTagAllAndClearTags) {
    filterLastNames(QStringLiteral("J"));
    script_.answer(true);
    window_->setTagAllRunner([](TTagAllRecords& dialog) {
        dialog.run();
        return int(QDialog::Accepted);
    });
    window_->findChild<QAction*>(QStringLiteral("FileTagAll"))->trigger();
    EXPECT_TRUE(window_->findChild<QCheckBox*>(QStringLiteral("Tagged"))->isChecked());

    // Only the tagged ones.
    window_->setQueryFormRunner([](TAddressQueryForm& form) {
        form.clearAll();
        form.findChild<QCheckBox*>(QStringLiteral("TaggedCheck"))->setChecked(true);
        return int(QDialog::Accepted);
    });
    window_->setFilter();
    EXPECT_EQ(QStringLiteral("2 filter matches"), status());

    // Clear Tags leaves the filter matching nothing: it is dropped.
    window_->clearTags();
    EXPECT_FALSE(window_->filter().isSet());
    EXPECT_EQ(QStringLiteral("5 records (no filter)"), status());
    EXPECT_FALSE(window_->findChild<QCheckBox*>(QStringLiteral("Tagged"))->isChecked());
}

TEST_F(FilterWindowTest, BrowseGridFollowsAFilterDroppedByUntagging) {
    window_->toggleTag();
    window_->setQueryFormRunner([](TAddressQueryForm& form) {
        form.clearAll();
        form.findChild<QCheckBox*>(QStringLiteral("TaggedCheck"))->setChecked(true);
        return int(QDialog::Accepted);
    });
    window_->setFilter();
    ASSERT_EQ(QStringLiteral("1 filter matches"), status());

    int rowsAfterUntagging = -1;
    window_->setDialogRunner([&](QDialog& dialog) {
        auto* form = qobject_cast<TAddressBrowseForm*>(&dialog);
        EXPECT_NE(nullptr, form);
        if (!form) return int(QDialog::Rejected);
        EXPECT_EQ(1, form->model().rowCount());
        form->tagRow();
        rowsAfterUntagging = form->model().rowCount();
        return int(QDialog::Accepted);
    });
    window_->browse();
    EXPECT_FALSE(window_->filter().isSet());
    EXPECT_EQ(5, rowsAfterUntagging);
}

TEST_F(FilterWindowTest, AValueTheFileCannotHoldIsNamedOnceWithItsPosition) {
    window_->setQueryFormRunner([](TAddressQueryForm& form) {
        form.box(FilterBox::City)->setText(QStringLiteral("Łódź"));
        form.findChild<QPushButton*>(QStringLiteral("TestButton"))->click();
        form.findChild<QPushButton*>(QStringLiteral("OkButton"))->click();
        return form.result();
    });
    window_->setFilter();
    EXPECT_EQ((QStringList{QStringLiteral("The filter value \"Łódź\" for City holds \"Ł\" at "
                                          "position 1, which code page 1252 cannot hold.")}),
              script_.texts());
    EXPECT_FALSE(window_->filter().isSet());
    EXPECT_EQ(QStringLiteral("5 records (no filter)"), status());

    // The next Set Filter tells it again.
    script_.clear();
    window_->setQueryFormRunner([](TAddressQueryForm& form) {
        form.box(FilterBox::Last)->setText(QStringLiteral("Jo;Nowak ść"));
        return int(QDialog::Accepted);
    });
    window_->setFilter();
    ASSERT_EQ(1, script_.texts().size());
    EXPECT_TRUE(script_.texts().front().contains(QStringLiteral("\"ś\" at position 10")))
        << script_.texts().front().toStdString();
}

TEST_F(FilterWindowTest, RestoreFilterFromAFile) {
    FilterQuery saved;
    saved[FilterBox::Last] = QStringLiteral("A;C");
    const QString file = QDir(dir_.path()).filePath(QStringLiteral("ac.FLT"));
    writeFilterFile(file, saved);
    window_->restoreFilterFrom(file);
    EXPECT_EQ(QStringLiteral("2 filter matches"), status());
    EXPECT_EQ(QStringLiteral("Adams"), shownLast());

    window_->restoreFilterFrom(QDir(dir_.path()).filePath(QStringLiteral("ac.txt")));
    EXPECT_EQ(QStringList{QLatin1String(kNotFilterFileMessage)}, script_.texts());
    EXPECT_EQ(QStringLiteral("2 filter matches"), status());
}

}  // namespace
