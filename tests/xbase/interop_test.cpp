// Interoperability with independent DBF implementations: tables written by
// python3-dbf are read by Table, and tables written by Table are read by
// dbfread. Both directions use one text form per value (the one getString()
// returns), so each case lists its expected values once.

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "temp_dir.h"
#include "xbase/table.h"

using namespace xbase;
namespace fs = std::filesystem;

namespace {

// -- A small JSON reader, enough for the helper scripts' output ------------

struct Json {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<Json> items;
    std::vector<std::pair<std::string, Json>> members;

    const Json& operator[](std::string_view key) const {
        for (const auto& [name, value] : members) {
            if (name == key) return value;
        }
        throw std::runtime_error("JSON object has no member " + std::string(key));
    }
    const Json& operator[](std::size_t i) const { return items.at(i); }
    std::size_t size() const { return items.size(); }
};

class JsonParser {
public:
    explicit JsonParser(std::string_view text) : s_(text) {}

    Json parseDocument() {
        Json value = parseValue();
        skipSpace();
        if (pos_ != s_.size()) fail("trailing text");
        return value;
    }

private:
    [[noreturn]] void fail(const std::string& why) const {
        throw std::runtime_error("bad JSON at " + std::to_string(pos_) + ": " + why);
    }
    void skipSpace() {
        while (pos_ < s_.size() && std::string_view(" \t\r\n").find(s_[pos_]) != s_.npos) ++pos_;
    }
    bool consume(std::string_view word) {
        if (s_.substr(pos_, word.size()) != word) return false;
        pos_ += word.size();
        return true;
    }
    void expect(char c) {
        skipSpace();
        if (pos_ >= s_.size() || s_[pos_] != c) fail(std::string("expected ") + c);
        ++pos_;
    }

    Json parseValue() {
        skipSpace();
        if (pos_ >= s_.size()) fail("unexpected end");
        Json v;
        char c = s_[pos_];
        if (c == '{') {
            v.kind = Json::Kind::Object;
            ++pos_;
            skipSpace();
            if (consume("}")) return v;
            do {
                skipSpace();
                std::string key = parseString();
                expect(':');
                v.members.emplace_back(std::move(key), parseValue());
                skipSpace();
            } while (consume(","));
            expect('}');
        } else if (c == '[') {
            v.kind = Json::Kind::Array;
            ++pos_;
            skipSpace();
            if (consume("]")) return v;
            do {
                v.items.push_back(parseValue());
                skipSpace();
            } while (consume(","));
            expect(']');
        } else if (c == '"') {
            v.kind = Json::Kind::String;
            v.text = parseString();
        } else if (consume("true")) {
            v.kind = Json::Kind::Bool;
            v.boolean = true;
        } else if (consume("false")) {
            v.kind = Json::Kind::Bool;
        } else if (consume("null")) {
            v.kind = Json::Kind::Null;
        } else {
            v.kind = Json::Kind::Number;
            std::size_t end = s_.find_first_not_of("+-0123456789.eE", pos_);
            if (end == s_.npos) end = s_.size();
            std::string digits(s_.substr(pos_, end - pos_));
            char* stop = nullptr;
            v.number = std::strtod(digits.c_str(), &stop);
            if (digits.empty() || *stop != '\0') fail("not a value");
            pos_ = end;
        }
        return v;
    }

    unsigned hex4() {
        if (pos_ + 4 > s_.size()) fail("short \\u escape");
        unsigned v = 0;
        for (int i = 0; i < 4; ++i) {
            char c = s_[pos_++];
            v <<= 4;
            if (c >= '0' && c <= '9')
                v |= c - '0';
            else if (c >= 'a' && c <= 'f')
                v |= c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                v |= c - 'A' + 10;
            else
                fail("bad \\u escape");
        }
        return v;
    }

    std::string parseString() {
        if (pos_ >= s_.size() || s_[pos_] != '"') fail("expected a string");
        ++pos_;
        std::string out;
        while (true) {
            if (pos_ >= s_.size()) fail("unterminated string");
            char c = s_[pos_++];
            if (c == '"') return out;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= s_.size()) fail("unterminated escape");
            char e = s_[pos_++];
            switch (e) {
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'u': {
                    char32_t cp = hex4();
                    if (cp >= 0xD800 && cp < 0xDC00) {  // surrogate pair
                        if (!consume("\\u")) fail("lone surrogate");
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (hex4() - 0xDC00);
                    }
                    appendUtf8(out, cp);
                    break;
                }
                default:
                    out += e;  // \" \\ \/
            }
        }
    }

