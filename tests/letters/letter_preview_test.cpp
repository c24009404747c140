// The letter preview: its zoom steps and fitted zooms, paging with the
// caption that tells the page, the record buttons merging the letter anew,
// and the window: clicks that zoom, a merge that fails, and Preview from the
// Print Letters window giving the table its record back.
#include "letters/letter_preview_form.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTest>
#include <QTextDocument>
#include <stdexcept>

#include "core/messages.h"
#include "core/widget_probe.h"
#include "design/preview_records.h"
#include "design/scripted_runner.h"
#include "letters/letters_window.h"
#include "letters/letters_window_fixture.h"
#include "letters/rtf_reader.h"

using namespace vm;

namespace {

// Tests drive LetterPreviewState directly for zoom, paging and record moves, then the
// TRTFPreviewForm window through mouse clicks and buttons, and last the Print Letters window's
// Preview button through a scripted dialog runner. Each state is built from a ReadLetter, which
// reads fixture RTF into a QTextDocument and keeps the page settings the reader reports. Fixed
// merge dates keep any date field in merged text the same on every run. Records reach the preview
// through PreviewRecords: none at all, a TablePreviewRecords over the address table, or
// FailingRecords, whose record throws on reading while its flag is set.
const MergeDates kDates{QDate(2026, 1, 2), QStringLiteral("mm/dd/yyyy")};

// Members are declared document first, so the document is built before the page's initializer
// fills it through readRtf; only the page is kept from the reader's result.
struct ReadLetter {
    QTextDocument document;
    LetterPage page;
    explicit ReadLetter(const QByteArray& rtf) : page(readRtf(rtf.toStdString(), document).page) {}
};

// Returns the first text of the page the state shows now; page() counts from 1, hence the minus
// one, and at() throws if that page is past the merged pages. A page with no text gives an empty
// string.
QString firstLine(const LetterPreviewState& state) {
    const std::vector<QString> texts =
        state.pages().pages.at(std::size_t(state.page() - 1)).texts();
    return texts.empty() ? QString() : texts.front();
}

// Records whose values cannot be read while `failing` is set.
class FailingRecords : public PreviewRecords {
public:
    // Has no fields and throws on any read, so a merge that asks it for a value fails.
    class Source : public RecordSource {
    public:
        std::vector<RecordField> fields() const override { return {}; }
        std::optional<QString> text(const QString&) const override {
            throw std::runtime_error("read error");
        }
    };
    // Chosen anew on every call, so a test can make the next merge fail or succeed by flipping
    // failing between clicks.
    const RecordSource* record() const override {
        return failing ? static_cast<const RecordSource*>(&broken) : &good;
    }
    // Record moves do nothing here; which record the preview reads depends only on failing.
    void first() override {}
    void prior() override {}
    void next() override {}
    void last() override {}
    // Starts true; the form test clears it before opening so that the first merge succeeds.
    bool failing = true;
    Source broken;
    MemoryRecord good = MemoryRecord::addressRecord();
};

}  // namespace

TEST(LetterPreviewState, ZoomStepsAndFittedZooms) {
    const ReadLetter letter(test::onePageLetter());
    struct Case {
        int from;
        bool in;
        std::vector<int> steps;
    };
    // Each step multiplies by 1.25 in or 0.75 out and drops the fraction: 100 to 125 to 156, and
    // 100 to 75 to 56 to 42. The last entry of each case repeats because a further step is not
    // taken and the zoom stays where it is.
    const Case cases[] = {
        {100, true, {125, 156, 156}},
        {100, false, {75, 56, 42, 42}},
        {149, true, {186, 186}},
        {51, false, {38, 38}},
    };
    for (const Case& c : cases) {
        // A fresh state for each case, so one case's zoom cannot carry into the next; no records
        // and 96 pixels to the inch.
        LetterPreviewState state(letter.document, letter.page, nullptr, kDates, 96);
        state.setZoom(c.from);
        std::vector<int> seen;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            c.in ? state.zoomIn() : state.zoomOut();
            seen.push_back(state.zoom());
        }
        EXPECT_EQ(c.steps, seen) << c.from;
    }

    // US Letter at 96 pixels to the inch is 816 by 1056 pixels.
    LetterPreviewState state(letter.document, letter.page, nullptr, kDates, 96);
    // Fitting the page's 816-pixel width into 816 pixels gives 100 percent; into 612 pixels it
    // gives 75.
    EXPECT_EQ(100, state.pageWidthZoom(816));
    EXPECT_EQ(75, state.pageWidthZoom(612));
    // 528 is half of the page's 1056-pixel height, so the whole page fits at 50.
    EXPECT_EQ(50, state.wholePageZoom(528));
    // A width of zero gives the least fitted zoom rather than zero.
    EXPECT_EQ(LetterPreviewState::kLeastFittedZoom, state.pageWidthZoom(0));
    state.setZoom(75);
    // At 75 percent the 816 by 1056 page is drawn 612 by 792.
    EXPECT_EQ(QSize(612, 792), state.pagePixels());
}

