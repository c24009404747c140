#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "xbase/table.h"

namespace vm::cli {

// Commands and columns that know address files, over the address core.
// Messages the core would show in a window come back as the error text.
struct AddressOutcome {
    bool ok = true;
    std::string message;  // what went wrong, one line
};

AddressOutcome createAddressFile(const std::string& path);
// "valid", or the first tag the file lacks.
AddressOutcome checkAddressFile(const std::string& path, std::ostream& out);
// Pack and exactly the 26 tags, progress on `err`.
AddressOutcome rebuildAddressFile(xbase::Table& table, const xbase::ProgressFn& packProgress,
                                  const xbase::ProgressFn& tagProgress);

// The engine query of a filter file (.FLT) for an address file: the filter
// expression, built with the global tag id of the settings file, joined with
// "!ISDEL". A filter the main window would refuse is an error here.
AddressOutcome filterFileQuery(const std::string& filterFile, std::string& query);

// The calculated fields of the table's current record, by name, with the
// global tag id of the settings file; nothing for another name.
class CalculatedColumns {
public:
    static bool isCalculated(const std::string& name);
    CalculatedColumns();
    std::optional<std::string> value(const xbase::Table& table, const std::string& name) const;

private:
    struct Impl;
    std::shared_ptr<Impl> d_;
};

}  // namespace vm::cli
