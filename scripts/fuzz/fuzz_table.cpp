// Fuzz target for the DBF reader, the FPT/DBT memo readers and the write
// paths that follow an open (append, edits, deletion, pack).
//
// Input: two bytes (little-endian) give the length of the DBF part; the DBF
// bytes follow, and everything after them is the memo file. Each input is
// tried twice, once with the memo file named .fpt and once named .dbt, so
// that every memo kind the version byte can ask for is reached. Only
// xbase::Error may come out of the engine; anything else is a finding.

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_work_dir.h"
#include "xbase/table.h"

namespace fs = std::filesystem;

namespace {

void clearDir(const fs::path& dir) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) fs::remove_all(entry.path(), ec);
}

void writeFile(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

template <class Fn>
void attempt(Fn&& fn) {
    try {
        fn();
    } catch (const xbase::Error&) {
        // Refusing damaged input is the expected outcome.
    }
}

// Touches every value of the current record through each reader.
void readRecord(xbase::Table& t) {
    (void)t.isDeleted();
    for (std::size_t i = 0; i < t.layout().size(); ++i) {
        attempt([&] { (void)t.getString(i); });
        attempt([&] { (void)t.getNumber(i); });
        attempt([&] { (void)t.getLogical(i); });
        if (t.layout()[i].isMemoLike()) attempt([&] { (void)t.getMemo(i); });
    }
}

void readAll(xbase::Table& t) {
    const std::uint32_t count = t.recordCount();
    for (std::uint32_t n = 1; n <= count; ++n) {
        attempt([&] {
            t.go(n);
            readRecord(t);
        });
    }
    attempt([&] {
        t.setShowDeleted(false);
        for (t.first(); !t.eof(); t.next()) (void)t.recNo();
        t.last();
        t.prior();
        t.setShowDeleted(true);
    });
    attempt([&] {
        t.scan([&](const xbase::RecordView& view) {
            for (const xbase::Field& f : t.layout().fields()) {
                if (f.isMemoLike()) (void)view.memos->readMemo(f, view.data);
            }
            return true;
        });
    });
}

// A value of the right kind for each writable field type, with a memo long
// enough to need more than one block.
std::string sampleFor(const xbase::Field& f) {
    switch (f.type) {
        case xbase::FieldType::Character:
            return "Zoé";
        case xbase::FieldType::Numeric:
        case xbase::FieldType::Float:
            return "7";
        case xbase::FieldType::Logical:
            return "T";
        case xbase::FieldType::Date:
            return "20240229";
        case xbase::FieldType::Memo:
            return std::string(100, 'm') + "\r\nß";
        default:
            return "1";
    }
}

void writeFields(xbase::Table& t) {
    for (std::size_t i = 0; i < t.layout().size(); ++i) {
        attempt([&] { t.setString(i, sampleFor(t.layout()[i])); });
    }
    attempt([&] { t.commit(); });
}

void exercise(const fs::path& path) {
    std::optional<xbase::Table> table;
    try {
        table.emplace(xbase::Table::open(path));
    } catch (const xbase::Error&) {
        return;
    }
    xbase::Table& t = *table;
    (void)t.versionName();
    readAll(t);
    attempt([&] {
        t.go(1);
        writeFields(t);
    });
    attempt([&] {
        t.append();
        writeFields(t);
    });
    attempt([&] {
        t.go(1);
        t.deleteRecord();
    });
    attempt([&] { t.pack(); });
    if (t.isOpen()) readAll(t);
    attempt([&] { t.close(); });

    // What was written must open and read again.
    attempt([&] {
        xbase::Table again = xbase::Table::open(path, xbase::OpenMode::ReadOnly);
        readAll(again);
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t split = std::min<std::size_t>(data[0] | (data[1] << 8), size - 2);
    const std::string_view dbf(reinterpret_cast<const char*>(data) + 2, split);
    const std::string_view memo(reinterpret_cast<const char*>(data) + 2 + split, size - 2 - split);

    static const FuzzWorkDir work("fuzz-table-");
    const fs::path& dir = work.path();
    for (const char* memoName : {"t.fpt", "t.dbt"}) {
        clearDir(dir);
        writeFile(dir / "t.dbf", dbf);
        writeFile(dir / memoName, memo);
        exercise(dir / "t.dbf");
    }
    return 0;
}