    std::string_view s_;
    std::size_t pos_ = 0;
};

std::string jsonString(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned char>(c));
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// -- Running the helper scripts ---------------------------------------------

const fs::path kScripts = fs::path(VELMONTRA_SOURCE_DIR) / "tests/xbase/interop";

std::string shellQuote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

struct PythonResult {
    int status = -1;
    std::string out, err;
};

// Runs the interpreter with -B, so no byte-code lands in the source tree.
PythonResult runPython(const std::vector<std::string>& args, const fs::path& scratch) {
    std::string command = shellQuote(VELMONTRA_PYTHON) + " -B";
    for (const std::string& a : args) command += " " + shellQuote(a);
    const fs::path out = scratch / "python.out", err = scratch / "python.err";
    command += " >" + shellQuote(out.string()) + " 2>" + shellQuote(err.string());
    PythonResult r;
    int raw = std::system(command.c_str());
    r.status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = readFileBytes(out);
    r.err = readFileBytes(err);
    return r;
}

// Empty when the interpreter and both modules are there.
const std::string& pythonProblem() {
    static const std::string problem = [] {
        TempDir scratch;
        PythonResult r = runPython({"-c", "import dbf, dbfread"}, scratch.path());
        if (r.status == 0) return std::string();
        return std::string("The interop tests need ") + VELMONTRA_PYTHON +
               " with the modules dbf and dbfread (Debian packages python3-dbf and "
               "python3-dbfread; scripts/setup installs them). Python said:\n" +
               r.err;
    }();
    return problem;
}

// -- Table descriptions -------------------------------------------------------

struct Column {
    std::string name;
    FieldType type;
    int width;
    int decimals;
};

struct Row {
    bool deleted;
    std::vector<std::string> values;  // as getString() returns them
};

struct TableCase {
    std::string label;
    std::string dbfType;  // python3-dbf table type, or db4
    CodePage::Id codePage;
    std::uint8_t version;  // the version byte the file should carry
    std::vector<Column> columns;
    std::vector<Row> rows;
};

// Python's codec for a code page: "cp" and its number.
std::string pythonCodec(CodePage::Id id) {
    return std::string("cp") + CodePage::get(id).name();
}

std::string describeForPython(const std::vector<TableCase>& cases, const fs::path& dir) {
    std::string json = "{\"tables\": [";
    for (std::size_t c = 0; c < cases.size(); ++c) {
        const TableCase& t = cases[c];
        json += c ? ",\n" : "\n";
        json += "{\"path\": " + jsonString((dir / (t.label + ".dbf")).string()) +
                ", \"type\": " + jsonString(t.dbfType) +
                ", \"codepage\": " + std::to_string(CodePage::get(t.codePage).languageDriver()) +
                ", \"fields\": [";
        for (std::size_t i = 0; i < t.columns.size(); ++i) {
            const Column& col = t.columns[i];
            json += (i ? ", " : "") + std::string("{\"name\": ") + jsonString(col.name) +
                    ", \"type\": " + jsonString(std::string(1, static_cast<char>(col.type))) +
                    ", \"width\": " + std::to_string(col.width) +
                    ", \"decimals\": " + std::to_string(col.decimals) + "}";
        }
        json += "], \"records\": [";
        for (std::size_t r = 0; r < t.rows.size(); ++r) {
            json += (r ? ", " : "") + std::string("{\"deleted\": ") +
                    (t.rows[r].deleted ? "true" : "false") + ", \"values\": [";
            for (std::size_t i = 0; i < t.rows[r].values.size(); ++i) {
                json += (i ? ", " : "") + jsonString(t.rows[r].values[i]);
            }
            json += "]}";
        }
        json += "]}";
    }
    return json + "\n]}\n";
}

// Has python3-dbf write every case into dir, as <label>.dbf with its memo file.
void writeWithDbf(const std::vector<TableCase>& cases, const fs::path& dir) {
    const fs::path description = dir / "description.json";
    writeFileBytes(description, describeForPython(cases, dir));
    PythonResult r =
        runPython({(kScripts / "write_with_dbf.py").string(), description.string()}, dir);
    ASSERT_EQ(r.status, 0) << "write_with_dbf.py failed:\n" << r.err;
}

