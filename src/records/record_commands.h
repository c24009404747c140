#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace xbase {
class Table;
}

namespace vm {

// The fields a clone copies besides the memo; TAG and ISDEL stay behind, so
// the clone is untagged and not deleted.
const QStringList& clonedFields();

// Appends a copy of the current record (fields above and memo) and leaves
// it current. Returns its record number.
std::uint32_t cloneRecord(xbase::Table& table);

// The TAG value after a toggle: empty when it holds the global id, the id
// otherwise.
QString toggledTag(const QString& tag, const QString& globalTagId);

// Toggles the current record's tag and writes it.
void toggleRecordTag(xbase::Table& table, const QString& globalTagId);

// Which groups of lines Copy To Clipboard puts out.
struct ClipboardGroups {
    bool name = true;
    bool address = true;
    bool phones = true;
    bool codes = true;
    bool comments = true;
};

inline constexpr int clipboardLineLimit = 198;
inline constexpr int clipboardTextLimit = 1000;

// The record as text for the clipboard: one line per part, each ending
// CR LF, empty lines left out. `value` gives a field without trailing
// blanks. Lines are cut at clipboardLineLimit characters and the text stops
// at the last whole line within clipboardTextLimit.
QString clipboardText(const std::function<QString(const char* field)>& value,
                      const ClipboardGroups& groups);

}  // namespace vm
