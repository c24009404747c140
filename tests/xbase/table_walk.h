#pragma once
// The record numbers a table's current order walks through, either way.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "xbase/table.h"

namespace xbase::tabletest {

inline std::vector<std::uint32_t> walk(Table& t, bool backwards = false) {
    std::vector<std::uint32_t> out;
    if (backwards) {
        for (t.last(); !t.eof() && !t.bof(); t.prior()) out.push_back(t.recNo());
        std::reverse(out.begin(), out.end());
    } else {
        for (t.first(); !t.eof(); t.next()) out.push_back(t.recNo());
    }
    return out;
}

}  // namespace xbase::tabletest
