#include "xbase/table.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <random>

#include <gtest/gtest.h>

#include "temp_dir.h"

using namespace xbase;
namespace fs = std::filesystem;

namespace {

std::vector<FieldDeclaration> sampleFields() {
    return {{"NAME", FieldType::Character, 20, 0},
            {"AMOUNT", FieldType::Numeric, 10, 2},
            {"ACTIVE", FieldType::Logical, 1, 0},
            {"BORN", FieldType::Date, 8, 0},
            {"NOTES", FieldType::Memo, 10, 0}};
}

void addRow(Table& t, const std::string& name, double amount, bool active, const std::string& born,
            const std::string& notes) {
    t.append();
    t.setString("NAME", name);
    t.setNumber(t.requireField("AMOUNT"), amount);
    t.setLogical(t.requireField("ACTIVE"), active);
    t.setDate(t.requireField("BORN"), born);
    t.setMemo(t.requireField("NOTES"), notes);
    t.commit();
}

Error::Kind kindOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const Error& e) {
        return e.kind();
    }
    ADD_FAILURE() << "no error thrown";
    return Error::Kind::State;
}

}  // namespace

TEST(Table, CreateWriteReopenRead) {
    TempDir dir;
    fs::path path = dir / "PEOPLE.DBF";
    {
        Table t = Table::create(path, sampleFields());
        EXPECT_EQ(t.version(), 0xF5);
        addRow(t, "Zoë Müller", 12.5, true, "19960229", "Straße 1\r\nSecond line");
        addRow(t, "Bob", -3, false, "", "");
        EXPECT_EQ(t.recordCount(), 2u);
    }
    EXPECT_TRUE(fs::exists(dir / "PEOPLE.FPT"));
    Table t = Table::open(path);
    EXPECT_EQ(t.codePage().id(), CodePage::Id::Windows1252);
    ASSERT_EQ(t.recordCount(), 2u);
    t.go(1);
    EXPECT_EQ(t.getString("NAME"), "Zoë Müller");
    EXPECT_EQ(t.getString("AMOUNT"), "12.50");
    EXPECT_EQ(t.getString("ACTIVE"), "T");
    EXPECT_EQ(t.getString("BORN"), "19960229");
    EXPECT_EQ(t.getString("NOTES"), "Straße 1\r\nSecond line");
    t.go(2);
    EXPECT_EQ(t.getString("AMOUNT"), "-3.00");
    EXPECT_EQ(t.getString("BORN"), "");
    EXPECT_EQ(t.getString("NOTES"), "");
    EXPECT_FALSE(t.getLogical("ACTIVE"));
}

TEST(Table, NewFilesWithoutMemoAreVersion03) {
    TempDir dir;
    Table t = Table::create(dir / "plain.dbf", {{"A", FieldType::Character, 5, 0}});
    EXPECT_EQ(t.version(), 0x03);
    EXPECT_TRUE(t.memoPath().empty());
    std::string bytes = readFileBytes(dir / "plain.dbf");
    EXPECT_EQ(static_cast<unsigned char>(bytes[29]), 0x03);  // Windows-1252 mark
}

TEST(Table, RefusesValuesThatDoNotFit) {
    TempDir dir;
    Table t = Table::create(dir / "t.dbf", sampleFields());
    t.append();
    try {
        t.setString("NAME", "Check ✓");
        FAIL() << "accepted a character outside the code page";
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), Error::Kind::Encoding);
        EXPECT_NE(std::string(e.what()).find("NAME"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("✓"), std::string::npos);
    }
    EXPECT_EQ(kindOf([&] { t.setString("NAME", std::string(21, 'x')); }), Error::Kind::Field);
    EXPECT_EQ(kindOf([&] { t.setString("AMOUNT", "12a"); }), Error::Kind::Field);
    EXPECT_EQ(kindOf([&] { t.setNumber(t.requireField("AMOUNT"), 1e12); }), Error::Kind::Field);
    EXPECT_EQ(kindOf([&] { t.setString("BORN", "1996-02-29"); }), Error::Kind::Field);
    EXPECT_EQ(kindOf([&] { t.getString("NOSUCH"); }), Error::Kind::Field);
    // The record is untouched by the refused writes.
    t.commit();
    t.go(1);
    EXPECT_EQ(t.getString("NAME"), "");
}

