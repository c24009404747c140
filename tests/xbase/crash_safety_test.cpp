// Kills a real process at each moment of a pack and an index build, and
// races a reader against a pack, then checks that no record or memo was lost
// or mixed and that an index is either right or known to be stale.

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "temp_dir.h"
#include "xbase/table.h"
#include "xbase/tag_build.h"

using namespace xbase;
namespace fs = std::filesystem;

namespace {

struct Row {
    std::string name, memo;
    bool operator==(const Row&) const = default;
    bool operator<(const Row& o) const { return name < o.name; }
};

// Runs `work` in a child process with the environment given; returns the
// child's wait status.
int runChild(const std::vector<std::pair<std::string, std::string>>& env,
             const std::function<void()>& work) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
        try {
            work();
        } catch (...) {
            ::_exit(3);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

bool killed(int status) {
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

class CrashSafety : public ::testing::Test {
protected:
    void SetUp() override { makeTable(); }

    // A fresh table, index and memo file in an emptied folder.
    void makeTable() {
        for (const auto& entry : fs::directory_iterator(dir_.path())) fs::remove(entry.path());
        all_.clear();
        live_.clear();
        Table t = Table::create(path_, {{"NAME", FieldType::Character, 12, 0},
                                        {"NUM", FieldType::Numeric, 6, 0},
                                        {"NOTE", FieldType::Memo, 10, 0}});
        // Memos of several sizes, so a memo file paired with the wrong
        // table reads other records' text.
        for (int i = 0; i < 120; ++i) {
            const Row row{"N" + std::to_string(1000 + (i * 37) % 120),
                          i % 4 == 0 ? "" : std::string(1 + i % 7 * 40, 'a' + i % 26)};
            t.append();
            t.setString("NAME", row.name);
            t.setNumber(t.requireField("NUM"), i);
            t.setMemo(t.requireField("NOTE"), row.memo);
            all_.push_back(row);
            if (i % 3 == 0) {
                t.deleteRecord();
            } else {
                live_.push_back(row);
            }
        }
        t.createIndex({{"NAME", "NAME"}, {"NUM", "STR(NUM,6)"}, {"BOTH", "NAME+STR(NUM,6)"}});
    }

    static std::vector<Row> rowsOf(Table& t) {
        std::vector<Row> rows;
        t.setOrder(0);
        t.setShowDeleted(true);
        for (t.first(); !t.eof(); t.next())
            rows.push_back({t.getString("NAME"), t.getString("NOTE")});
        return rows;
    }

    // The table holds exactly the records before the pack or after it, each
    // with its own memo; an index that claims to be current walks right.
    void expectWhole(OpenMode mode, const std::string& moment) {
        SCOPED_TRACE(moment);
        Table t = Table::open(path_, mode);
        const std::vector<Row> rows = rowsOf(t);
        EXPECT_TRUE(rows == all_ || rows == live_) << rows.size() << " records";
        for (const auto& entry : fs::directory_iterator(dir_.path())) {
            const std::string name = entry.path().filename().string();
            EXPECT_EQ(name.find("tmp"), std::string::npos) << name << " left behind";
        }
        if (t.indexState() == IndexState::Open) {
            std::vector<Row> sorted = rows;
            std::stable_sort(sorted.begin(), sorted.end());
            ASSERT_EQ(t.setOrder("NAME"), 1);
            std::vector<Row> walked;
            for (t.first(); !t.eof(); t.next()) {
                walked.push_back({t.getString("NAME"), t.getString("NOTE")});
            }
            EXPECT_EQ(walked, sorted) << "an index in use disagrees with its table";
        } else {
            EXPECT_EQ(t.indexState(), IndexState::Stale) << t.indexProblem();
        }
    }

    void packAndRebuild() {
        Table t = Table::open(path_);
        t.pack();
    }

    TempDir dir_;
    fs::path path_ = dir_ / "S.DBF";
    std::vector<Row> all_, live_;
};

TEST_F(CrashSafety, KillAtEveryMomentOfPackAndRebuild) {
    const char* moments[] = {"pack.memo-created",  "pack.table-created", "pack.records-written",
                             "pack.finished",      "pack.memo-renamed",  "pack.table-renamed",
                             "index.temp-created", "index.written",      "index.renamed"};
    const std::vector<Row> before = all_;
    for (const char* moment : moments) {
        for (OpenMode reopen : {OpenMode::ReadOnly, OpenMode::ReadWrite}) {
            makeTable();
            ASSERT_TRUE(killed(runChild({{"VELMONTRA_FAULT", moment}}, [&] { packAndRebuild(); })))
                << moment;
            expectWhole(reopen, moment);
            // Whatever the kill left, a reindex makes the index right again.
            {
                Table t = Table::open(path_);
                t.reindex();
            }
            expectWhole(OpenMode::ReadWrite, std::string(moment) + " then reindex");
        }
    }
}

TEST_F(CrashSafety, FinishedPackIsFoundWhateverTheVersionByteSays) {
    // A table with memo fields whose version byte names no memo file still
    // has one: recovery and reading must both find it.
    {
        std::string bytes = readFileBytes(path_);
        bytes[0] = 0x03;
        writeFileBytes(path_, bytes);
    }
    ASSERT_TRUE(
        killed(runChild({{"VELMONTRA_FAULT", "pack.memo-renamed"}}, [&] { packAndRebuild(); })));
    expectWhole(OpenMode::ReadWrite, "version 0x03");
    Table t = Table::open(path_, OpenMode::ReadOnly);
    EXPECT_EQ(rowsOf(t), live_);
}

TEST_F(CrashSafety, ReaderInTheGapIsTurnedAwayAndNeverSeesAStaleIndex) {
    for (const char* moment : {"pack.finished", "pack.table-renamed", "index.renamed"}) {
        SCOPED_TRACE(moment);
        makeTable();
        const fs::path signal = dir_ / "paused";
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::setenv("VELMONTRA_FAULT_PAUSE", moment, 1);
            ::setenv("VELMONTRA_FAULT_SIGNAL", signal.c_str(), 1);
            ::setenv("VELMONTRA_FAULT_SECONDS", "2", 1);
            try {
                packAndRebuild();
            } catch (...) {
                ::_exit(3);
            }
            ::_exit(0);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!fs::exists(signal) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(fs::exists(signal));
        try {
            Table reader = Table::open(path_, OpenMode::ReadOnly);
            ADD_FAILURE() << "a reader opened the table in the middle of a pack";
        } catch (const Error& e) {
            EXPECT_EQ(e.kind(), Error::Kind::Locked) << e.what();
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        Table t = Table::open(path_, OpenMode::ReadOnly);
        EXPECT_EQ(t.indexState(), IndexState::Open) << t.indexProblem();
        t.close();
        expectWhole(OpenMode::ReadOnly, moment);
    }
}

TEST_F(CrashSafety, KillDuringBulkWritesLeavesTheIndexRightOrStale) {
    for (int writes : {1, 50, 400}) {
        SCOPED_TRACE(writes);
        makeTable();
        const int status = runChild({}, [&] {
            Table t = Table::open(path_);
            t.setBulkWrite(true);
            for (int i = 0; i < writes; ++i) {
                t.append();
                t.setString("NAME", "Z" + std::to_string(i));
                t.commit();
                if (i % 7 == 0) {
                    t.go(1 + i % 80);
                    t.setString("NAME", "A" + std::to_string(i));
                    t.commit();
                }
            }
            ::kill(::getpid(), SIGKILL);
        });
        ASSERT_TRUE(killed(status));
        Table t = Table::open(path_);
        if (t.indexState() == IndexState::Open) {
            std::vector<std::string> names;
            t.setShowDeleted(true);
            for (t.first(); !t.eof(); t.next()) names.push_back(t.getString("NAME"));
            std::sort(names.begin(), names.end());
            std::vector<std::string> walked;
            t.setOrder("NAME");
            for (t.first(); !t.eof(); t.next()) walked.push_back(t.getString("NAME"));
            EXPECT_EQ(walked, names);
        } else {
            EXPECT_EQ(t.indexState(), IndexState::Stale);
        }
        t.close();
    }
}

// Appended records are written in large pieces; none may reach the file
// before the memo blocks it points to.
TEST(CrashSafetyAppends, KilledBulkAppendNeverLeavesARecordWithoutItsMemo) {
    TempDir dir;
    const fs::path path = dir / "W.DBF";
    // Wide records, small memos: the records' buffer fills long before the
    // memo file's does.
    Table::create(path, {{"WIDE", FieldType::Character, 250, 0},
                         {"MORE", FieldType::Character, 250, 0},
                         {"EVEN", FieldType::Character, 250, 0},
                         {"NOTE", FieldType::Memo, 10, 0}})
        .close();
    const int status = runChild({}, [&] {
        Table t = Table::open(path);
        t.setBulkWrite(true);
        for (int i = 1; i <= 10000; ++i) {
            t.append();
            t.setString("WIDE", std::to_string(i));
            t.setMemo(t.requireField("NOTE"), "memo of record " + std::to_string(i));
            t.commit();
        }
        ::kill(::getpid(), SIGKILL);
    });
    ASSERT_TRUE(killed(status));
    Table t = Table::open(path, OpenMode::ReadOnly);
    ASSERT_GT(t.recordCount(), 0u) << "the test wants some records to reach the file";
    for (t.first(); !t.eof(); t.next()) {
        ASSERT_EQ(t.getString("NOTE"), "memo of record " + t.getString("WIDE"));
    }
}

TEST_F(CrashSafety, IndexProvesTheTableStateItMatchesWhateverTheFileTimes) {
    const fs::path cdx = dir_ / "S.CDX", saved = dir_ / "saved";
    fs::copy_file(cdx, saved);
    packAndRebuild();
    const auto future = fs::file_time_type::clock::now() + std::chrono::hours(1);
    auto stateWith = [&](const std::string& indexBytes) {
        writeFileBytes(cdx, indexBytes);
        fs::last_write_time(cdx, future);
        Table t = Table::open(path_, OpenMode::ReadOnly);
        return t.indexState();
    };
    const std::string current = readFileBytes(cdx);
    EXPECT_EQ(stateWith(current), IndexState::Open);
    // The index of the table before its pack, though newer than the table.
    EXPECT_EQ(stateWith(readFileBytes(saved)), IndexState::Stale);
    // An index that carries no proof at all.
    std::string unproven = current;
    std::fill(unproven.begin() + 16, unproven.begin() + 36, '\0');
    EXPECT_EQ(stateWith(unproven), IndexState::Stale);
}

}  // namespace

namespace {

std::uint32_t freeListHead(const fs::path& index) {
    std::FILE* f = std::fopen(index.c_str(), "rb");
    unsigned char bytes[8] = {};
    if (f) {
        std::fread(bytes, 1, sizeof bytes, f);
        std::fclose(f);
    }
    return bytes[4] | bytes[5] << 8 | bytes[6] << 16 | std::uint32_t(bytes[7]) << 24;
}

}  // namespace

// Freed index pages are linked into the file's free list at every flush. A
// kill between linking them and naming the list's head, or a write that fails
// part way (the file size limit stands in for a full disk), must leave an
// index that is right or known stale; and once made right again, later
// writes never reuse a page a tag still holds.
TEST(CrashSafetyFreePages, KillOrFailedWriteWhileFreePagesAreListed) {
    constexpr int kRecords = 3000;
    const auto name = [](const char* prefix, int i) {
        return prefix + std::to_string(100000 + i);
    };
    for (const char* failure : {"kill", "file size limit"}) {
        SCOPED_TRACE(failure);
        TempDir dir;
        const fs::path path = dir / "F.DBF";
        {
            Table t = Table::create(path, {{"NAME", FieldType::Character, 10, 0}});
            for (int i = 0; i < kRecords; ++i) {
                t.append();
                t.setString("NAME", name("M", i));
                t.commit();
            }
            t.createIndex({{"NAME", "NAME"}});
        }
        // Moving the low two thirds of the keys to the far end empties leaves.
        const auto moveKeys = [&](const char* prefix, int from, int to) {
            Table t = Table::open(path);
            for (int r = from; r <= to; ++r) {
                t.go(r);
                t.setString("NAME", name(prefix, r));
                t.commit();
            }
            t.close();
        };
        const std::uintmax_t indexSize = fs::file_size(dir / "F.CDX");
        const int status = std::string(failure) == "kill"
            ? runChild({{"VELMONTRA_FAULT", "index.free-pages-linked"}},
                       [&] { moveKeys("Z", 1, 2000); })
            : runChild({}, [&] {
                  ::signal(SIGXFSZ, SIG_IGN);
                  const rlimit limit{indexSize / 2, indexSize / 2};
                  if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(4);
                  moveKeys("Z", 1, 2000);
              });
        if (std::string(failure) == "kill") {
            ASSERT_TRUE(killed(status));
        } else {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << "the write did not fail";
        }

        const auto expectRightOrStale = [&](bool mustBeOpen) {
            Table t = Table::open(path);
            if (t.indexState() != IndexState::Open) {
                EXPECT_FALSE(mustBeOpen);
                EXPECT_EQ(t.indexState(), IndexState::Stale) << t.indexProblem();
                t.reindex();
            }
            std::vector<std::string> names;
            for (t.first(); !t.eof(); t.next()) names.push_back(t.getString("NAME"));
            std::sort(names.begin(), names.end());
            std::vector<std::string> walked;
            EXPECT_EQ(t.setOrder("NAME"), 1);
            for (t.first(); !t.eof(); t.next()) walked.push_back(t.getString("NAME"));
            EXPECT_EQ(walked, names);
            t.close();
        };
        expectRightOrStale(false);
        // Back and forth twice more: pages freed and taken again.
        moveKeys("A", 1, 2500);
        moveKeys("Q", 1000, 3000);
        expectRightOrStale(true);
        EXPECT_NE(freeListHead(dir / "F.CDX"), 0u) << "no pages were freed: the test shows nothing";
        EXPECT_NE(freeListHead(dir / "F.CDX"), 0xFFFFFFFFu);
    }
}
