// A report's settings in its layout file, the paper a page size is, and the
// rows of REPORT.DBF with their layout files.
#include "reports/report_layout.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/system_tables.h"
#include "layout/layout_stream.h"
#include "layout/single_labels.h"
#include "reports/report_store.h"
#include "xbase/table.h"
#include "xbase/tag_build.h"

using namespace vm;

namespace {

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    // A file that cannot be opened comes back as an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The values of the settings list, read back with the stream reader alone.
std::vector<layout::StreamValue> settingsValues(const QString& path) {
    const QByteArray bytes = fileBytes(path);
    layout::LayoutStreamReader reader(std::string_view(bytes.constData(), bytes.size()));
    // Three object lists, one per band, come ahead of the settings list; they are skipped so that
    // only the settings values are read.
    for (int band = 0; band < 3; ++band) reader.readObjectList();
    std::vector<layout::StreamValue> values;
    // Values are read until the list ends.
    reader.beginList();
    while (!reader.endOfList()) values.push_back(reader.readValue());
    return values;
}

}  // namespace

TEST(ReportSettings, ANewReportIsStoredInThousandthsOfAnInch) {
    QTemporaryDir dir;
    const QString path = dir.filePath("BIN00001.R");
    const ReportSettings fresh = ReportSettings::newReport();
    ASSERT_TRUE(saveReportLayout(path, {}, fresh).ok);
    const auto values = settingsValues(path);
    // 9 lengths, 4 band flags, the two fonts and the memo alignment, 4 x 7 styles.
    ASSERT_EQ(9u + 4 + 5 + 4 + 28, values.size());
    // Letter is 8.5 by 11 inches, and each 48-pixel margin is 0.5 inch. A 33-pixel band is 0.34375
    // inch and is stored as 343, cut rather than rounded.
    const int expected[] = {8500, 11000, 500, 500, 500, 500, 343, 343, 343};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(expected[i], values[i].integer) << i;
    EXPECT_EQ(QStringLiteral("Letter Size, Portrait"), reportLayoutText(fresh));
}

TEST(ReportSettings, ASavedReportReadsBackWithItsObjectsInTheirBands) {
    QTemporaryDir dir;
    const QString path = dir.filePath("BIN00002.R");
    ReportSettings settings = ReportSettings::newReport();
    settings.setPage(ReportPaperKind::A4, true);
    // The left margin is given in inches and turned into pixels.
    settings.leftMargin = reportPixels(1.25);
    settings.useMemo = true;
    settings.memoFont = {QStringLiteral("Times New Roman"), 12, true, false};
    settings.memoAlignment = MemoAlignment::Centred;
    settings.style(ReportBand::Footer) = {true, false, true, false, 3, 40, 0x00FF00};
    TGPLabel title;
    TGPDLabel name;
    name.setDataFieldName(QStringLiteral("LNAME"));
    // The header holds a plain label, the detail a data label, and the footer nothing.
    ASSERT_TRUE(
        saveReportLayout(
            path,
            {TGLabelObjectFiler::ObjectRefs{&title}, TGLabelObjectFiler::ObjectRefs{&name}, {}},
            settings)
            .ok);

    ReportLayout read;
    ASSERT_TRUE(loadReportLayout(path, read).ok);
    // Every setting comes back equal, including the page, the margins, the memo font and
    // alignment, and the footer style.
    EXPECT_EQ(settings, read.settings);
    EXPECT_EQ(QStringLiteral("A4 Size, Landscape"), reportLayoutText(read.settings));
    ASSERT_EQ(1u, read.objects(ReportBand::Header).size());
    ASSERT_EQ(1u, read.objects(ReportBand::Detail).size());
    EXPECT_EQ(QStringLiteral("TGPDLabel"), read.objects(ReportBand::Detail)[0]->className());
    EXPECT_TRUE(read.objects(ReportBand::Footer).empty());
}

TEST(ReportSettings, ADamagedSettingsListLeavesTheLayoutAsItWas) {
    QTemporaryDir dir;
    const QString path = dir.filePath("BIN00003.R");
    ASSERT_TRUE(saveReportLayout(path, {}, ReportSettings::newReport()).ok);
    const QByteArray whole = fileBytes(path);
    ReportLayout layout;
    layout.settings.headerHeight = 77;
    // The file is cut short by one byte, by 40 bytes and to its first 12 bytes, and each cut must
    // fail to load.
    for (qsizetype cut : {whole.size() - 1, whole.size() - 40, qsizetype(12)}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(whole.left(cut));
        f.close();
        EXPECT_FALSE(loadReportLayout(path, layout).ok) << cut;
        // A failed load leaves the layout's settings as they were, so the 77 set beforehand
        // survives.
        EXPECT_EQ(77, layout.settings.headerHeight) << cut;
    }
    // A page that comes to no pixel at all is no page.
    ReportSettings flat = ReportSettings::newReport();
    flat.pageHeight = 0;
    ASSERT_TRUE(saveReportLayout(path, {}, flat).ok);
    // A page height of 0 saves but fails to load.
    EXPECT_FALSE(loadReportLayout(path, layout).ok);
}

