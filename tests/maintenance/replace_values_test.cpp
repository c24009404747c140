/*
 * Checks the search and replace: first the text functions replaceMatches and replacedText on
 * single values, then the confirmation wording, then SearchReplaceRun over a five-record table
 * ordered by the field it changes. In the table, record 3 is flagged in ISDEL, record 4 is marked
 * deleted and record 5 holds 28 A's and an x. The runs check the replaced and skipped counts, the
 * result message, the written values, the LNAME tag order afterwards, the filtered scope, and a
 * value the file cannot hold, which stops the whole run before anything is written.
 */
#include "maintenance/bulk/replace_values.h"

#include <gtest/gtest.h>

#include "bulk_fixture.h"

namespace vm::test {
namespace {

// Arguments run exact, find, caseSensitive, whole, with and field. The caption is always "Last
// Name", which the confirmation texts show.
ReplaceSettings settings(bool exact, const char* find, bool caseSensitive, bool whole,
                         const char* with, const char* field = "LNAME") {
    ReplaceSettings s;
    s.field = field;
    s.fieldCaption = QStringLiteral("Last Name");
    s.exactMatch = exact;
    s.find = QString::fromUtf8(find);
    s.caseSensitive = caseSensitive;
    s.replaceWhole = whole;
    s.replaceWith = QString::fromUtf8(with);
    return s;
}

TEST(SearchReplace, FindsAndRewritesTheText) {
    struct Case {
        ReplaceSettings s;
        const char* value;
        bool found;
        const char* after;
    };
    const QString fifty = QStringLiteral("a").repeated(51);
    // An exact search needs the whole value, so "COWBOY" does not match "COW". An exact empty
    // search matches only an empty value, and a partial empty search matches an empty value.
    const Case cases[] = {
        {settings(false, "cow", false, false, "bull"), "Cowboy Cow", true, "bullboy bull"},
        {settings(false, "cow", true, false, "bull"), "Cowboy Cow", false, "Cowboy Cow"},
        {settings(true, "COW", true, true, "OX"), "COW", true, "OX"},
        {settings(true, "COW", true, true, "OX"), "COWBOY", false, "OX"},
        {settings(true, "cow", false, true, "OX"), "COW", true, "OX"},
        {settings(false, "", true, true, ""), "", true, ""},
        {settings(false, "", true, false, "x"), "", true, ""},
        {settings(true, "", true, true, ""), "Smith", false, ""},
        // Replaced text is not searched again.
        {settings(false, "a", true, false, "aa"), "banana", true, "baanaanaa"},
        // A quote is a character like any other.
        {settings(false, "O\"B", true, false, "O'B"), "O\"Brien", true, "O'Brien"},
        {settings(true, "\")+(\"", true, true, "x"), "\")+(\"", true, "x"}};
    for (const Case& c : cases) {
        const QString value = QString::fromUtf8(c.value);
        EXPECT_EQ(replaceMatches(value, c.s), c.found)
            << c.value << " / " << c.s.find.toStdString();
        if (c.found) EXPECT_EQ(replacedText(value, c.s), QString::fromUtf8(c.after)) << c.value;
    }
    // 52 letters with "a" replaced by "b" give 50 b's and the last two a's, so one value takes at
    // most 50 replacements.
    const QString many = QStringLiteral("a").repeated(52);
    EXPECT_EQ(replacedText(many, settings(false, "a", true, false, "b")),
              QStringLiteral("b").repeated(50) + QStringLiteral("aa"));
}

TEST(SearchReplace, ConfirmationTellsTheSearchAndTheAction) {
    // Partial replace keeps the rest of the value ("replace only the matching text"), whole
    // replace with empty text "delete the entire field", and an exact empty search reads "is
    // empty".
    EXPECT_EQ(replaceConfirmation(settings(false, "cow", false, false, "bull")),
              "Find records where field Last Name\rcontains: \"cow\" (not case sensitive)\r"
              "and replace only the matching text with \"bull\"");
    EXPECT_EQ(replaceConfirmation(settings(true, "COW", true, true, "")),
              "Find records where field Last Name\rexactly matches: \"COW\"  (case sensitive)\r"
              "and delete the entire field ");
    EXPECT_EQ(replaceConfirmation(settings(true, "", true, false, "")),
              "Find records where field Last Name\ris empty \rand delete the matching text ");
}

class ReplaceRun : public ::testing::Test {
protected:
    void SetUp() override {
        // Record 5 is 28 A's and an x, too long to take a "za" for each A.
        table_ = bulkTable(dir_, {{{"LNAME", "Adams"}, {"CITY", "Boston"}},
                                  {{"LNAME", "Baker"}, {"CITY", "Salem"}},
                                  {{"LNAME", "Abbot"}, {"ISDEL", "T"}},
                                  {{"LNAME", "Aaron"}, {"*", ""}},
                                  {{"LNAME", std::string(28, 'A') + "x"}}});
        ASSERT_TRUE(table_);
        // Ordered by the very field being changed.
        table_->setOrder("LNAME");
    }
    QTemporaryDir dir_;
    std::optional<xbase::Table> table_;
};

TEST_F(ReplaceRun, EachFoundRecordIsWrittenOnceAndTheTagsFollow) {
    const ReplaceResult result =
        SearchReplaceRun(*table_, settings(false, "a", false, false, "za"), "").run();
    EXPECT_EQ(result.replaced, 3u);
    EXPECT_EQ(result.skipped, 1u);  // 28 A's would become 56 characters
    EXPECT_EQ(result.message,
              "Replaced 3 records\r\nSkipped 1 records: the new value would not fit the field");
    EXPECT_EQ(column(*table_, "LNAME"),
              (std::vector<std::string>{"zadzams", "Bzaker", "zabbot", "Aaron",
                                        std::string(28, 'A') + "x"}));
    // Each record moves to its new place in the LNAME tag and appears once, although the run walks
    // the very order it changes. The deleted Aaron is left out.
    EXPECT_EQ(inOrder(*table_, "LNAME"), (std::vector<std::string>{std::string(28, 'A') + "x",
                                                                   "Bzaker", "zabbot", "zadzams"}));
}

TEST_F(ReplaceRun, FilterChoosesTheRecords) {
    // An exact empty search with whole replace fills only empty CITY values with "Dover".
    ReplaceSettings s = settings(true, "", true, true, "Dover", "CITY");
    s.filteredOnly = true;
    // The filter "LNAME = \"A\"" picks the names starting with A; Adams has Boston, and Aaron is
    // deleted, so records 3 and 5 change.
    const ReplaceResult result = SearchReplaceRun(*table_, s, "LNAME = \"A\"").run();
    EXPECT_EQ(result.replaced, 2u);
    EXPECT_EQ(column(*table_, "CITY"),
              (std::vector<std::string>{"Boston", "Salem", "Dover", "", "Dover"}));
}

TEST_F(ReplaceRun, AValueTheFileCannotHoldWritesNothing) {
    const ReplaceResult result =
        SearchReplaceRun(*table_, settings(false, "a", false, false, "Ж"), "").run();
    ASSERT_TRUE(result.refusal);
    EXPECT_EQ(result.message, *result.refusal);
    EXPECT_EQ(result.replaced, 0u);
    EXPECT_EQ(column(*table_, "LNAME")[0], "Adams");
}

}  // namespace
}  // namespace vm::test
