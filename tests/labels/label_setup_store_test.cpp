// Label setups in LABEL.DBF with their layout files: a row is written only
// after its layout, a clone copies the layout byte for byte, a delete takes
// the file along, and a row's file name is never used as a path unless it is
// a proper layout file name.
#include "labels/label_setup_store.h"
#include "labels/label_table_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/system_tables.h"
#include "xbase/table.h"

using namespace vm;

namespace {

class LabelStoreTest : public test::LabelTableTest {
protected:
    static QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Saves a layout of the given bytes under the setup's file.
    static LabelSetupStore::SaveLayout writing(const QByteArray& bytes) {
        return [bytes](const QString& path) {
            QFile f(path);
            const bool ok = f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
            return StoreOutcome{ok, ok ? QString() : QStringLiteral("cannot write")};
        };
    }
};

}  // namespace

TEST_F(LabelStoreTest, ARowIsWrittenOnlyAfterItsLayout) {
    LabelSetup setup = LabelSetup::forNew();
    setup.description = QString(60, QLatin1Char('d'));
    setup.labelHeight = 1.23456;
    const StoreOutcome failed = store_->save(std::nullopt, setup, [](const QString&) {
        return StoreOutcome{false, QStringLiteral("The disk is full.")};
    });
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(QStringLiteral("The disk is full."), failed.message);
    EXPECT_TRUE(store_->entries().empty());

    ASSERT_TRUE(store_->save(std::nullopt, setup, writing("layout one")).ok);
    ASSERT_EQ(1u, store_->entries().size());
    const LabelSetup stored = store_->entries().front().setup;
    EXPECT_EQ(QStringLiteral("BIN00001.L"), stored.layoutFile);
    EXPECT_EQ(QString(50, QLatin1Char('d')), stored.description);
    EXPECT_EQ(1.235, stored.labelHeight);
    EXPECT_EQ(2.765, stored.horizontalPitch);
    EXPECT_EQ(QStringList{"BIN00001.L"}, layoutFiles());

    // Modify keeps the row and the file name.
    LabelSetup changed = stored;
    changed.across = 2;
    ASSERT_TRUE(store_->save(store_->entries().front().recNo, changed, writing("layout two")).ok);
    ASSERT_EQ(1u, store_->entries().size());
    EXPECT_EQ(2, store_->entries().front().setup.across);
    EXPECT_EQ(QByteArray("layout two"), read(sysdata_ + "/BIN00001.L"));
}

TEST_F(LabelStoreTest, CloneCopiesTheLayoutAndDeleteTakesItAlong) {
    LabelSetup setup = LabelSetup::defaults();
    setup.description = QStringLiteral("Return");
    ASSERT_TRUE(store_->save(std::nullopt, setup, writing("the layout bytes")).ok);
    const std::uint32_t original = store_->entries().front().recNo;

    std::uint32_t cloned = 0;
    ASSERT_TRUE(store_->clone(original, &cloned).ok);
    ASSERT_EQ(2u, store_->entries().size());
    table_->go(cloned);
    const LabelSetup copy = readLabelSetup(*table_);
    EXPECT_EQ(QStringLiteral("Clone of :Return"), copy.description);
    EXPECT_EQ(QStringLiteral("BIN00002.L"), copy.layoutFile);
    EXPECT_EQ(read(sysdata_ + "/BIN00001.L"), read(sysdata_ + "/BIN00002.L"));

    ASSERT_TRUE(store_->remove(original).ok);
    EXPECT_EQ(QStringList{"BIN00002.L"}, layoutFiles());
    ASSERT_EQ(1u, store_->entries().size());

    // A clone of a setup whose layout has gone is refused and leaves nothing.
    QFile::remove(sysdata_ + "/BIN00002.L");
    const StoreOutcome refused = store_->clone(cloned);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(LabelSetupStore::missingLayoutMessage(), refused.message);
    EXPECT_EQ(1u, store_->entries().size());
    EXPECT_TRUE(layoutFiles().isEmpty());
}

TEST_F(LabelStoreTest, OnlyProperLayoutNamesArePaths) {
    QFile outside(dir_.filePath(QStringLiteral("keep.L")));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();
    for (const char* name : {"../keep.L", "/etc/passwd", "BIN1.L", "BIN00001.E", "BIN00003.L"}) {
        LabelSetup s = LabelSetup::defaults();
        s.layoutFile = QLatin1String(name);
        EXPECT_EQ(std::string(name) == "BIN00003.L", store_->layoutPath(s).has_value()) << name;
    }
    // A row naming a path outside sysdata is deleted without touching it.
    table_->append();
    LabelSetup hostile = LabelSetup::defaults();
    hostile.layoutFile = QStringLiteral("../keep.L");
    writeLabelSetup(*table_, hostile);
    table_->commit();
    ASSERT_TRUE(store_->remove(table_->recNo()).ok);
    EXPECT_TRUE(outside.exists());
    // ... and saving it gives it a proper name first.
    hostile.layoutFile = QStringLiteral("../keep.L");
    ASSERT_TRUE(store_->save(std::nullopt, hostile, writing("x")).ok);
    EXPECT_EQ(QStringLiteral("BIN00001.L"), hostile.layoutFile);
}
