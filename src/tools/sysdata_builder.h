#pragma once

#include <filesystem>

#include "sysdata_source.h"
#include "xbase/table.h"
#include "xbase/tag_build.h"

namespace vm::tools {

// Appends the source's rows to an open table whose fields match it. Numbers
// are checked as written (no more decimals than the field has) before the
// engine checks widths and the code page; every error names the source
// line. Throws xbase::Error.
void appendSourceRows(xbase::Table& table, const SysdataSource& source);

// Builds the table `dbf` (and its structural index with the one tag) from
// the source. Everything is made under temporary names in the target's
// directory and renamed into place, the index before the table, so a
// failed or interrupted build leaves the previous files (or none), never a
// half-made one. Throws xbase::Error.
void buildSysdataTable(const SysdataSource& source, const std::filesystem::path& dbf,
                       const xbase::TagDefinition& tag);

}  // namespace vm::tools
