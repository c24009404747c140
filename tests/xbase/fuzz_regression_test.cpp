// Inputs that once broke scripts/fuzz/fuzz_table.cpp, kept in its input
// layout: two bytes (little-endian) give the length of the DBF part, the DBF
// follows and the rest is the memo file. Each is tried with the memo named
// .fpt and .dbt. The engine may refuse any read or write with an Error, but
// nothing else may come out of it, and a write it accepts must read back.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "temp_dir.h"
#include "xbase/table.h"

using namespace xbase;
namespace fs = std::filesystem;

namespace {

const fs::path kRegressions = fs::path(VELMONTRA_SOURCE_DIR) / "tests/xbase/fuzz_regressions";

template <class Fn>
bool accepted(Fn&& fn) {
    try {
        fn();
        return true;
    } catch (const Error&) {
        return false;
    }
}

void readEverything(Table& t) {
    for (std::uint32_t n = 1; n <= t.recordCount(); ++n) {
        if (!accepted([&] { t.go(n); })) continue;
        for (std::size_t i = 0; i < t.layout().size(); ++i) {
            accepted([&] { t.getString(i); });
            accepted([&] { t.getNumber(i); });
        }
    }
}

// Sets every field of the current record and checks what reads back.
void writeAndCheck(Table& t, const std::string& where) {
    for (std::size_t i = 0; i < t.layout().size(); ++i) {
        const Field& f = t.layout()[i];
        SCOPED_TRACE(where + ", field " + f.name);
        switch (f.type) {
            case FieldType::Character:
                if (accepted([&] { t.setString(i, "Zoé"); })) {
                    EXPECT_EQ(t.getString(i), "Zoé");
                }
                break;
            case FieldType::Numeric:
            case FieldType::Float:
                if (accepted([&] { t.setString(i, "7"); })) {
                    EXPECT_EQ(t.getNumber(i), 7.0);
                }
                break;
            case FieldType::Logical:
                if (accepted([&] { t.setString(i, "T"); })) {
                    EXPECT_EQ(t.getString(i), "T");
                }
                break;
            case FieldType::Date:
                if (accepted([&] { t.setString(i, "20240229"); })) {
                    EXPECT_EQ(t.getString(i), "20240229");
                }
                break;
            case FieldType::Memo:
                if (accepted([&] { t.setMemo(i, "memo ß"); })) {
                    EXPECT_EQ(t.getMemo(i), "memo ß");
                }
                break;
            default:
                EXPECT_FALSE(accepted([&] { t.setString(i, "1"); }));
                break;
        }
    }
}

void replay(const fs::path& path) {
    std::optional<Table> table;
    if (!accepted([&] { table.emplace(Table::open(path)); })) return;
    Table& t = *table;
    std::error_code ec;
    const std::uintmax_t memoSizeBefore =
        t.memoPath().empty() ? 0 : fs::file_size(t.memoPath(), ec);
    readEverything(t);
    if (t.recordCount() > 0 && accepted([&] { t.go(1); })) writeAndCheck(t, "record 1");
    if (accepted([&] { t.append(); })) writeAndCheck(t, "appended record");
    // A few short memos need a few blocks, wherever the damaged header says
    // the free space starts.
    if (accepted([&] { t.flush(); }) && !t.memoPath().empty()) {
        const std::uintmax_t size = fs::file_size(t.memoPath());
        if (size > memoSizeBefore + (16u << 20)) {
            ADD_FAILURE() << "the memo file grew from " << memoSizeBefore << " to " << size
                          << " bytes";
            return;
        }
    }
    accepted([&] { t.pack(); });
    if (!accepted([&] { t.close(); })) return;
    // What was written must open and read again.
    std::optional<Table> again;
    if (accepted([&] { again.emplace(Table::open(path, OpenMode::ReadOnly)); })) {
        readEverything(*again);
    }
}

}  // namespace

TEST(FuzzRegressions, EachInputIsReadOrRefused) {
    std::vector<fs::path> inputs;
    for (const auto& entry : fs::directory_iterator(kRegressions)) inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
    ASSERT_FALSE(inputs.empty()) << "no inputs in " << kRegressions;
    for (const fs::path& input : inputs) {
        const std::string bytes = readFileBytes(input);
        ASSERT_GE(bytes.size(), 2u) << input;
        const std::size_t split = std::min<std::size_t>(
            static_cast<unsigned char>(bytes[0]) | (static_cast<unsigned char>(bytes[1]) << 8),
            bytes.size() - 2);
        for (const char* memoName : {"t.fpt", "t.dbt"}) {
            SCOPED_TRACE(input.filename().string() + " with " + memoName);
            TempDir dir;
            writeFileBytes(dir / "t.dbf", bytes.substr(2, split));
            writeFileBytes(dir / memoName, bytes.substr(2 + split));
            try {
                replay(dir / "t.dbf");
            } catch (const std::exception& e) {
                ADD_FAILURE() << "an exception other than xbase::Error: " << e.what();
            }
        }
    }
}

// The fuzzer reached a pack whose rewritten table could not be opened again;
// the table was left half open and the next call crashed. The progress
// callback stands in for whatever spoils the rewritten file: it swaps the
// table's temporary for junk before the rename.
TEST(PackFailure, TableThatCannotBeReopenedIsLeftClosed) {
    TempDir dir;
    const fs::path path = dir / "t.dbf";
    {
        Table t = Table::create(
            path, {{"NAME", FieldType::Character, 8, 0}, {"NOTES", FieldType::Memo, 10, 0}});
        for (const char* name : {"keep", "drop"}) {
            t.append();
            t.setString(0, name);
            t.setMemo(1, name);
        }
        t.deleteRecord();
    }
    writeFileBytes(dir / "junk", "not a table");
    // In a child process: the failure this guards against is a crash.
    EXPECT_EXIT(
        {
            bool swapped = false;
            bool ok = false;
            {
                Table t = Table::open(path);
                try {
                    t.pack([&](int) {
                        if (!swapped) fs::rename(dir / "junk", dir / "t.dbf.packtmp");
                        swapped = true;
                    });
                } catch (const Error&) {
                    ok = swapped && !t.isOpen();
                    try {
                        t.recordCount();
                        ok = false;
                    } catch (const Error&) {
                    }
                }
            }
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// A rename that fails must come out as an Error, and leave the table as it was.
TEST(PackFailure, FailedRenameIsAnErrorAndKeepsTheTable) {
    TempDir dir;
    const fs::path path = dir / "t.dbf";
    Table t = Table::create(
        path, {{"NAME", FieldType::Character, 8, 0}, {"NOTES", FieldType::Memo, 10, 0}});
    for (const char* name : {"keep", "drop"}) {
        t.append();
        t.setString(0, name);
        t.setMemo(1, name);
    }
    t.deleteRecord();
    EXPECT_THROW(t.pack([&](int) { fs::remove(dir / "t.fpt.packtmp"); }), Error);
    EXPECT_FALSE(fs::exists(dir / "t.dbf.packtmp"));
    ASSERT_EQ(t.recordCount(), 2u);
    t.go(1);
    EXPECT_EQ(t.getString(0), "keep");
    EXPECT_EQ(t.getMemo(1), "keep");
}
