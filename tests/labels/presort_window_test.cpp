// The presort window runs by itself when shown, writes PRESORT.PSL with CR
// LF and closes with Ok; a confirmed Cancel during the reading writes
// nothing.
#include "labels/presort_window.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "core/messages.h"
#include "xbase/table.h"

using namespace vm;

namespace {

class PresortWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        table_.emplace(xbase::Table::create(dir_.filePath("A.DBF").toStdString(),
                                            {{"ZIP", xbase::FieldType::Character, 10, 0}}));
        for (int i = 0; i < 250; ++i) {
            table_->append();
            table_->setString("ZIP", i < 240 ? "12345" : "");
            table_->commit();
        }
    }
    QString psl() const { return dir_.filePath("PRESORT.PSL"); }

    QTemporaryDir dir_;
    std::optional<xbase::Table> table_;
};

}  // namespace

TEST_F(PresortWindowTest, RunsByItselfAndWritesTheFile) {
    TSortBulkMail window(*table_, psl());
    window.show();
    QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 10000);
    EXPECT_EQ(QDialog::Accepted, window.result());
    QFile file(psl());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QByteArray("** 5-digit 12345\r\n12345\r\n"), file.readAll());
    ASSERT_TRUE(window.plan());
    EXPECT_EQ(10, window.plan()->unknownRecords);
    EXPECT_EQ(QStringLiteral("Sorting Zip Codes..."), window.progressText());
}

TEST_F(PresortWindowTest, ConfirmedCancelStopsTheReadingAndWritesNothing) {
    MessageScript script;
    script.answer(true);
    TSortBulkMail window(*table_, psl());
    window.show();
    // Queued after the run starts: pressed while the records are read.
    QTimer::singleShot(0, &window,
                       [&] { window.findChild<QPushButton*>("CancelButton")->click(); });
    QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 10000);
    EXPECT_EQ(QDialog::Rejected, window.result());
    EXPECT_EQ(QStringList{"Cancel PRESORT?"}, script.texts());
    EXPECT_FALSE(QFile::exists(psl()));
    EXPECT_FALSE(window.plan());
}
