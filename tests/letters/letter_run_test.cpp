// Merged letters printed a page at a time: where the text stands on the
// paper, one letter per record and copy, and the PDF they make.
#include "letters/letter_run.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "labels/address_table_fixture.h"
#include "letters/letter_layout.h"
#include "letters/rtf_reader.h"
#include "print/pdf_probe.h"
#include "print/print_job.h"

namespace vm {
namespace {

using test::PdfProbe;

// "Dear [First] [Last]," and a second paragraph indented by one inch (in the
// document's units: the screen's pixels), which starts a new page when asked.
std::unique_ptr<QTextDocument> letter(bool secondPageToo) {
    // Tests call runLetters over a PrintJob that records its pages, and printLettersToPdf into a
    // real PDF, with three members whose first names and city the Members fixture fills in. The
    // helper letter builds a document in code whose second paragraph is indented one inch and can
    // be forced onto a new page, while the PDF test reads its letter from RTF so that margin and
    // indent come in twips. Checks cover where words land on the paper, how copies and the
    // current-record option change the record and page totals, what the page callback reports, and
    // how the stop callback ends a run.
    auto document = std::make_unique<QTextDocument>();
    QTextCursor cursor(document.get());
    QTextCharFormat plain;
    plain.setFont(QFont(QStringLiteral("Arial"), 12));
    cursor.insertText(QStringLiteral("Dear [First] [Last],"), plain);
    QTextBlockFormat indented;
    indented.setLeftMargin(documentUnitsPerInch());
    // PageBreak_AlwaysBefore puts the indented paragraph at the top of a new page.
    if (secondPageToo) indented.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    cursor.insertBlock(indented);
    cursor.insertText(QStringLiteral("Indented [City]"), plain);
    return document;
}

struct Members {
    QTemporaryDir dir;
    // Declared after dir, so the folder exists before the table is created in it.
    std::optional<xbase::Table> table = test::addressTable(dir, {"Lee", "Public", "Smith"});
    Members() {
        const char* first[] = {"Ann", "John", "Sue"};
        for (int i = 0; i < 3; ++i) {
            // Finds each record by last name and sets its first name and city: Lee gets Ann,
            // Public gets John and Smith gets Sue.
            table->go(test::recordOf(*table, QStringList{"Lee", "Public", "Smith"}[i]));
            table->setString("FNAME", first[i]);
            table->setString("CITY", "Springfield");
            table->commit();
        }
        // Leaves the table on its first record, Lee; a test that starts elsewhere moves it first.
        table->first();
    }
};

const MergeDates kDates{QDate(2026, 1, 2), QStringLiteral("mm/dd/yyyy")};

TEST(LetterRun, ThreeMergedLettersInThePdfWhereThePageHasThem) {
    if (!PdfProbe::toolsInstalled()) GTEST_SKIP() << "poppler tools missing";
    Members members;
    // Read as the letter table holds it: the page and the indent in twips.
    QTextDocument document;
    LetterPdfRequest request;
    // \margl1800 is a left margin of 1800 twips and \li1440 an indent of 1440 twips, with 1440
    // twips to the inch.
    request.page = readRtf(
                       "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\margl1800"
                       "\\pard\\f0\\fs24 Dear [First] [Last],\\par"
                       "\\pard\\li1440 Indented [City]\\par}",
                       document)
                       .page;
    ASSERT_EQ(request.page.marginLeft, 1800);  // 1.25 inches
    QTemporaryDir out;
    request.letter = &document;
    request.options.dates = kDates;
    request.pdfPath = out.filePath(QStringLiteral("letters.pdf"));
    const LetterPdfResult result = printLettersToPdf(request, *members.table);
    ASSERT_TRUE(result.error.isEmpty()) << qPrintable(result.error);
    EXPECT_EQ(result.records, 3);
    // A one-page letter for each of three records: three pages.
    EXPECT_EQ(result.pages, 3);

    const PdfProbe pdf(request.pdfPath, out.path());
    EXPECT_EQ(pdf.info(QStringLiteral("Page size")), QStringLiteral("612 x 792 pts (letter)"));
    EXPECT_EQ(pdf.pageTexts(), (QStringList{"Dear Ann Lee, Indented Springfield",
                                            "Dear John Public, Indented Springfield",
                                            "Dear Sue Smith, Indented Springfield"}));
    for (const auto& word : pdf.words()) {
        if (word.text == QStringLiteral("Dear")) {
            // "Dear" stands at the 1.25-inch left margin, its top a little over one inch down the
            // page.
            EXPECT_NEAR(word.inches.left(), 1.25, 0.01);
            EXPECT_GT(word.inches.top(), 1.0);
            EXPECT_LT(word.inches.top(), 1.1);
        }
        // The one-inch indent puts "Indented" at 1.25 plus 1: 2.25 inches.
        if (word.text == QStringLiteral("Indented")) EXPECT_NEAR(word.inches.left(), 2.25, 0.01);
    }
}

TEST(LetterRun, EveryCopyAndEveryLetterStartsOnANewPage) {
    struct Case {
        int copies;
        bool onlyCurrent;
        int records;
        int pages;
        int pagesAfterFirst;
    };
    // From the second of three records, a letter of two pages.
    const Case cases[] = {{3, false, 2, 12, 6}, {1, false, 2, 4, 2}, {2, true, 1, 4, 4}};
    const auto document = letter(true);
    for (const Case& c : cases) {
        Members members;
        members.table->go(test::recordOf(*members.table, QStringLiteral("Public")));
        PrintJob job(letterPaper({}));
        LetterRunOptions options;
        options.copies = c.copies;
        options.onlyCurrentRecord = c.onlyCurrent;
        options.dates = kDates;
        std::vector<int> pagesAfter;
        // No stop callback; the second callback collects the page count it is given after each
        // record.
        const LetterRunTotals totals = runLetters(job, *document, {}, *members.table, options, {},
                                                  [&](int pages) { pagesAfter.push_back(pages); });
        EXPECT_EQ(totals.records, c.records) << c.copies;
        EXPECT_EQ(totals.pages, c.pages) << c.copies;
        EXPECT_EQ(job.recording().pages.size(), std::size_t(totals.pages));
        ASSERT_FALSE(pagesAfter.empty());
        // The first report counts the first record's pages with all its copies: 3 copies of 2
        // pages give 6.
        EXPECT_EQ(pagesAfter.front(), c.pagesAfterFirst);
        // The second page of the first letter holds its indented paragraph.
        EXPECT_EQ(job.page(1).texts(), std::vector<QString>{"Dear John Public,"});
        EXPECT_EQ(job.page(2).texts(), std::vector<QString>{"Indented Springfield"});
    }
}

TEST(LetterRun, AStopEndsTheRunAfterTheLetterInHand) {
    Members members;
    const auto document = letter(false);
    PrintJob job(letterPaper({}));
    LetterRunOptions options;
    options.dates = kDates;
    int asked = 0;
    // The stop callback returns true on its second call; the totals then show two letters of one
    // page each, with stopped set.
    const LetterRunTotals totals =
        runLetters(job, *document, {}, *members.table, options, [&] { return ++asked == 2; }, {});
    EXPECT_TRUE(totals.stopped);
    EXPECT_EQ(totals.records, 2);
    EXPECT_EQ(totals.pages, 2);
}

}  // namespace
}  // namespace vm
