// The one-record sheet as printed: the header, the rules, the chosen fields
// at their tabs and the memo below its rule, read back from the PDF and from
// the job's recorded operations.
#include "reports/single_record_sheet.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>

#include "print/job_players.h"
#include "print/pdf_probe.h"
#include "print/print_job.h"
#include "reports/sheet_record_fixture.h"

using namespace vm;

namespace {

// A fixed date is passed in as today so that the header text can be checked exactly.
const QString kToday = QStringLiteral("07/04/2025");

// prepareSingleRecordJob runs before printing. The mm/dd/yyyy pattern given here decides how the
// stored date appears as the Date value.
PrintJob printedSheet(const xbase::Table& table, const FieldChoice& choice) {
    PrintJob job(PaperSetup::standard(PaperKind::Letter));
    prepareSingleRecordJob(job);
    printSingleRecord(job, table, choice, kToday, u"mm/dd/yyyy");
    return job;
}

// Keeps the operations of one kind in the order they were recorded, so indexes into the result
// follow printing order.
template <class Op>
std::vector<Op> opsOf(const RecordedPage& page) {
    std::vector<Op> ops;
    for (const DrawOp& op : page.ops) {
        if (const auto* found = std::get_if<Op>(&op)) ops.push_back(*found);
    }
    return ops;
}

// Only the memo is printed in italics, so these are the memo's lines in order.
std::vector<TextOp> italicTexts(const RecordedPage& page) {
    std::vector<TextOp> italic;
    for (const TextOp& text : opsOf<TextOp>(page)) {
        if (text.font.italic) italic.push_back(text);
    }
    return italic;
}

// A rule across the body (1 to 7.5 inches) at that height.
void expectRuleAcross(const LineOp& line, double y) {
    // Recorded coordinates are in inches, so a rule must start at exactly 1 and end at exactly 7.5
    // at the given height.
    EXPECT_NEAR(1.0, line.from.x(), 1e-9);
    EXPECT_NEAR(7.5, line.to.x(), 1e-9);
    EXPECT_NEAR(y, line.from.y(), 1e-9);
    EXPECT_NEAR(y, line.to.y(), 1e-9);
}

// The PDF's words of a page gathered into lines, top to bottom.
struct PdfLine {
    std::vector<test::PdfProbe::Word> words;
    double top() const { return words.front().inches.top(); }
    QString text() const {
        QStringList parts;
        for (const auto& word : words) parts << word.text;
        return parts.join(u' ');
    }
};

std::vector<PdfLine> pdfLines(std::vector<test::PdfProbe::Word> words, int page) {
    std::erase_if(words, [page](const auto& word) { return word.page != page; });
    std::sort(words.begin(), words.end(), [](const auto& a, const auto& b) {
        return a.inches.top() < b.inches.top() - 0.04 ||
               (std::abs(a.inches.top() - b.inches.top()) <= 0.04 &&
                a.inches.left() < b.inches.left());
    });
    std::vector<PdfLine> lines;
    for (const auto& word : words) {
        if (lines.empty() || word.inches.top() - lines.back().top() > 0.04) lines.emplace_back();
        lines.back().words.push_back(word);
    }
    return lines;
}

}  // namespace

