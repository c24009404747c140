#include "xbase/expression.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using xbase::CodePage;
using xbase::EvalSettings;
using xbase::Expression;
using xbase::ExpressionError;
using xbase::Field;
using xbase::FieldType;
using xbase::RecordLayout;
using xbase::RecordView;
using xbase::ValueType;

const CodePage& cp1252() {
    return CodePage::get(CodePage::Id::Windows1252);
}

struct Column {
    const char* name;
    FieldType type;
    int width;
    int decimals = 0;
};

// A layout built in memory and records filled byte by byte, as a table would
// hold them.
class MemoryTable {
public:
    explicit MemoryTable(std::initializer_list<Column> columns) {
        std::vector<Field> fields;
        int offset = 1;
        for (const Column& c : columns) {
            Field field;
            field.name = c.name;
            field.type = c.type;
            field.width = c.width;
            field.decimals = c.decimals;
            field.offset = offset;
            offset += c.width;
            fields.push_back(field);
        }
        layout_ = RecordLayout(std::move(fields));
    }

    const RecordLayout& layout() const { return layout_; }
    std::string blank() const { return std::string(layout_.recordLength(), ' '); }

    // Left-aligned bytes, as character, logical and date fields hold them.
    void put(std::string& record, std::string_view name, std::string_view bytes) const {
        const Field& f = field(name);
        ASSERT_LE(bytes.size(), static_cast<std::size_t>(f.width)) << name;
        record.replace(f.offset, bytes.size(), bytes);
    }
    // Right-aligned text, as numeric fields hold it.
    void putRight(std::string& record, std::string_view name, std::string_view text) const {
        const Field& f = field(name);
        record.replace(f.offset + f.width - text.size(), text.size(), text);
    }
    void putLittleEndian(std::string& record, std::string_view name, std::uint64_t value) const {
        const Field& f = field(name);
        for (int i = 0; i < f.width; ++i)
            record[f.offset + i] = static_cast<char>(value >> (8 * i));
    }

    Expression compile(std::string_view text, const CodePage& cp = cp1252()) const {
        return Expression::compile(text, layout_, cp);
    }

private:
    const Field& field(std::string_view name) const { return layout_[*layout_.find(name)]; }
    RecordLayout layout_;
};

class FixedMemo : public xbase::MemoReader {
public:
    std::string readMemo(const Field&, const char*) const override { return "memo text"; }
};