Json readWithDbfread(const fs::path& table, const fs::path& scratch) {
    PythonResult r =
        runPython({(kScripts / "read_with_dbfread.py").string(), table.string()}, scratch);
    if (r.status != 0) {
        ADD_FAILURE() << "read_with_dbfread.py failed on " << table << ":\n" << r.err;
        return {};
    }
    return JsonParser(r.out).parseDocument();
}

// Our reading of a table against its description, field by field.
void expectTableHolds(const fs::path& path, const TableCase& expected) {
    SCOPED_TRACE(expected.label);
    Table t = Table::open(path, OpenMode::ReadOnly);
    EXPECT_EQ(t.version(), expected.version);
    EXPECT_EQ(t.codePage().id(), expected.codePage);
    ASSERT_EQ(t.layout().size(), expected.columns.size());
    for (std::size_t i = 0; i < expected.columns.size(); ++i) {
        const Field& f = t.layout()[i];
        const Column& col = expected.columns[i];
        EXPECT_EQ(f.name, col.name);
        EXPECT_EQ(f.type, col.type) << col.name;
        EXPECT_EQ(f.width, col.width) << col.name;
        EXPECT_EQ(f.decimals, col.decimals) << col.name;
    }
    ASSERT_EQ(t.recordCount(), expected.rows.size());
    for (std::size_t r = 0; r < expected.rows.size(); ++r) {
        const Row& row = expected.rows[r];
        t.go(static_cast<std::uint32_t>(r + 1));
        EXPECT_EQ(t.isDeleted(), row.deleted) << "record " << r + 1;
        for (std::size_t i = 0; i < row.values.size(); ++i) {
            const Column& col = expected.columns[i];
            const std::string& want = row.values[i];
            EXPECT_EQ(t.getString(i), want) << "record " << r + 1 << ", " << col.name;
            switch (col.type) {
                case FieldType::Numeric:
                case FieldType::Integer:
                case FieldType::Currency:
                case FieldType::Double:
                    EXPECT_EQ(t.getNumber(i),
                              want.empty() ? 0.0 : std::strtod(want.c_str(), nullptr))
                        << "record " << r + 1 << ", " << col.name;
                    break;
                case FieldType::Logical:
                    EXPECT_EQ(t.getLogical(i), want == "T")
                        << "record " << r + 1 << ", " << col.name;
                    break;
                default:
                    break;
            }
        }
    }
}

// A dbfread value in the text form of getString().
std::string asText(const Json& value, const Column& col) {
    switch (value.kind) {
        case Json::Kind::Null:
            return "";
        case Json::Kind::Bool:
            return value.boolean ? "T" : "F";
        case Json::Kind::String:
            return value.text;
        case Json::Kind::Number: {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.*f", col.decimals, value.number);
            return buf;
        }
        default:
            return "<unexpected JSON value>";
    }
}

std::vector<std::vector<std::string>> textRows(const Json& rows, const TableCase& c) {
    std::vector<std::vector<std::string>> out;
    for (const Json& row : rows.items) {
        std::vector<std::string> values;
        for (std::size_t i = 0; i < row.size() && i < c.columns.size(); ++i) {
            values.push_back(asText(row[i], c.columns[i]));
        }
        out.push_back(std::move(values));
    }
    return out;
}

// dbfread's reading of a table against its description. dbfread lists live
// and deleted records apart; both lists keep the file order.
void expectDbfreadSees(const Json& seen, const TableCase& expected) {
    SCOPED_TRACE(expected.label);
    EXPECT_EQ(seen["version"].number, expected.version);
    EXPECT_EQ(seen["encoding"].text, pythonCodec(expected.codePage));
    const Json& fields = seen["fields"];
    ASSERT_EQ(fields.size(), expected.columns.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const Column& col = expected.columns[i];
        EXPECT_EQ(fields[i]["name"].text, col.name);
        EXPECT_EQ(fields[i]["type"].text, std::string(1, static_cast<char>(col.type)));
        EXPECT_EQ(fields[i]["length"].number, col.width) << col.name;
        EXPECT_EQ(fields[i]["decimals"].number, col.decimals) << col.name;
    }
    std::vector<std::vector<std::string>> live, deleted;
    for (const Row& row : expected.rows) (row.deleted ? deleted : live).push_back(row.values);
    EXPECT_EQ(textRows(seen["records"], expected), live);
    EXPECT_EQ(textRows(seen["deleted"], expected), deleted);
}

