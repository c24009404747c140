#pragma once
// Running programs outside the test: the command line, and the other xBase
// libraries the interop and kill tests write and read tables with.

#include <sys/wait.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace vm::test {

struct ToolResult {
    int status = -1;
    std::string out, err;
};

inline std::string shellQuote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

inline std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the program with its arguments; output goes through files in
// `scratch`.
inline ToolResult runTool(const std::vector<std::string>& command,
                          const std::filesystem::path& scratch) {
    std::string line;
    for (const std::string& a : command) line += (line.empty() ? "" : " ") + shellQuote(a);
    const std::filesystem::path out = scratch / "tool.out", err = scratch / "tool.err";
    line += " >" + shellQuote(out.string()) + " 2>" + shellQuote(err.string());
    ToolResult r;
    const int raw = std::system(line.c_str());
    r.status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = fileText(out);
    r.err = fileText(err);
    return r;
}

// Whether the interpreter runs `probe` (an import, a use), as a reason to
// skip when it does not.
inline std::string missingTool(const std::vector<std::string>& probe, const std::string& package,
                               const std::filesystem::path& scratch) {
    const ToolResult r = runTool(probe, scratch);
    if (r.status == 0) return {};
    return "needs " + probe.front() + " with " + package + " (Debian package): " + r.err;
}

using TableRows = std::vector<std::map<std::string, std::string>>;

// The live records of a table as dbfread reads them (tests/xbase/interop's
// reader), text and memo fields by name; empty when dbfread failed.
inline TableRows readWithDbfread(const std::filesystem::path& table,
                                 const std::filesystem::path& scratch, std::string& error) {
    const std::filesystem::path reader =
        std::filesystem::path(VELMONTRA_SOURCE_DIR) / "tests/xbase/interop/read_with_dbfread.py";
    const ToolResult r =
        runTool({VELMONTRA_PYTHON, "-B", reader.string(), table.string()}, scratch);
    if (r.status != 0) {
        error = r.err;
        return {};
    }
    const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
    std::vector<std::string> names;
    for (const auto& f : json["fields"].toArray()) {
        names.push_back(f.toObject()["name"].toString().toStdString());
    }
    TableRows rows;
    for (const auto& record : json["records"].toArray()) {
        const QJsonArray values = record.toArray();
        auto& row = rows.emplace_back();
        for (qsizetype i = 0; i < values.size() && std::size_t(i) < names.size(); ++i) {
            if (values[i].isString())
                row[names[std::size_t(i)]] = values[i].toString().toStdString();
        }
    }
    return rows;
}

}  // namespace vm::test
