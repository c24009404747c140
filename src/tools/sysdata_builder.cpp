#include "sysdata_builder.h"

#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "xbase/error.h"

namespace vm::tools {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void rowError(const CsvRecord& row, xbase::Error::Kind kind, const std::string& why) {
    throw xbase::Error(kind, "line " + std::to_string(row.line) + ": " + why);
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Plain decimal notation only: the engine would also take "1e3" or "inf",
// and would round away decimals the field cannot hold.
void checkNumberText(const CsvRecord& row, const xbase::Field& field, std::string_view text) {
    std::string_view s = trimmed(text);
    if (s.empty()) return;
    std::size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    std::size_t intDigits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++intDigits;
    std::size_t fracDigits = 0;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) ++i, ++fracDigits;
    }
    if (i != s.size() || intDigits + fracDigits == 0) {
        rowError(row, xbase::Error::Kind::Field,
                 "Field " + field.name + ": \"" + std::string(s) + "\" is not a number");
    }
    if (fracDigits > static_cast<std::size_t>(field.decimals)) {
        rowError(row, xbase::Error::Kind::Field,
                 "Field " + field.name + ": \"" + std::string(s) + "\" has more than " +
                     std::to_string(field.decimals) + " decimals");
    }
}

// Removes a directory tree when the build leaves, whatever the outcome.
class ScratchDir {
public:
    explicit ScratchDir(fs::path path) : path_(std::move(path)) {
        std::error_code ec;
        fs::remove_all(path_, ec);
        fs::create_directories(path_, ec);
        if (ec) {
            throw xbase::Error(xbase::Error::Kind::Io,
                               path_.string() + ": cannot be created: " + ec.message());
        }
    }
    ~ScratchDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

void moveInto(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) {
        throw xbase::Error(xbase::Error::Kind::Io,
                           to.string() + ": cannot be replaced: " + ec.message());
    }
}

}  // namespace

void appendSourceRows(xbase::Table& table, const SysdataSource& source) {
    const xbase::RecordLayout& layout = table.layout();
    for (const CsvRecord& row : source.rows) {
        if (row.values.size() != layout.size()) {
            rowError(row, xbase::Error::Kind::Format,
                     std::to_string(row.values.size()) + " values, but the table has " +
                         std::to_string(layout.size()) + " fields");
        }
        table.append();
        for (std::size_t i = 0; i < layout.size(); ++i) {
            const xbase::Field& field = layout[i];
            if (field.type == xbase::FieldType::Numeric) checkNumberText(row, field, row.values[i]);
            try {
                table.setString(i, row.values[i]);
            } catch (const xbase::Error& e) {
                rowError(row, e.kind(), e.what());
            }
        }
        table.commit();
    }
}

void buildSysdataTable(const SysdataSource& source, const fs::path& dbf,
                       const xbase::TagDefinition& tag) {
    const fs::path dir = dbf.parent_path().empty() ? fs::path(".") : dbf.parent_path();
    ScratchDir scratch(dir / ("." + dbf.filename().string() + ".partial"));
    const fs::path work = scratch.path() / dbf.filename();
    {
        xbase::Table table = xbase::Table::create(work, source.fields);
        table.setBulkWrite(true);
        appendSourceRows(table, source);
        table.close();
    }
    {
        xbase::Table table = xbase::Table::open(work);
        table.createIndex({tag});
        table.close();
    }
    // The table goes last: it is what marks the build as done.
    for (const fs::directory_entry& entry : fs::directory_iterator(scratch.path())) {
        if (entry.path().filename() != dbf.filename()) {
            moveInto(entry.path(), dir / entry.path().filename());
        }
    }
    moveInto(work, dir / dbf.filename());
}

}  // namespace vm::tools
