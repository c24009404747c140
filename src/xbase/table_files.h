#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "dbf_header.h"
#include "file_io.h"
#include "memo_file.h"

namespace xbase::detail {

// Suffix of the files a pack writes before it renames them into place.
inline constexpr const char* kPackSuffix = ".packtmp";

// A companion file name for a table (memo, index): same base name, the
// extension in the table name's letter case.
std::string companionName(const std::filesystem::path& table, const char* ext);

std::filesystem::path withSuffix(const std::filesystem::path& p, const char* suffix);

// The memo file that belongs to a table, by the one rule that reading,
// packing and recovery share: the kind the version byte names; for a table
// whose version byte names none but which has memo fields, an FPT beside it
// when there is one, else a DBT. `path` is empty when the file is missing;
// `name` is the name it should have.
struct MemoLocation {
    MemoFile::Kind kind = MemoFile::Kind::Fpt;
    std::filesystem::path path;
    std::string name;
};
std::optional<MemoLocation> memoLocationFor(const std::filesystem::path& table,
                                            const DbfHeader& header);

// With the table locked: finishes a pack that a kill interrupted once its new
// files were complete, or removes what it left when they were not; removes
// an index build's leftover temporary file. When it puts a new table file in
// place, it returns that file opened in `mode` and locked before the rename,
// so no other process can take it in between. Throws Error(Io) only when a
// finished pack cannot be put in place (the table must not be read then).
std::optional<File> recoverInterruptedWork(const std::filesystem::path& table, File::Mode mode);

}  // namespace xbase::detail
