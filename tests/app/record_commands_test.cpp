#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "app/address_main.h"
#include "core/address_file.h"
#include "core/address_file_maker.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/test_support.h"
#include "records/browse_form.h"
#include "records/browse_model.h"
#include "records/copy_record_dialog.h"
#include "records/date_selector.h"
#include "records/search_box.h"
#include "xbase/table.h"

using namespace vm;
using namespace vm::test;

namespace {

// A main window on a file of four people, with a script for its messages
// and a runner that fills in each dialog the test expects.
class RecordCommandsTest : public ::testing::Test {
protected:
    RecordCommandsTest() : root_(dir_.path()) {
        root_.ensureDirectories();
        const QString path = QDir(root_.dataDir()).filePath(QStringLiteral("a.dbf"));
        makeAddressFile(path, {});
        {
            std::optional<xbase::Table> t = address_file::openTableFile(path);
            const char* rows[][4] = {{"Baker", "Ann", "90001", "boat trip"},
                                     {"Adams", "Bob", "10001", ""},
                                     {"Jones", "Cy", "95123", "call"},
                                     {"Clark", "Di", "12345", "BOAT"}};
            for (const auto& row : rows) {
                t->append();
                t->setString("LNAME", row[0]);
                t->setString("FNAME", row[1]);
                t->setString("ZIP", row[2]);
                t->setString("DATE", "20240315");
                t->setMemo(t->requireField("MEMO"), row[3]);
                t->commit();
            }
        }
        window_ = std::make_unique<TAddressMain>(root_);
        window_->setDialogRunner([this](QDialog& dialog) {
            ++dialogsShown_;
            return fill_ ? fill_(dialog) : int(QDialog::Rejected);
        });
        // Started as the program starts: the file is the most recent one.
        Settings(root_.settingsFile()).addRecentFile(path);
        window_->firstActivation();
        script_.clear();
    }

    xbase::Table& table() { return *window_->session().table(); }
    QString shownLast() const { return window_->fieldEdit(QStringLiteral("LNAME"))->text(); }
    QString statusText() const {
        return window_->findChild<QLabel*>(QStringLiteral("SortStatus"))->text();
    }
    QStringList tickedSorts() const {
        QStringList ticked;
        for (QAction* a : window_->findChild<QMenu*>(QStringLiteral("SortMenu"))->actions()) {
            if (a->isChecked()) ticked << a->text();
        }
        return ticked;
    }
    // Fills dialogs of type D with `fill`, returning `result`.
    template <typename D>
    void onDialog(std::function<void(D&)> fill, int result = QDialog::Accepted) {
        fill_ = [fill, result](QDialog& dialog) {
            D* d = qobject_cast<D*>(&dialog);
            EXPECT_NE(nullptr, d);
            if (!d) return int(QDialog::Rejected);
            fill(*d);
            return result;
        };
    }

