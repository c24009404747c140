// Layout objects read from their one-line text form, and the line named when
// a line cannot be read.
#include "layout/layout_text.h"

#include <gtest/gtest.h>

#include "layout/address_label.h"
#include "layout/object_registry.h"
#include "layout/postnet_barcode.h"

using namespace vm;

TEST(LayoutText, ObjectsComeWithTheirBoundsAndProperties) {
    const LayoutTextResult read = objectsFromText(
        "# a comment\n\n"
        "TGDMultiLineAddressLabel 8 4 236 70 Font.Name=\"Liberation \\\"Sans\\\"\" UsePhone=True\n"
        "  TGPostNetBarCode 8 80 228 12 ZipCodeField=\"ZIP\" BarCodeType=pnbc5Digit\n",
        layoutObjectRegistry());
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    ASSERT_EQ(2u, read.objects.size());
    const auto* address = dynamic_cast<const TGDMultiLineAddressLabel*>(read.objects[0].get());
    ASSERT_NE(nullptr, address);
    EXPECT_EQ(QRect(8, 4, 236, 70), address->bounds());
    EXPECT_EQ(QStringLiteral("Liberation \"Sans\""), address->font().name);
    EXPECT_TRUE(address->usePhone());
    const auto* code = dynamic_cast<const TGPostNetBarCode*>(read.objects[1].get());
    ASSERT_NE(nullptr, code);
    EXPECT_EQ(QStringLiteral("ZIP"), code->zipCodeField());
    EXPECT_EQ(TPostNetBarCodeType::pnbc5Digit, code->barCodeType());
}

TEST(LayoutText, ABadLineIsNamedAndNothingIsKept) {
    const std::pair<const char*, const char*> cases[] = {
        {"TGNoSuchThing 1 2 3 4", "line 2: no object class TGNoSuchThing"},
        {"TGPostNetBarCode 1 2 3", "line 2: a line needs class, left, top, width, height"},
        {"TGPostNetBarCode 1 2 x 4", "line 2: width is not a whole number: x"},
        {"TGPostNetBarCode 1 2 3 4 Colour=5", "line 2: TGPostNetBarCode has no property Colour"},
        {"TGPostNetBarCode 1 2 3 4 Locked=maybe", "line 2: Locked takes True or False"},
        {"TGPostNetBarCode 1 2 3 4 ZipCodeField=\"open", "line 2: a quoted value is not closed"},
        {"TGPostNetBarCode 1 2 3 4 ZIP", "line 2: expected Name=value: ZIP"},
    };
    for (const auto& [line, error] : cases) {
        const LayoutTextResult read =
            objectsFromText(QStringLiteral("TGPostNetBarCode 1 2 3 4\n") + line, layoutObjectRegistry());
        EXPECT_EQ(std::string(error), read.error.toStdString());
        EXPECT_TRUE(read.objects.empty());
    }
}
