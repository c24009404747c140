#include "table_files.h"

#include <cctype>

#include "error.h"
#include "file_io.h"

namespace xbase::detail {

namespace fs = std::filesystem;

namespace {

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

void removeQuietly(const fs::path& p) {
    std::error_code ec;
    if (!p.empty()) fs::remove(p, ec);
}

// A pack's table file proves the pack finished writing: its header is
// written last, after both new files reached the disk, and a whole table
// follows it.
std::optional<DbfHeader> finishedPackTable(const fs::path& temp) {
    try {
        File file(temp, File::Mode::ReadOnly);
        DbfHeader header = DbfHeader::read(file);
        const std::uint64_t end =
            header.headerLength + std::uint64_t(header.recordCount) * header.recordLength;
        char mark = 0;
        if (header.generation == 0 || file.size() != end + 1) return std::nullopt;
        if (file.readAt(end, &mark, 1) != 1 || mark != 0x1A) return std::nullopt;
        return header;
    } catch (const Error&) {
        return std::nullopt;
    }
}

void renameOrThrow(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) {
        throw Error(Error::Kind::Io, "An interrupted pack of " + to.string() +
                                         " could not be finished (" + ec.message() + ")");
    }
}

}  // namespace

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

std::optional<MemoLocation> memoLocationFor(const fs::path& table, const DbfHeader& header) {
    std::optional<MemoFile::Kind> kind = memoKindOf(header.version);
    if (!kind && !RecordLayout(header.fields).hasMemo()) return std::nullopt;
    const fs::path dir = table.parent_path();
    const fs::path fpt = findIgnoringCase(dir, companionName(table, ".FPT"));
    if (!kind) kind = !fpt.empty() ? MemoFile::Kind::Fpt : MemoFile::Kind::DbtIII;
    MemoLocation memo;
    memo.kind = *kind;
    memo.name = companionName(table, *kind == MemoFile::Kind::Fpt ? ".FPT" : ".DBT");
    memo.path = *kind == MemoFile::Kind::Fpt ? fpt : findIgnoringCase(dir, memo.name);
    return memo;
}

// A pack writes the new memo file, then the new table with its header last;
// it renames the memo file into place, then the table. So a finished table
// file means both are whole: put whatever is still waiting in place. Without
// it the originals were never touched: the leftovers go.
std::optional<File> recoverInterruptedWork(const fs::path& table, File::Mode mode) {
    const fs::path dir = table.parent_path();
    const fs::path tableTemp = withSuffix(table, kPackSuffix);
    const fs::path fptTemp = findIgnoringCase(dir, companionName(table, ".FPT") + kPackSuffix);
    const fs::path dbtTemp = findIgnoringCase(dir, companionName(table, ".DBT") + kPackSuffix);
    std::error_code ec;
    std::optional<File> replaced;
    if (fs::exists(tableTemp, ec)) {
        if (const std::optional<DbfHeader> header = finishedPackTable(tableTemp)) {
            const std::optional<MemoLocation> memo = memoLocationFor(table, *header);
            if (memo) {
                const fs::path memoPath = memo->path.empty() ? dir / memo->name : memo->path;
                const fs::path memoTemp = withSuffix(memoPath, kPackSuffix);
                if (fs::exists(memoTemp, ec)) renameOrThrow(memoTemp, memoPath);
            }
            replaced.emplace(tableTemp, mode);
            replaced->lockExclusive();
            renameOrThrow(tableTemp, table);
            syncDirectory(dir);
        } else {
            removeQuietly(tableTemp);
        }
    }
    removeQuietly(fptTemp);
    removeQuietly(dbtTemp);
    // An index build writes its file beside the index and renames it in.
    removeQuietly(findIgnoringCase(dir, companionName(table, ".CDX") + ".tmp"));
    return replaced;
}

}  // namespace xbase::detail