    QTemporaryDir dir_;
    DataRoot root_;
    MessageScript script_;
    std::unique_ptr<TAddressMain> window_;
    std::function<int(QDialog&)> fill_;
    int dialogsShown_ = 0;
};

TEST_F(RecordCommandsTest, SortMenuTicksTheOrderAndNamesIt) {
    EXPECT_EQ(QStringLiteral("Sorted by Last Name"), statusText());
    EXPECT_EQ(QStringList{QStringLiteral("&Last Name")}, tickedSorts());
    EXPECT_EQ(QStringLiteral("Adams"), shownLast());

    window_->findChild<QAction*>(QStringLiteral("SortZIP"))->trigger();
    EXPECT_EQ(QStringLiteral("Sorted by Zip"), statusText());
    EXPECT_EQ(QStringList{QStringLiteral("&Zip")}, tickedSorts());
    EXPECT_EQ("ZIP", table().orderTag());
    window_->firstRecord();
    EXPECT_EQ(QStringLiteral("Adams"), shownLast());
    window_->lastRecord();
    EXPECT_EQ(QStringLiteral("Jones"), shownLast());

    // Opening a file again starts in the Last Name order.
    window_->openAddressFile(window_->session().currentFile());
    EXPECT_EQ(QStringList(), script_.texts());
    EXPECT_EQ(QStringLiteral("Sorted by Last Name"), statusText());
    EXPECT_EQ("LNAME", table().orderTag());
}

TEST_F(RecordCommandsTest, SearchUsesTheChosenOrderAndStaysOnAMiss) {
    onDialog<TSearchBox>([](TSearchBox& box) {
        EXPECT_EQ(QStringLiteral("Last Name"), box.orderName());
        box.findChild<QComboBox*>(QStringLiteral("SearchOrder"))->setCurrentIndex(7);
        EXPECT_EQ(QStringLiteral("Search Zip starting with..."),
                  box.findChild<QLabel*>(QStringLiteral("SearchPrompt"))->text());
        box.findChild<QLineEdit*>(QStringLiteral("SearchFor"))->setText(QStringLiteral("9"));
    });
    window_->search();
    EXPECT_EQ(QStringLiteral("Baker"), shownLast());
    EXPECT_EQ(QStringLiteral("Sorted by Zip"), statusText());

    onDialog<TSearchBox>([](TSearchBox& box) {
        EXPECT_EQ(QStringLiteral("Zip"), box.orderName());
        box.findChild<QLineEdit*>(QStringLiteral("SearchFor"))->setText(QStringLiteral("5"));
    });
    window_->search();
    EXPECT_EQ(QStringLiteral("Baker"), shownLast());
    EXPECT_FALSE(table().softSeek());
}

TEST_F(RecordCommandsTest, CloneAsksAndMakesAnUntaggedCopy) {
    window_->toggleTag();
    ASSERT_TRUE(window_->findChild<QCheckBox*>(QStringLiteral("Tagged"))->isChecked());
    const std::uint32_t original = table().recNo();
    script_.answer(true);
    window_->cloneRecord();
    EXPECT_EQ((QStringList{QStringLiteral("Clone this record?"),
                           QStringLiteral("Clone completed. Current record is an exact copy")}),
              script_.texts());
    EXPECT_NE(original, table().recNo());
    EXPECT_EQ(5u, table().recordCount());
    EXPECT_EQ(QStringLiteral("Adams"), shownLast());
    EXPECT_FALSE(window_->findChild<QCheckBox*>(QStringLiteral("Tagged"))->isChecked());

    script_.clear();
    script_.answer(false);
    window_->cloneRecord();
    EXPECT_EQ(5u, table().recordCount());
}

TEST_F(RecordCommandsTest, TagByClickAndClearTagsWithoutWriting) {
    auto* tagged = window_->findChild<QCheckBox*>(QStringLiteral("Tagged"));
    QTest::mouseClick(tagged, Qt::LeftButton);
    EXPECT_TRUE(tagged->isChecked());
    EXPECT_FALSE(table().getString("TAG").empty());
    QTest::mouseClick(tagged, Qt::LeftButton);
    EXPECT_FALSE(tagged->isChecked());
    EXPECT_EQ("", table().getString("TAG"));

    window_->toggleTag();
    const QByteArray before = contents(window_->session().currentFile());
    window_->findChild<QAction*>(QStringLiteral("FileClearTags"))->trigger();
    EXPECT_FALSE(tagged->isChecked());
    EXPECT_EQ(before, contents(window_->session().currentFile()));
    // A second Clear Tags at once still makes a new id.
    window_->toggleTag();
    EXPECT_TRUE(tagged->isChecked());
    window_->clearTags();
    EXPECT_FALSE(tagged->isChecked());
}

TEST_F(RecordCommandsTest, DateDialogStartsOnTheStoredDate) {
    auto* display = window_->findChild<QLineEdit*>(QStringLiteral("DisplayDate"));
    const QString shown = display->text();
    onDialog<TDateSelector>([](TDateSelector& selector) {
        EXPECT_EQ(QDate(2024, 3, 15), selector.date());
        selector.findChild<QPushButton*>(QStringLiteral("CancelButton"))->click();
    });
    window_->selectDate();
    EXPECT_FALSE(window_->session().isEditing());
    EXPECT_EQ(shown, display->text());

    onDialog<TDateSelector>([](TDateSelector& selector) {
        selector.findChild<QPushButton*>(QStringLiteral("NoDateButton"))->click();
    });
    window_->selectDate();
    EXPECT_TRUE(window_->session().isEditing());
    EXPECT_EQ(QString(), display->text());
    window_->saveRecord();
    EXPECT_EQ("", table().getString("DATE"));

    onDialog<TDateSelector>([](TDateSelector& selector) {
        EXPECT_EQ(QDate::currentDate(), selector.date());
        selector.findChild<QPushButton*>(QStringLiteral("YearBack"))->click();
        selector.findChild<QPushButton*>(QStringLiteral("OkButton"))->click();
    });
    window_->selectDate();
    window_->saveRecord();
    EXPECT_EQ(QDate::currentDate().addYears(-1).toString(QStringLiteral("yyyyMMdd")).toStdString(),
              table().getString("DATE"));
}

TEST_F(RecordCommandsTest, MemoSearchAndFindNext) {
    auto* findNext = window_->findChild<QPushButton*>(QStringLiteral("FindNext"));
    script_.answerText(QStringLiteral("boat"));
    window_->searchMemo();
    EXPECT_EQ(QStringLiteral("Baker"), shownLast());
    EXPECT_FALSE(findNext->isHidden());
    window_->findNextMemo();
    EXPECT_EQ(QStringLiteral("Clark"), shownLast());
    const int beeps = window_->beeps();
    window_->findNextMemo();
    EXPECT_EQ(QStringLiteral("Clark"), shownLast());
    EXPECT_EQ(beeps + 1, window_->beeps());
    EXPECT_TRUE(findNext->isHidden());

    // Cancelling the input box searches nothing.
    script_.answerText(std::nullopt);
    window_->searchMemo();
    EXPECT_EQ(QStringLiteral("Clark"), shownLast());
}

TEST_F(RecordCommandsTest, CopyToClipboardPutsTheTextAndSaysSo) {
    onDialog<TCopyToClipBoard>([](TCopyToClipBoard& dialog) {
        dialog.findChild<QCheckBox*>(QStringLiteral("AddressGroup"))->setChecked(false);
    });
    window_->copyToClipboard();
    EXPECT_EQ(QStringLiteral("Bob Adams \r\n"), QApplication::clipboard()->text());
    EXPECT_EQ(QStringList{QLatin1String(kRecordCopiedMessage)}, script_.texts());

    script_.clear();
    onDialog<TCopyToClipBoard>([](TCopyToClipBoard&) {}, QDialog::Rejected);
    window_->copyToClipboard();
    EXPECT_TRUE(script_.texts().isEmpty());
}

TEST_F(RecordCommandsTest, BrowseKeepsTheRowAndRemembersColumns) {
    onDialog<TAddressBrowseForm>([](TAddressBrowseForm& form) {
        EXPECT_EQ(0, form.grid()->currentIndex().row());
        form.nextRow();
        form.nextRow();
        QHeaderView* header = form.grid()->horizontalHeader();
        header->moveSection(header->visualIndex(16), 0);  // Email first
    });
    window_->browse();
    EXPECT_EQ(QStringLiteral("Clark"), shownLast());
    EXPECT_TRUE(contents(QDir(root_.sysdataDir()).filePath(QStringLiteral("FIELDS.LST")))
                    .startsWith("EMAIL\r\n"));

    onDialog<TAddressBrowseForm>([](TAddressBrowseForm& form) {
        EXPECT_EQ(QStringLiteral("Email"),
                  form.model().headerData(0, Qt::Horizontal, Qt::DisplayRole));
        EXPECT_EQ(2, form.grid()->currentIndex().row());
        form.tagRow();
        EXPECT_EQ(Qt::Checked, form.model().data(form.model().index(2, 1), Qt::CheckStateRole));
    });
    window_->browse();
    EXPECT_TRUE(window_->findChild<QCheckBox*>(QStringLiteral("Tagged"))->isChecked());

    // Not while a record is being edited: a beep only.
    window_->editRecord();
    const int shown = dialogsShown_;
    const int beeps = window_->beeps();
    window_->browse();
    EXPECT_EQ(shown, dialogsShown_);
    EXPECT_EQ(beeps + 1, window_->beeps());
}

}  // namespace
