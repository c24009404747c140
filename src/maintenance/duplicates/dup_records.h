#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace xbase {
class Table;
class CodePage;
}  // namespace xbase

namespace vm {

// The fields the duplicate check reads, of every record that takes part
// (neither marked deleted nor flagged in ISDEL), read in one sequential pass.
// Values are the table's bytes (its code page) without trailing blanks, kept
// in one buffer so a million records cost a few allocations.
class DupRecords {
public:
    enum Field { Last, First, Street, Zip, kFieldCount };

    // `keepGoing` is asked now and then (with the share read so far, 0..1);
    // false ends the reading early.
    static DupRecords read(xbase::Table& table, const std::function<bool(double)>& keepGoing = {});
    // Records given directly (tests, tools): values in the code page's bytes.
    explicit DupRecords(const xbase::CodePage& codePage) : codePage_(&codePage) {}
    void add(std::uint32_t recNo, std::string_view last, std::string_view first,
             std::string_view street, std::string_view zip);

    std::size_t size() const { return entries_.size(); }
    std::uint32_t recNo(std::size_t i) const { return entries_[i].recNo; }
    std::string_view value(std::size_t i, Field field) const {
        const Entry& e = entries_[i];
        return {bytes_.data() + e.offset[field], e.length[field]};
    }
    const xbase::CodePage& codePage() const { return *codePage_; }
    // The value as UTF-8, for showing it.
    std::string text(std::size_t i, Field field) const;
    bool stopped() const { return stopped_; }

private:
    struct Entry {
        std::uint32_t recNo;
        std::uint32_t offset[kFieldCount];
        std::uint8_t length[kFieldCount];
    };
    void push(std::uint32_t recNo, const std::string_view (&values)[kFieldCount]);

    std::vector<Entry> entries_;
    std::string bytes_;
    const xbase::CodePage* codePage_;
    bool stopped_ = false;
};

}  // namespace vm
