#pragma once

#include <QStringList>
#include <ostream>
#include <string>
#include <vector>

namespace vm {

struct CsvWriteOptions {
    bool quoteEveryField = false;  // the address export's text format quotes all
    char delimiter = ',';
};

// Writes rows of comma-separated values as RFC 4180 describes them, so that
// CsvReader gives back exactly the values written:
//  - a field is put in double quotes when it holds a comma, a quote, a line
//    break, starts with a byte order mark, or always with quoteEveryField;
//    quotes inside are doubled;
//  - every row ends in CR LF; a row of no fields is written as one empty field.
class CsvWriter {
public:
    using Options = CsvWriteOptions;

    explicit CsvWriter(std::ostream& out) : out_(out) {}
    CsvWriter(std::ostream& out, Options options) : out_(out), options_(options) {}

    // Fields are bytes, written as given (UTF-8 from the callers we have).
    void writeRow(const std::vector<std::string>& fields);
    // Fields as text, written in UTF-8.
    void writeTextRow(const QStringList& fields);

    // One row as it would be written, line break included.
    static std::string formatRow(const std::vector<std::string>& fields, Options options);

private:
    std::ostream& out_;
    Options options_;
};

}  // namespace vm
