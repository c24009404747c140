// Print in the Print Letters window: which records get a letter and in what
// order, the copies and pages, what the status window says and asks, and
// the address table given back afterwards; then the whole of Print from
// the window into a PDF file.
#include "letters/letter_print.h"

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTextDocument>

#include "core/messages.h"
#include "core/widget_probe.h"
#include "design/printer_device.h"
#include "design/scripted_runner.h"
#include "letters/letters_window.h"
#include "letters/letters_window_fixture.h"
#include "letters/rtf_reader.h"
#include "print/pdf_probe.h"
#include "print/print_job.h"

using namespace vm;

namespace {

// Tests run recordLetters over a PrintJob that records its pages, so the letters printed can be
// read back as text, and then drive Print in the Print Letters window into a real PDF. The helper
// record passes the status window to a scripted runner, notes its label while events run, can
// click Cancel once, and returns what it saw with the run's outcome. Cases cover which records
// print and in what order under the table's filter, copies and page counts, the question Cancel
// asks, and the address table's query and current record being restored.
const MergeDates kDates{QDate(2026, 1, 2), QStringLiteral("mm/dd/yyyy")};

// The letter's body as the window reads it for printing.
struct ReadLetter {
    // Declared before page so that the document exists when the page's initializer fills it
    // through readRtf.
    QTextDocument document;
    LetterPage page;
    explicit ReadLetter(const QByteArray& rtf) : page(readRtf(rtf.toStdString(), document).page) {}
};

// The first line of each page: "Dear BB Baker," and so on.
QStringList firstLines(const PrintJob& job) {
    QStringList lines;
    // A page with no text adds an empty entry, so each entry's index still matches its page.
    for (const RecordedPage& page : job.recording().pages) {
        const std::vector<QString> texts = page.texts();
        lines << (texts.empty() ? QString() : texts.front());
    }
    return lines;
}

// What one run through the status window left behind, filled in by record.
struct StatusRun {
    QStringList opened;
    QStringList statusSeen;  // the status label whenever events ran
    QString statusTitle;
    QString finalStatus;
    // Overwritten with the value recordLetters returns.
    TPrintStatus::Outcome outcome = TPrintStatus::Outcome::Running;
};

// Runs the letter through the status window; `cancelOnce` clicks Cancel at
// the first chance.
StatusRun record(PrintJob& job, const LetterPrintRequest& request, const PrintTableContext& context,
                 bool cancelOnce = false) {
    StatusRun run;
    test::ScriptedRunner runner;
    runner.steps = {[&](QDialog& dialog) {
        bool clicked = false;
        const bool ok = test::runStatus(dialog, [&](TPrintStatus& status) {
            // Adds a label only when it differs from the last one kept, so event passes that show
            // the same text add nothing.
            if (run.statusSeen.isEmpty() || run.statusSeen.last() != status.statusText()) {
                run.statusSeen << status.statusText();
            }
            // Clicks the status button once and only while the run is still going; the message
            // script's answer to the question that follows decides whether the run ends.
            if (cancelOnce && !clicked && status.outcome() == TPrintStatus::Outcome::Running) {
                clicked = true;
                status.findChild<QPushButton*>(QStringLiteral("StatusButton"))->click();
            }
        });
        // Read after runStatus returns, so these hold the title and the label the window ended
        // with.
        run.statusTitle = dialog.windowTitle();
        run.finalStatus = dynamic_cast<TPrintStatus&>(dialog).statusText();
        return ok;
    }};
    // recordLetters opens the status window, which the runner hands to the step above; its return
    // value is the run's outcome.
    run.outcome = recordLetters(job, request, context, nullptr);
    run.opened = runner.opened;
    return run;
}

}  // namespace

