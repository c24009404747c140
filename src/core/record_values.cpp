#include "core/record_values.h"

#include "xbase/error.h"
#include "xbase/table.h"

namespace vm {

void requireFits(const xbase::Table& table, const RecordValues& values) {
    for (const auto& [name, text] : values) {
        if (auto why = table.refusal(table.requireField(name), text)) {
            throw xbase::Error(xbase::Error::Kind::Field, *why);
        }
    }
}

namespace {

void store(xbase::Table& table, const RecordValues& values, bool append) {
    requireFits(table, values);
    if (append) table.append();
    try {
        for (const auto& [name, text] : values) table.setString(name, text);
        table.commit();
    } catch (...) {
        if (table.isModified()) table.revert();
        throw;
    }
}

}  // namespace

void writeRecord(xbase::Table& table, const RecordValues& values) {
    store(table, values, false);
}

void appendRecord(xbase::Table& table, const RecordValues& values) {
    store(table, values, true);
}

}  // namespace vm