std::string padded(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

// The fixture record: Jones, Ann of Dayton OH, record 7, not marked deleted,
// but with its own logical field DELETED set.
class ExpressionTest : public ::testing::Test {
protected:
    ExpressionTest() {
        record_ = table_.blank();
        table_.put(record_, "LNAME", "Jones");
        table_.put(record_, "FNAME", "Ann");
        table_.put(record_, "CITY", "Dayton");
        table_.put(record_, "STATE", "OH");
        table_.put(record_, "ZIP", "45402");
        table_.put(record_, "CODES", "ACX");
        table_.put(record_, "PREFIX", "Mr.");
        table_.put(record_, "DELETED", "T");
        table_.put(record_, "ISDEL", "F");
        table_.putRight(record_, "AMOUNT", "123.40");
        table_.put(record_, "BORN", "19970428");
        table_.putLittleEndian(record_, "IDX", static_cast<std::uint32_t>(-7));
        table_.putLittleEndian(record_, "PRICE", 123456);  // 12.3456
        double ratio = 0.25;
        std::uint64_t bits = 0;
        std::memcpy(&bits, &ratio, sizeof bits);
        table_.putLittleEndian(record_, "RATIO", bits);
        // 2451545 is the Julian day of 1 January 2000; the time half stays 0.
        table_.putLittleEndian(record_, "STAMP", 2451545);
    }

    RecordView view() const { return {record_.data(), 7, &memo_}; }

    bool logical(std::string_view text, bool exact = false) const {
        return table_.compile(text).evaluateLogical(view(), EvalSettings{exact});
    }
    double number(std::string_view text) const {
        return table_.compile(text).evaluateNumber(view());
    }
    std::string string(std::string_view text) const {
        return table_.compile(text).evaluateString(view());
    }

    MemoryTable table_{{"LNAME", FieldType::Character, 10}, {"FNAME", FieldType::Character, 8},
                       {"CITY", FieldType::Character, 8},   {"STATE", FieldType::Character, 4},
                       {"ZIP", FieldType::Character, 5},    {"CODES", FieldType::Character, 6},
                       {"PREFIX", FieldType::Character, 8}, {"DELETED", FieldType::Logical, 1},
                       {"ISDEL", FieldType::Logical, 1},    {"AMOUNT", FieldType::Numeric, 8, 2},
                       {"COUNT", FieldType::Numeric, 4},    {"BORN", FieldType::Date, 8},
                       {"NODATE", FieldType::Date, 8},      {"IDX", FieldType::Integer, 4},
                       {"PRICE", FieldType::Currency, 8},   {"RATIO", FieldType::Double, 8},
                       {"STAMP", FieldType::DateTime, 8},   {"NOTES", FieldType::Memo, 4}};
    std::string record_;
    FixedMemo memo_;
};

struct LogicalCase {
    const char* text;
    bool expected;
};

TEST_F(ExpressionTest, ComparisonsAndOperatorsGiveTheXbaseTruth) {
    const LogicalCase cases[] = {
        // Exact off: the left value only has to start with the right one.
        {R"("JONES"="JO")", true},
        {R"("JO"="")", true},
        {R"("JO"="JONES")", false},
        {R"("JO  "="JO")", true},
        {R"("JO"="JO  ")", false},
        {R"(UPPER(LNAME)="JO")", true},
        {R"(LNAME="Jones")", true},
        {R"("JONES"<>"JO")", false},
        {R"("JONES"#"JOX")", true},
        {R"("JONES"!="JO")", false},
        // == ignores the setting and compares whole values, trailing blanks aside.
        {R"("JONES"=="JO")", false},
        {R"("JO "=="JO")", true},
        {R"(LNAME=="Jones")", true},
        // Ordering compares bytes, unsigned, the shorter value padded with blanks.
        {R"("ABC"<"ABD")", true},
        {R"("AB"<"AB ")", false},
        {R"("AB"<="AB  ")", true},
        {R"("B">"AB")", true},
        {R"("JONES">"JO")", true},
        {R"("JO"<"JONES")", true},
        {R"("JONES">="JONES")", true},
        {R"("é">"z")", true},
        // Numbers, dates and logicals.
        {"1<2 .and. 2<=2 .and. 3>2 .and. !(2>=3)", true},
        {"1=1.0 .and. 1<>2 .and. !(1#1)", true},
        {"-1<0", true},
        {"AMOUNT=123.4 .and. COUNT=0", true},
        {"BORN>NODATE .and. BORN=BORN .and. BORN+1>BORN", true},
        {"STAMP>BORN", true},
        {".F.<.T. .and. .T.=.T. .and. .T.<>.F. .and. ISDEL=.F.", true},
        // $ searches the right value for the left one.
        {R"("C"$CODES)", true},
        {R"("ACX"$CODES)", true},
        {R"("Z"$CODES)", false},
        {R"(""$CODES)", false},
        {R"("c"$UPPER(CODES))", false},
        {R"(upper("c")$upper(CODES))", true},
        {R"("ON"$UPPER(LNAME))", true},
        {R"("A"+"B"$"xABy")", true},
        // Word operators in any case, also run together.
        {"ISDEL or .T.", true},
        {"not ISDEL", true},
        {".T. AND .F.", false},
        {"ISDEL.and.!ISDEL", false},
        {".T..and..not..F.", true},
        {".t..AnD..NoT.ISDEL", true},
        {".T.and.not.ISDEL", true},
        {"ISDEL.or.!ISDEL", true},
        {".y. .and. !.n.", true},
        // Precedence: * / before + -, then comparisons, NOT, AND, OR.
        {".T. .or. .T. .and. .F.", true},
        {"(.T. .or. .T.) .and. .F.", false},
        {"!.T. .or. .T.", true},
        {"!ISDEL = .F.", false},
        {"1+2*3 = 7 .and. (1+2)*3 = 9", true},
        {"-2*-3 = 6 .and. 10-4-3 = 3 .and. 12/4/3 = 1", true},
        {"2*3>5 .and. 1<2", true},
        // Logical functions.
        {R"(EMPTY("  ") .and. EMPTY(COUNT) .and. EMPTY(0) .and. EMPTY(.F.) .and. EMPTY(NODATE))",
         true},
        {"EMPTY(LNAME) .or. EMPTY(AMOUNT) .or. EMPTY(.T.) .or. EMPTY(BORN)", false},
        {"IIF(ISDEL, .F., .T.)", true},
        {"RECNO()=7 .and. Recno()=7 .and. recno() > 6.5", true},
    };
    for (const LogicalCase& c : cases) {
        EXPECT_EQ(logical(c.text), c.expected) << c.text;
    }
}

struct ExactCase {
    const char* text;
    bool exactOff;
    bool exactOn;
};

TEST_F(ExpressionTest, ExactSettingChangesOnlyEqualsAndNotEquals) {
    const ExactCase cases[] = {
        {R"("JONES"="JO")", true, false},      {R"("JO"="")", true, false},
        {R"("JO"="JONES")", false, false},     {R"("JO"="JO  ")", false, true},
        {R"("JO  "="JO")", true, true},        {R"(UPPER(LNAME)="JONES")", true, true},
        {R"(UPPER(LNAME)="JO")", true, false}, {R"("JONES"<>"JO")", false, true},
        {R"("JONES"=="JO")", false, false},    {R"("JONES">"JO")", true, true},
    };
    for (const ExactCase& c : cases) {
        EXPECT_EQ(logical(c.text, false), c.exactOff) << c.text << " with Exact off";
        EXPECT_EQ(logical(c.text, true), c.exactOn) << c.text << " with Exact on";
    }
}

TEST_F(ExpressionTest, FieldNamedDeletedAndFunctionDeletedAreDifferentThings) {
    // The fixture's DELETED field is true while the record is not marked.
    EXPECT_TRUE(logical("DELETED"));
    EXPECT_FALSE(logical("DELETED()"));
    EXPECT_TRUE(logical("deleted .and. !deleted ()"));
    EXPECT_TRUE(logical("not DELETED()"));

    table_.put(record_, "DELETED", "F");
    record_[0] = '*';
    EXPECT_FALSE(logical("DELETED"));
    EXPECT_TRUE(logical("DELETED()"));
    EXPECT_FALSE(logical("not DELETED()"));
}

struct StringCase {
    const char* text;
    std::string expected;  // bytes in Windows-1252
};

TEST_F(ExpressionTest, CharacterResults) {
    const StringCase cases[] = {
        {"LNAME", "Jones     "},
        {"UPPER(LNAME)", "JONES     "},
        {"LOWER(CITY)", "dayton  "},
        {"LNAME+FNAME", "Jones     Ann     "},
        // The minus joins and moves the first value's trailing blanks to the end.
        {"LNAME-FNAME", "JonesAnn" + std::string(10, ' ')},
        {R"("AB  "-"CD")", "ABCD  "},
        {R"("  "-"CD")", "CD  "},
        {R"(""-"CD")", "CD"},
        {R"([it's "x"]+'["]'+"[']")", R"(it's "x"["]['])"},
        {R"(TRIM(LNAME)+","+LTRIM("  x"))", "Jones,x"},
        {R"(RTRIM("a  ")+ALLTRIM("  a b  ")+"|")", "aa b|"},
        {R"(SUBSTR("abcdef",2,3))", "bcd"},
        {R"(SUBSTR("abcdef",4))", "def"},
        {R"(SUBSTR("abcdef",0,2))", "ab"},
        {R"(SUBSTR("abcdef",-2))", "ef"},
        {R"(SUBSTR("abcdef",7))", ""},
        {R"(SUBSTR("abcdef",2,-1))", ""},
        {R"(SUBSTR("abcdef",5,99))", "ef"},
        {R"(LEFT("abc",2)+LEFT("abc",9)+LEFT("abc",-1))", "ababc"},
        {R"(RIGHT("abc",2)+RIGHT("abc",0)+RIGHT("abc",5))", "bcabc"},
        {"UPPER(SUBSTR(LNAME,2,3))", "ONE"},
        {"STR(123)", "       123"},
        {"STR(12.345,8,2)", "   12.35"},
        {"STR(2.5)+STR(-2.5)", "         3        -3"},
        {"STR(1.005,5,2)", " 1.01"},
        {"STR(-0.4)", "         0"},
        {"STR(0.5,4,2)", "0.50"},
        {"STR(123456,3)", "***"},
        {"STR(99.995,5,2)", "*****"},
        {"STR(AMOUNT,8,2)", "  123.40"},
        {"STR(RECNO(),4)", "   7"},
        {"DTOS(BORN)", "19970428"},
        {"DTOS(BORN+3)+DTOS(BORN-28)+DTOS(3+BORN)", "199705011997033119970501"},
        {"DTOS(NODATE)+DTOS(NODATE+1)", std::string(16, ' ')},
        {"DTOS(STAMP)", "20000101"},
        {R"(IIF(ISDEL, "yes", "no"))", "no"},
        {"NOTES+\"!\"", "memo text!"},
        // Letters outside ASCII map within the code page; ß has no capital.
        {R"(UPPER("straße"))",
         "STRA\xDF"
         "E"},
        {R"(LOWER("ÉCOLE ÜBER"))",
         "\xE9"
         "cole \xFC"
         "ber"},
        {R"(UPPER("é")+LOWER("É"))", "\xC9\xE9"},
        // Other types as text.
        {"1+1", "2"},
        {"1/4", "0.25"},
        {"!ISDEL", "T"},
        {"ISDEL", "F"},
        {"BORN", "19970428"},
        {"NODATE", std::string(8, ' ')},
    };
    for (const StringCase& c : cases) {
        EXPECT_EQ(string(c.text), c.expected) << c.text;
    }
}