TEST(ReportSettings, PaperIsKnownByItsSizeInInches) {
    struct Case {
        QSizeF inches;
        std::optional<ReportPaperKind> paper;
    };
    // Either orientation is recognised, and a side may fall a little short: 8.49 by 10.99 is still
    // Letter and 8.26 by 11.66 still A4. But 8.45 by 11 is not Letter, and 8.5 by 14 and 5.83 by
    // 8.27 match neither paper.
    const Case cases[] = {
        {{8.5, 11}, ReportPaperKind::Letter},
        {{11, 8.5}, ReportPaperKind::Letter},
        {{8.49, 10.99}, ReportPaperKind::Letter},
        {{8.27, 11.69}, ReportPaperKind::A4},
        {{11.68, 8.27}, ReportPaperKind::A4},
        {{8.26, 11.66}, ReportPaperKind::A4},
        {{8.5, 14}, std::nullopt},
        {{8.45, 11}, std::nullopt},
        {{5.83, 8.27}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(c.paper, recognisePaper(c.inches)) << c.inches.width();
    // Pixel sizes from a page of 8.27 x 11.68 inches at 96 per inch are A4.
    ReportSettings a4 = ReportSettings::newReport();
    a4.setPage(ReportPaperKind::A4, false);
    // reportPaper turns the pixel page back into paper: A4's pixel sizes give A4, and a width of
    // 500 pixels gives a custom paper 500 / 96 inches wide.
    EXPECT_EQ(PaperKind::A4, reportPaper(a4).kind);
    a4.pageWidth = 500;
    EXPECT_EQ(PaperKind::Custom, reportPaper(a4).kind);
    EXPECT_NEAR(500 / 96.0, reportPaper(a4).pageWidth(), 1e-9);
}

namespace {

class ReportStoreTest : public ::testing::Test {
protected:
    // Each test gets an empty sysdata directory with a fresh REPORT.DBF of the report table's
    // fields, indexed on the upper-cased description. Order 1 is set, which is how find matches
    // "<NEW REPORT>" against "<new report>".
    void SetUp() override {
        ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("sysdata")));
        sysdata_ = dir_.filePath(QStringLiteral("sysdata"));
        table_.emplace(xbase::Table::create((sysdata_ + "/REPORT.DBF").toStdString(),
                                            systemTable(SystemTable::Report).fields));
        table_->createIndex({{"DESCRIPT", "UPPER(descript)"}});
        table_->setOrder(1);
        store_.emplace(*table_, sysdata_);
    }
    // Gives the store a callback that writes these settings, with no objects, to whatever path the
    // store picks, and passes the outcome on in the store's own form.
    static ReportStore::SaveLayout writing(const ReportSettings& settings) {
        return [settings](const QString& path) {
            const FilerOutcome saved = saveReportLayout(path, {}, settings);
            return StoreOutcome{saved.ok, saved.message};
        };
    }
    // Lists the layout files in sysdata, sorted by name.
    QStringList layoutFiles() const {
        return QDir(sysdata_).entryList({QStringLiteral("*.R")}, QDir::Files, QDir::Name);
    }

    QTemporaryDir dir_;
    QString sysdata_;
    // The table and the store are optional so that SetUp can build them once the directory exists.
    // The store is declared after the table it uses, so it is destroyed first.
    std::optional<xbase::Table> table_;
    std::optional<ReportStore> store_;
};

}  // namespace

TEST_F(ReportStoreTest, ANewReportSavedAsItIsIsARowAndItsFile) {
    ReportDefinition report;
    // A save with no record number adds a row. The empty definition gets the description "<new
    // report>", the layout's text and the first file name.
    ASSERT_TRUE(store_->save(std::nullopt, report, writing(ReportSettings::newReport())).ok);
    ASSERT_EQ(1u, store_->entries().size());
    const ReportDefinition row = store_->entries().front().report;
    EXPECT_EQ(QStringLiteral("<new report>"), row.description);
    EXPECT_EQ(QStringLiteral("Letter Size, Portrait"), row.layoutText);
    EXPECT_EQ(QStringLiteral("BIN00001.R"), row.layoutFile);
    // The file's first setting is the Letter width in thousandths of an inch, 8500.
    EXPECT_EQ(8500, settingsValues(sysdata_ + "/BIN00001.R").front().integer);
    // find matches on the upper-cased description.
    ASSERT_TRUE(store_->find(QStringLiteral("<NEW REPORT>")));
    EXPECT_FALSE(store_->find(QStringLiteral("Phone list")));
}

TEST_F(ReportStoreTest, CloneCopiesTheFileAndDeleteTakesIt) {
    ReportDefinition report;
    report.description = QStringLiteral("Phone list");
    ASSERT_TRUE(store_->save(std::nullopt, report, writing(ReportSettings::newReport())).ok);
    std::uint32_t clone = 0;
    // clone hands back the new row's record number through its pointer.
    ASSERT_TRUE(store_->clone(store_->entries().front().recNo, &clone).ok);
    table_->go(clone);
    EXPECT_EQ(QStringLiteral("Clone of Phone list"), readReportDefinition(*table_).description);
    EXPECT_EQ((QStringList{"BIN00001.R", "BIN00002.R"}), layoutFiles());
    // The clone's file is a byte-for-byte copy under the next file name.
    EXPECT_EQ(fileBytes(sysdata_ + "/BIN00001.R"), fileBytes(sysdata_ + "/BIN00002.R"));

    // Removing the clone deletes its layout file as well.
    ASSERT_TRUE(store_->remove(clone).ok);
    EXPECT_EQ((QStringList{"BIN00001.R"}), layoutFiles());
    // A row whose file has gone cannot be cloned.
    QFile::remove(sysdata_ + "/BIN00001.R");
    // Clone fails when the row's file is missing, and no row is added.
    EXPECT_FALSE(store_->clone(store_->entries().front().recNo).ok);
    EXPECT_EQ(1u, store_->entries().size());
}
