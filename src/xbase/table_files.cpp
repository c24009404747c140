#include "table_files.h"

#include <cctype>

namespace xbase::detail {

namespace fs = std::filesystem;

std::optional<MemoFile::Kind> memoKindOf(std::uint8_t version) {
    switch (version) {
        case 0x83:
            return MemoFile::Kind::DbtIII;
        case 0x8B:
        case 0xCB:
        case 0x8E:
            return MemoFile::Kind::DbtIV;
        case 0xF5:
        case 0xFB:
        case 0x30:
        case 0x31:
        case 0x32:
            return MemoFile::Kind::Fpt;
        default:
            return std::nullopt;
    }
}

std::string companionName(const fs::path& table, const char* ext) {
    std::string extension = table.extension().string();
    bool lower = !extension.empty() && extension.size() > 1 &&
                 std::islower(static_cast<unsigned char>(extension[1]));
    std::string e = ext;
    if (lower) {
        for (char& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return table.stem().string() + e;
}

fs::path withSuffix(const fs::path& p, const char* suffix) {
    return fs::path(p.string() + suffix);
}

// A pack replaces the memo file first and the table second. When a crash
// stopped it in between, the table's replacement is complete and waiting:
// finish the job. When both replacements are still there, the old files are
// untouched and the leftovers go.
void recoverInterruptedPack(const fs::path& table, const fs::path& memo) {
    std::error_code ec;
    fs::path tableTemp = withSuffix(table, kPackSuffix);
    if (!fs::exists(tableTemp, ec)) return;
    bool memoTempLeft = !memo.empty() && fs::exists(withSuffix(memo, kPackSuffix), ec);
    if (!memo.empty() && !memoTempLeft) {
        fs::rename(tableTemp, table, ec);
    } else {
        fs::remove(tableTemp, ec);
        if (!memo.empty()) fs::remove(withSuffix(memo, kPackSuffix), ec);
    }
}

}  // namespace xbase::detail