TEST(Table, RefusalNamesWhatTheSetterWouldRefuseAndWritesNothing) {
    TempDir dir;
    Table t = Table::create(dir / "t.dbf", sampleFields());
    struct Case {
        const char* field;
        std::string value;
    };
    const Case cases[] = {{"NAME", "Łódź"},       {"NAME", std::string(21, 'x')},
                          {"NAME", "Zoë Müller"}, {"AMOUNT", "12a"},
                          {"AMOUNT", "12.5"},     {"BORN", "1996-02-29"},
                          {"NOTES", "Łódź memo"}, {"NOTES", "Straße"}};
    t.append();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value);
        const std::size_t field = t.requireField(c.field);
        std::optional<std::string> thrown;
        try {
            t.setString(field, c.value);
        } catch (const Error& e) {
            thrown = e.what();
        }
        EXPECT_EQ(t.refusal(field, c.value), thrown);
        t.revert();
    }
    // Asking leaves the record and the file as they were.
    Table other = Table::create(dir / "u.dbf", sampleFields());
    EXPECT_TRUE(other.refusal(other.requireField("NAME"), "Łódź"));
    EXPECT_EQ(other.recordCount(), 0u);
}

TEST(Table, PositionAndDeletedSwitch) {
    TempDir dir;
    Table t = Table::create(dir / "t.dbf", {{"N", FieldType::Numeric, 3, 0}});
    EXPECT_TRUE(t.eof());
    EXPECT_EQ(t.recNo(), 1u);  // one past the last of none
    for (int i = 1; i <= 5; ++i) {
        t.append();
        t.setNumber(0, i);
    }
    t.go(2);
    t.deleteRecord();
    t.go(4);
    t.deleteRecord();
    t.go(99);
    EXPECT_TRUE(t.eof());
    EXPECT_EQ(t.recNo(), 6u);

    t.setShowDeleted(false);
    std::vector<int> seen;
    for (t.first(); !t.eof(); t.next()) seen.push_back(static_cast<int>(t.getNumber(0)));
    EXPECT_EQ(seen, (std::vector<int>{1, 3, 5}));
    t.last();
    EXPECT_EQ(t.recNo(), 5u);
    t.prior();
    EXPECT_EQ(t.recNo(), 3u);
    t.prior();
    t.prior();
    EXPECT_TRUE(t.bof());
    EXPECT_EQ(t.recNo(), 1u);

    t.setShowDeleted(true);
    t.go(2);
    EXPECT_TRUE(t.isDeleted());
    t.recall();
    EXPECT_FALSE(t.isDeleted());
}

TEST(Table, RevertDropsChangesAndKeepsOldMemo) {
    TempDir dir;
    Table t = Table::create(dir / "t.dbf", sampleFields());
    addRow(t, "Ann", 1, true, "20000101", "original memo");
    t.go(1);
    t.setString("NAME", "Changed");
    t.setMemo(t.requireField("NOTES"), "x");  // fits the old block, must not overwrite it
    t.revert();
    EXPECT_FALSE(t.isModified());
    EXPECT_EQ(t.getString("NAME"), "Ann");
    EXPECT_EQ(t.getString("NOTES"), "original memo");
}

