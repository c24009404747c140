#include "sysdata_source.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "field_header.h"
#include "xbase/error.h"

namespace vm::tools {

SysdataSource parseSysdataSource(std::string_view text) {
    std::vector<CsvRecord> records = readCsvRecords(text);
    if (records.empty()) {
        throw xbase::Error(xbase::Error::Kind::Format,
                           "line 1: the field declarations are missing");
    }
    if (records.front().line != 1) {
        throw xbase::Error(xbase::Error::Kind::Format,
                           "line 1: the first line must declare the fields");
    }
    SysdataSource source;
    source.fields = parseFieldHeader(records.front().values);
    for (std::size_t i = 1; i < records.size(); ++i) {
        CsvRecord& row = records[i];
        if (row.values.size() != source.fields.size()) {
            throw xbase::Error(xbase::Error::Kind::Format,
                               "line " + std::to_string(row.line) + ": " +
                                   std::to_string(row.values.size()) + " values, but " +
                                   std::to_string(source.fields.size()) + " fields are declared");
        }
        source.rows.push_back(std::move(row));
    }
    return source;
}

SysdataSource readSysdataSource(const std::filesystem::path& csv) {
    // A FIFO or a device would hold the open up; only files are read.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(csv, ec)) {
        throw xbase::Error(xbase::Error::Kind::Io, csv.string() + ": not a regular file");
    }
    std::ifstream in(csv, std::ios::binary);
    if (!in) throw xbase::Error(xbase::Error::Kind::Io, csv.string() + ": cannot be read");
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) throw xbase::Error(xbase::Error::Kind::Io, csv.string() + ": cannot be read");
    try {
        return parseSysdataSource(text);
    } catch (const xbase::Error& e) {
        throw xbase::Error(e.kind(), csv.filename().string() + ": " + e.what());
    }
}

}  // namespace vm::tools
