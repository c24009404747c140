// The typed-in stock: units, paper sizes and the checks in their order.
#include "labels/label_setup.h"

#include <gtest/gtest.h>

using namespace vm;

TEST(LabelSetup, UserLayoutChecksComeInTheirOrder) {
    const auto with = [](auto change) {
        LabelSetup s = withUserDefinedStock(LabelSetup::defaults());
        change(s);
        return userLayoutProblem(s).value_or(QStringLiteral("ok")).toStdString();
    };
    struct Case {
        const char* what;
        std::string expected;
        std::string got;
    };
    const Case cases[] = {
        {"defaults", "ok", with([](LabelSetup&) {})},
        {"low label", "Label Height must be at least .3 inches (or 7mm)",
         with([](LabelSetup& s) { s.labelHeight = 0.299; })},
        {"both small: height first", "Label Height must be at least .3 inches (or 7mm)",
         with([](LabelSetup& s) { s.labelHeight = 0.2, s.labelWidth = 0.1; })},
        {"narrow label", "Label Width must be at least .5 inch (or 13mm)",
         with([](LabelSetup& s) { s.labelWidth = 0.49; })},
        {"pitch below width", "Horizontal Pitch must be at least = Label Width",
         with([](LabelSetup& s) { s.horizontalPitch = 2.6; })},
        {"one across: any pitch", "ok",
         with([](LabelSetup& s) { s.across = 1, s.horizontalPitch = 0; })},
        {"pitch below height", "Vertical Pitch must be at least = Label Height",
         with([](LabelSetup& s) { s.verticalPitch = 0.9; })},
        {"one down: any pitch", "ok", with([](LabelSetup& s) { s.down = 1, s.verticalPitch = 0; })},
        {"narrow page", "Page Width must be at least .3 inch",
         with([](LabelSetup& s) { s.sheetWidth = 0.2; })},
        {"short page", "Page Height must be at least .3 inches",
         with([](LabelSetup& s) { s.sheetHeight = 0.29; })},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, c.got) << c.what;
}

TEST(LabelSetup, MillimetresAndInches) {
    EXPECT_EQ(1.0, inchesFromMillimetres(25.4));
    EXPECT_EQ(0.276, inchesFromMillimetres(7));
    EXPECT_EQ(2.625, roundedLength(2.6251));
    EXPECT_EQ(QStringLiteral("Default Label Setup"), LabelSetup::defaults().description);
    EXPECT_EQ(QString(50, 'x'), storedDescription(QString(60, 'x')));
    EXPECT_EQ(QStringLiteral("[User Defined]"),
              withUserDefinedStock(LabelSetup::defaults()).sheetName());
    EXPECT_TRUE(paperChoice(QStringLiteral("a4l"))->code == QStringLiteral("A4L"));
    EXPECT_FALSE(paperChoice(QStringLiteral("B5")));
}
