// The Intelligent Mail barcode on the label surface: its tool places a code
// of the code's size and opens its dialog, and the dialog hands back only
// entries that make a code, saying what is wrong with any other.
#include "design/imb_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "core/messages.h"
#include "design/label_panel.h"
#include "design/surface_dialogs.h"
#include "layout/imb_barcode.h"
#include "layout/layout_units.h"
#include "layout/object_registry.h"

using namespace vm;

namespace {

// Runs every dialog through `run` for the test's length.
struct ScriptedDialogs {
    SurfaceDialogs::Runner saved = SurfaceDialogs::runner();
    explicit ScriptedDialogs(SurfaceDialogs::Runner run) {
        SurfaceDialogs::runner() = std::move(run);
    }
    ~ScriptedDialogs() { SurfaceDialogs::runner() = saved; }
};

template <class W>
W* child(QDialog& dialog, const char* name) {
    W* found = dialog.findChild<W*>(QLatin1String(name));
    EXPECT_NE(nullptr, found) << name;
    return found;
}

// Ok as the user presses it: true when the dialog closed accepted.
bool pressOk(QDialog& dialog) {
    child<QPushButton>(dialog, "OkButton")->click();
    return dialog.result() == QDialog::Accepted;
}

std::vector<RecordField> addressFields() {
    return {{"ZIP", "Zip", RecordFieldKind::Character, true},
            {"STREET", "Address 1", RecordFieldKind::Character, true},
            {"CUSTNO", "Customer No", RecordFieldKind::Character, true}};
}

}  // namespace

TEST(IMBarCodeTool, PlacesACodeOfItsSizeAndOpensItsDialog) {
    QStringList opened;
    ScriptedDialogs cancel([&](QDialog& dialog) {
        opened << dialog.objectName();
        return false;
    });
    TGLabelPanel panel;
    panel.resize(400, 200);
    panel.setPanelState(TLPanelState::psIMBarCode);
    const QRect dragged(20, 30, 40, 40);
    QTest::mousePress(&panel, Qt::LeftButton, {}, dragged.topLeft());
    QTest::mouseMove(&panel, dragged.bottomRight());
    QTest::mouseRelease(&panel, Qt::LeftButton, {}, dragged.bottomRight());

    ASSERT_EQ(panel.objects().size(), 1u);
    const auto* code = dynamic_cast<const TGIMBarCode*>(panel.objects().front());
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->bounds(), QRect(dragged.topLeft(), TGIMBarCode::codeSize()));
    EXPECT_EQ(code->zipCodeField(), "ZIP");
    EXPECT_EQ(code->addressField(), "STREET");
    EXPECT_EQ(opened, QStringList{"TGIMBarCodeDialog"});
    EXPECT_TRUE(labelObjectRegistry().contains("TGIMBarCode"));

    // At another zoom the code keeps the code's size, zoomed.
    panel.setZoom(1.5);
    EXPECT_EQ(code->bounds().size(), QSize(roundHalfEven(TGIMBarCode::codeSize().width() * 1.5),
                                           roundHalfEven(TGIMBarCode::codeSize().height() * 1.5)));
}

TEST(IMBarCodeDialog, ShowsTheSettingsAndHandsBackTheEditedOnes) {
    const IMBarCodeSettings start{"00", "300", "567094", false, "", 17, "ZIP", "STREET"};
    TGIMBarCodeDialog dialog(start, addressFields());
    EXPECT_EQ(dialog.settings(), start);
    EXPECT_FALSE(child<QComboBox>(dialog, "SerialField")->isEnabled());

    child<QRadioButton>(dialog, "SerialFromField")->setChecked(true);
    EXPECT_TRUE(child<QComboBox>(dialog, "SerialField")->isEnabled());
    EXPECT_FALSE(child<QSpinBox>(dialog, "SerialStart")->isEnabled());
    auto* serialField = child<QComboBox>(dialog, "SerialField");
    serialField->setCurrentIndex(serialField->findText("Customer No"));
    auto* street = child<QComboBox>(dialog, "AddressField");
    street->setCurrentIndex(street->findText("(none)"));
    QTest::keyClicks(child<QLineEdit>(dialog, "MailerID"), "123");

    MessageScript messages;
    EXPECT_TRUE(pressOk(dialog));
    EXPECT_TRUE(messages.texts().isEmpty());
    const IMBarCodeSettings got{"00", "300", "567094123", true, "CUSTNO", 17, "ZIP", ""};
    EXPECT_EQ(dialog.settings(), got);
}

