// A memo file whose header or whose memos claim more than the file holds is
// refused with an Error naming the file, never read (or allocated) at the
// size it claims.

#include <cstring>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "temp_dir.h"
#include "xbase/table.h"

using namespace xbase;
namespace fs = std::filesystem;

namespace {

void putBe32(std::string& s, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (24 - 8 * i));
}

void putLe32(std::string& s, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
}

// Three records with short memos in a FoxPro table; 64-byte blocks, the
// memos in blocks 8, 9 and 10.
void makeFoxProTable(const fs::path& path) {
    Table t = Table::create(
        path, {{"NAME", FieldType::Character, 8, 0}, {"NOTES", FieldType::Memo, 10, 0}});
    for (const char* name : {"Ann", "Bob", "Cy"}) {
        t.append();
        t.setString(0, name);
        t.setMemo(1, std::string("memo of ") + name);
    }
}

// A dBASE table (III or IV by the version byte) of one record whose memo is
// in block 1 of a DBT written from `dbt`.
void makeDbaseTable(const TempDir& dir, std::uint8_t version, const std::string& dbt) {
    std::string dbf(65, '\0');
    dbf[0] = static_cast<char>(version);
    dbf[4] = 1;    // one record
    dbf[8] = 65;   // header length
    dbf[10] = 11;  // record length
    std::memcpy(dbf.data() + 32, "NOTES", 5);
    dbf[32 + 11] = 'M';
    dbf[32 + 16] = 10;
    dbf[64] = 0x0D;
    dbf += " " + std::string(9, ' ') + "1" + "\x1A";
    writeFileBytes(dir / "t.dbf", dbf);
    writeFileBytes(dir / "t.dbt", dbt);
}

std::string dbaseIvMemoFile(std::uint32_t storedLength) {
    std::string dbt(1024, '\0');
    putLe32(dbt, 0, 2);  // next free block
    dbt[20] = 0x00;
    dbt[21] = 0x02;  // 512-byte blocks
    dbt.replace(512, 4, "\xFF\xFF\x08\x00", 4);
    putLe32(dbt, 516, storedLength);
    dbt.replace(520, 5, "hello");
    return dbt;
}

struct MemoDamage {
    const char* label;
    // Spoils the files in dir (t.dbf with t.fpt or t.dbt); returns the memo
    // file's name.
    std::function<std::string(const TempDir&)> spoil;
    const char* problem;  // what the message says
};

class DamagedMemos : public testing::TestWithParam<MemoDamage> {};

TEST_P(DamagedMemos, OpeningOrReadingThrowsNamingTheFile) {
    const MemoDamage& c = GetParam();
    TempDir dir;
    const std::string memoName = c.spoil(dir);
    try {
        Table t = Table::open(dir / "t.dbf", OpenMode::ReadOnly);
        for (std::uint32_t n = 1; n <= t.recordCount(); ++n) {
            t.go(n);
            t.getMemo(t.requireField("NOTES"));
        }
        ADD_FAILURE() << "every memo was read";
    } catch (const Error& e) {
        const std::string message = e.what();
        EXPECT_EQ(e.kind(), Error::Kind::Format) << message;
        EXPECT_NE(message.find((dir / memoName).string()), std::string::npos) << message;
        EXPECT_NE(message.find(c.problem), std::string::npos) << message;
    }
}

// Sets bytes of the FoxPro table's memo file.
std::function<std::string(const TempDir&)> foxProWith(std::size_t at, std::string bytes) {
    return [at, bytes](const TempDir& dir) {
        makeFoxProTable(dir / "t.dbf");
        std::string fpt = readFileBytes(dir / "t.fpt");
        fpt.replace(at, bytes.size(), bytes);
        writeFileBytes(dir / "t.fpt", fpt);
        return std::string("t.fpt");
    };
}

std::string be32(std::uint32_t v) {
    std::string s(4, '\0');
    putBe32(s, 0, v);
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedMemos,
    testing::Values(
        MemoDamage{"FptBlockSizeOne", foxProWith(6, std::string("\0\1", 2)),
                   "next free block 11 lies inside its header"},
        MemoDamage{"FptBlockSizeZero", foxProWith(6, std::string("\0\0", 2)), "block size is 0"},
        MemoDamage{"FptNextFreeInsideHeader", foxProWith(0, be32(3)), "next free block 3"},
        // The second memo (block 9) claims far more than the file holds.
        MemoDamage{"FptHugeLength", foxProWith(9 * 64 + 4, be32(0xFFFFFF00)),
                   "the memo in block 9 runs past the end of the file"},
        MemoDamage{"FptLengthOneTooMany", foxProWith(10 * 64 + 4, be32(64 - 8 + 1)),
                   "the memo in block 10 runs past"},
        MemoDamage{"FptBlockPastTheEnd",
                   [](const TempDir& dir) {
                       makeFoxProTable(dir / "t.dbf");
                       fs::resize_file(dir / "t.fpt", 9 * 64);
                       return std::string("t.fpt");
                   },
                   "the memo in block 9 runs past"},
        MemoDamage{"DbtIvHugeLength",
                   [](const TempDir& dir) {
                       makeDbaseTable(dir, 0x8B, dbaseIvMemoFile(0xFFFFFFF0));
                       return std::string("t.dbt");
                   },
                   "the memo in block 1 runs past"},
        MemoDamage{"DbtIvBadBlockSize",
                   [](const TempDir& dir) {
                       std::string dbt = dbaseIvMemoFile(13);
                       dbt[20] = 1;
                       dbt[21] = 0;
                       makeDbaseTable(dir, 0x8B, dbt);
                       return std::string("t.dbt");
                   },
                   "block size is 1"},
        MemoDamage{"DbtIiiBlockPastTheEnd",
                   [](const TempDir& dir) {
                       std::string dbt(512, '\0');
                       dbt[0] = 1;
                       makeDbaseTable(dir, 0x83, dbt);
                       return std::string("t.dbt");
                   },
                   "the memo in block 1 runs past"}),
    [](const testing::TestParamInfo<MemoDamage>& info) { return info.param.label; });

// The same files undamaged read as written: the checks above refuse damage,
// not memos.
TEST(MemoChecks, SoundFilesStillRead) {
    TempDir dir;
    makeFoxProTable(dir / "t.dbf");
    {
        Table t = Table::open(dir / "t.dbf", OpenMode::ReadOnly);
        t.go(3);
        EXPECT_EQ(t.getMemo(1), "memo of Cy");
    }
    TempDir dbase;
    makeDbaseTable(dbase, 0x8B, dbaseIvMemoFile(13));
    Table t = Table::open(dbase / "t.dbf", OpenMode::ReadOnly);
    t.go(1);
    EXPECT_EQ(t.getMemo(0), "hello");
}

// A pack must not carry a damaged memo into a new memo file.
TEST(MemoChecks, PackStopsAtTheDamage) {
    TempDir dir;
    foxProWith(9 * 64 + 4, be32(0xFFFFFF00))(dir);
    const std::string before = readFileBytes(dir / "t.fpt");
    Table t = Table::open(dir / "t.dbf");
    EXPECT_THROW(t.pack(), Error);
    t.close();
    EXPECT_EQ(readFileBytes(dir / "t.fpt"), before);
}

}  // namespace