// Creates a table with our engine holding the case's rows.
void writeWithTable(const fs::path& path, const TableCase& c) {
    std::vector<FieldDeclaration> declarations;
    for (const Column& col : c.columns)
        declarations.push_back({col.name, col.type, col.width, col.decimals});
    Table t = Table::create(path, declarations, {c.codePage});
    for (const Row& row : c.rows) {
        t.append();
        for (std::size_t i = 0; i < row.values.size(); ++i) t.setString(i, row.values[i]);
        if (row.deleted) t.deleteRecord();
    }
    t.close();
}

// -- Shared fixtures ----------------------------------------------------------

const std::string kMultiLine = "First line\r\nSecond line with é, ß, Ü and €\r\n\r\nLast line";
// Longer than a 64-byte block and than python3-dbf's 128-byte blocks.
const std::string kLong = "Straße Übung " + std::string(150, '.') + " café €100 end";

const std::vector<Column> kPeople = {
    {"NAME", FieldType::Character, 20, 0}, {"AMOUNT", FieldType::Numeric, 10, 2},
    {"COUNT", FieldType::Numeric, 5, 0},   {"ACTIVE", FieldType::Logical, 1, 0},
    {"BORN", FieldType::Date, 8, 0},       {"NOTES", FieldType::Memo, 10, 0}};

const std::vector<Row> kPeopleRows = {
    {false, {"Zoé Straße", "1234.50", "42", "T", "19960229", kMultiLine}},
    {false, {"Ünal €uro", "-0.75", "-7", "F", "", kLong}},
    {true, {"Gone", "0.00", "0", "T", "20240101", "deleted, memo kept"}},
    {false, {"", "", "", "", "", ""}},
    // 120 bytes: with its 8-byte header exactly one 128-byte block.
    {false, {"Last", "99999.99", "99999", "F", "18991231", std::string(120, 'x')}},
};

// A few letters outside ASCII of each code page.
struct CodePageSample {
    CodePage::Id id;
    std::string name;  // at most 12 bytes in its code page
    std::string memo;
};

const std::vector<CodePageSample> kCodePageSamples = {
    {CodePage::Id::Cp437, "Çà ÿ ü Ñ É", "ÄÖÜ αß Σ"},
    {CodePage::Id::Cp850, "Ørsted Ñandú", "ÆØÅ ð Þ"},
    {CodePage::Id::Cp852, "Łódź Říha", "Ő ű ţ Ž"},
    {CodePage::Id::Cp865, "Æble Øst", "å ñ Ü"},
    {CodePage::Id::Cp866, "Привет Ёж", "ўЎ єЄ"},
    {CodePage::Id::Windows1250, "Łódź Říha", "Ő ű ş Ž"},
    {CodePage::Id::Windows1251, "Привет Ёж", "Ґ ґ ђ Љ"},
    {CodePage::Id::Windows1252, "Zoé Straße", "€ œ Ÿ"},
    {CodePage::Id::Windows1253, "Αθήνα Ώρα", "ϊ ΰ ς Ψ"},
    {CodePage::Id::Windows1254, "İstanbul ğ", "ş ı Ç Ö"},
};

std::vector<Column> nameAndNotes(int nameWidth, int notesWidth = 10) {
    return {{"NAME", FieldType::Character, nameWidth, 0},
            {"NOTES", FieldType::Memo, notesWidth, 0}};
}

class Interop : public ::testing::Test {
protected:
    void SetUp() override {
        if (!pythonProblem().empty()) FAIL() << pythonProblem();
    }
    TempDir dir;
};

}  // namespace

// -- python3-dbf writes, Table reads ------------------------------------------