TEST(Table, SecondOpenIsRefusedFromThisAndAnotherProcess) {
    TempDir dir;
    fs::path path = dir / "t.dbf";
    Table t = Table::create(path, {{"A", FieldType::Character, 5, 0}});
    std::string before = readFileBytes(path);
    EXPECT_EQ(kindOf([&] { Table::open(path); }), Error::Kind::Locked);
    EXPECT_EQ(kindOf([&] { Table::open(path, OpenMode::ReadOnly); }), Error::Kind::Locked);

    pid_t child = fork();
    if (child == 0) {
        try {
            Table::open(path);
            _exit(0);
        } catch (const Error& e) {
            _exit(e.kind() == Error::Kind::Locked ? 3 : 4);
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_EQ(readFileBytes(path), before);

    t.close();
    EXPECT_NO_THROW(Table::open(path));
}

TEST(Table, ZapAndPackCompactMemos) {
    TempDir dir;
    fs::path path = dir / "t.dbf";
    Table t = Table::create(path, sampleFields());
    for (int i = 0; i < 50; ++i) {
        addRow(t, "N" + std::to_string(i), i, i % 2 == 0, "", std::string(300, char('a' + i % 26)));
    }
    for (int i = 1; i <= 50; i += 2) {
        t.go(static_cast<std::uint32_t>(i));
        t.deleteRecord();
    }
    t.flush();
    auto memoBefore = fs::file_size(dir / "t.fpt");
    std::vector<int> percents;
    t.pack([&](int p) { percents.push_back(p); });
    EXPECT_EQ(t.recordCount(), 25u);
    EXPECT_LT(fs::file_size(dir / "t.fpt"), memoBefore * 2 / 3);
    ASSERT_FALSE(percents.empty());
    EXPECT_EQ(percents.back(), 100);
    EXPECT_FALSE(fs::exists(dir / "t.dbf.packtmp"));
    t.go(1);
    EXPECT_EQ(t.getString("NAME"), "N1");
    EXPECT_EQ(t.getString("NOTES"), std::string(300, 'b'));
    t.close();

    Table again = Table::open(path);
    EXPECT_EQ(again.recordCount(), 25u);
    again.go(25);
    EXPECT_EQ(again.getString("NAME"), "N49");
    again.zap();
    EXPECT_EQ(again.recordCount(), 0u);
    EXPECT_EQ(fs::file_size(dir / "t.fpt"), 512u);
    again.close();
    EXPECT_EQ(Table::open(path).recordCount(), 0u);
}

TEST(Table, CopyStructureMakesAnEmptyTwin) {
    TempDir dir;
    Table t = Table::create(dir / "a.dbf", sampleFields(), {CodePage::Id::Cp850});
    addRow(t, "x", 1, true, "", "m");
    t.copyStructure(dir / "b.dbf");
    Table b = Table::open(dir / "b.dbf");
    EXPECT_EQ(b.recordCount(), 0u);
    EXPECT_EQ(b.codePage().id(), CodePage::Id::Cp850);
    ASSERT_EQ(b.layout().size(), t.layout().size());
    for (std::size_t i = 0; i < b.layout().size(); ++i) {
        EXPECT_EQ(b.layout()[i].name, t.layout()[i].name);
        EXPECT_EQ(b.layout()[i].width, t.layout()[i].width);
        EXPECT_EQ(b.layout()[i].decimals, t.layout()[i].decimals);
    }
}

TEST(Table, CrashLeftoversAreReconciled) {
    TempDir dir;
    fs::path path = dir / "t.dbf";
    {
        Table t = Table::create(path, {{"A", FieldType::Character, 10, 0}});
        for (int i = 0; i < 10; ++i) {
            t.append();
            t.setString("A", "row" + std::to_string(i));
        }
    }
    std::string bytes = readFileBytes(path);
    const std::size_t headerLength = 32 * 2 + 1, recordLength = 11;

    // Cut short in the middle of record 8: seven whole records remain.
    writeFileBytes(path, bytes.substr(0, headerLength + 7 * recordLength + 5));
    {
        Table t = Table::open(path);
        EXPECT_EQ(t.recordCount(), 7u);
        t.go(7);
        EXPECT_EQ(t.getString("A"), "row6");
        t.append();
        t.setString("A", "new");
    }
    EXPECT_EQ(Table::open(path).recordCount(), 8u);

    // Header count lagging behind records that reached the file.
    std::string lagging = bytes;
    lagging[4] = 3;
    lagging.pop_back();  // no end-of-file mark after the records either
    writeFileBytes(path, lagging);
    EXPECT_EQ(Table::open(path).recordCount(), 10u);
}

TEST(Table, InterruptedPackIsFinishedOrRolledBack) {
    TempDir dir;
    fs::path path = dir / "t.dbf";
    {
        Table t = Table::create(path, sampleFields());
        addRow(t, "old", 1, true, "", "old memo");
    }
    // Both temporaries left: the pack never reached its renames.
    writeFileBytes(dir / "t.dbf.packtmp", "junk");
    writeFileBytes(dir / "t.fpt.packtmp", "junk");
    {
        Table t = Table::open(path);
        EXPECT_EQ(t.recordCount(), 1u);
        EXPECT_FALSE(fs::exists(dir / "t.dbf.packtmp"));
        EXPECT_FALSE(fs::exists(dir / "t.fpt.packtmp"));
    }
    // Only the table's temporary left: the memo was replaced, finish the job.
    fs::path other = dir / "other";
    fs::create_directory(other);
    {
        Table t = Table::create(other / "t.dbf", sampleFields());
        addRow(t, "new", 2, false, "", "new memo");
    }
    fs::copy_file(other / "t.dbf", dir / "t.dbf.packtmp");
    fs::copy_file(other / "t.fpt", dir / "t.fpt", fs::copy_options::overwrite_existing);
    Table t = Table::open(path);
    t.go(1);
    EXPECT_EQ(t.getString("NAME"), "new");
    EXPECT_EQ(t.getString("NOTES"), "new memo");
}

TEST(Table, RejectsFilesThatAreNotTables) {
    TempDir dir;
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"empty", ""},
        {"text", "hello, this is not a table at all................................"},
        {"bad version", std::string("\x07", 1) + std::string(100, '\0')},
    };
    for (const auto& [name, bytes] : cases) {
        fs::path p = dir / (name + ".dbf");
        writeFileBytes(p, bytes);
        EXPECT_EQ(kindOf([&] { Table::open(p); }), Error::Kind::Format) << name;
    }
    EXPECT_EQ(kindOf([&] { Table::open(dir / "missing.dbf"); }), Error::Kind::Io);
}