TEST_F(ExpressionTest, UpperAndLowerFollowTheTablesCodePage) {
    std::string mueller = table_.blank();
    table_.put(mueller, "LNAME", "M\xFCller");  // Müller in Windows-1252
    RecordView rec{mueller.data(), 1, nullptr};
    EXPECT_EQ(table_.compile("UPPER(LNAME)").evaluateString(rec), "M\xDCLLER    ");
    EXPECT_TRUE(table_.compile(R"(UPPER(LNAME)="MÜLLER")").evaluateLogical(rec));
    EXPECT_TRUE(table_.compile(R"("ü"$LOWER(LNAME))").evaluateLogical(rec));

    // The same letters in code page 850 have other byte values.
    const CodePage& cp850 = CodePage::get(CodePage::Id::Cp850);
    std::string bytes;
    ASSERT_TRUE(cp850.fromUtf8("Müller", bytes));
    table_.put(mueller, "LNAME", bytes);
    EXPECT_TRUE(table_.compile(R"(UPPER(LNAME)="MÜLLER")", cp850).evaluateLogical(rec));
    EXPECT_EQ(cp850.toUtf8(table_.compile("UPPER(LNAME)", cp850).evaluateString(rec)),
              "MÜLLER    ");
}

struct NumberCase {
    const char* text;
    double expected;
};