TEST_F(Interop, ReadsTablesWrittenByPythonDbf) {
    const std::vector<Row> dbaseRows = {
        {false, {"Zoé", kMultiLine}},
        {true, {"ß deleted", "gone"}},
        {false, {"Empty", ""}},
        // More than one 512-byte block.
        {false, {"Long", std::string(600, 'y') + " Ü€"}},
    };
    const std::vector<Column> vfpColumns = {
        {"ID", FieldType::Integer, 4, 0},      {"PRICE", FieldType::Currency, 8, 0},
        {"SEEN", FieldType::DateTime, 8, 0},   {"RATIO", FieldType::Double, 8, 0},
        {"NAME", FieldType::Character, 10, 0}, {"NOTES", FieldType::Memo, 4, 0}};
    const std::vector<Row> vfpRows = {
        // python3-dbf refuses the two extreme integers, so one short of each.
        {false, {"-7", "12.3456", "20200517134530", "-2", "Zoé", kLong}},
        {true, {"2147483646", "-0.5000", "19991231235959", "1024", "ß", "gone"}},
        {false, {"-2147483647", "0.0000", "", "0", "", ""}}};
    // Clipper keeps the high byte of a character field's width in its
    // decimals.
    std::string wide;
    for (int i = 0; i < 48; ++i) wide += "Zoé ß ";
    wide += "end";

    const std::vector<TableCase> cases = {
        {"foxpro", "fp", CodePage::Id::Windows1252, 0xF5, kPeople, kPeopleRows},
        {"dbase3", "db3", CodePage::Id::Windows1252, 0x83, nameAndNotes(10), dbaseRows},
        {"dbase4", "db4", CodePage::Id::Windows1252, 0x8B, nameAndNotes(10), dbaseRows},
        {"clipper",
         "clp",
         CodePage::Id::Windows1252,
         0x83,
         nameAndNotes(300),
         {{false, {wide, "memo"}}}},
        {"cp437",
         "fp",
         CodePage::Id::Cp437,
         0xF5,
         nameAndNotes(16),
         {{false, {"Çà ÿ ü Ñ É", "ÄÖÜ äöü ß"}}, {true, {"Æble", "£ ¥"}}}},
        {"cp850",
         "fp",
         CodePage::Id::Cp850,
         0xF5,
         nameAndNotes(16),
         {{false, {"Ørsted Ñandú", "ÆØÅ æøå ð Þ"}}, {false, {"Õ ã ¤", "µ ¿"}}}},
        {"visualfoxpro", "vfp", CodePage::Id::Windows1252, 0x30, vfpColumns, vfpRows},
    };
    writeWithDbf(cases, dir.path());
    for (const TableCase& c : cases) expectTableHolds(dir / (c.label + ".dbf"), c);
}

// Each code page FoxPro marks in the header, written by python3-dbf with
// FoxPro's language byte.
TEST_F(Interop, ReadsEveryCodePageWrittenByPythonDbf) {
    std::vector<TableCase> cases;
    for (const CodePageSample& sample : kCodePageSamples) {
        cases.push_back({std::string("cp") + CodePage::get(sample.id).name(),
                         "fp",
                         sample.id,
                         0xF5,
                         nameAndNotes(12),
                         {{false, {sample.name, sample.memo}}, {true, {sample.memo, ""}}}});
    }
    writeWithDbf(cases, dir.path());
    for (const TableCase& c : cases) expectTableHolds(dir / (c.label + ".dbf"), c);
}

// python3-dbf gives B fields no decimals; the value must still read in full.
TEST_F(Interop, DoubleFieldKeepsItsFraction) {
    const std::vector<Column> columns = {{"RATIO", FieldType::Double, 8, 0}};
    const TableCase c{"double", "vfp",   CodePage::Id::Windows1252,
                      0x30,     columns, {{false, {"3.25"}}, {false, {"-0.125"}}}};
    writeWithDbf({c}, dir.path());
    expectTableHolds(dir / "double.dbf", c);
}

TEST_F(Interop, DbaseMemoFilesAreOnlyRead) {
    const TableCase c{"dbase3", "db3",           CodePage::Id::Windows1252,
                      0x83,     nameAndNotes(4), {{false, {"Zoé", "old"}}}};
    writeWithDbf({c}, dir.path());
    const std::string before = readFileBytes(dir / "dbase3.dbt");
    Table t = Table::open(dir / "dbase3.dbf");
    t.go(1);
    EXPECT_THROW(t.setMemo(1, "new"), Error);
    EXPECT_THROW(t.pack(), Error);
    t.close();
    EXPECT_EQ(readFileBytes(dir / "dbase3.dbt"), before);
    expectTableHolds(dir / "dbase3.dbf", c);
}

// -- Table writes, dbfread reads ---------------------------------------------

TEST_F(Interop, DbfreadReadsTablesWeWrite) {
    const std::vector<TableCase> cases = {
        {"people", "", CodePage::Id::Windows1252, 0xF5, kPeople, kPeopleRows},
        {"dos437",
         "",
         CodePage::Id::Cp437,
         0xF5,
         nameAndNotes(16),
         {{false, {"Çà ÿ ü Ñ É", "ÄÖÜ äöü ß\r\n" + kLong.substr(0, 30)}}, {true, {"Æble", "£ ¥"}}}},
        {"dos850",
         "",
         CodePage::Id::Cp850,
         0xF5,
         nameAndNotes(16),
         {{false, {"Ørsted Ñandú", "ÆØÅ æøå ð Þ"}}, {false, {"Õ ã ¤", ""}}}},
        {"nomemo",
         "",
         CodePage::Id::Windows1252,
         0x03,
         {{"CODE", FieldType::Character, 4, 0}, {"RATE", FieldType::Float, 8, 3}},
         {{false, {"é€", "-1.125"}}, {true, {"x", "0.000"}}}},
    };
    for (const TableCase& c : cases) {
        const fs::path path = dir / (c.label + ".dbf");
        writeWithTable(path, c);
        expectDbfreadSees(readWithDbfread(path, dir.path()), c);
    }
}