TEST(LetterPreviewState, PagingTellsThePageAndStopsAtEitherEnd) {
    const ReadLetter letter(test::twoPageLetter());
    LetterPreviewState state(letter.document, letter.page, nullptr, kDates, 96);
    // Before any page move the caption carries no page number.
    state.merge();
    EXPECT_EQ(QStringLiteral("Preview Letters"), state.caption());
    ASSERT_EQ(2, state.pageCount());
    // Without a record the fields stay as written.
    EXPECT_EQ(QStringLiteral("Dear [First] [Last],"), firstLine(state));
    // Each move is paired with the page it should leave: a second nextPage on the last page and a
    // second priorPage on the first stay put.
    const std::pair<void (LetterPreviewState::*)(), int> moves[] = {
        {&LetterPreviewState::nextPage, 2},
        {&LetterPreviewState::nextPage, 2},
        {&LetterPreviewState::priorPage, 1},
        {&LetterPreviewState::priorPage, 1},
    };
    for (const auto& [move, page] : moves) {
        (state.*move)();
        EXPECT_EQ(page, state.page());
        EXPECT_EQ(QStringLiteral("Preview Letters Page %1").arg(page), state.caption());
    }
    // The moves end on page 1, so this brings back page 2 to check its text.
    state.nextPage();
    EXPECT_EQ(QStringLiteral("Page two"), firstLine(state));
}

TEST(LetterPreviewState, RecordMovesMergeAgainFromTheFirstPage) {
    test::LetterTables tables;
    const ReadLetter letter(test::twoPageLetter());
    TablePreviewRecords records(*tables.addresses);
    LetterPreviewState state(letter.document, letter.page, &records, kDates, 96);
    state.merge();
    // The merge starts on the table's first record, Baker, whose first name the fixture sets to
    // BB.
    EXPECT_EQ(QStringLiteral("Dear BB Baker,"), firstLine(state));
    // Each move is paired with the last name expected after it; next from the last record and
    // prior from the first stay where they are.
    const std::pair<void (LetterPreviewState::*)(), const char*> moves[] = {
        {&LetterPreviewState::nextRecord, "Cole"},   {&LetterPreviewState::lastRecord, "Dunn"},
        {&LetterPreviewState::nextRecord, "Dunn"},   {&LetterPreviewState::priorRecord, "Cole"},
        {&LetterPreviewState::firstRecord, "Baker"}, {&LetterPreviewState::priorRecord, "Baker"},
    };
    for (const auto& [move, name] : moves) {
        // Leaves page 1 before each move, so the check below shows that the record move brings the
        // preview back to page 1.
        state.nextPage();
        (state.*move)();
        const QString last = QLatin1String(name);
        EXPECT_EQ(1, state.page()) << name;
        EXPECT_EQ(QStringLiteral("Preview Letters Page 1"), state.caption());
        // Builds the greeting from the last name: Cole gives "Dear CC Cole,".
        EXPECT_EQ(QStringLiteral("Dear %1 %2,").arg(QString(2, last.front()), last),
                  firstLine(state));
        // The preview moves the table itself: its current record follows the record shown.
        EXPECT_EQ(test::recordOf(*tables.addresses, last), tables.addresses->recNo()) << name;
    }
}