// Random appends, edits, deletes, packs and reopenings against an in-memory
// model of the live records.
TEST(Table, BehavesLikeItsModel) {
    TempDir dir;
    fs::path path = dir / "model.dbf";
    std::mt19937 rng(12345);
    struct Row {
        std::string name, memo;
        bool deleted = false;
    };
    std::vector<Row> model;
    auto table = std::make_unique<Table>(Table::create(
        path, {{"NAME", FieldType::Character, 12, 0}, {"NOTES", FieldType::Memo, 10, 0}}));
    auto randomText = [&](int maxLength) {
        std::string s;
        int n = std::uniform_int_distribution<int>(0, maxLength)(rng);
        static const char* pieces[] = {"a", "b", "c", "é", " ", "ß", "X", "Y", "Z"};
        for (int i = 0; i < n; ++i) s += pieces[rng() % 9];
        return s;
    };
    auto fitName = [&](std::string s) {
        std::string bytes;
        CodePage::get(CodePage::Id::Windows1252).fromUtf8(s, bytes);
        while (bytes.size() > 12) bytes.pop_back();
        while (!bytes.empty() && bytes.back() == ' ') bytes.pop_back();
        return CodePage::get(CodePage::Id::Windows1252).toUtf8(bytes);
    };
    for (int step = 0; step < 1500; ++step) {
        int op = static_cast<int>(rng() % 100);
        if (op < 45 || model.empty()) {
            Row r{fitName(randomText(12)), randomText(200)};
            table->append();
            table->setString("NAME", r.name);
            table->setMemo(1, r.memo);
            model.push_back(r);
        } else if (op < 75) {
            std::size_t i = rng() % model.size();
            table->go(static_cast<std::uint32_t>(i + 1));
            model[i].name = fitName(randomText(12));
            model[i].memo = randomText(400);
            table->setString("NAME", model[i].name);
            table->setMemo(1, model[i].memo);
        } else if (op < 90) {
            std::size_t i = rng() % model.size();
            table->go(static_cast<std::uint32_t>(i + 1));
            table->deleteRecord();
            model[i].deleted = true;
        } else if (op < 95) {
            table->pack();
            std::erase_if(model, [](const Row& r) { return r.deleted; });
        } else {
            table->close();
            table = std::make_unique<Table>(Table::open(path));
        }
        if (step % 100 == 99 || step == 1499) {
            ASSERT_EQ(table->recordCount(), model.size()) << "step " << step;
            for (std::size_t i = 0; i < model.size(); ++i) {
                table->go(static_cast<std::uint32_t>(i + 1));
                ASSERT_EQ(table->getString("NAME"), model[i].name) << "step " << step;
                ASSERT_EQ(table->getString("NOTES"), model[i].memo) << "step " << step;
                ASSERT_EQ(table->isDeleted(), model[i].deleted) << "step " << step;
            }
        }
    }
}

