// A real `velmontra-cli export --dbf` killed over an older export of the same
// name, at the moments it puts the new table in place and at random moments:
// the engine and dbfread then find the old export whole, the new one whole
// or no table, never a table with another export's memos, and the address
// file the export reads is untouched. An export after the kill succeeds.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <chrono>
#include <map>
#include <random>
#include <thread>

#include "core/address_file.h"
#include "core/messages.h"
#include "outside_tools.h"
#include "xbase/table.h"

namespace vm {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRecords = 3000;

std::string lastName(int i) {
    return "N" + std::to_string(100000 + i);
}

// Lengths vary over one and several memo blocks, and differ between the
// versions, so that a table read with the other version's memo file shows it.
std::string memoText(int i, int version) {
    return "v" + std::to_string(version) + " memo of " + std::to_string(i) + "\r\n" +
           std::string(std::size_t((i * 37 + version * 211) % 900), char('a' + i % 26));
}

enum class Outcome { NoTable, OldWhole, NewWhole, Mixed };

const char* nameOf(Outcome o) {
    switch (o) {
        case Outcome::NoTable:
            return "no table";
        case Outcome::OldWhole:
            return "old export whole";
        case Outcome::NewWhole:
            return "new export whole";
        case Outcome::Mixed:
            break;
    }
    return "MIXED";
}

using Rows = test::TableRows;

Rows expectedRows(int version) {
    Rows rows;
    for (int i = 0; i < kRecords; ++i) {
        rows.push_back({{"LNAME", lastName(i)},
                        {"CITY", "version " + std::to_string(version)},
                        {"MEMO", memoText(i, version)}});
    }
    return rows;
}

Rows engineRows(const fs::path& table) {
    xbase::Table t = xbase::Table::open(table, xbase::OpenMode::ReadOnly);
    Rows rows;
    for (t.first(); !t.eof(); t.next()) {
        rows.push_back({{"LNAME", t.getString("LNAME")},
                        {"CITY", t.getString("CITY")},
                        {"MEMO", t.getString("MEMO")}});
    }
    return rows;
}

// dbfread's rows cut to the three fields compared.
Rows comparedFields(const Rows& rows) {
    Rows cut;
    for (const auto& row : rows) {
        auto& kept = cut.emplace_back();
        for (const char* name : {"LNAME", "CITY", "MEMO"}) {
            const auto it = row.find(name);
            kept[name] = it == row.end() ? std::string() : it->second;
        }
    }
    return cut;
}

std::map<std::string, std::string> filesOf(const fs::path& dir, const std::string& stem) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().stem() == stem) {
            files[entry.path().filename().string()] = test::fileText(entry.path());
        }
    }
    return files;
}