TEST_F(ExpressionTest, NumericResults) {
    const NumberCase cases[] = {
        {"LEN(LNAME)", 10},
        {"LEN(TRIM(LNAME))", 5},
        {"LEN(\"\")", 0},
        {"LEN(UPPER(LNAME)+FNAME)", 18},
        {"LEN(NOTES)", 9},
        {"VAL(\"  12.5abc\")", 12.5},
        {"VAL(\"abc\")", 0},
        {"VAL(\"-3\")", -3},
        {"VAL(ZIP)", 45402},
        {"AMOUNT", 123.4},
        {"-AMOUNT*2", -246.8},
        {"+COUNT", 0},
        {"IDX", -7},
        {"PRICE", 12.3456},
        {"RATIO", 0.25},
        {"RECNO()", 7},
        {"7/2", 3.5},
        {"1.+.5", 1.5},
        {"BORN-(BORN-10)", 10},
        {"BORN-NODATE", 0},
        {"IIF(ISDEL, 1, 2)", 2},
    };
    for (const NumberCase& c : cases) {
        EXPECT_DOUBLE_EQ(number(c.text), c.expected) << c.text;
    }
}

struct TypeCase {
    const char* text;
    ValueType expected;
};

TEST_F(ExpressionTest, TypeOfAnExpressionIsKnownWhenCompiled) {
    const TypeCase cases[] = {
        {"LNAME", ValueType::Character}, {"NOTES", ValueType::Character},
        {"AMOUNT", ValueType::Numeric},  {"IDX+PRICE+RATIO", ValueType::Numeric},
        {"BORN", ValueType::Date},       {"STAMP+1", ValueType::Date},
        {"ISDEL", ValueType::Logical},   {"\"a\"$LNAME", ValueType::Logical},
    };
    for (const TypeCase& c : cases) {
        EXPECT_EQ(table_.compile(c.text).type(), c.expected) << c.text;
    }
    EXPECT_EQ(table_.compile(" Recno() = 3 ").text(), " Recno() = 3 ");
}

struct ErrorCase {
    const char* text;
    std::size_t position;
};

TEST_F(ExpressionTest, BadExpressionsAreRefusedWithTheirPosition) {
    const ErrorCase cases[] = {
        {"", 1},             // empty
        {"   ", 1},          // blank
        {"(LNAME", 7},       // unbalanced: ')' missing at the end
        {"LNAME = [JO", 9},  // text literal not closed
        {"LNAME = ]", 9},
        {"((LNAME)", 9},
        {"LNAME)", 6},        // unbalanced: ')' too many
        {"UPPER(LNAME", 12},  // call not closed
        {"NOPE = 1", 1},      // unknown field
        {"LNAME = NOPE", 9},
        {"FOO(1)", 1},     // unknown function
        {"LNAME + 1", 7},  // type mismatch
        {"ISDEL .and. 1", 7},
        {"!LNAME", 1},
        {"-LNAME", 1},
        {"UPPER(1)", 7},
        {"IIF(ISDEL, 1, 'a')", 15},  // branches of different types
        {"IIF(1, 1, 2)", 5},
        {"SUBSTR(LNAME)", 1},  // argument count
        {"DELETED(1)", 1},
        {"LNAME @ 1", 7},  // stray characters
        {"LNAME = \"x\" ;", 13},
        {"\"abc", 1},  // unterminated literal
        {"LNAME = 'abc", 9},
        {"\"ał\"", 3},  // ł is not in Windows-1252
        {"1 +", 4},     // operand missing
        {".and. ISDEL", 1},
        {"LNAME = = 'x'", 9},
        {"()", 2},
        {".x. = 1", 1},  // unknown dot operator
        {"1.5.5", 4},
        {"LNAME ISDEL", 7},
        {"UPPER(LNAME,)", 13},
        {"é = 1", 1},  // characters are counted, not bytes
        {"\"é\" + 1", 5},
    };
    for (const ErrorCase& c : cases) {
        try {
            table_.compile(c.text);
            ADD_FAILURE() << "compiled: " << c.text;
        } catch (const ExpressionError& e) {
            EXPECT_EQ(e.position(), c.position) << c.text << ": " << e.what();
            EXPECT_EQ(e.kind(), xbase::Error::Kind::Expression);
        }
    }
}

