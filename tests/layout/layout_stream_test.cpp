#include "layout/layout_stream.h"

#include "layout_stream_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace vm::layout {
namespace {

ObjectRecord fixedTextObject() {
    using V = StreamValue;
    return {"TGPLabel",
            "Greeting",
            {{"Left", V::ofInteger(10)},
             {"Top", V::ofInteger(20)},
             {"Width", V::ofInteger(142)},
             {"Height", V::ofInteger(33)},
             {"Locked", V::ofBoolean(false)},
             {"Unselectable", V::ofBoolean(false)},
             {"Caption", V::ofString("Text")},
             {"Font.Color", V::ofInteger(0)},
             {"Font.Height", V::ofInteger(-13)},
             {"Font.Name", V::ofString("Arial")},
             {"Font.Style", V::ofSet({})},
             {"Transparent", V::ofBoolean(true)},
             {"BackColor", V::ofInteger(16777215)}}};
}

std::string written(const std::vector<ObjectRecord>& objects) {
    std::string bytes;
    LayoutStreamWriter(bytes).writeObjectList(objects);
    return bytes;
}

std::vector<ObjectRecord> read(const std::string& bytes) {
    LayoutStreamReader reader(bytes);
    std::vector<ObjectRecord> objects = reader.readObjectList();
    EXPECT_TRUE(reader.atEnd());
    return objects;
}

std::string oneProperty(const StreamValue& value) {
    return written({{"TGPLabel", "A", {{"P", value}}}});
}

// Offset of the value's bytes in oneProperty(): list, TPF0, "TGPLabel", "A", "P".
constexpr std::size_t kValueAt = 1 + 4 + 9 + 2 + 2;

TEST(LayoutStream, FixedTextExampleWritesAndReadsItsBytes) {
    const std::string fixture = bytesFrom(kFixedTextLayout);
    EXPECT_EQ(written({fixedTextObject()}), fixture);
    const std::vector<ObjectRecord> objects = read(fixture);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0], fixedTextObject());
}

struct IntegerCase {
    std::int32_t value;
    ValueType type;
    std::size_t size;
};

class IntegerWidth : public testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerWidth, ShortestTypeThatHoldsTheValue) {
    const IntegerCase& c = GetParam();
    const std::string bytes = oneProperty(StreamValue::ofInteger(c.value));
    EXPECT_EQ(static_cast<ValueType>(bytes[kValueAt]), c.type);
    EXPECT_EQ(bytes.size(), kValueAt + 1 + c.size + 3);
    EXPECT_EQ(read(bytes)[0].properties[0].value.integer, c.value);
}

INSTANTIATE_TEST_SUITE_P(Boundaries, IntegerWidth,
                         testing::Values(IntegerCase{-129, ValueType::Int16, 2},
                                         IntegerCase{-128, ValueType::Int8, 1},
                                         IntegerCase{127, ValueType::Int8, 1},
                                         IntegerCase{128, ValueType::Int16, 2},
                                         IntegerCase{-32768, ValueType::Int16, 2},
                                         IntegerCase{-32769, ValueType::Int32, 4},
                                         IntegerCase{32767, ValueType::Int16, 2},
                                         IntegerCase{32768, ValueType::Int32, 4},
                                         IntegerCase{INT32_MIN, ValueType::Int32, 4},
                                         IntegerCase{INT32_MAX, ValueType::Int32, 4}));

TEST(LayoutStream, StringsFrom256CharactersAreLongStrings) {
    for (const auto& [length, type] :
         std::vector<std::pair<std::size_t, ValueType>>{{0, ValueType::String},
                                                        {255, ValueType::String},
                                                        {256, ValueType::LString},
                                                        {300, ValueType::LString}}) {
        const std::string caption(length, 'x');
        const std::string bytes = oneProperty(StreamValue::ofString(caption));
        ASSERT_EQ(static_cast<ValueType>(bytes[kValueAt]), type) << length;
        if (type == ValueType::LString) {
            std::uint32_t stored;
            std::memcpy(&stored, bytes.data() + kValueAt + 1, 4);
            EXPECT_EQ(stored, length);
        }
        EXPECT_EQ(read(bytes)[0].properties[0].value, StreamValue::ofString(caption));
    }
}

TEST(LayoutStream, SetIsIdentifiersEndedByAnEmptyName) {
    const std::string bytes = oneProperty(StreamValue::ofSet({"fsBold", "fsItalic"}));
    EXPECT_EQ(bytes.substr(kValueAt, 18), bytesFrom(R"(0B 06 "fsBold" 08 "fsItalic" 00)"));
    EXPECT_EQ(read(bytes)[0].properties[0].value, StreamValue::ofSet({"fsBold", "fsItalic"}));
}

