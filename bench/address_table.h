#pragma once

#include <cstdint>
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

}  // namespace vm::bench
