/*
 * Formats rows as CSV lines. formatRow joins the fields with the delimiter, and appendField quotes
 * a field only when needsQuotes finds a reason or every field is to be quoted. writeRow sends the
 * line to the stream, and writeTextRow first turns text into UTF-8 bytes.
 */
#include "csv_writer.h"

#include <string_view>

namespace vm {

namespace {

bool needsQuotes(std::string_view field, char delimiter) {
    // A leading byte order mark would be taken for the file's own at its start.
    return field.find_first_of("\"\r\n") != std::string_view::npos ||
           field.find(delimiter) != std::string_view::npos || field.starts_with("\xEF\xBB\xBF");
}

void appendField(std::string& line, std::string_view field, CsvWriter::Options options) {
    if (!options.quoteEveryField && !needsQuotes(field, options.delimiter)) {
        line += field;
        return;
    }
    line += '"';
    for (char c : field) {
        // A quote inside the field is doubled, so a"b is written as "a""b".
        if (c == '"') line += '"';
        line += c;
    }
    line += '"';
}

}  // namespace

std::string CsvWriter::formatRow(const std::vector<std::string>& fields, Options options) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // The delimiter goes before every field but the first, so three fields give two
        // delimiters.
        if (i) line += options.delimiter;
        appendField(line, fields[i], options);
    }
    line += "\r\n";
    return line;
}

void CsvWriter::writeRow(const std::vector<std::string>& fields) {
    out_ << formatRow(fields, options_);
}

void CsvWriter::writeTextRow(const QStringList& fields) {
    std::vector<std::string> bytes;
    bytes.reserve(std::size_t(fields.size()));
    for (const QString& field : fields) bytes.push_back(field.toStdString());
    writeRow(bytes);
}

}  // namespace vm