TEST(LayoutStream, EveryValueKindRoundTrips) {
    using V = StreamValue;
    const ObjectRecord object{
        "TGImage",
        "Component7",
        {{"Alignment", V::ofIdentifier("taCenter")},
         {"Ratio", V::ofFloat(-2.5)},
         {"Picture.Data", V::ofBinary(std::string("\x07TBitmap\0\x01\xFF", 11))},
         {"Items.Strings", V::ofList({V::ofString("one"), V::ofString(std::string(400, 'y')),
                                      V::ofList({V::ofInteger(-1), V::nil()})})},
         {"Stretch", V::ofBoolean(true)},
         {"Font.Style", V::ofSet({"fsUnderline"})},
         {"Empty", V::ofList({})}}};
    const std::vector<ObjectRecord> objects = read(written({object, fixedTextObject()}));
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0], object);
    EXPECT_EQ(objects[1], fixedTextObject());
}

TEST(LayoutStream, SeveralListsFollowEachOther) {
    std::string bytes;
    LayoutStreamWriter writer(bytes);
    writer.writeObjectList({fixedTextObject()});
    writer.writeObjectList({});
    LayoutStreamReader reader(bytes);
    EXPECT_EQ(reader.readObjectList().size(), 1u);
    EXPECT_TRUE(reader.readObjectList().empty());
    EXPECT_TRUE(reader.atEnd());
}

struct ExtendedCase {
    const char* bytes;  // as stored
    double value;
};

class ExtendedFloat : public testing::TestWithParam<ExtendedCase> {};

TEST_P(ExtendedFloat, ConvertsByBits) {
    const std::string stored = bytesFrom(GetParam().bytes);
    const double value = extendedToDouble(reinterpret_cast<const std::uint8_t*>(stored.data()));
    EXPECT_EQ(value, GetParam().value);
    EXPECT_EQ(std::signbit(value), std::signbit(GetParam().value));
}

INSTANTIATE_TEST_SUITE_P(KnownValues, ExtendedFloat,
                         testing::Values(ExtendedCase{"00 00 00 00 00 00 00 80 FF 3F", 1.0},
                                         ExtendedCase{"00 00 00 00 00 00 00 A0 00 C0", -2.5},
                                         ExtendedCase{"00 00 00 00 00 00 00 00 00 00", 0.0},
                                         ExtendedCase{"00 00 00 00 00 00 00 00 00 80", -0.0},
                                         // 0.1 rounded to 64 bits, then to the nearest double.
                                         ExtendedCase{"CD CC CC CC CC CC CC CC FB 3F", 0.1},
                                         ExtendedCase{"00 00 00 00 00 00 00 80 FE 43",
                                                      std::ldexp(1.0, 1023)},
                                         // Beyond a double's range.
                                         ExtendedCase{"00 00 00 00 00 00 00 80 FF 7F", HUGE_VAL},
                                         ExtendedCase{"00 00 00 00 00 00 00 80 00 00", 0.0},
                                         ExtendedCase{"00 00 00 00 00 00 00 80 00 80", -0.0},
                                         ExtendedCase{"00 00 00 00 00 00 00 80 FF BF", -1.0}));

TEST(ExtendedFloat, DoublesSurviveTheRoundTrip) {
    const double values[] = {0.0,
                             -0.0,
                             1.0,
                             0.1,
                             -123456.789,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::denorm_min(),
                             -std::numeric_limits<double>::denorm_min() * 3,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
    for (double v : values) {
        std::uint8_t bytes[10];
        doubleToExtended(v, bytes);
        const double back = extendedToDouble(bytes);
        EXPECT_EQ(back, v);
        EXPECT_EQ(std::signbit(back), std::signbit(v));
    }
    std::uint8_t bytes[10];
    doubleToExtended(std::numeric_limits<double>::quiet_NaN(), bytes);
    EXPECT_TRUE(std::isnan(extendedToDouble(bytes)));
    doubleToExtended(1.0, bytes);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 10),
              bytesFrom("00 00 00 00 00 00 00 80 FF 3F"));
}

struct BadStreamCase {
    const char* name;
    const char* bytes;
};

class BadStream : public testing::TestWithParam<BadStreamCase> {};

