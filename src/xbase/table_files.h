#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "memo_file.h"

namespace xbase::detail {

// Suffix of the files a pack writes before it renames them into place.
inline constexpr const char* kPackSuffix = ".packtmp";

// The memo file kind a DBF version byte implies, if any.
std::optional<MemoFile::Kind> memoKindOf(std::uint8_t version);

// A companion file name for a table (memo, index): same base name, the
// extension in the table name's letter case.
std::string companionName(const std::filesystem::path& table, const char* ext);

std::filesystem::path withSuffix(const std::filesystem::path& p, const char* suffix);

// Finishes or rolls back a pack that a crash interrupted.
void recoverInterruptedPack(const std::filesystem::path& table, const std::filesystem::path& memo);

}  // namespace xbase::detail