class ExportKill : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(scratch_.path().toStdString());
        source_ = dir_ / "members.dbf";
        target_ = dir_ / "out.dbf";
        writeSource(1);
        ASSERT_EQ(exportOnce(), 0);
        fs::create_directory(dir_ / "old");
        for (const char* name : {"out.dbf", "out.fpt"}) fs::copy(dir_ / name, dir_ / "old" / name);
        writeSource(2);
        sourceBefore_ = filesOf(dir_, "members");
    }

    void writeSource(int version) {
        for (const char* ext : {".dbf", ".fpt", ".cdx"}) {
            fs::remove(fs::path(source_).replace_extension(ext));
        }
        MessageScript quiet;
        ASSERT_TRUE(
            address_file::create(QString::fromStdString(source_.string()), NewFileWidths()));
        xbase::Table table = xbase::Table::open(source_);
        table.setBulkWrite(true);
        for (const auto& row : expectedRows(version)) {
            table.append();
            for (const auto& [field, value] : row) {
                if (field == "MEMO") {
                    table.setMemo(table.requireField(field), value);
                } else {
                    table.setString(field, value);
                }
            }
        }
        table.setBulkWrite(false);
    }

    // Starts the command line, armed at a fault point when one is named.
    pid_t startExport(const char* faultPoint) const {
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (faultPoint) ::setenv("VELMONTRA_FAULT", faultPoint, 1);
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, 1);
            ::dup2(quiet, 2);
            ::execl(VELMONTRA_CLI, "velmontra-cli", "export", source_.c_str(), target_.c_str(),
                    "--dbf", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        return pid;
    }

    int exportOnce() const {
        int status = 0;
        ::waitpid(startExport(nullptr), &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The old export back in place, and what a killed run left removed.
    void restoreOldExport() const {
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(".export-") || entry.path().stem() == "out") {
                fs::remove_all(entry.path());
            }
        }
        for (const char* name : {"out.dbf", "out.fpt"}) fs::copy(dir_ / "old" / name, dir_ / name);
    }

    // What the engine finds at the target; dbfread must find the same.
    Outcome outcome() const {
        if (!fs::exists(target_)) return Outcome::NoTable;
        Rows rows;
        try {
            rows = engineRows(target_);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the engine cannot read the target: " << e.what();
            return Outcome::Mixed;
        }
        std::string error;
        const Rows seenByDbfread = comparedFields(test::readWithDbfread(target_, dir_, error));
        EXPECT_EQ(seenByDbfread, rows) << "dbfread differs from the engine " << error;
        if (rows == expectedRows(1)) return Outcome::OldWhole;
        if (rows == expectedRows(2)) return Outcome::NewWhole;
        return Outcome::Mixed;
    }

    // Kills the run (at its fault point, or after `delay`), then checks
    // what it left and that a new export goes through.
    Outcome killAndCheck(const char* faultPoint, std::chrono::microseconds delay = {}) {
        restoreOldExport();
        const pid_t pid = startExport(faultPoint);
        if (!faultPoint) {
            std::this_thread::sleep_for(delay);
            ::kill(pid, SIGKILL);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (faultPoint) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
                << "the run did not reach " << faultPoint;
        }
        const Outcome found = outcome();
        EXPECT_NE(found, Outcome::Mixed);
        EXPECT_TRUE(filesOf(dir_, "members") == sourceBefore_) << "the address file changed";
        EXPECT_EQ(exportOnce(), 0);
        EXPECT_EQ(outcome(), Outcome::NewWhole) << "an export after the kill";
        return found;
    }

    QTemporaryDir scratch_;
    fs::path dir_, source_, target_;
    std::map<std::string, std::string> sourceBefore_;
};

TEST_F(ExportKill, AtTheMomentsTheNewTableIsPutInPlace) {
    std::string error;
    if (const std::string missing =
            test::missingTool({VELMONTRA_PYTHON, "-c", "import dbfread"}, "python3-dbfread", dir_);
        !missing.empty()) {
        GTEST_SKIP() << missing;
    }
    for (const char* point : {"export.old-removed", "export.memo-renamed"}) {
        SCOPED_TRACE(point);
        const Outcome found = killAndCheck(point);
        // The old table is removed before the new memo file arrives, so at
        // these two points neither is there to be read.
        EXPECT_EQ(found, Outcome::NoTable) << nameOf(found);
    }
}

TEST_F(ExportKill, AtRandomMoments) {
    if (const std::string missing =
            test::missingTool({VELMONTRA_PYTHON, "-c", "import dbfread"}, "python3-dbfread", dir_);
        !missing.empty()) {
        GTEST_SKIP() << missing;
    }
    restoreOldExport();
    const auto start = Clock::now();
    ASSERT_EQ(exportOnce(), 0);
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<long> moment(0, whole.count());
    std::map<Outcome, int> seen;
    for (int run = 0; run < 10; ++run) {
        const std::chrono::microseconds delay(moment(random));
        SCOPED_TRACE("killed after " + std::to_string(delay.count()) + " us of " +
                     std::to_string(whole.count()));
        ++seen[killAndCheck(nullptr, delay)];
    }
    for (const auto& [outcome, runs] : seen) {
        RecordProperty(nameOf(outcome), runs);
    }
}

}  // namespace
}  // namespace vm
