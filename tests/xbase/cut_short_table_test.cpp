// A table that another program cuts short while it is open: reading what is
// gone gives an Error naming the file, never a crash, and the records that
// are left still read right.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "temp_dir.h"
#include "xbase/table.h"

using namespace xbase;
namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kRecords = 1000;
constexpr std::uint32_t kLeft = 500;  // whole records left after the cut

// Names in a shuffled order, so walking the NAME tag jumps about the file.
std::string nameOf(std::uint32_t n) {
    return "N" + std::to_string(100000 + (n * 7919) % kRecords);
}

// Wide records, so the cut lies many read windows past the first record.
void makeTable(const fs::path& path) {
    Table t = Table::create(
        path, {{"NAME", FieldType::Character, 10, 0}, {"PAD", FieldType::Character, 200, 0}});
    for (std::uint32_t n = 1; n <= kRecords; ++n) {
        t.append();
        t.setString("NAME", nameOf(n));
    }
    t.createTag("NAME", "NAME");
}

struct Reading {
    const char* what;
    std::function<void(Table&)> act;
};

}  // namespace

TEST(CutShortTable, ReadingWhatIsGoneThrowsAndTheRestStillReads) {
    const std::vector<Reading> readings = {
        {"go past the cut", [](Table& t) { t.go(kLeft + 300); }},
        {"scan", [](Table& t) { t.scan([](const RecordView&) { return true; }); }},
        {"walk the NAME order",
         [](Table& t) {
             t.setOrder("NAME");
             for (t.first(); !t.eof(); t.next()) {
             }
         }},
    };
    for (const Reading& reading : readings) {
        SCOPED_TRACE(reading.what);
        TempDir dir;
        const fs::path path = dir / "t.dbf";
        makeTable(path);
        Table t = Table::open(path);
        t.go(1);
        const std::uint64_t recordLength = t.layout().recordLength();
        const std::uint64_t headerLength = fs::file_size(path) - kRecords * recordLength - 1;
        fs::resize_file(path, headerLength + kLeft * recordLength + recordLength / 2);

        try {
            reading.act(t);
            ADD_FAILURE() << "read past the cut without an error";
        } catch (const Error& e) {
            EXPECT_EQ(e.kind(), Error::Kind::Format);
            EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("cut short"), std::string::npos) << e.what();
        }
        t.setOrder(0);
        t.go(kLeft);
        EXPECT_EQ(t.getString("NAME"), nameOf(kLeft));
        EXPECT_THROW(t.go(kLeft + 1), Error);
    }
}
