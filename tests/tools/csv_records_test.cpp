/*
 * Table-driven tests of readCsvRecords. Each valid case gives an input text and the records it
 * should yield, each with the line its record starts on and its values. Each malformed case gives
 * an input that must throw a Format error with a message naming a line. PrintTo and the naming
 * lambdas make each case appear under its own name in test output.
 */
#include "csv_records.h"

#include <gtest/gtest.h>

#include "xbase/error.h"

namespace {

using vm::tools::CsvRecord;
using vm::tools::readCsvRecords;

struct RecordsCase {
    const char* name;
    std::string text;
    std::vector<CsvRecord> expected;
};

void PrintTo(const RecordsCase& c, std::ostream* os) {
    *os << c.name;
}

class CsvRecordsTest : public ::testing::TestWithParam<RecordsCase> {};

TEST_P(CsvRecordsTest, SplitsValuesAndCountsLines) {
    const RecordsCase& c = GetParam();
    std::vector<CsvRecord> got = readCsvRecords(c.text);
    // Sizes are compared first, with ASSERT, so the indexed loop never reads past either vector.
    ASSERT_EQ(got.size(), c.expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].line, c.expected[i].line) << "record " << i;
        EXPECT_EQ(got[i].values, c.expected[i].values) << "record " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rfc4180, CsvRecordsTest,
    ::testing::Values(
        RecordsCase{"CrLf", "a,b\r\nc,d\r\n", {{1, {"a", "b"}}, {2, {"c", "d"}}}},
        RecordsCase{"LfAndNoFinalBreak", "a,b\nc,d", {{1, {"a", "b"}}, {2, {"c", "d"}}}},
        RecordsCase{"EmptyValues", ",x,\r\n", {{1, {"", "x", ""}}}},
        RecordsCase{"QuotedComma", "\"Smith, J\",2\r\n", {{1, {"Smith, J", "2"}}}},
        RecordsCase{"DoubledQuote", "\"5 \"\"x\"\" 3\",1\r\n", {{1, {"5 \"x\" 3", "1"}}}},
        RecordsCase{"EmptyQuoted", "\"\",a\r\n", {{1, {"", "a"}}}},
        RecordsCase{"LineBreakInsideQuotes",
                    "\"two\r\nlines\",a\r\nb,c\r\n",
                    {{1, {"two\r\nlines", "a"}}, {3, {"b", "c"}}}},
        RecordsCase{"BlankLinesSkippedButCounted", "a\r\n\r\n\nb\r\n", {{1, {"a"}}, {4, {"b"}}}},
        RecordsCase{"ByteOrderMark", "\xEF\xBB\xBFh\xC3\xA9,x\r\n", {{1, {"h\xC3\xA9", "x"}}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct MalformedCase {
    const char* name;
    std::string text;
    const char* message;
};

void PrintTo(const MalformedCase& c, std::ostream* os) {
    *os << c.name;
}

class CsvMalformedTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(CsvMalformedTest, NamesTheLine) {
    const MalformedCase& c = GetParam();
    try {
        readCsvRecords(c.text);
        FAIL() << "no error";
    } catch (const xbase::Error& e) {
        EXPECT_EQ(e.kind(), xbase::Error::Kind::Format);
        EXPECT_STREQ(e.what(), c.message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rfc4180, CsvMalformedTest,
    ::testing::Values(MalformedCase{"UnclosedQuote", "a,b\r\nc,\"open\r\nmore\r\n",
                                    "line 2: a quoted value is not closed"},
                      MalformedCase{"TextAfterClosingQuote", "a\r\n\"x\"y,b\r\n",
                                    "line 2: text after the closing quote of a value"},
                      MalformedCase{"QuoteInsideBareValue", "a\r\nb\r\n5\"x,1\r\n",
                                    "line 3: a quote inside a value that is not quoted"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