TEST(SingleRecordSheet, EveryFieldOnItsLineAtTheTabsThenTheMemoInItalicsBelowARule) {
    if (!test::PdfProbe::toolsInstalled()) GTEST_SKIP() << "the poppler tools are not installed";
    QTemporaryDir dir;
    // Ninety words are more than one body width, so the memo must wrap; the CRLF ends the memo's
    // first line.
    const QString paragraph = QStringLiteral("word ").repeated(90).trimmed();
    auto table = test::sheetRecordTable(dir, QStringLiteral("Met at the fair\r\n") + paragraph);
    ASSERT_TRUE(table);
    const PrintJob job = printedSheet(*table, FieldChoice::all(true));
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    ASSERT_TRUE(writeJobPdf(job.recording(), pdf));
    const test::PdfProbe probe(pdf, dir.path());
    EXPECT_EQ(QStringLiteral("1"), probe.info(QStringLiteral("Pages")));
    EXPECT_EQ(QStringLiteral("Single Record Report"), probe.info(QStringLiteral("Title")));
    const std::vector<PdfLine> lines = pdfLines(probe.words(), 1);

    // The header: right-aligned at the body's right edge, above the top rule.
    ASSERT_GE(lines.size(), 25u);
    EXPECT_EQ(QStringLiteral("Page 1"), lines[0].text());
    EXPECT_EQ(kToday, lines[1].text());
    for (int i : {0, 1}) {
        EXPECT_NEAR(7.5, lines[i].words.back().inches.right(), 0.03) << i;
        EXPECT_LT(lines[i].words.back().inches.bottom(), 1.0) << i;
    }

    // Twenty label and value lines, labels at 1.02 and values at 2.27 inches.
    const QStringList labels = {"Prefix",       "Last",      "First",     "Middle",  "Title",
                                "Organization", "Address 1", "Address 2", "City",    "State",
                                "Zip/Postal",   "Country",   "Phone 1",   "Phone 2", "Fax",
                                "E-Mail",       "Comment 1", "Comment 2", "Codes",   "Date"};
    // The pitch is the spacing between the first two field lines. The first field must sit on the
    // body's second line below the top rule at 1 inch.
    const double pitch = lines[3].top() - lines[2].top();
    EXPECT_GT(lines[2].top(), 1.0 + pitch);  // the body's second line
    EXPECT_LT(lines[2].top(), 1.0 + 2 * pitch);
    for (int i = 0; i < labels.size(); ++i) {
        const PdfLine& line = lines[2 + i];
        // Field 19 is the date, shown in the job's date pattern; every other field shows the
        // fixture's letter.
        const QString value = i == 19 ? QStringLiteral("03/15/2024") : test::sheetLetter(i);
        EXPECT_EQ(labels[i] + u' ' + value, line.text()) << i;
        EXPECT_NEAR(1.02, line.words.front().inches.left(), 0.03) << i;
        EXPECT_NEAR(2.27, line.words.back().inches.left(), 0.03) << i;
        if (i > 0) EXPECT_NEAR(pitch, line.top() - lines[1 + i].top(), 0.01) << i;
    }

    // An empty line, the rule's line, then the memo wrapped inside the body.
    const double dateTop = lines[21].top();
    // The memo sits three pitches below the date: one empty line, the rule's line, then the memo.
    EXPECT_NEAR(3 * pitch, lines[22].top() - dateTop, 0.02);
    EXPECT_EQ(QStringLiteral("Met at the fair"), lines[22].text());
    QStringList wrapped;
    for (std::size_t i = 23; i < lines.size(); ++i) {
        wrapped << lines[i].text();
        EXPECT_NEAR(1.02, lines[i].words.front().inches.left(), 0.03) << i;
        EXPECT_LE(lines[i].words.back().inches.right(), 7.5) << i;
    }
    EXPECT_GT(wrapped.size(), 1);
    EXPECT_EQ(paragraph, wrapped.join(u' '));

    // The fonts, and the three rules: top and bottom of the body, and under
    // the empty line before the memo.
    const RecordedPage& page = job.recording().pages.at(0);
    for (const TextOp& text : opsOf<TextOp>(page)) {
        EXPECT_EQ(QStringLiteral("Times"), text.font.family);
        EXPECT_EQ(10.0, text.font.pointSize);
        // Bold marks exactly the label texts; values, header and memo are not bold.
        EXPECT_EQ(labels.contains(text.text), text.font.bold) << text.text.toStdString();
    }
    const std::vector<TextOp> memo = italicTexts(page);
    // Each printed memo line is one italic text, so their count equals the number of PDF lines
    // from 22 on.
    ASSERT_EQ(std::size_t(lines.size() - 22), memo.size());
    EXPECT_EQ(QStringLiteral("Met at the fair"), memo.front().text);
    const std::vector<LineOp> rules = opsOf<LineOp>(page);
    ASSERT_EQ(3u, rules.size());
    expectRuleAcross(rules[0], 1.0);
    expectRuleAcross(rules[1], 10.0);
    // Index 41 is the date's value: two header texts, nineteen label-value pairs before Date, then
    // the Date label at 40. The memo baseline lies three line heights below it. The memo rule sits
    // at the bottom of the line just above the memo, which is one line height up plus the descent.
    const double dateBaseline = opsOf<TextOp>(page)[2 + 2 * 19 + 1].at.y();
    const double lineHeight = (memo.front().at.y() - dateBaseline) / 3;
    EXPECT_NEAR(memo.front().at.y() - lineHeight + job.lineDescent(), rules[2].from.y(), 0.01);
    EXPECT_NEAR(1.0, rules[2].from.x(), 1e-9);
    EXPECT_NEAR(7.5, rules[2].to.x(), 1e-9);
}

