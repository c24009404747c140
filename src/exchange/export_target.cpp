/*
 * Checks an export target and replaces a table at it. checkExportTarget compares the target with
 * every file of the source table, found by stem in any letter case, and makes sure its folder
 * exists. StagedTable makes a new hidden folder beside the target for the new table. install moves
 * the files into place in a fixed order, syncing the folder after each step, and the destructor
 * removes the folder whether or not install ran.
 */
#include "exchange/export_target.h"

#include <fcntl.h>
#include <unistd.h>

#include <random>

#include "exchange/export_run.h"
#include "exchange/import_match.h"
#include "exchange/import_source.h"
#include "xbase/fault_points.h"
#include "xbase/table.h"

namespace vm {

namespace fs = std::filesystem;

namespace {

bool sameDirectory(const fs::path& a, const fs::path& b) {
    // An empty parent stands for the current folder, so "a.dbf" and "./b.dbf" are found to share a
    // folder.
    const fs::path da = a.parent_path().empty() ? fs::path(".") : a.parent_path();
    const fs::path db = b.parent_path().empty() ? fs::path(".") : b.parent_path();
    return sameFile(da, db);
}

// The files of the table that belongs to `table`'s name in any letter case:
// the table itself and its index and memo files.
std::vector<fs::path> filesOfName(const fs::path& table) {
    std::vector<fs::path> found;
    const fs::path dir = table.parent_path().empty() ? fs::path(".") : table.parent_path();
    const std::string stem = xbase::upperAscii(table.stem().string());
    std::error_code ec;
    // The error_code form does not throw; a folder that cannot be listed yields no files.
    for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec)) {
        const fs::path name = entry.path().filename();
        if (xbase::upperAscii(name.stem().string()) != stem) continue;
        const std::string ext = xbase::upperAscii(name.extension().string());
        // Only the table, index and memo extensions count, so X.TXT beside X.DBF is left alone.
        if (ext == ".DBF" || ext == ".CDX" || ext == ".FPT" || ext == ".DBT") {
            found.push_back(entry.path());
        }
    }
    return found;
}

void syncDirectory(const fs::path& dir) {
    // The sync makes the removals or renames before it last on disk before the next step begins; a
    // folder that cannot be opened is not synced.
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void checkExportTarget(const xbase::Table& source, const fs::path& target, ExportFormat format) {
    if (format == ExportFormat::Dbf && xbase::upperAscii(target.extension().string()) != ".DBF") {
        throw ExchangeError("Must have a .DBF extension");
    }
    const fs::path memo = source.memoPath();
    bool itself = sameFile(target, source.path()) || (!memo.empty() && sameFile(target, memo));
    for (const fs::path& f : filesOfName(source.path())) itself = itself || sameFile(target, f);
    // A DBF export replaces the target's memo and index in any letter case.
    if (format == ExportFormat::Dbf && sameDirectory(target, source.path()) &&
        xbase::upperAscii(target.stem().string()) ==
            xbase::upperAscii(source.path().stem().string())) {
        itself = true;
    }
    if (itself) throw ExchangeError("Cannot copy a file to itself!");
    const fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    if (!fs::is_directory(dir)) throw ExchangeError("no folder " + dir.string());
}

StagedTable::StagedTable(fs::path target) : target_(std::move(target)) {
    const fs::path dir = target_.parent_path().empty() ? fs::path(".") : target_.parent_path();
    std::random_device random;
    for (int attempt = 0;; ++attempt) {
        // create_directory returns false for a name that already exists, so a clash tries another
        // random name; 22 failures in a row throw.
        folder_ = dir / (".export-" + std::to_string(random()));
        std::error_code ec;
        if (fs::create_directory(folder_, ec)) break;
        if (attempt > 20) {
            throw ExchangeError("cannot make a temporary folder in " + dir.string() + ": " +
                                ec.message());
        }
    }
    staged_ = folder_ / target_.filename();
}

StagedTable::~StagedTable() {
    std::error_code ec;
    fs::remove_all(folder_, ec);
}

void StagedTable::install() {
    const fs::path dir = target_.parent_path().empty() ? fs::path(".") : target_.parent_path();
    std::vector<fs::path> newFiles;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_)) {
        newFiles.push_back(entry.path());
    }
    // The old table goes first: from here on no table can be paired with
    // the wrong memo or index.
    fs::remove(target_);
    // Old index and memo files in any letter case go too, such as addr.fpt beside ADDR.DBF.
    for (const fs::path& old : filesOfName(target_)) fs::remove(old);
    syncDirectory(dir);
    xbase::faultPoint("export.old-removed");
    for (const fs::path& f : newFiles) {
        // Every staged file except the table moves now; the table moves only after the sync, so it
        // never stands without its memo.
        if (f.filename() != staged_.filename()) fs::rename(f, dir / f.filename());
    }
    syncDirectory(dir);
    xbase::faultPoint("export.memo-renamed");
    fs::rename(staged_, target_);
    syncDirectory(dir);
    installed_ = true;
}

}  // namespace vm
