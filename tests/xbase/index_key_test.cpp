#include "xbase/index_key.h"

#include <random>

#include <gtest/gtest.h>

using namespace xbase;

namespace {

RecordLayout addressLayout() {
    const std::vector<std::pair<const char*, int>> character = {
        {"LNAME", 30}, {"FNAME", 30},   {"MIDDLE", 1},   {"PREFIX", 12}, {"TITLE", 30},
        {"ORG", 30},   {"STREET", 40},  {"STREET2", 40}, {"CITY", 30},   {"STATE", 20},
        {"ZIP", 10},   {"COUNTRY", 30}, {"DATE", 15},    {"PHONE", 30},  {"PHONE2", 30},
        {"FAX", 40},   {"EMAIL", 40},   {"CODES", 30},   {"USER1", 40},  {"USER2", 40}};
    std::vector<Field> fields;
    int offset = 1;
    for (auto [name, width] : character) {
        fields.push_back({name, FieldType::Character, width, 0, offset, 0});
        offset += width;
    }
    fields.push_back({"ISDEL", FieldType::Logical, 1, 0, offset++, 0});
    fields.push_back({"TAG", FieldType::Character, 8, 0, offset, 0});
    offset += 8;
    fields.push_back({"MEMO", FieldType::Memo, 10, 0, offset, 0});
    return RecordLayout(fields);
}

const std::vector<std::string> kAddressKeys = {
    "UPPER(LNAME-FNAME)", "UPPER(LNAME)+UPPER(FNAME)", "UPPER(FNAME)", "UPPER(TITLE)", "UPPER(ORG)",
    "UPPER(STREET)", "UPPER(STREET2)", "UPPER(CITY+STATE)", "UPPER(STATE)", "UPPER(ZIP)",
    "UPPER(COUNTRY)", "UPPER(PHONE)", "UPPER(PHONE2)", "UPPER(EMAIL)", "UPPER(FAX)", "UPPER(USER1)",
    "UPPER(USER2)", "UPPER(DATE)", "UPPER(TAG)", "UPPER(CODES)", "UPPER(PREFIX)", "UPPER(MIDDLE)",
    "DELETED()", "UPPER(STATE-ZIP)", "ISDEL", "!ISDEL",
    // shapes the fast paths must not take for themselves
    "UPPER(LNAME)-UPPER(FNAME)", "TRIM(LNAME)+FNAME", "LNAME+FNAME", "upper( city )",
    "IIF(ISDEL, \"Y\", \"N\")", "UPPER(SUBSTR(LNAME,2,3))"};

}  // namespace

// The key built from the record bytes must equal the evaluator's key, padded
// to the key length, for every record.
TEST(KeyBuilder, FastShapesAgreeWithTheEvaluator) {
    const RecordLayout layout = addressLayout();
    const CodePage& cp = CodePage::get(CodePage::Id::Windows1252);
    std::mt19937 rng(7);
    const std::string alphabet = std::string("abcXYZ  ,-") + "\xE9\xC9\xFC\xDF";
    for (std::size_t n = 0; n < kAddressKeys.size(); ++n) {
        const std::string& text = kAddressKeys[n];
        KeyBuilder builder(text, layout, cp);
        // The address file's own 26 keys are all built directly.
        if (n < 26) {
            EXPECT_TRUE(builder.isDirect()) << text;
        }
        Expression reference = Expression::compile(text, layout, cp);
        for (int i = 0; i < 300; ++i) {
            std::string record(static_cast<std::size_t>(layout.recordLength()), ' ');
            record[0] = (rng() % 4 == 0) ? '*' : ' ';
            for (const Field& f : layout.fields()) {
                if (f.type == FieldType::Logical) {
                    record[f.offset] = "TFYN ?"[rng() % 6];
                    continue;
                }
                if (f.type == FieldType::Memo) continue;
                int used = static_cast<int>(rng() % (f.width + 1));
                for (int k = 0; k < used; ++k)
                    record[f.offset + k] = alphabet[rng() % alphabet.size()];
            }
            RecordView view{record.data(), 1, nullptr};
            std::string expected = reference.evaluateKey(view);
            expected.resize(static_cast<std::size_t>(builder.keyLength()), ' ');
            ASSERT_EQ(builder.build(view), expected) << text;
        }
    }
}

TEST(KeyBuilder, KeyLengthsFollowTheFields) {
    const RecordLayout layout = addressLayout();
    const CodePage& cp = CodePage::get(CodePage::Id::Windows1252);
    const std::vector<std::pair<std::string, int>> cases = {{"UPPER(LNAME-FNAME)", 60},
                                                            {"UPPER(CITY+STATE)", 50},
                                                            {"UPPER(STATE-ZIP)", 30},
                                                            {"DELETED()", 1},
                                                            {"!ISDEL", 1},
                                                            {"UPPER(MIDDLE)", 1},
                                                            {"LEN(LNAME)", 8}};
    for (const auto& [text, length] : cases) {
        EXPECT_EQ(KeyBuilder(text, layout, cp).keyLength(), length) << text;
    }
    EXPECT_THROW(KeyBuilder("UPPER(NOSUCH)", layout, cp), ExpressionError);
}
