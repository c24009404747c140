// Fuzz target for the expression compiler and evaluator.
//
// Input: the first byte picks the code page, the rest is the expression text.
// It is compiled against the address table's layout (plus one field of each
// other stored type) and, when it compiles, evaluated on a filled record in
// every way the type allows, with Exact off and on. Only xbase::Error may come
// out of the engine; anything else is a finding.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "xbase/expression.h"

namespace {

struct Column {
    const char* name;
    xbase::FieldType type;
    int width;
    int decimals;
    const char* value;  // stored bytes, left-aligned
};

using T = xbase::FieldType;

const Column kColumns[] = {
    {"LNAME", T::Character, 30, 0, "M\xFCller-Jones"},
    {"FNAME", T::Character, 30, 0, "ann"},
    {"MIDDLE", T::Character, 1, 0, "Q"},
    {"PREFIX", T::Character, 12, 0, "Dr."},
    {"TITLE", T::Character, 30, 0, ""},
    {"ORG", T::Character, 30, 0, "Acme"},
    {"STREET", T::Character, 40, 0, "12 Main St"},
    {"STREET2", T::Character, 40, 0, ""},
    {"CITY", T::Character, 30, 0, "Dayton"},
    {"STATE", T::Character, 20, 0, "OH"},
    {"ZIP", T::Character, 10, 0, "45402"},
    {"COUNTRY", T::Character, 30, 0, "USA"},
    {"DATE", T::Character, 15, 0, "19970428"},
    {"PHONE", T::Character, 30, 0, "555-1234"},
    {"PHONE2", T::Character, 30, 0, ""},
    {"FAX", T::Character, 40, 0, ""},
    {"EMAIL", T::Character, 40, 0, "ann@example.com"},
    {"CODES", T::Character, 30, 0, "ACX"},
    {"USER1", T::Character, 40, 0, ""},
    {"USER2", T::Character, 40, 0, ""},
    {"ISDEL", T::Logical, 1, 0, "F"},
    {"TAG", T::Character, 8, 0, "372WT05"},
    {"MEMO", T::Memo, 10, 0, "        12"},
    {"DELETED", T::Logical, 1, 0, "T"},
    {"AMOUNT", T::Numeric, 10, 2, "   -123.45"},
    {"RATE", T::Float, 8, 3, "*******"},
    {"BORN", T::Date, 8, 0, "19970428"},
    {"NODATE", T::Date, 8, 0, ""},
    {"BADDATE", T::Date, 8, 0, "20231340"},
    {"COUNT", T::Integer, 4, 0, "\xFF\xFF\xFF\x7F"},
    {"PRICE", T::Currency, 8, 4, "\x00\x00\x00\x00\x00\x00\x00\x80"},
    {"RATIO", T::Double, 8, 0, "\x00\x00\x00\x00\x00\x00\xF0\x7F"},  // infinity
    {"STAMP", T::DateTime, 8, 0, "\x59\x68\x25\x00\x00\x00\x00\x00"},
    {"PICTURE", T::General, 10, 0, ""},
};

struct Fixture {
    xbase::RecordLayout layout;
    std::string record;
};

const Fixture& fixture() {
    static const Fixture f = [] {
        Fixture out;
        std::vector<xbase::Field> fields;
        int offset = 1;
        for (const Column& c : kColumns) {
            xbase::Field field;
            field.name = c.name;
            field.type = c.type;
            field.width = c.width;
            field.decimals = c.decimals;
            field.offset = offset;
            offset += c.width;
            fields.push_back(field);
        }
        out.layout = xbase::RecordLayout(fields);
        out.record.assign(out.layout.recordLength(), ' ');
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const Column& c = kColumns[i];
            bool binary = c.type == T::Integer || c.type == T::Currency || c.type == T::Double ||
                          c.type == T::DateTime;
            std::size_t length = binary ? static_cast<std::size_t>(c.width) : std::strlen(c.value);
            std::memcpy(&out.record[fields[i].offset], c.value, length);
        }
        out.record[0] = '*';
        return out;
    }();
    return f;
}

class LongMemo : public xbase::MemoReader {
public:
    std::string readMemo(const xbase::Field&, const char*) const override {
        return std::string(300, 'm') + "  \xE9\xDF  ";
    }
};

void evaluateEveryWay(const xbase::Expression& e, const xbase::RecordView& rec, bool exact) {
    xbase::EvalSettings settings{exact};
    e.evaluateString(rec, settings);
    switch (e.type()) {
        case xbase::ValueType::Logical:
            e.evaluateLogical(rec, settings);
            break;
        case xbase::ValueType::Numeric:
            e.evaluateNumber(rec, settings);
            break;
        default:
            break;
    }
    if (e.type() != xbase::ValueType::Numeric) e.evaluateKey(rec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const xbase::CodePage::Id kPages[] = {
        xbase::CodePage::Id::Windows1252, xbase::CodePage::Id::Cp437, xbase::CodePage::Id::Cp850};
    const xbase::CodePage& codePage = xbase::CodePage::get(kPages[data[0] % 3]);
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const Fixture& f = fixture();
    static const LongMemo memo;
    try {
        xbase::Expression e = xbase::Expression::compile(text, f.layout, codePage);
        xbase::RecordView rec{f.record.data(), 42, (data[0] & 4) ? &memo : nullptr};
        evaluateEveryWay(e, rec, false);
        evaluateEveryWay(e, rec, true);
        xbase::Expression copy = e;
        copy.evaluateString(xbase::RecordView{});  // no record: refused unless constant
    } catch (const xbase::Error&) {
        // Refusing the text, or evaluating without a record, is an answer.
    }
    return 0;
}