TEST_P(BadStream, StopsWithAStreamError) {
    const std::string bytes = bytesFrom(GetParam().bytes);
    LayoutStreamReader reader(bytes);
    EXPECT_THROW(reader.readObjectList(), LayoutStreamError);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadStream,
    testing::Values(
        BadStreamCase{"Empty", ""}, BadStreamCase{"NoListBegin", R"("TPF0")"},
        BadStreamCase{"NotTPF0", R"(01 "TPF1" 01 "A" 00 00 00 00)"},
        BadStreamCase{"NoClassName", R"(01 "TPF0" 00 00 00 00 00)"},
        BadStreamCase{"UnknownValueType", R"(01 "TPF0" 01 "A" 00 01 "P" 0E 00 00 00)"},
        BadStreamCase{"MissingValue", R"(01 "TPF0" 01 "A" 00 01 "P" 00 00 00 00)"},
        BadStreamCase{"ChildObjects", R"(01 "TPF0" 01 "A" 00 00 01 00)"},
        BadStreamCase{"HugeBinaryLength", R"(01 "TPF0" 01 "A" 00 01 "P" 0A FF FF FF 7F 00 00 00)"},
        BadStreamCase{"NegativeLongString", R"(01 "TPF0" 01 "A" 00 01 "P" 0C FE FF FF FF 00)"},
        BadStreamCase{"EmptyIdentifier", R"(01 "TPF0" 01 "A" 00 01 "P" 07 00 00 00 00)"},
        BadStreamCase{"ShortStringPastEnd", R"(01 "TPF0" 01 "A" 00 01 "P" 06 09 "abc")"},
        BadStreamCase{"UnendedSet", R"(01 "TPF0" 01 "A" 00 01 "P" 0B 02 "ab")"},
        BadStreamCase{"NoListEnd", R"(01 "TPF0" 01 "A" 00 00 00)"}),
    [](const testing::TestParamInfo<BadStreamCase>& info) { return info.param.name; });

TEST(LayoutStream, DeepNestingStopsBeforeTheStackDoes) {
    std::string bytes = bytesFrom(R"(01 "TPF0" 01 "A" 00 01 "P")");
    bytes.append(100000, '\x01');
    bytes.append(100000, '\x00');
    LayoutStreamReader reader(bytes);
    EXPECT_THROW(reader.readObjectList(), LayoutStreamError);
}

TEST(LayoutStream, NamesLongerThanAShortStringAreRefused) {
    std::string bytes;
    LayoutStreamWriter writer(bytes);
    EXPECT_THROW(writer.writeObject({"TGPLabel", std::string(256, 'n'), {}}), LayoutStreamError);
    EXPECT_THROW(writer.writeValue(StreamValue::ofIdentifier(std::string(256, 'i'))),
                 LayoutStreamError);
}

// Reads what the damaged bytes hold; only a LayoutStreamError may come out.
void readDamaged(const std::string& bytes) {
    try {
        LayoutStreamReader reader(bytes);
        while (!reader.atEnd()) reader.readObjectList();
    } catch (const LayoutStreamError&) {
    }
}

std::string streamWithEveryLength() {
    ObjectRecord object = fixedTextObject();
    object.properties.push_back({"Caption", StreamValue::ofString(std::string(300, 'c'))});
    object.properties.push_back({"Picture.Data", StreamValue::ofBinary(std::string(40, 'b'))});
    object.properties.push_back(
        {"Items.Strings", StreamValue::ofList({StreamValue::ofString("line")})});
    object.properties.push_back({"Ratio", StreamValue::ofFloat(1.5)});
    return written({object, fixedTextObject()});
}

TEST(LayoutStream, EveryTruncationIsAStreamError) {
    const std::string bytes = streamWithEveryLength();
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        LayoutStreamReader reader(std::string_view(bytes).substr(0, size));
        EXPECT_THROW(reader.readObjectList(), LayoutStreamError) << "size " << size;
    }
}

TEST(LayoutStream, AWrongByteAnywhereIsReadOrRefused) {
    const std::string bytes = streamWithEveryLength();
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        for (const char wrong : {'\x00', '\x01', '\x7F', '\x80', '\xFF'}) {
            std::string damaged = bytes;
            damaged[at] = wrong;
            EXPECT_NO_FATAL_FAILURE(readDamaged(damaged));
        }
    }
}

TEST(LayoutStream, PathsSplitAtTheFirstPoint) {
    EXPECT_EQ(splitPropertyPath("Font.Name"),
              std::make_pair(std::string_view("Font"), std::string_view("Name")));
    EXPECT_EQ(splitPropertyPath("Items.Strings").second, "Strings");
    EXPECT_EQ(splitPropertyPath("Left").first, "Left");
    EXPECT_TRUE(splitPropertyPath("Left").second.empty());
}

}  // namespace
}  // namespace vm::layout
