/*
 * Reads the last name, first name, street and ZIP of every record that takes part, in one scan,
 * into a compact store: one Entry per record holding offsets and lengths into a single byte
 * buffer. read and add both go through push, so records read from a table and records given
 * directly are stored alike, and value returns a view into that buffer.
 */
#include "maintenance/duplicates/dup_records.h"

#include "xbase/field_value.h"
#include "xbase/table.h"

namespace vm {

namespace {

std::string_view trimmedRight(const char* data, int width) {
    std::string_view value(data, static_cast<std::size_t>(width));
    const auto end = value.find_last_not_of(' ');
    // An all-blank field gives an empty view.
    return end == std::string_view::npos ? std::string_view{} : value.substr(0, end + 1);
}

}  // namespace

DupRecords DupRecords::read(xbase::Table& table, const std::function<bool(double)>& keepGoing) {
    DupRecords records(table.codePage());
    const xbase::RecordLayout& layout = table.layout();
    const xbase::Field* fields[kFieldCount] = {
        &layout[table.requireField("LNAME")], &layout[table.requireField("FNAME")],
        &layout[table.requireField("STREET")], &layout[table.requireField("ZIP")]};
    const xbase::Field& isdel = layout[table.requireField("ISDEL")];
    const std::uint32_t total = table.recordCount();
    records.entries_.reserve(total);
    records.bytes_.reserve(static_cast<std::size_t>(total) * 48);
    table.scan([&](const xbase::RecordView& record) {
        // Progress is asked only every 65,536 record numbers; a false answer ends the scan with
        // stopped_ set and keeps the records read so far.
        if (keepGoing && record.recNo % 65536 == 0 &&
            !keepGoing(static_cast<double>(record.recNo) / total)) {
            records.stopped_ = true;
            return false;
        }
        // Records whose deletion byte is '*' or whose ISDEL is true are skipped; returning true
        // continues the scan.
        if (record.data[0] == '*' || xbase::field_value::logical(isdel, record.data)) return true;
        std::string_view values[kFieldCount];
        for (int f = 0; f < kFieldCount; ++f) {
            // These views point into the scanned record's bytes; push copies them into bytes_
            // before the next record is read.
            values[f] = trimmedRight(record.data + fields[f]->offset, fields[f]->width);
        }
        records.push(record.recNo, values);
        return true;
    });
    return records;
}

void DupRecords::add(std::uint32_t recNo, std::string_view last, std::string_view first,
                     std::string_view street, std::string_view zip) {
    const std::string_view values[kFieldCount] = {last, first, street, zip};
    push(recNo, values);
}

void DupRecords::push(std::uint32_t recNo, const std::string_view (&values)[kFieldCount]) {
    Entry entry{};
    entry.recNo = recNo;
    for (int f = 0; f < kFieldCount; ++f) {
        // Fields are at most 254 bytes wide, so the length fits its byte.
        const std::string_view value = values[f].substr(0, 255);
        entry.offset[f] = static_cast<std::uint32_t>(bytes_.size());
        entry.length[f] = static_cast<std::uint8_t>(value.size());
        // bytes_ may reallocate on append, which is why entries hold offsets instead of pointers.
        bytes_.append(value);
    }
    entries_.push_back(entry);
}

std::string DupRecords::text(std::size_t i, Field field) const {
    // Converts through the table's code page; only for display, as comparison works on the raw
    // bytes.
    return codePage_->toUtf8(value(i, field));
}

}  // namespace vm