TEST(IMBarCodeDialog, FieldsNotOfferedAreKeptByName) {
    const IMBarCodeSettings start{"00", "300", "567094", true, "SERIALNO", 1, "POSTCODE", "STREET"};
    TGIMBarCodeDialog dialog(start, addressFields());
    EXPECT_EQ(dialog.settings(), start);
    EXPECT_EQ(child<QComboBox>(dialog, "ZipCodeField")->currentText(), "POSTCODE");
    EXPECT_EQ(child<QComboBox>(dialog, "AddressField")->currentText(), "Address 1");
}

struct BadEntry {
    const char* name;
    IMBarCodeSettings settings;
    const char* message;
};

class RefusedEntry : public testing::TestWithParam<BadEntry> {};

TEST_P(RefusedEntry, OkSaysWhatIsWrongAndKeepsTheDialogOpen) {
    const BadEntry& c = GetParam();
    TGIMBarCodeDialog dialog(c.settings, addressFields());
    MessageScript messages;
    EXPECT_FALSE(pressOk(dialog));
    EXPECT_EQ(messages.texts(), QStringList{QLatin1String(c.message)});
}

INSTANTIATE_TEST_SUITE_P(
    Entries, RefusedEntry,
    testing::Values(
        BadEntry{"MailerIdOfFiveDigits",
                 {"00", "300", "56709", false, "", 1, "ZIP", "STREET"},
                 "The mailer ID must be 6 or 9 digits."},
        BadEntry{"BarcodeIdSecondDigit5",
                 {"05", "300", "567094", false, "", 1, "ZIP", "STREET"},
                 "The barcode ID must be 2 digits, the second of them 0 to 4."},
        BadEntry{"ServiceTypeOfTwoDigits",
                 {"00", "30", "567094", false, "", 1, "ZIP", "STREET"},
                 "The service type must be 3 digits."},
        BadEntry{"CounterTooWideForANineDigitMailerId",
                 {"00", "300", "567094123", false, "", 1000000, "ZIP", "STREET"},
                 "With a 9-digit mailer ID the serial number has 6 digits: the counter's first "
                 "value must fit in them."},
        BadEntry{"FieldSourceWithoutAField",
                 {"00", "300", "567094", true, "", 1, "ZIP", "STREET"},
                 "Choose the field the serial number comes from."}),
    [](const testing::TestParamInfo<BadEntry>& info) { return info.param.name; });

TEST(IMBarCodeDialog, ObjectTakesOnlyEntriesTheDialogAccepted) {
    TGLabelPanel panel;
    auto* code = static_cast<TGIMBarCode*>(panel.addObject(newIMBarCode(), QRect(10, 10, 50, 20)));
    code->setServiceType("300");
    int runs = 0;
    MessageScript messages;
    // The user types a 5-digit mailer ID and presses Ok, is told, then
    // gives up; the next time a 6-digit one is accepted.
    ScriptedDialogs user([&](QDialog& dialog) {
        auto* mailerId = child<QLineEdit>(dialog, "MailerID");
        mailerId->setText(runs++ == 0 ? "56709" : "567094");
        return pressOk(dialog);
    });
    code->editProperties();
    EXPECT_EQ(code->mailerId(), "");
    EXPECT_EQ(messages.texts(), QStringList{"The mailer ID must be 6 or 9 digits."});
    code->editProperties();
    EXPECT_EQ(code->mailerId(), "567094");
    EXPECT_EQ(messages.texts().size(), 1);
    EXPECT_FALSE(code->barLetters().isEmpty());
}