TEST(LetterPreviewForm, ClicksZoomTheButtonsPageAndAFailedMergeIsTold) {
    const ReadLetter letter(test::twoPageLetter());
    QTemporaryDir dir;
    // The settings file lives in the temporary folder, so the placement the form writes on closing
    // stays out of any real settings.
    const QString settings = dir.filePath(QStringLiteral("VELMON.ini"));
    FailingRecords records;
    records.failing = false;
    MessageScript messages;
    TRTFPreviewForm form(letter.document, letter.page, &records, kDates, settings);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Showing the form is enough to merge the letter.
    ASSERT_TRUE(form.state().merged());
    EXPECT_EQ(QStringLiteral("Preview Letters"), form.windowTitle());
    // Opened at the page's width: the page fits across the window.
    auto* page = test::child<QWidget>(form, "PagePanel");
    // A page fitted to the width is no wider than the window and wider than half of it.
    EXPECT_LE(page->width(), form.width());
    EXPECT_GT(page->width(), form.width() / 2);
    const QImage image = form.pageImage();
    // The rendered image matches the state's page size within one pixel of rounding.
    EXPECT_NEAR(form.state().pagePixels().width(), image.width(), 1);

    const int fitted = form.state().zoom();
    // A left click zooms in and a right click zooms out, by the same truncating steps as zoomIn
    // and zoomOut, starting from the fitted zoom.
    QTest::mouseClick(page, Qt::LeftButton);
    EXPECT_EQ(int(fitted * 1.25), form.state().zoom());
    QTest::mouseClick(page, Qt::RightButton);
    EXPECT_EQ(int(int(fitted * 1.25) * 0.75), form.state().zoom());

    test::clickButton(form, "NextPageButton");
    EXPECT_EQ(QStringLiteral("Preview Letters Page 2"), form.windowTitle());

    // A record that cannot be read: told, and the window goes on.
    records.failing = true;
    // The read error is told once with previewErrorMessage and the form stays open.
    test::clickButton(form, "NextRecordButton");
    EXPECT_EQ(QStringList{previewErrorMessage()}, messages.texts());
    EXPECT_TRUE(form.isVisible());
    records.failing = false;
    test::clickButton(form, "NextRecordButton");
    // A record move that succeeds merges again from page 1, and no second message is added.
    EXPECT_EQ(1, form.state().page());
    EXPECT_EQ(1, messages.texts().size());

    // Closing with OK writes the window placement to the settings file under a section named for
    // the form.
    test::clickButton(form, "OkButton");
    EXPECT_FALSE(form.isVisible());
    QFile ini(settings);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("[TRTFPreviewForm_Placement"));
}

TEST(LetterPreviewForm, PreviewFromTheLetterListGivesTheTableItsRecordBack) {
    test::LetterTables tables;
    tables.addLetter(QStringLiteral("Welcome"), test::onePageLetter());
    // Cole is made current before the window opens so that the test can check afterwards that he
    // is current again.
    tables.addresses->go(test::recordOf(*tables.addresses, QStringLiteral("Cole")));
    const std::uint32_t cole = tables.addresses->recNo();
    test::FakeLetterEditor editor;
    TvLLetters window(*tables.store, editor, PrintTableContext::of(&*tables.addresses, false));
    window.show();
    test::ScriptedRunner runner;
    QStringList shown;
    // The runner passes the opened preview to this step; it records the greeting before and after
    // one record move and then returns false as the dialog's answer.
    runner.steps = {[&](QDialog& dialog) {
        auto& form = dynamic_cast<TRTFPreviewForm&>(dialog);
        form.show();
        shown << firstLine(form.state());
        test::clickButton(form, "NextRecordButton");
        shown << firstLine(form.state());
        return false;
    }};
    test::clickButton(window, "PreviewButton");
    // The preview is the only dialog opened, named by its class.
    EXPECT_EQ(QStringList{"vm::TRTFPreviewForm"}, runner.opened);
    // The preview began at the current record, Cole, and moved on to Dunn.
    EXPECT_EQ((QStringList{"Dear CC Cole,", "Dear DD Dunn,"}), shown);
    // The preview moved the table to Dunn, yet Cole is current again once it ends.
    EXPECT_EQ(cole, tables.addresses->recNo());
}
