#pragma once
// The independent reader of compound indexes (Debian's Perl XBase
// index_dump), run on one tag.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace indexdump {

using Entries = std::vector<std::pair<std::string, std::uint32_t>>;

// Each entry's key as the reader prints it and its record number. The
// reader is told how to decode keys: "char", or "num" for numeric and date
// keys (a date prints as its Julian day number).
inline Entries dumpTag(const std::filesystem::path& cdx, const std::string& tag,
                       const std::string& type = "char") {
    // A damaged tree can send the reader round in circles: give it a limit.
    const std::string command =
        "timeout 120 index_dump --type=" + type + " '" + cdx.string() + "' " + tag + " 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) ADD_FAILURE() << "cannot run index_dump";
    Entries out;
    std::string line;
    int c;
    while (pipe && (c = std::fgetc(pipe.get())) != EOF) {
        if (c != '\n') {
            line += static_cast<char>(c);
            continue;
        }
        const auto space = line.rfind(' ');
        if (space == std::string::npos) {
            ADD_FAILURE() << "index_dump said: " << line;
            return out;
        }
        out.emplace_back(line.substr(0, space),
                         static_cast<std::uint32_t>(std::stoul(line.substr(space + 1))));
        line.clear();
    }
    return out;
}

}  // namespace indexdump
