// The envelope sizes, and the envelope layouts kept as rows of ENVELOPE.DBF
// with their layout files: nothing is stored that is missing or half
// written, and only proper layout names are ever used as paths.
#include "envelopes/envelope_store.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>

#include "core/system_tables.h"
#include "envelopes/envelope_sizes.h"
#include "xbase/table.h"
#include "xbase/tag_build.h"

using namespace vm;

TEST(EnvelopeSizes, SixteenSizesInTrueInchesEachLyingAsListed) {
    struct Row {
        int number;
        double width, height;
    };
    // Inch sizes as named; metric ones from millimetres, wide except B6.
    const Row expected[] = {
        {19, 8.875, 3.875}, {20, 9.5, 4.125}, {21, 10.375, 4.5}, {22, 11, 4.75},
        {23, 11.5, 5},      {27, 8.66, 4.33}, {28, 9.02, 6.38},  {30, 12.76, 9.02},
        {31, 6.38, 4.49},   {32, 9.02, 4.49}, {33, 13.90, 9.84}, {34, 9.84, 6.93},
        {35, 4.92, 6.93},   {36, 9.06, 4.33}, {37, 7.5, 3.875},  {38, 6.5, 3.625}};
    ASSERT_EQ(16u, envelopeSizes().size());
    for (std::size_t row = 0; row < 16; ++row) {
        const Row& e = expected[row];
        EXPECT_EQ(e.number, envelopeSizes()[row].paperNumber) << row;
        EXPECT_EQ(int(row), envelopeSizeRow(e.number)) << row;
        EXPECT_NEAR(e.width, envelopeWidth(e.number), 0.005) << e.number;
        EXPECT_NEAR(e.height, envelopeHeight(e.number), 0.005) << e.number;
        // The printer's page size is the envelope turned upright.
        const QSizeF page = envelopePageSize(e.number).size(QPageSize::Millimeter) / 25.4;
        EXPECT_NEAR(std::min(e.width, e.height), page.width(), 0.02) << e.number;
        EXPECT_NEAR(std::max(e.width, e.height), page.height(), 0.02) << e.number;
    }
    EXPECT_EQ(QStringLiteral("Envelope C5 162 x 229 mm "), envelopeSizes()[6].listText);
    EXPECT_EQ(QStringLiteral("Envelope C4  229 x 324 mm"), envelopeSizes()[7].listText);
    for (int unknown : {0, 1, 24, 99}) {
        EXPECT_EQ(-1, envelopeWidth(unknown));
        EXPECT_EQ(-1, envelopeHeight(unknown));
        EXPECT_FALSE(envelopeSizeRow(unknown));
    }
}

namespace {

class EnvelopeStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("sysdata")));
        sysdata_ = dir_.filePath(QStringLiteral("sysdata"));
        table_.emplace(xbase::Table::create((sysdata_ + "/ENVELOPE.DBF").toStdString(),
                                            systemTable(SystemTable::Envelope).fields));
        table_->createIndex({{"DESCRIPT", "UPPER(descript)"}});
        table_->setOrder(1);
        store_.emplace(*table_, sysdata_);
    }
    QStringList layoutFiles() const {
        return QDir(sysdata_).entryList({QStringLiteral("*.E")}, QDir::Files, QDir::Name);
    }
    static EnvelopeStore::SaveLayout writing(const QByteArray& bytes) {
        return [bytes](const QString& path) {
            QFile f(path);
            return StoreOutcome{f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size(),
                                QStringLiteral("cannot write")};
        };
    }
    static QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    EnvelopeLayout layout(const QString& description, int number = 37) {
        EnvelopeLayout l;
        l.description = description;
        l.paperNumber = number;
        return l;
    }

    QTemporaryDir dir_;
    QString sysdata_;
    std::optional<xbase::Table> table_;
    std::optional<EnvelopeStore> store_;
};

}  // namespace