TEST_F(ExpressionTest, MessagesNameWhatIsWrong) {
    try {
        table_.compile("nope = 1");
        ADD_FAILURE() << "compiled";
    } catch (const ExpressionError& e) {
        EXPECT_NE(std::string(e.what()).find("NOPE"), std::string::npos) << e.what();
    }
}

TEST_F(ExpressionTest, NestingBeyondAnyUseIsRefusedNotOverflowed) {
    std::string deep = std::string(5000, '(') + "1" + std::string(5000, ')');
    EXPECT_THROW(table_.compile(deep), ExpressionError);
    EXPECT_THROW(table_.compile(std::string(5000, '-') + "1"), ExpressionError);
    EXPECT_THROW(table_.compile(std::string(5000, '!') + "ISDEL"), ExpressionError);
    std::string chain = "LNAME";
    for (int i = 0; i < 2000; ++i) chain += "+LNAME";
    EXPECT_THROW(table_.compile(chain), ExpressionError);
    // Constant chains fold as they are read and stay shallow.
    std::string sum = "1";
    for (int i = 0; i < 2000; ++i) sum += "+1";
    EXPECT_DOUBLE_EQ(table_.compile(sum).evaluateNumber(view()), 2001);
}

TEST_F(ExpressionTest, EvaluatingAsTheWrongTypeThrows) {
    EXPECT_THROW(table_.compile("LNAME").evaluateLogical(view()), ExpressionError);
    EXPECT_THROW(table_.compile("ISDEL").evaluateNumber(view()), ExpressionError);
    EXPECT_THROW(table_.compile("AMOUNT").evaluateKey(view()), ExpressionError);
}

// Dividing by zero is an error when the division is evaluated, wherever
// the zero comes from; a branch that is not taken does not fail.
TEST_F(ExpressionTest, DivisionByZeroIsAnErrorWhenEvaluated) {
    const ErrorCase failing[] = {
        {"1/0>0", 2},
        {"AMOUNT/COUNT", 7},
        {"AMOUNT/(COUNT*2) = 1", 7},
        {"STR(1/(RECNO()-7))=\"1\"", 6},
        {"IIF(ISDEL, 1, 2/0) > 0", 16},
        {"BORN + 1/0 > BORN", 9},
    };
    for (const ErrorCase& c : failing) {
        const Expression e = table_.compile(c.text);
        try {
            e.evaluateString(view());
            ADD_FAILURE() << "evaluated: " << c.text;
        } catch (const ExpressionError& error) {
            EXPECT_EQ(error.position(), c.position) << c.text << ": " << error.what();
            EXPECT_NE(std::string(error.what()).find("Division by zero"), std::string::npos)
                << error.what();
        }
    }
    EXPECT_DOUBLE_EQ(number("IIF(!ISDEL, 1, 2/0)"), 1);
    EXPECT_DOUBLE_EQ(number("0/AMOUNT"), 0);
}

TEST_F(ExpressionTest, RecordIsNeededOnlyWhenTheExpressionReadsIt) {
    EXPECT_THROW(table_.compile("ISDEL").evaluateLogical(RecordView{}), xbase::Error);
    EXPECT_THROW(table_.compile("RECNO()").evaluateNumber(RecordView{}), xbase::Error);
    EXPECT_EQ(table_.compile("UPPER('a')+STR(1,2)").evaluateString(RecordView{}), "A 1");
}

TEST_F(ExpressionTest, MemoWithoutReaderIsEmpty) {
    RecordView rec{record_.data(), 7, nullptr};
    EXPECT_TRUE(table_.compile("EMPTY(NOTES)").evaluateLogical(rec));
}