TEST(LetterPrint, EveryCopyOfEveryLetterOnItsOwnPagesWithThePagesCountedAfterEachRecord) {
    test::LetterTables tables({"Baker", "Cole"});
    const ReadLetter letter(test::twoPageLetter());
    MessageScript messages;
    PrintJob job(letterPaper(letter.page));
    // All records, not starting from the current one, three copies of each letter.
    const LetterPrintRequest request{
        &letter.document, letter.page, {RecordChoice::All, false}, 3, kDates};
    const StatusRun run = record(job, request, PrintTableContext::of(&*tables.addresses, false));
    EXPECT_EQ(QStringList{"vm::TLetterPrint"}, run.opened);
    EXPECT_EQ(QStringLiteral("Print Status Screen"), run.statusTitle);
    EXPECT_EQ(TPrintStatus::Outcome::Completed, run.outcome);
    // Three copies of a two-page letter make six pages for each record, so the label reaches
    // "Printing page 6" at some point.
    EXPECT_TRUE(run.statusSeen.contains(QStringLiteral("Printing page 6")));
    EXPECT_EQ(QStringLiteral("Letter Print Completed!"), run.finalStatus);
    const QStringList lines = firstLines(job);
    // Two records, three copies, two pages each: 12 pages.
    ASSERT_EQ(12, lines.size());
    for (int p = 0; p < 12; ++p) {
        // Odd indexes are each copy's second page; Baker's three copies fill indexes 0 to 5 and
        // Cole's 6 to 11, so all copies of one record print together.
        const QString expected = p % 2 == 1 ? QStringLiteral("Page two")
                                 : p < 6    ? QStringLiteral("Dear BB Baker,")
                                            : QStringLiteral("Dear CC Cole,");
        EXPECT_EQ(expected, lines[p]) << p;
    }
    // A run with nothing wrong shows no message.
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST(LetterPrint, TheRecordsChosenInTheTablesOrderWithTheTableGivenBack) {
    // Each case gives the choice, whether to start from the current record, which record is
    // current in the context, the last names expected in print, and whether the out-of-range
    // message is expected. Starting from Cole under the filter, which leaves Cole out, is the one
    // out-of-range case; the run then starts from the first record.
    struct Case {
        RecordChoice choice;
        bool startFromCurrent;
        const char* current;
        QStringList printed;
        bool outOfRange;
    };
    // The main window's filter leaves Cole out, and like every filter it
    // leaves out Ford, who is flagged deleted.
    const Case cases[] = {
        {RecordChoice::All, false, "Dunn", {"Baker", "Cole", "Dunn"}, false},
        {RecordChoice::Filter, false, "Dunn", {"Baker", "Dunn"}, false},
        {RecordChoice::OnlyThis, false, "Dunn", {"Dunn"}, false},
        {RecordChoice::OnlyThis, true, "Dunn", {"Dunn"}, false},
        {RecordChoice::All, true, "Cole", {"Cole", "Dunn"}, false},
        {RecordChoice::Filter, true, "Baker", {"Baker", "Dunn"}, false},
        {RecordChoice::Filter, true, "Cole", {"Baker", "Dunn"}, true},
    };
    const ReadLetter letter(test::onePageLetter());
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 from %2")
                         .arg(int(c.choice))
                         .arg(QLatin1String(c.current))
                         .toStdString());
        // Fresh tables for each case, with Ford flagged deleted.
        test::LetterTables tables({"Baker", "Cole", "Dunn", "Ford"});
        tables.flagDeleted(QStringLiteral("Ford"));
        xbase::Table& addresses = *tables.addresses;
        const std::uint32_t current = test::recordOf(addresses, QLatin1String(c.current));
        const std::uint32_t dunn = test::recordOf(addresses, QStringLiteral("Dunn"));
        // The query the table carries before the run; the run must leave it exactly as it was.
        const std::string mainQuery = "LNAME <> 'Cole' .and. !ISDEL";
        addresses.setQuery(mainQuery);
        // The table sits on Dunn while the context names another record as current, so the test
        // can tell the two apart afterwards.
        addresses.go(dunn);
        PrintTableContext context = PrintTableContext::of(&addresses, true);
        // The record the run treats as current comes from the context, not from the table's
        // position.
        context.currentRecord = current;
        MessageScript messages;
        PrintJob job(letterPaper(letter.page));
        record(job, {&letter.document, letter.page, {c.choice, c.startFromCurrent}, 1, kDates},
               context);
        QStringList printed;
        // Takes the last name from each greeting: section from the third space-separated word
        // gives "Dunn," and chopped drops the comma.
        for (const QString& line : firstLines(job)) printed << line.section(u' ', 2).chopped(1);
        EXPECT_EQ(c.printed, printed);
        EXPECT_EQ(c.outOfRange ? QStringList{"Current record is out of range. Starting with first "
                                             "record"}
                               : QStringList{},
                  messages.texts());
        // The query and the current record come back as they were before the run.
        EXPECT_EQ(mainQuery, addresses.query());
        EXPECT_EQ(dunn, addresses.recNo());
    }
}