// With no field chosen, only the two header texts and the body's top and bottom rules remain; the
// memo is left out too, although it has text.
TEST(SingleRecordSheet, NothingTickedLeavesTheHeaderAndTheRules) {
    QTemporaryDir dir;
    auto table = test::sheetRecordTable(dir, QStringLiteral("A memo"));
    ASSERT_TRUE(table);
    const PrintJob job = printedSheet(*table, FieldChoice::all(false));
    ASSERT_EQ(1u, job.recording().pages.size());
    const RecordedPage& page = job.recording().pages[0];
    EXPECT_EQ((std::vector<QString>{QStringLiteral("Page 1"), kToday}), page.texts());
    const std::vector<LineOp> rules = opsOf<LineOp>(page);
    ASSERT_EQ(2u, rules.size());
    expectRuleAcross(rules[0], 1.0);
    expectRuleAcross(rules[1], 10.0);
}

TEST(SingleRecordSheet, AMemoWithoutTextPrintsNoRuleAndNoLines) {
    for (const char* memo : {"", "   ", "\r\n", "  \n"}) {
        SCOPED_TRACE(memo);
        QTemporaryDir dir;
        auto table = test::sheetRecordTable(dir, QString::fromLatin1(memo));
        ASSERT_TRUE(table);
        const PrintJob job = printedSheet(*table, FieldChoice::all(true));
        ASSERT_EQ(1u, job.recording().pages.size());
        const RecordedPage& page = job.recording().pages[0];
        EXPECT_EQ(2u, opsOf<LineOp>(page).size());
        EXPECT_TRUE(italicTexts(page).empty());
        // Two header texts plus twenty label-value pairs show that every field prints and only the
        // memo part is absent.
        EXPECT_EQ(2u + 2 * 20, page.texts().size());
    }
}

TEST(SingleRecordSheet, MemoLinesAsTheSheetCountsThem) {
    const struct {
        const char* memo;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"   ", {}},
        {"\r\n", {}},
        {"one\r\n", {"one"}},
        {"one\n\n  two", {"one", "", "  two"}},
        {"  \nnext", {"  ", "next"}},
    };
    for (const auto& c : cases) {
        // Whitespace-only memos and a trailing line break give no lines, while blank and
        // space-only lines next to text are kept as they are. None of these cases wraps at the
        // width of 624 passed here.
        EXPECT_EQ(c.lines, sheetMemoLines(QString::fromLatin1(c.memo), 624)) << c.memo;
    }
}

TEST(SingleRecordSheet, ALongMemoGoesOnUnderAFreshHeaderWithoutASecondMemoRule) {
    QTemporaryDir dir;
    QStringList memoLines;
    // 150 memo lines are more than one body holds, so the memo must run over at least three pages.
    for (int i = 1; i <= 150; ++i) memoLines << QStringLiteral("note%1").arg(i);
    auto table = test::sheetRecordTable(dir, memoLines.join(u'\n'));
    ASSERT_TRUE(table);
    const PrintJob job = printedSheet(*table, FieldChoice::all(true));
    const auto& pages = job.recording().pages;
    ASSERT_GE(pages.size(), 3u);

    // The Prefix label's baseline marks the body's second line, where the memo on later pages must
    // begin.
    const double secondLine = opsOf<TextOp>(pages[0])[2].at.y();  // "Prefix"
    QStringList printed;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(p + 1);
        const std::vector<QString> texts = pages[p].texts();
        ASSERT_GE(texts.size(), 3u);
        EXPECT_EQ(QStringLiteral("Page %1").arg(p + 1), texts[0]);
        EXPECT_EQ(kToday, texts[1]);
        const std::vector<LineOp> rules = opsOf<LineOp>(pages[p]);
        // Only the first page has the rule above the memo. Later pages have just the top and
        // bottom rules and hold nothing but the header and memo lines.
        ASSERT_EQ(p == 0 ? 3u : 2u, rules.size());
        expectRuleAcross(rules[0], 1.0);
        expectRuleAcross(rules[1], 10.0);
        const std::vector<TextOp> memo = italicTexts(pages[p]);
        ASSERT_FALSE(memo.empty());
        // Every line inside the body; later pages start on its second line.
        if (p > 0) {
            EXPECT_NEAR(secondLine, memo.front().at.y(), 1e-9);
            EXPECT_EQ(2 + memo.size(), texts.size());
        }
        // The last memo line's descent must stay above the bottom rule at 10 inches.
        EXPECT_LE(memo.back().at.y() + job.lineDescent(), 10.0 + 1e-9);
        for (const TextOp& text : memo) printed << text.text;
    }
    // Joined across pages, the printed lines equal the memo, so no line is lost or repeated at a
    // page break.
    EXPECT_EQ(memoLines, printed);
}