TEST_F(ExpressionTest, IndexKeysAreTheCharacterOrLogicalValue) {
    EXPECT_EQ(table_.compile("UPPER(LNAME-FNAME)").evaluateKey(view()),
              "JONESANN" + std::string(10, ' '));
    EXPECT_EQ(table_.compile("DELETED()").evaluateKey(view()), "F");
    EXPECT_EQ(table_.compile("!ISDEL").evaluateKey(view()), "T");
    EXPECT_EQ(table_.compile("BORN").evaluateKey(view()), "19970428");
}

TEST_F(ExpressionTest, CopiesShareOneProgram) {
    Expression original = table_.compile(R"(UPPER(LNAME)="JONES")");
    Expression copy = original;
    Expression moved = std::move(original);
    EXPECT_TRUE(copy.evaluateLogical(view()));
    EXPECT_TRUE(moved.evaluateLogical(view()));
    EXPECT_EQ(copy.text(), moved.text());
}

// The address table as the program lays it out (588-byte records) and the
// expressions the program itself builds: queries, filters and index keys.
class AddressExpressionTest : public ::testing::Test {
protected:
    AddressExpressionTest() {
        jones_ = table_.blank();
        table_.put(jones_, "LNAME", "Jones");
        table_.put(jones_, "FNAME", "Ann");
        table_.put(jones_, "PREFIX", "Mr.");
        table_.put(jones_, "STREET", "12 Main St");
        table_.put(jones_, "CITY", "Dayton");
        table_.put(jones_, "STATE", "OH");
        table_.put(jones_, "ZIP", "45402");
        table_.put(jones_, "CODES", "ac");
        table_.put(jones_, "DATE", "19970428");
        table_.put(jones_, "TAG", "372WT05");
        table_.put(jones_, "ISDEL", "F");

        // Deleted the way the program deletes: marked and flagged in ISDEL.
        brown_ = table_.blank();
        brown_[0] = '*';
        table_.put(brown_, "LNAME", "brown");
        table_.put(brown_, "FNAME", "Bob");
        table_.put(brown_, "PREFIX", "deleted");
        table_.put(brown_, "CITY", "Vienna");
        table_.put(brown_, "STATE", "VA");
        table_.put(brown_, "CODES", "B");
        table_.put(brown_, "DATE", "19961231");
        table_.put(brown_, "ISDEL", "T");
    }

    RecordView jones() const { return {jones_.data(), 3, nullptr}; }
    RecordView brown() const { return {brown_.data(), 4, nullptr}; }

    MemoryTable table_{{"LNAME", FieldType::Character, 30},  {"FNAME", FieldType::Character, 30},
                       {"MIDDLE", FieldType::Character, 1},  {"PREFIX", FieldType::Character, 12},
                       {"TITLE", FieldType::Character, 30},  {"ORG", FieldType::Character, 30},
                       {"STREET", FieldType::Character, 40}, {"STREET2", FieldType::Character, 40},
                       {"CITY", FieldType::Character, 30},   {"STATE", FieldType::Character, 20},
                       {"ZIP", FieldType::Character, 10},    {"COUNTRY", FieldType::Character, 30},
                       {"DATE", FieldType::Character, 15},   {"PHONE", FieldType::Character, 30},
                       {"PHONE2", FieldType::Character, 30}, {"FAX", FieldType::Character, 40},
                       {"EMAIL", FieldType::Character, 40},  {"CODES", FieldType::Character, 30},
                       {"USER1", FieldType::Character, 40},  {"USER2", FieldType::Character, 40},
                       {"ISDEL", FieldType::Logical, 1},     {"TAG", FieldType::Character, 8},
                       {"MEMO", FieldType::Memo, 10}};
    std::string jones_;
    std::string brown_;
};

TEST_F(AddressExpressionTest, LayoutIsTheAddressRecord) {
    EXPECT_EQ(table_.layout().recordLength(), 588);
}

struct QueryCase {
    const char* text;
    bool jones;
    bool brown;
};