// A pack rewrites the record count, the date and the generation; every other
// header byte (autoincrement counters, the database backlink) stays.
TEST(Table, PackKeepsHeaderBytesItDoesNotOwn) {
    TempDir dir;
    const fs::path path = dir / "club.dbf";
    const std::size_t headerLength = 32 + 2 * 32 + 1 + 263, recordLength = 1 + 4 + 10;
    std::string bytes(headerLength, '\0');
    bytes[0] = 0x30;
    bytes[4] = 3;
    bytes[8] = static_cast<char>(headerLength & 0xFF);
    bytes[9] = static_cast<char>(headerLength >> 8);
    bytes[10] = static_cast<char>(recordLength);
    bytes[29] = 0x03;
    auto descriptor = [&](std::size_t at, const char* name, char type, int offset, int width) {
        std::copy(name, name + std::strlen(name), bytes.begin() + at);
        bytes[at + 11] = type;
        bytes[at + 12] = static_cast<char>(offset);
        bytes[at + 16] = static_cast<char>(width);
    };
    descriptor(32, "ID", 'I', 1, 4);
    bytes[32 + 18] = 0x0C;  // autoincrement
    bytes[32 + 19] = 57;    // next value
    bytes[32 + 23] = 1;     // step
    descriptor(64, "NAME", 'C', 5, 10);
    bytes[96] = 0x0D;
    const std::string backlink = "..\\data\\club.dbc";
    std::copy(backlink.begin(), backlink.end(), bytes.begin() + 97);
    for (const char* record :
         {" \x01\0\0\0Ann       ", "*\x02\0\0\0Bob       ", " \x03\0\0\0Cy        "}) {
        bytes.append(record, recordLength);
    }
    bytes += '\x1A';
    writeFileBytes(path, bytes);

    {
        Table t = Table::open(path);
        t.pack();
    }
    const std::string packed = readFileBytes(path);
    ASSERT_EQ(packed.size(), headerLength + 2 * recordLength + 1);
    EXPECT_EQ(packed[4], 2);
    // Bytes 12..31 hold the generation (20..27); the rest must be the same.
    EXPECT_EQ(packed.substr(8, 12), bytes.substr(8, 12));
    EXPECT_EQ(packed.substr(28, headerLength - 28), bytes.substr(28, headerLength - 28));
    Table t = Table::open(path);
    t.go(2);
    EXPECT_EQ(t.getString("NAME"), "Cy");
    EXPECT_EQ(t.getNumber(t.requireField("ID")), 3);
}