// Our language byte for each code page is the one dbfread decodes by.
TEST_F(Interop, DbfreadReadsEveryCodePageWeWrite) {
    for (const CodePageSample& sample : kCodePageSamples) {
        const TableCase c{std::string("ours") + CodePage::get(sample.id).name(),
                          "",
                          sample.id,
                          0xF5,
                          nameAndNotes(12),
                          {{false, {sample.name, sample.memo}}, {false, {sample.memo, ""}}}};
        const fs::path path = dir / (c.label + ".dbf");
        writeWithTable(path, c);
        expectTableHolds(path, c);
        expectDbfreadSees(readWithDbfread(path, dir.path()), c);
    }
}

TEST_F(Interop, DbfreadReadsTablesAfterPackAndEdits) {
    TableCase c{"packed", "", CodePage::Id::Windows1252, 0xF5, kPeople, kPeopleRows};
    const fs::path path = dir / "packed.dbf";
    writeWithTable(path, c);
    {
        Table t = Table::open(path);
        t.go(1);
        t.setMemo(5, kLong + kLong);  // outgrows its block: moves
        t.go(2);
        t.setMemo(5, "short");  // fits: stays
        t.setString(0, "Ünal renamed");
        t.go(4);
        t.deleteRecord();
        t.pack();
    }
    std::erase_if(c.rows, [](const Row& r) { return r.deleted; });
    c.rows.erase(c.rows.begin() + 2);  // record 4, deleted above
    c.rows[0].values[5] = kLong + kLong;
    c.rows[1].values[5] = "short";
    c.rows[1].values[0] = "Ünal renamed";
    expectDbfreadSees(readWithDbfread(path, dir.path()), c);
    expectTableHolds(path, c);
}

// A Clipper character field wider than 255 keeps its width through a pack.
TEST_F(Interop, PackKeepsWideCharacterFields) {
    std::string wide(290, 'w');
    wide += " Zoé end";
    TableCase c{"clipper",
                "clp",
                CodePage::Id::Windows1252,
                0x03,
                {{"NAME", FieldType::Character, 300, 0}, {"CODE", FieldType::Character, 4, 0}},
                {{false, {wide, "a"}}, {true, {"gone", "b"}}, {false, {"short", "ß"}}}};
    writeWithDbf({c}, dir.path());
    const fs::path path = dir / "clipper.dbf";
    Table::open(path).pack();
    c.rows.erase(c.rows.begin() + 1);
    expectTableHolds(path, c);
    expectDbfreadSees(readWithDbfread(path, dir.path()), c);
}

// Our edits to tables python3-dbf made (its FPT has 128-byte blocks and a
// short last block; Visual FoxPro keeps memo references as binary).
TEST_F(Interop, EditsToPythonDbfTablesReadByDbfread) {
    const std::vector<Row> rows = {
        {false, {"Anna", "first"}}, {false, {"Bert", kMultiLine}}, {false, {"Cleo", "third"}}};
    std::vector<TableCase> cases = {
        {"fox", "fp", CodePage::Id::Windows1252, 0xF5, nameAndNotes(12), rows},
        {"vfp", "vfp", CodePage::Id::Windows1252, 0x30, nameAndNotes(12, 4), rows},
    };
    writeWithDbf(cases, dir.path());
    for (TableCase& c : cases) {
        const fs::path path = dir / (c.label + ".dbf");
        {
            Table t = Table::open(path);
            t.go(1);
            t.setMemo(1, kLong);
            t.setString(0, "Änne");
            t.go(2);
            t.deleteRecord();
            t.append();
            t.setString(0, "Dörte");
            t.setMemo(1, "appended ß");
        }
        c.rows[0].values = {"Änne", kLong};
        c.rows[1].deleted = true;
        c.rows.push_back({false, {"Dörte", "appended ß"}});
        expectDbfreadSees(readWithDbfread(path, dir.path()), c);
        expectTableHolds(path, c);
    }
}