TEST_F(AddressExpressionTest, QueriesAndFiltersTheProgramBuilds) {
    const QueryCase cases[] = {
        {"!ISDEL", true, false},
        {"NOT ISDEL", true, false},
        {"ISDEL", false, true},
        {R"(UPPER(PREFIX)<>"DELETED")", true, false},
        {"Recno()=3", true, false},
        {"Recno()=4", false, true},
        {"DELETED()", false, true},
        {"not DELETED()", true, false},
        {R"(((UPPER(LNAME)="JONES").or.(UPPER(LNAME)="BROWN")))", true, true},
        {R"(((UPPER(LNAME)="JONES").or.(UPPER(LNAME)="BROWN")).and. !ISDEL)", true, false},
        {R"("C"$UPPER(CODES))", true, false},
        {R"("C"$UPPER(CODES).and. !ISDEL)", true, false},
        {R"(UPPER(DATE)>="19970101")", true, false},
        {R"(UPPER(DATE)<"19970101")", false, true},
        {R"(UPPER(DATE)<="19970428")", true, true},
        {R"(UPPER(CITY+STATE)="VI")", false, true},
        {R"(UPPER(LNAME)="JO" and UPPER(FNAME)="A")", true, false},
        {R"(UPPER(LNAME)="JO" and UPPER(FNAME)="A".and. !ISDEL)", true, false},
        {R"((("A"$UPPER(CODES)).and..not.("B"$UPPER(CODES))))", true, false},
        {R"((("A"$UPPER(CODES)).and.("C"$UPPER(CODES))))", true, false},
        {R"((("A"$UPPER(CODES)).or.("B"$UPPER(CODES))))", true, true},
        {R"((!(UPPER(LNAME)="JO")))", false, true},
        {R"(UPPER(LNAME)="JO" and (UPPER(TAG)="372WT05"))", true, false},
        {R"(.not.((UPPER(LNAME)="JONES")))", false, true},
        {R"(UPPER(LNAME)=" JONES")", false, false},
        {R"(UPPER(STATE-ZIP)="OH45402")", true, false},
        {"EMPTY(ZIP)", false, true},
        {R"("Main"$STREET)", true, false},
        {R"(upper("MAIN")$upper(STREET))", true, false},
    };
    for (const QueryCase& c : cases) {
        Expression e = table_.compile(c.text);
        EXPECT_EQ(e.evaluateLogical(jones()), c.jones) << c.text;
        EXPECT_EQ(e.evaluateLogical(brown()), c.brown) << c.text;
    }
}

struct KeyCase {
    const char* text;
    std::string key;  // for the Jones record
};

TEST_F(AddressExpressionTest, IndexKeysOfTheAddressTags) {
    const std::string blank30(30, ' ');
    const std::string blank40(40, ' ');
    const KeyCase cases[] = {
        {"UPPER(LNAME-FNAME)", padded("JONESANN", 60)},
        {"upper(LNAME-FNAME)", padded("JONESANN", 60)},
        {"UPPER(LNAME)+UPPER(FNAME)", padded("JONES", 30) + padded("ANN", 30)},
        {"upper(LNAME)+upper(FNAME)", padded("JONES", 30) + padded("ANN", 30)},
        {"UPPER(FNAME)", padded("ANN", 30)},
        {"UPPER(TITLE)", blank30},
        {"UPPER(ORG)", blank30},
        {"UPPER(STREET)", padded("12 MAIN ST", 40)},
        {"upper(STREET)", padded("12 MAIN ST", 40)},
        {"UPPER(STREET2)", blank40},
        {"UPPER(CITY+STATE)", padded("DAYTON", 30) + padded("OH", 20)},
        {"UPPER(STATE)", padded("OH", 20)},
        {"UPPER(ZIP)", padded("45402", 10)},
        {"UPPER(COUNTRY)", blank30},
        {"UPPER(PHONE)", blank30},
        {"UPPER(PHONE2)", blank30},
        {"UPPER(EMAIL)", blank40},
        {"UPPER(FAX)", blank40},
        {"UPPER(USER1)", blank40},
        {"UPPER(USER2)", blank40},
        {"UPPER(DATE)", padded("19970428", 15)},
        {"UPPER(TAG)", "372WT05 "},
        {"UPPER(CODES)", padded("AC", 30)},
        {"UPPER(PREFIX)", padded("MR.", 12)},
        {"UPPER(MIDDLE)", " "},
        {"DELETED()", "F"},
        {"UPPER(STATE-ZIP)", padded("OH45402", 30)},
        {"ISDEL", "F"},
        {"!ISDEL", "T"},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(table_.compile(c.text).evaluateKey(jones()), c.key) << c.text;
    }
    EXPECT_EQ(table_.compile("UPPER(LNAME-FNAME)").evaluateKey(brown()), padded("BROWNBOB", 60));
    EXPECT_EQ(table_.compile("DELETED()").evaluateKey(brown()), "T");
}

