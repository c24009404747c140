#pragma once
// An address record for the one-record sheet: a letter in each stored field
// of the sheet, in printing order (A for Prefix, B for Last, ...), the date
// 15 March 2024 and the memo given.

#include <QString>
#include <QTemporaryDir>
#include <optional>

#include "labels/address_table_fixture.h"
#include "reports/single_record_sheet.h"
#include "xbase/table.h"

namespace vm::test {

inline constexpr int kSheetDateIndex = kSheetMemoIndex - 1;

// The letter stored in the sheet's field i (before the date).
inline QString sheetLetter(int i) {
    return QString(QChar(u'A' + i));
}

// Appends the record to the table and makes it current.
inline void appendSheetRecord(xbase::Table& table, const QString& memo) {
    table.append();
    for (int i = 0; i < kSheetDateIndex; ++i) {
        table.setString(kSheetFields[i].field, sheetLetter(i).toStdString());
    }
    table.setString("DATE", "20240315");
    table.setLogical(table.requireField("ISDEL"), false);
    table.setMemo(table.requireField("MEMO"), memo.toStdString());
    table.commit();
}

inline std::optional<xbase::Table> sheetRecordTable(const QTemporaryDir& dir, const QString& memo) {
    std::optional<xbase::Table> table = addressTable(dir, {});
    if (!table) return std::nullopt;
    appendSheetRecord(*table, memo);
    table->first();
    return table;
}

}  // namespace vm::test