TEST_F(EnvelopeStoreTest, WithoutARowTheCurrentLayoutIsANumberTenEnvelope) {
    EnvelopeLayout previous = layout(QStringLiteral("Old"), 38);
    previous.layoutFile = QStringLiteral("BIN00007.E");
    const EnvelopeLayout read = readEnvelopeLayout(*table_, previous);
    EXPECT_EQ(QStringLiteral("Envelope #10"), read.description);
    EXPECT_EQ(20, read.paperNumber);
    EXPECT_EQ(QStringLiteral("BIN00007.E"), read.layoutFile);
}

TEST_F(EnvelopeStoreTest, ARowIsWrittenOnlyAfterItsLayout) {
    EnvelopeLayout monarch = layout(QStringLiteral("<New envelope>"));
    const StoreOutcome failed = store_->save(std::nullopt, monarch, [](const QString&) {
        return StoreOutcome{false, QStringLiteral("The disk is full.")};
    });
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(QStringLiteral("The disk is full."), failed.message);
    EXPECT_TRUE(store_->entries().empty());

    ASSERT_TRUE(store_->save(std::nullopt, monarch, writing("objects")).ok);
    ASSERT_EQ(1u, store_->entries().size());
    table_->go(store_->entries().front().recNo);
    EXPECT_EQ("<New envelope>", table_->getString("DESCRIPT").substr(0, 14));
    EXPECT_EQ(37, table_->getNumber(table_->requireField("NUMBER")));
    EXPECT_EQ("BIN00001.E", QString::fromStdString(table_->getString("BINARY")).trimmed());
    EXPECT_EQ(QByteArray("objects"), read(sysdata_ + "/BIN00001.E"));
}

TEST_F(EnvelopeStoreTest, ClonesOfClonesHaveTheirOwnFilesAndDeleteTakesItsFile) {
    EnvelopeLayout first = layout(QStringLiteral("Invoice"), 20);
    ASSERT_TRUE(store_->save(std::nullopt, first, writing("bytes")).ok);
    std::uint32_t clone = 0, cloneOfClone = 0;
    ASSERT_TRUE(store_->clone(store_->entries().front().recNo, &clone).ok);
    ASSERT_TRUE(store_->clone(clone, &cloneOfClone).ok);
    table_->go(cloneOfClone);
    const EnvelopeLayout twice = readEnvelopeLayout(*table_);
    EXPECT_EQ(QStringLiteral("Clone of Clone of Invoice"), twice.description);
    EXPECT_EQ(20, twice.paperNumber);
    EXPECT_EQ((QStringList{"BIN00001.E", "BIN00002.E", "BIN00003.E"}), layoutFiles());
    EXPECT_EQ(QByteArray("bytes"), read(sysdata_ + "/" + twice.layoutFile));

    ASSERT_TRUE(store_->remove(clone).ok);
    EXPECT_EQ(2u, store_->entries().size());
    EXPECT_EQ((QStringList{"BIN00001.E", "BIN00003.E"}), layoutFiles());

    // A layout whose file has gone cannot be cloned; nothing is added.
    QFile::remove(sysdata_ + "/BIN00003.E");
    const StoreOutcome refused = store_->clone(cloneOfClone);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(QStringLiteral("Envelope definition file has been removed from the sysdata "
                             "directory"),
              refused.message);
    EXPECT_EQ(2u, store_->entries().size());
    EXPECT_EQ(QStringList{"BIN00001.E"}, layoutFiles());
}

TEST_F(EnvelopeStoreTest, OnlyEnvelopeLayoutNamesAreEverPaths) {
    QFile outside(dir_.filePath(QStringLiteral("keep.E")));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();
    for (const char* name : {"../keep.E", "/etc/passwd", "BIN1.E", "BIN00001.L", "BIN00004.E"}) {
        EnvelopeLayout l;
        l.layoutFile = QLatin1String(name);
        EXPECT_EQ(std::string(name) == "BIN00004.E", store_->layoutPath(l).has_value()) << name;
    }
    // A row naming a file outside sysdata is deleted without touching it.
    table_->append();
    table_->setString("BINARY", "../keep.E");
    table_->commit();
    ASSERT_TRUE(store_->remove(table_->recNo()).ok);
    EXPECT_TRUE(outside.exists());
}
