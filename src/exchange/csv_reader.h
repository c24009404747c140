#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "exchange/text_encoding.h"

class QIODevice;

namespace vm {

// One row of a comma-separated file.
struct CsvRow {
    std::vector<QString> fields;  // never empty: an empty line is one empty field
    qint64 line = 0;              // the file line the row starts on, from 1
};

struct CsvReadOptions {
    // The longest row, in characters, the address import takes.
    static constexpr qsizetype kDefaultMaxRowLength = 2048;

    std::optional<TextEncoding> encoding;           // told from the bytes when empty
    qsizetype maxRowLength = kDefaultMaxRowLength;  // 0: no limit
    char delimiter = ',';
    qsizetype blockSize = 64 * 1024;  // bytes read from a device at a time
};

// Reads comma-separated values as RFC 4180 describes them, row by row, from a
// file or a byte buffer, without holding more than a block of the input:
//  - a field in double quotes may hold commas, line breaks and doubled quotes
//    (one quote each); a quote inside an unquoted field is kept as it is, and
//    text after a closing quote is added to the field;
//  - lines end in CR LF, LF or a lone CR; a line break that ends the input
//    does not start another row;
//  - the encoding (UTF-8 with or without byte order mark, or Windows-1252)
//    is told from the first block unless given; each field is decoded on its
//    own, so a Windows-1252 value in a UTF-8 file reads right too;
//  - a row longer than the limit is not cut: it is passed over and reported
//    with the line it starts on.
class CsvReader {
public:
    using Options = CsvReadOptions;

    enum class Status {
        Row,            // `row` holds the next row
        End,            // no more rows
        RowTooLong,     // the row starting at row.line was passed over; reading may go on
        UnclosedQuote,  // the input ended inside quotes; `row` holds what was read
        ReadError,      // the device failed; nothing more is read
    };

    // Reads from an open device, which must outlive the reader.
    explicit CsvReader(QIODevice& device, Options options = {});
    explicit CsvReader(QByteArray bytes, Options options = {});

    Status next(CsvRow& row);

    // Bytes of the input taken so far (byte order mark included): with
    // size(), the progress of a long import.
    qint64 offset() const { return consumedBefore_ + qint64(pos_); }
    // The input's size; -1 when the device cannot tell.
    qint64 size() const { return size_; }
    // The encoding read or given; valid after the first next().
    TextEncoding encoding() const { return encoding_; }

private:
    enum class State { FieldStart, Unquoted, Quoted, QuoteInQuoted };

    bool fill();  // more bytes into the buffer; false at the end or on an error
    void start();
    void take(char c);  // a byte of the row's text
    void keep(char c);  // a byte of the field being read
    void endField();
    Status finishRow(CsvRow& row);
    void countLine(char c);

    QIODevice* device_ = nullptr;
    Options options_;
    QByteArray buffer_;
    qsizetype pos_ = 0;
    qint64 consumedBefore_ = 0;  // input bytes dropped from the buffer's front
    qint64 size_ = -1;
    bool atEnd_ = false;
    bool readFailed_ = false;
    bool started_ = false;
    TextEncoding encoding_ = TextEncoding::Utf8;

    State state_ = State::FieldStart;
    std::vector<std::string> rawFields_;  // the row's fields as bytes; reused
    std::size_t fieldCount_ = 0;
    std::string current_;  // the field being read
    qsizetype rowLength_ = 0;
    bool tooLong_ = false;
    bool skipLineFeed_ = false;  // a CR ended the last row; an LF right after it belongs to it
    bool previousWasCr_ = false;
    qint64 line_ = 1;
    qint64 rowLine_ = 1;
};

}  // namespace vm
