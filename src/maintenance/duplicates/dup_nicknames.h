#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vm {

// First names and their short forms (Robert: Bob, Rob, ...). Each line of
// the delivered file makes one group: a full name followed by a colon and
// its short forms. Names are kept as the duplicate check compares them:
// upper case, letters only. A short form may belong to several groups
// ("Pat" to Patricia and Patrick).
class NicknameTable {
public:
    // Lines "full: short short ..."; blank lines and lines starting with #
    // are skipped, as are lines without a colon.
    static NicknameTable parse(std::string_view text);
    // Nothing when the file cannot be read.
    static std::optional<NicknameTable> load(const QString& path);

    // The groups of a name in the compared form; empty when it has none.
    const std::vector<std::uint32_t>& groupsOf(std::string_view name) const;
    // Whether two different names share a group.
    bool related(std::string_view a, std::string_view b) const;
    bool empty() const { return groups_.empty(); }

private:
    std::unordered_map<std::string, std::vector<std::uint32_t>> groups_;
};

// Where the program in `programDir` finds the delivered table:
// share/velmontra/maintenance of its installation, else the maintenance/
// folder the build makes beside it. Empty when neither holds it.
QString nicknameTablePath(const QString& programDir);

}  // namespace vm