TEST(LetterPrint, CancelAsksAndOnlyYesEndsTheRun) {
    const ReadLetter letter(test::twoPageLetter());
    // Answers Yes and then No to the question Cancel asks.
    for (const bool yes : {true, false}) {
        test::LetterTables tables;
        MessageScript messages;
        messages.answer(yes);
        PrintJob job(letterPaper(letter.page));
        const StatusRun run =
            record(job, {&letter.document, letter.page, {RecordChoice::All, false}, 1, kDates},
                   PrintTableContext::of(&*tables.addresses, false), true);
        // Cancel asks before anything ends; the question appears once whichever answer is given.
        EXPECT_EQ(QStringList{"Cancel print job?"}, messages.texts()) << yes;
        EXPECT_EQ(yes ? TPrintStatus::Outcome::Canceled : TPrintStatus::Outcome::Completed,
                  run.outcome);
        EXPECT_EQ(yes ? QStringLiteral("Letter Print Canceled!")
                      : QStringLiteral("Letter Print Completed!"),
                  run.finalStatus);
        // Only a Yes aborts the job.
        EXPECT_EQ(yes, job.aborted());
        // On No the run goes on: three records of a two-page letter make six pages.
        if (!yes) EXPECT_EQ(6u, job.recording().pages.size());
    }
}

TEST(LetterPrint, PrintFromTheWindowGoesThroughThePrintDialogIntoThePdf) {
    // The PDF is read back with poppler tools, so the test stops without them.
    if (!test::PdfProbe::toolsInstalled()) GTEST_SKIP() << "poppler tools are missing";
    test::LetterTables tables;
    tables.addLetter(QStringLiteral("Welcome"), test::onePageLetter());
    test::FakeLetterEditor editor;
    TvLLetters window(*tables.store, editor, PrintTableContext::of(&*tables.addresses, false));
    // The file dialog step scripted below belongs to the built-in printer; with a system printer
    // as the default the test is skipped.
    if (!window.printer().isBuiltIn()) GTEST_SKIP() << "a system printer is the default";
    window.show();
    // All records and two copies of each letter.
    test::child<QRadioButton>(window, "rbQAll")->setChecked(true);
    test::child<QSpinBox>(window, "CopiesSpin")->setValue(2);
    const QString pdf = tables.dir.filePath(QStringLiteral("letters.pdf"));

    // A cancelled print dialog prints nothing.
    test::ScriptedRunner runner;
    // Rejecting the print dialog ends Print there: no file dialog and no status window open.
    runner.steps = {[](QDialog&) { return false; }};
    test::clickButton(window, "PrintButton");
    EXPECT_EQ(QStringList{"QPrintDialog"}, runner.opened);

    runner.opened.clear();
    // Steps answer the dialogs in the order they open: accept the print dialog, pick the file,
    // then run the status window to its end.
    runner.steps = {
        [](QDialog&) { return true; },  // the print dialog
        [&](QDialog& dialog) {
            // Points the file dialog at the PDF path in the test folder.
            dynamic_cast<QFileDialog&>(dialog).selectFile(pdf);
            return true;
        },
        [](QDialog& dialog) { return test::runStatus(dialog); },
    };
    test::clickButton(window, "PrintButton");
    ASSERT_EQ((QStringList{"QPrintDialog", "QFileDialog", "vm::TLetterPrint"}), runner.opened);
    const test::PdfProbe probe(pdf, tables.dir.path());
    // Three records and two copies of a one-page letter make six pages.
    EXPECT_EQ(QStringLiteral("6"), probe.info(QStringLiteral("Pages")));
    const QStringList pages = probe.pageTexts();
    ASSERT_GE(pages.size(), 6);
    // Copies of one record are next to each other: the first two pages both greet Baker and the
    // sixth greets Dunn.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Dear BB Baker,")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Dear BB Baker,")));
    EXPECT_TRUE(pages[5].contains(QStringLiteral("Dear DD Dunn,")));
}
