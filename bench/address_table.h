#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

#include "address_generator.h"
#include "xbase/table.h"

namespace vm::bench {

// Appends `count` generated address records (with memos) to an open table by
// bulk writing, then closes it. Records are generated in batches outside the
// timed part, so the figure is the engine's alone; `observe` sees each record
// as it is generated (to export it, say). Returns the seconds spent appending.
double appendAddresses(xbase::Table& table, std::uint32_t count,
                       const std::function<void(const AddressRecord&)>& observe = {});

// The same with the records `next` makes.
double appendAddressRecords(xbase::Table& table, std::uint32_t count,
                            const std::function<AddressRecord()>& next,
                            const std::function<void(const AddressRecord&)>& observe = {});

// Makes a table of `count` generated addresses at `path` (replacing the
// table, memo and index there) in a child process, so that the memory it
// takes is not the caller's. `observe` sees each record as it is made,
// `finish` the closed table's path (to index it, say). False when the child
// failed.
bool makeAddressTableApart(const std::filesystem::path& path, std::uint32_t count,
                           const std::function<void(const AddressRecord&)>& observe = {},
                           const std::function<void(const std::filesystem::path&)>& finish = {});

}  // namespace vm::bench