TEST(SystemTableExpressionTest, TemplateQueryAndDescriptionKeys) {
    MemoryTable templates{{"DESCRIPT", FieldType::Character, 60},
                          {"MANUFAC", FieldType::Character, 10},
                          {"PRINTER", FieldType::Character, 2},
                          {"PRODTYPE", FieldType::Character, 25},
                          {"PAPERSIZE", FieldType::Character, 5}};
    std::string row = templates.blank();
    templates.put(row, "DESCRIPT", "Avery 5160 address");
    templates.put(row, "MANUFAC", "Avery");
    templates.put(row, "PRINTER", "lj");
    templates.put(row, "PRODTYPE", "Address/Shipping Labels");
    templates.put(row, "PAPERSIZE", "a4");
    RecordView rec{row.data(), 1, nullptr};

    const LogicalCase cases[] = {
        {R"( UPPER(manufac)="AVERY"  and  UPPER(printer)="LJ"  and  UPPER(PRODTYPE)="ADDRESS/SHIPPING LABELS"  and  ("A4"$UPPER(PAPERSIZE) OR "A5"$UPPER(PAPERSIZE)))",
         true},
        {R"( UPPER(manufac)="NEBS"  and  UPPER(printer)="LJ" )", false},
        {R"( UPPER(manufac)="AVERY"  and  UPPER(printer)="DM" )", false},
    };
    for (const LogicalCase& c : cases) {
        EXPECT_EQ(templates.compile(c.text).evaluateLogical(rec), c.expected) << c.text;
    }
    EXPECT_EQ(templates.compile("UPPER(descript)").evaluateKey(rec),
              padded("AVERY 5160 ADDRESS", 60));

    MemoryTable states{{"NAME", FieldType::Character, 20}, {"STATE", FieldType::Character, 4}};
    std::string state = states.blank();
    states.put(state, "STATE", "oh");
    EXPECT_EQ(states.compile("UPPER(state)").evaluateKey({state.data(), 1, nullptr}), "OH  ");
}

// Field-against-constant comparisons read the record in place; they must
// agree with the general evaluation of the same values.
TEST(ExpressionShortcutTest, FieldComparisonsAgreeWithTheGeneralPath) {
    MemoryTable table{{"F", FieldType::Character, 6}};
    const char* stored[] = {"JO", "JONES", "jones", "", "\xC9t\xE9"};
    const char* constants[] = {"", "JO", "JONES", "JONESXX", "JO ", "jo", "\xC3\x89T\xC3\x89", " "};
    const char* ops[] = {"=", "==", "<>", "<", "<=", ">", ">="};
    for (const char* value : stored) {
        std::string row = table.blank();
        table.put(row, "F", value);
        RecordView rec{row.data(), 1, nullptr};
        for (const char* constant : constants) {
            for (bool exact : {false, true}) {
                EvalSettings settings{exact};
                std::string quoted = std::string("\"") + constant + "\"";
                for (const char* op : ops) {
                    for (const char* field : {"F", "UPPER(F)", "LOWER(F)"}) {
                        std::string direct = std::string(field) + op + quoted;
                        std::string general = std::string(field) + "+\"\"" + op + quoted;
                        EXPECT_EQ(table.compile(direct).evaluateLogical(rec, settings),
                                  table.compile(general).evaluateLogical(rec, settings))
                            << direct << " on '" << value << "', exact " << exact;
                    }
                }
                std::string direct = quoted + "$UPPER(F)";
                std::string general = quoted + "$UPPER(F+\"\")";
                EXPECT_EQ(table.compile(direct).evaluateLogical(rec, settings),
                          table.compile(general).evaluateLogical(rec, settings))
                    << direct << " on '" << value << "'";
            }
        }
    }
}

// Garbled text must either compile or be refused; nothing else may happen.
TEST_F(ExpressionTest, GarbledTextCompilesOrThrowsExpressionError) {
    const char* pieces[] = {
        "LNAME",   "UPPER(",  "SUBSTR(", "STR(", "IIF(", "DTOS(", "BORN",  "AMOUNT", "ISDEL",
        "DELETED", "RECNO()", "(",       ")",    ",",    "\"",    "'",     "\"é\"",  ".and.",
        ".or.",    ".not.",   ".",       "!",    "$",    "+",     "-",     "*",      "/",
        "=",       "==",      "<>",      "<",    ">=",   "#",     "1",     "2.5",    " ",
        "and",     "not",     ".T.",     "\xFF", "\xC3", "NOTES", "STAMP", "-1",     "999999"};
    std::mt19937 random(20240531);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> length(0, 14);
    std::uniform_int_distribution<int> byte(0, 255);
    int compiled = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        int n = length(random);
        for (int i = 0; i < n; ++i) {
            if (round % 4 == 0) {
                text += static_cast<char>(byte(random));
            } else {
                text += pieces[pick(random)];
            }
        }
        try {
            Expression e = table_.compile(text);
            ++compiled;
            e.evaluateString(view());
            e.evaluateString(view(), EvalSettings{true});
        } catch (const ExpressionError&) {
        } catch (const std::exception& other) {
            ADD_FAILURE() << "unexpected " << other.what() << " for: " << text;
        }
    }
    EXPECT_GT(compiled, 100);  // the generator does reach valid expressions
}

}  // namespace
