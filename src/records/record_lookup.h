#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <utility>

namespace xbase {
class Table;
}

namespace vm {

// Look-ups in the open address file made while adding a record. Each leaves
// the table's record, order and Exact switch as it found them.

// CITY and STATE of the first record with this ZIP (ignoring letter case)
// in the ZIP order; nothing when none has it or the file lacks that tag.
std::optional<std::pair<QString, QString>> cityStateForZip(xbase::Table& table, const QString& zip);

// The record number of a record with these names (ignoring letter case)
// through the last-name order; nothing when either name is empty or none
// matches.
std::optional<std::uint32_t> findDuplicate(xbase::Table& table, const QString& first,
                                           const QString& last);

// The question asked about the table's current record as a possible
// duplicate.
QString duplicateQuestion(const xbase::Table& table);

}  // namespace vm
