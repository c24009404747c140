#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "csv_records.h"
#include "xbase/field.h"

namespace vm::tools {

// A system table as its CSV source describes it: the fields from the first
// line, then one row per record with exactly one value per field.
struct SysdataSource {
    std::vector<xbase::FieldDeclaration> fields;
    std::vector<CsvRecord> rows;
};

// Parses CSV text (UTF-8). Throws xbase::Error (Kind::Format) naming the
// line for a bad header or a row with the wrong number of values.
SysdataSource parseSysdataSource(std::string_view text);

// Reads and parses a file; messages start with the file's name.
SysdataSource readSysdataSource(const std::filesystem::path& csv);

}  // namespace vm::tools
