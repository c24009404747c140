// Fuzz target for the layout stream reader and writer.
//
// Input: the bytes of a layout file. Every list in it is read; only a
// LayoutStreamError may come out. What was read must survive writing and
// reading again unchanged (compared as written bytes, so a NaN compares too).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "layout/layout_stream.h"

namespace {

using vm::layout::LayoutStreamError;
using vm::layout::LayoutStreamReader;
using vm::layout::LayoutStreamWriter;
using vm::layout::ObjectRecord;

std::string writeLists(const std::vector<std::vector<ObjectRecord>>& lists) {
    std::string bytes;
    LayoutStreamWriter writer(bytes);
    for (const auto& list : lists) writer.writeObjectList(list);
    return bytes;
}

std::vector<std::vector<ObjectRecord>> readLists(std::string_view bytes) {
    std::vector<std::vector<ObjectRecord>> lists;
    LayoutStreamReader reader(bytes);
    while (!reader.atEnd()) lists.push_back(reader.readObjectList());
    return lists;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::vector<ObjectRecord>> lists;
    try {
        lists = readLists(input);
    } catch (const LayoutStreamError&) {
        return 0;
    }
    const std::string once = writeLists(lists);
    std::string twice;
    try {
        twice = writeLists(readLists(once));
    } catch (const LayoutStreamError&) {
        std::abort();  // what we wrote must read back
    }
    if (once != twice) std::abort();
    return 0;
}
