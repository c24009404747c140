/*
 * Tests the CSV reader and writer. readBytes and readAll drain a CsvReader up to its first non-Row
 * status, which the tests compare with End or a specific error. Reader cases cover field and row
 * shapes, line numbers across quoted line breaks, the per-row character limit and its opt-out, an
 * unclosed final quote, streaming from a QIODevice in odd block sizes with growing offsets, and a
 * failed read. Writer tests check minimal quoting, and that every written row reads back unchanged
 * in both quoting modes.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <sstream>

#include "core/test_support.h"
#include "exchange/csv_reader.h"
#include "exchange/csv_writer.h"

using namespace vm;

namespace {

using Rows = std::vector<QStringList>;

QStringList listOf(const CsvRow& row) {
    return QStringList(row.fields.begin(), row.fields.end());
}

// Every row until the end; an error stops it and is returned.
Rows readAll(CsvReader& reader, CsvReader::Status* stop = nullptr,
             std::vector<qint64>* lines = nullptr) {
    Rows rows;
    CsvRow row;
    CsvReader::Status status;
    // Stops at the first status other than Row, so nothing after an error is read here; tests that
    // go on past an error call next() themselves.
    while ((status = reader.next(row)) == CsvReader::Status::Row) {
        rows.push_back(listOf(row));
        if (lines) lines->push_back(row.line);
    }
    if (stop) *stop = status;
    return rows;
}

Rows readBytes(const QByteArray& bytes, CsvReader::Status* stop = nullptr) {
    CsvReader reader(bytes);
    return readAll(reader, stop);
}

TEST(CsvReader, ReadsTheShapesOfFieldsAndRows) {
    struct Case {
        const char* name;
        QByteArray input;
        Rows rows;
    };
    // Lines may end in CRLF, LF or a lone CR; a quote opens quoting only at a field's start, text
    // after a closing quote is appended, blanks are kept, an empty line is one empty field, and
    // bytes that are not valid UTF-8 read as Windows-1252.
    const Case cases[] = {
        {"plain", "a,b,c\r\nd,e,f\r\n", {{"a", "b", "c"}, {"d", "e", "f"}}},
        {"LF lines, no final break", "a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
        {"lone CR lines", "a\rb\r", {{"a"}, {"b"}}},
        {"quoted comma", "1,\"Smith, John\",3\n", {{"1", "Smith, John", "3"}}},
        {"doubled quotes", "\"a\"\"b\"\n", {{"a\"b"}}},
        {"doubled quotes then comma", "\"a\"\"b\",c\n", {{"a\"b", "c"}}},
        {"empty quoted", "\"\",x\n", {{"", "x"}}},
        {"line breaks inside quotes",
         "\"line 1\r\nline 2\nline 3\",z\r\n",
         {{"line 1\r\nline 2\nline 3", "z"}}},
        {"empty lines are one empty field", "a\r\n\r\n\nb\r\n", {{"a"}, {""}, {""}, {"b"}}},
        {"trailing comma", "a,\n", {{"a", ""}}},
        {"short and long rows",
         "a,b,c\nd\ne,f,g,h\n",
         {{"a", "b", "c"}, {"d"}, {"e", "f", "g", "h"}}},
        {"quote inside an unquoted field", "5\" disk,x\n", {{"5\" disk", "x"}}},
        {"text after the closing quote", "\"ab\"cd,e\n", {{"abcd", "e"}}},
        {"blanks kept", " a , \"b\" \n", {{" a ", " \"b\" "}}},
        {"byte order mark", "\xEF\xBB\xBF\"Name\",x\r\n", {{"Name", "x"}}},
        {"UTF-8 text", "M\xC3\xBCller,\xE2\x82\xAC\n", {{"Müller", "€"}}},
        {"Windows-1252 text", "M\xFCller,\x80\n", {{"Müller", "€"}}},
        {"empty input", "", {}},
    };
    for (const Case& c : cases) {
        CsvReader::Status stop;
        EXPECT_EQ(readBytes(c.input, &stop), c.rows) << c.name;
        EXPECT_EQ(stop, CsvReader::Status::End) << c.name;
    }
}

TEST(CsvReader, ReportsAnOverlongRowByItsLineAndGoesOn) {
    const QByteArray longRow = "\"" + QByteArray(2100, 'x') + "\r\nmore\",y";
    const QByteArray input = "a,b\r\n\"two\r\nlines\",c\r\n" + longRow + "\r\nlast,row\r\n";
    CsvReader reader(input);
    CsvRow row;
    ASSERT_EQ(reader.next(row), CsvReader::Status::Row);
    ASSERT_EQ(reader.next(row), CsvReader::Status::Row);
    EXPECT_EQ(row.line, 2);
    ASSERT_EQ(reader.next(row), CsvReader::Status::RowTooLong);
    EXPECT_EQ(row.line, 4);
    ASSERT_EQ(reader.next(row), CsvReader::Status::Row);
    EXPECT_EQ(listOf(row), QStringList({"last", "row"}));
    EXPECT_EQ(row.line, 6);
    EXPECT_EQ(reader.next(row), CsvReader::Status::End);
}

TEST(CsvReader, LimitCountsCharactersNotBytes) {
    // 2048 characters pass, 2049 do not; ü is two bytes but one character.
    const QByteArray fits = QByteArray(2046, 'a') + "\xC3\xBC" + "b";
    const QByteArray over = fits + "c";
    CsvReader::Status stop;
    EXPECT_EQ(readBytes(fits + "\r\n", &stop).size(), 1u);
    EXPECT_EQ(stop, CsvReader::Status::End);
    EXPECT_TRUE(readBytes(over + "\r\n", &stop).empty());
    EXPECT_EQ(stop, CsvReader::Status::RowTooLong);
    CsvReadOptions options;
    // A maxRowLength of 0 turns the limit off, so the row that failed above reads as one row.
    options.maxRowLength = 0;
    CsvReader unlimited(over, options);
    EXPECT_EQ(readAll(unlimited).size(), 1u);
}

TEST(CsvReader, UnclosedQuoteAtTheEndIsReportedWithWhatWasRead) {
    CsvReader reader(QByteArray("a,b\n\"open,c\nd"));
    CsvRow row;
    ASSERT_EQ(reader.next(row), CsvReader::Status::Row);
    ASSERT_EQ(reader.next(row), CsvReader::Status::UnclosedQuote);
    EXPECT_EQ(row.line, 2);
    EXPECT_EQ(listOf(row), QStringList({"open,c\nd"}));
    EXPECT_EQ(reader.next(row), CsvReader::Status::End);
}

TEST(CsvReader, StreamsAcrossBlocksAndReportsProgress) {
    // Rows of 48 bytes over two lines; with blocks of 1 and 7 bytes every
    // quote, CR and LF falls on a block boundary somewhere.
    QByteArray input;
    const int rows = 3000;
    for (int i = 0; i < rows; ++i) {
        input += QByteArray::number(i).rightJustified(6, '0') +
                 ",\"quoted, with \"\" and\r\nbreak\"," + QByteArray(11, 'z') + "\r\n";
    }
    // A 64 KiB block takes the input in few reads; in every block size offset() must grow after
    // each row and equal the input size at End, while size() reports the whole device up front.
    for (const qsizetype block : {qsizetype(1), qsizetype(7), qsizetype(64 * 1024)}) {
        QBuffer device(&input);
        ASSERT_TRUE(device.open(QIODevice::ReadOnly));
        CsvReadOptions options;
        options.blockSize = block;
        CsvReader reader(device, options);
        EXPECT_EQ(reader.size(), input.size());
        CsvRow row;
        qint64 lastOffset = 0;
        for (int i = 0; i < rows; ++i) {
            ASSERT_EQ(reader.next(row), CsvReader::Status::Row) << i;
            ASSERT_EQ(listOf(row), QStringList({QString::number(i).rightJustified(6, '0'),
                                                "quoted, with \" and\r\nbreak", QString(11, 'z')}))
                << block << " " << i;
            ASSERT_EQ(row.line, 2 * i + 1);
            ASSERT_GT(reader.offset(), lastOffset);
            lastOffset = reader.offset();
        }
        EXPECT_EQ(reader.next(row), CsvReader::Status::End);
        EXPECT_EQ(reader.offset(), input.size());
    }
}

TEST(CsvReader, ReadErrorIsReported) {
    QBuffer closed;  // never opened: reading fails
    CsvReader reader(closed);
    CsvRow row;
    EXPECT_EQ(reader.next(row), CsvReader::Status::ReadError);
}

TEST(CsvWriter, QuotesOnlyWhatNeedsIt) {
    using Strings = std::vector<std::string>;
    const CsvWriter::Options plain;
    // Fields with a comma, quote, CR or LF are quoted with inner quotes doubled; an empty field is
    // written bare unless quoteEveryField is set, and every row, even one with no fields, ends in
    // CRLF.
    EXPECT_EQ(CsvWriter::formatRow({"a", "b c", ""}, plain), "a,b c,\r\n");
    EXPECT_EQ(CsvWriter::formatRow({"x,y", "say \"hi\"", "l1\nl2", "cr\r"}, plain),
              "\"x,y\",\"say \"\"hi\"\"\",\"l1\nl2\",\"cr\r\"\r\n");
    EXPECT_EQ(CsvWriter::formatRow(Strings{}, plain), "\r\n");
    EXPECT_EQ(CsvWriter::formatRow({"a", ""}, {.quoteEveryField = true}), "\"a\",\"\"\r\n");
    // A field that starts with the byte order mark is quoted, so that reading it back does not
    // strip it as the file's mark.
    EXPECT_EQ(CsvWriter::formatRow({"\xEF\xBB\xBFx"}, plain), "\"\xEF\xBB\xBFx\"\r\n");
}

TEST(CsvWriter, WhatIsWrittenReadsBackUnchanged) {
    // Rows cover one empty field against two, every kind of line break, fields made only of quotes
    // and commas, and characters beyond the Basic Multilingual Plane, all of which must survive
    // the UTF-8 round trip.
    const Rows rows = {
        {QString(QChar(0xFEFF)) + "mark first", " padded "},  // not taken for the file's mark
        {"Smith, John", "He said \"no\"", "two\r\nlines", "lf\nonly", "cr\ronly"},
        {""},
        {"", ""},
        {"\"", "\"\"", ",", "\"a,b\""},
        {QString::fromUtf8("Müller"), QString::fromUtf8("€ 5"), QString::fromUtf8("Жук 😀")},
    };
    for (const bool quoteAll : {false, true}) {
        std::ostringstream out;
        CsvWriter writer(out, {.quoteEveryField = quoteAll});
        for (const QStringList& row : rows) writer.writeTextRow(row);
        CsvReader::Status stop;
        EXPECT_EQ(readBytes(QByteArray::fromStdString(out.str()), &stop), rows) << quoteAll;
        EXPECT_EQ(stop, CsvReader::Status::End);
    }
}

}  // namespace
