#include <gtest/gtest.h>

#include "layout/single_labels.h"
#include "test_host.h"

namespace vm {
namespace {

struct CounterCase {
    const char* name;
    int start;
    int repeatEach;
    int leadingZeros;
    const char* before;
    const char* after;
    std::vector<const char*> captions;  // on successive labels
};

class CounterSequence : public ::testing::TestWithParam<CounterCase> {};

TEST_P(CounterSequence, PrintsTheExpectedCaptionOnEachLabel) {
    const CounterCase& c = GetParam();
    TGCounterLabel counter;
    counter.setTextBefore(c.before);
    counter.setTextAfter(c.after);
    counter.setRepeatEach(c.repeatEach);
    counter.setLeadingZeros(c.leadingZeros);
    counter.setStartingNumber(c.start);
    for (std::size_t i = 0; i < c.captions.size(); ++i) {
        EXPECT_EQ(counter.counterText(), QString(c.captions[i])) << "label " << i;
        counter.nextRecord();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Counters, CounterSequence,
    ::testing::Values(
        CounterCase{"plain", 1, 1, 0, "", "", {"1", "2", "3", "4"}},
        CounterCase{"zeros_repeat", 5, 2, 3, "", "", {"005", "005", "006", "006", "007"}},
        CounterCase{"repeat_zero_never_moves", 7, 0, 0, "", "", {"7", "7", "7"}},
        CounterCase{"negative_repeat_never_moves", 7, -1, 0, "", "", {"7", "7"}},
        CounterCase{"text_around", 98, 1, 0, "No. ", "/A", {"No. 98/A", "No. 99/A", "No. 100/A"}},
        CounterCase{"zeros_shorter_than_number", 1234, 1, 2, "", "", {"1234", "1235"}},
        CounterCase{"negative_start_zero_filled", -3, 1, 3, "", "", {"-003", "-002"}},
        CounterCase{"repeat_three", 1, 3, 0, "", "", {"1", "1", "1", "2", "2", "2", "3"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CounterLabel, ResetReturnsToTheStartAndRestartsTheRepeat) {
    TGCounterLabel counter;
    counter.setRepeatEach(2);
    counter.setStartingNumber(10);
    counter.nextRecord();
    counter.nextRecord();
    counter.nextRecord();
    ASSERT_EQ(counter.currentValue(), 11);
    counter.resetCounter();
    EXPECT_EQ(counter.currentValue(), 10);
    counter.nextRecord();
    EXPECT_EQ(counter.currentValue(), 10) << "repeat count restarted";
    counter.nextRecord();
    EXPECT_EQ(counter.currentValue(), 11);
}

TEST(CounterLabel, CounterSettingsDialogSetsAllFiveAndRestarts) {
    test::TestHost host;
    TGCounterLabel counter;
    counter.setHost(&host);
    counter.buildObjectMenu();
    counter.nextRecord();
    host.answers.counter = CounterSettings{3, 40, "#", "!", 4};
    counter.objectMenu()->find("Counter Settings")->trigger();
    EXPECT_EQ(counter.repeatEach(), 3);
    EXPECT_EQ(counter.startingNumber(), 40);
    EXPECT_EQ(counter.leadingZeros(), 4);
    EXPECT_EQ(counter.caption(), "#0040!");
    EXPECT_GT(counter.width(), 10) << "fitted to the text";
    EXPECT_GT(host.changes, 0);
}

// -- Data label -------------------------------------------------------------

struct DataCaptionCase {
    const char* name;
    const char* descript;  // the field's display label in the layout
    const char* value;     // LNAME of the record
    bool showValues;
    bool printing;
    const char* before;  // caption before UpdateData
    const char* expected;
};

class DataLabelCaption : public ::testing::TestWithParam<DataCaptionCase> {};

TEST_P(DataLabelCaption, FollowsTheSurfaceState) {
    const DataCaptionCase& c = GetParam();
    MemoryRecord record = MemoryRecord::addressRecord();
    record.set("LNAME", c.value);
    test::TestHost host;
    host.record = &record;
    host.showValues = c.showValues;
    host.isPrinting = c.printing;
    TGPDLabel label;
    label.setHost(&host);
    label.setDataFieldDescript(c.descript);
    label.setCaption(c.before);
    label.updateData();
    EXPECT_EQ(label.caption(), QString(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    States, DataLabelCaption,
    ::testing::Values(
        DataCaptionCase{"value", "Last Name", "  Lee  ", true, false, "", "Lee"},
        DataCaptionCase{"value_printing", "Last Name", "Lee", false, true, "", "Lee"},
        DataCaptionCase{"blank_on_screen", "Last Name", "   ", true, false, "", "<blank field>"},
        DataCaptionCase{"blank_on_paper", "Last Name", "   ", true, true, "", ""},
        DataCaptionCase{"field_names", "Last Name", "Lee", false, false, "", "[Last Name]"},
        DataCaptionCase{"unknown_on_screen", "Nickname", "Lee", true, false, "x",
                        "<undefined field>"},
        DataCaptionCase{"unknown_on_paper_keeps", "Nickname", "Lee", true, true, "kept", "kept"},
        DataCaptionCase{"no_descript", "", "Lee", true, false, "", "<undefined field>"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataLabel, ClearDataEmptiesTheCaption) {
    TGPDLabel label;
    label.setCaption("Lee");
    label.clearData();
    EXPECT_TRUE(label.caption().isEmpty());
}

TEST(DataLabel, FieldChoiceOffersVisibleCharacterFieldsAndStoresNameAndLabel) {
    MemoryRecord record = MemoryRecord::addressRecord();
    test::TestHost host;
    host.record = &record;
    host.answers.field = "Zip/Postal Code";
    TGPDLabel label;
    label.setHost(&host);
    label.buildObjectMenu();
    label.objectMenu()->find("Field")->trigger();
    EXPECT_EQ(label.dataFieldName(), "ZIP");
    EXPECT_EQ(label.dataFieldDescript(), "Zip/Postal Code");
    EXPECT_EQ(host.refreshes, 1);
    EXPECT_TRUE(host.answers.offeredFields.contains("Last Name"));
    EXPECT_FALSE(host.answers.offeredFields.contains("Actual Date")) << "hidden field";
    EXPECT_FALSE(host.answers.offeredFields.contains("MEMO")) << "memo field";
}

// -- Date and time, page number, symbol ---------------------------------------

TEST(DateTimeLabel, NoDateWithTimeLeavesALeadingBlank) {
    TGDateTimeLabel label;
    label.setDateFormat(TGDateFormat::dtfDateNone);
    label.setTimeFormat(TGTimeFormat::dtfTimeShort);
    const QString text = label.dateTimeText(QDateTime(QDate(2024, 3, 5), QTime(14, 7)));
    ASSERT_FALSE(text.isEmpty());
    EXPECT_EQ(text.at(0), ' ');
    EXPECT_TRUE(text.contains("07")) << text.toStdString();
}

TEST(DateTimeLabel, CaptionIsRebuiltFromTheClockWhenDrawn) {
    TGDateTimeLabel::setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7)); });
    TGDateTimeLabel label;
    label.setDateFormat(TGDateFormat::dtfDateNone);
    label.setTimeFormat(TGTimeFormat::dtfTimeNone);
    label.setCaption("stale");
    label.geometry();
    EXPECT_EQ(label.caption(), "");
    label.setDateFormat(TGDateFormat::dtfDateShort);
    label.markDirty();
    label.geometry();
    EXPECT_TRUE(label.caption().contains("2024")) << label.caption().toStdString();
    TGDateTimeLabel::setClock(nullptr);
}

TEST(SymbolLabel, NewSymbolIsWingdingsAndIgnoresTheSurfaceFont) {
    TGSymbolLabel symbol;
    EXPECT_EQ(symbol.font().name, "WingDings");
    EXPECT_EQ(symbol.font().pointSize(), 24);
    EXPECT_EQ(symbol.caption(), "[");
    LayoutFont arial;
    symbol.setObjectFont(arial);
    EXPECT_EQ(symbol.font().name, "WingDings");
}

TEST(SymbolLabel, MenuHasNoFontNorAlignmentNorTextButASymbolSelector) {
    TGSymbolLabel symbol;
    symbol.buildObjectMenu();
    const QStringList captions = symbol.objectMenu()->captions();
    EXPECT_FALSE(captions.contains("Font"));
    EXPECT_FALSE(captions.contains("Alignment"));
    EXPECT_FALSE(captions.contains("Rotation"));
    EXPECT_EQ(captions.last(), "Symbol Selector");
}

}  // namespace
}  // namespace vm
