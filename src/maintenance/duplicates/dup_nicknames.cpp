/*
 * Builds a lookup from first names to the numbered groups of a nickname file, where each usable
 * line becomes one group, and answers whether two names share a group. parse splits each line at
 * its first colon, takes the text before it as one name and the words after it as the others, and
 * maps each name's compared form to the groups it appears in. load feeds a whole file to parse,
 * and nicknameTablePath picks the first of two candidate locations that exists.
 */
#include "maintenance/duplicates/dup_nicknames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace vm {

namespace {

// The compared form of a name from the table: ASCII letters, upper case.
std::string comparedForm(std::string_view word) {
    std::string out;
    for (const char c : word) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            // Clearing bit 0x20 upper-cases an ASCII letter; every other byte, digits, apostrophes
            // and non-ASCII bytes included, is dropped, so "O'Brien" gives "OBRIEN".
            out += static_cast<char>(c & ~0x20);
        }
    }
    return out;
}

std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t at = 0;
    while (at < text.size()) {
        // Blanks, tabs and commas all separate words, so "Bob, Rob" and "Bob Rob" give the same
        // two words.
        const std::size_t start = text.find_first_not_of(" \t,", at);
        if (start == std::string_view::npos) break;
        const std::size_t end = std::min(text.find_first_of(" \t,", start), text.size());
        out.push_back(text.substr(start, end - start));
        at = end;
    }
    return out;
}

}  // namespace

NicknameTable NicknameTable::parse(std::string_view text) {
    NicknameTable table;
    std::uint32_t group = 0;
    std::size_t at = 0;
    // The <= test still reads a last line that has no newline; once at passes the text's size, the
    // loop ends.
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        const std::size_t colon = line.find(':');
        // The colon is required, since the text before it is taken as the full name.
        if (line.empty() || line.front() == '#' || colon == std::string_view::npos) continue;
        std::vector<std::string_view> names = words(line.substr(colon + 1));
        names.insert(names.begin(), line.substr(0, colon));
        bool any = false;
        for (const std::string_view name : names) {
            const std::string form = comparedForm(name);
            if (form.empty()) continue;
            std::vector<std::uint32_t>& groups = table.groups_[form];
            // A name written twice on one line records that line's group once; a name on several
            // lines gets each line's group in ascending order.
            if (groups.empty() || groups.back() != group) groups.push_back(group);
            any = true;
        }
        // Group numbers advance only for lines that gave at least one name, so they run from 0
        // without gaps.
        if (any) ++group;
    }
    return table;
}

std::optional<NicknameTable> NicknameTable::load(const QString& path) {
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray text = file.readAll();
    return parse(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
}

const std::vector<std::uint32_t>& NicknameTable::groupsOf(std::string_view name) const {
    // A static empty vector lets an unknown name be answered by reference, like a known one.
    static const std::vector<std::uint32_t> none;
    const auto found = groups_.find(std::string(name));
    return found == groups_.end() ? none : found->second;
}

bool NicknameTable::related(std::string_view a, std::string_view b) const {
    // Identical names are not counted as related; nameReasons treats equal first names on its own.
    if (a == b) return false;
    const std::vector<std::uint32_t>& first = groupsOf(a);
    const std::vector<std::uint32_t>& second = groupsOf(b);
    return std::any_of(first.begin(), first.end(), [&](std::uint32_t group) {
        return std::find(second.begin(), second.end(), group) != second.end();
    });
}

QString nicknameTablePath(const QString& programDir) {
    const QDir program(programDir);
    // The installation's share folder is tried before the folder beside the program; cleanPath
    // resolves the "..".
    for (const QString& relative : {QStringLiteral("../share/velmontra/maintenance/nicknames.txt"),
                                    QStringLiteral("maintenance/nicknames.txt")}) {
        const QString path = QDir::cleanPath(program.filePath(relative));
        if (QFileInfo(path).isFile()) return path;
    }
    return {};
}

}  // namespace vm
