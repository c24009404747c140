#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QRadioButton>
#include <deque>

#include "core/test_support.h"
#include "core/topic_recorder.h"
#include "core/widget_probe.h"
#include "design/scripted_runner.h"
#include "design/surface_dialogs.h"
#include "envelopes/envelope_feed.h"
#include "envelopes/envelope_feed_dialog.h"
#include "envelopes/envelope_preprint.h"
#include "envelopes/envelope_printer.h"
#include "envelopes/envelope_sizes.h"
#include "envelopes/feed_picture.h"

namespace vm {
// Readable failure messages for feeds.
inline void PrintTo(const EnvelopeFeed& f, std::ostream* out) {
    *out << "{orientation " << f.orientation << ", facing " << f.facing << ", position "
         << f.position << ", clockwise " << f.clockWiseRotation << "}";
}
}  // namespace vm

using namespace vm;
using vm::test::child;
using vm::test::clickButton;
using vm::test::ScriptedRunner;

namespace {

EnvelopeFeed portraitUpLeft() {
    EnvelopeFeed f;
    f.orientation = 0;
    f.facing = 0;
    f.position = 0;
    f.clockWiseRotation = false;
    return f;
}

QString labelText(QWidget& window, const char* name) {
    auto* label = child<QLabel>(window, name);
    return label ? label->text() : QString();
}

QImage pictureOf(QWidget& window) {
    auto* label = child<QLabel>(window, "FeedPicture");
    return label ? label->pixmap().toImage().convertToFormat(QImage::Format_RGB32) : QImage();
}

QString shown(QString text) {
    return text.replace("\r\n", "\n");
}

}  // namespace

TEST(TEnvelopeFeed, TheClockwiseBoxIsOfferedOnlyForLandscape) {
    TEnvelopeFeed dialog(portraitUpLeft());
    dialog.show();
    auto* clockwise = child<QCheckBox>(dialog, "ClockwiseCheck");
    ASSERT_NE(nullptr, clockwise);
    EXPECT_FALSE(clockwise->isVisible());
    clickButton(dialog, "LandscapeButton");
    EXPECT_TRUE(clockwise->isVisible());
    clickButton(dialog, "PortraitButton");
    EXPECT_FALSE(clockwise->isVisible());
    EXPECT_TRUE(clockwise->whatsThis().contains("Click here to turn on Clockwise Rotation."));
    EXPECT_TRUE(clockwise->whatsThis().contains("some Inkjet/Deskjet printers"));
}

TEST(TEnvelopeFeed, StartsFromTheFeedItIsGiven) {
    EnvelopeFeed given;
    given.orientation = 1;
    given.facing = 1;
    given.position = 1;
    given.clockWiseRotation = true;
    TEnvelopeFeed dialog(given);
    EXPECT_EQ(given, dialog.feed());
    EXPECT_TRUE(child<QRadioButton>(dialog, "RightButton")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(dialog, "ClockwiseCheck")->isChecked());
    EXPECT_EQ(feedPicture(given), pictureOf(dialog));
}

TEST(TEnvelopeFeed, OkReturnsTheClickedSettingsAndThePictureFollows) {
    const struct {
        std::vector<const char*> clicks;
        EnvelopeFeed expected;
    } cases[] = {
        {{"RightButton", "DownButton"}, {0, 1, 1, false}},
        {{"CenterButton", "LandscapeButton", "ClockwiseCheck"}, {1, 0, 2, true}},
        {{"LandscapeButton", "DownButton", "RightButton", "LeftButton"}, {1, 1, 0, false}},
    };
    for (const auto& c : cases) {
        TEnvelopeFeed dialog(portraitUpLeft());
        dialog.show();
        for (const char* name : c.clicks) {
            clickButton(dialog, name);
            // A control just shown is placed when events run, as on screen.
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(feedPicture(c.expected), pictureOf(dialog)) << c.clicks.front();
        clickButton(dialog, "OkButton");
        EXPECT_EQ(QDialog::Accepted, dialog.result());
        EXPECT_EQ(c.expected, dialog.feed()) << c.clicks.front();
    }
}

TEST(TEnvelopeFeed, CancelAndHelp) {
    test::TopicRecorder help;
    TEnvelopeFeed dialog(portraitUpLeft());
    dialog.show();
    clickButton(dialog, "HelpButton");
    clickButton(dialog, "CancelButton");
    EXPECT_EQ(QDialog::Rejected, dialog.result());
    EXPECT_EQ(std::vector<int>{1017}, help.topics);
}

TEST(TEnvelopePrePrint, ShowsThePrinterAndTheFeed) {
    EnvelopePrinterDevice device;
    device.setEnvelopePaper(kEnvelope10);
    device.selectBin("Envelope");
    device.setOrientation(1);
    const EnvelopeFeed feed = portraitUpLeft();
    TEnvelopePrePrint dialog(device, feed, envelopeInches(kEnvelope10));
    dialog.show();
    EXPECT_EQ("Envelope Print", dialog.windowTitle());
    EXPECT_EQ("PDF file", labelText(dialog, "PrinterValue"));
    EXPECT_EQ(device.paper(), labelText(dialog, "PaperValue"));
    EXPECT_FALSE(device.paper().isEmpty());
    EXPECT_EQ("Envelope", labelText(dialog, "SourceValue"));
    EXPECT_EQ("Landscape", labelText(dialog, "OrientationValue"));
    EXPECT_EQ(shown(paperFeedDescription(feed)), labelText(dialog, "PaperFeedDesc"));
    EXPECT_EQ(feedPicture(feed), pictureOf(dialog));
    EXPECT_FALSE(child<QLabel>(dialog, "PageSizeWarning")->isVisible());
}

TEST(TEnvelopePrePrint, WarnsWhenThePaperDoesNotFitTheEnvelope) {
    EnvelopePrinterDevice device;
    device.setEnvelopePaper(kEnvelope10);
    device.setOrientation(0);  // standing: 4.125 x 9.5 against 9.5 x 4.125
    TEnvelopePrePrint dialog(device, EnvelopeFeed{}, envelopeInches(kEnvelope10));
    dialog.show();
    auto* warning = child<QLabel>(dialog, "PageSizeWarning");
    EXPECT_TRUE(warning->isVisible());
    EXPECT_EQ(shown(QString::fromUtf8(kPageSizeWarning)), warning->text());
    EXPECT_EQ("Portrait", labelText(dialog, "OrientationValue"));
}

TEST(TEnvelopePrePrint, PaperFeedMethodChangesTheFeedAndTheOrientation) {
    EnvelopePrinterDevice device;
    device.setEnvelopePaper(kEnvelope10);
    device.setOrientation(0);
    TEnvelopePrePrint dialog(device, portraitUpLeft(), envelopeInches(kEnvelope10));
    dialog.show();

    ScriptedRunner runner;
    runner.steps.push_back([](QDialog& inner) {
        EXPECT_TRUE(inner.findChild<QRadioButton*>("PortraitButton")->isChecked());
        clickButton(inner, "LandscapeButton");
        clickButton(inner, "DownButton");
        clickButton(inner, "CenterButton");
        return true;
    });
    clickButton(dialog, "PaperFeedButton");
    const EnvelopeFeed expected{1, 1, 2, false};
    EXPECT_EQ(QStringList{"vm::TEnvelopeFeed"}, runner.opened);
    EXPECT_EQ(expected, dialog.feed());
    EXPECT_EQ(1, device.orientation());
    EXPECT_EQ("Landscape", labelText(dialog, "OrientationValue"));
    EXPECT_EQ(shown(paperFeedDescription(expected)), labelText(dialog, "PaperFeedDesc"));
    EXPECT_EQ(feedPicture(expected), pictureOf(dialog));
    // Turned with the feed, the envelope paper now fits.
    EXPECT_FALSE(child<QLabel>(dialog, "PageSizeWarning")->isVisible());

    // Cancel keeps both.
    runner.steps.push_back([](QDialog& inner) {
        clickButton(inner, "PortraitButton");
        return false;
    });
    clickButton(dialog, "PaperFeedButton");
    EXPECT_EQ(expected, dialog.feed());
    EXPECT_EQ(1, device.orientation());
}

TEST(TEnvelopePrePrint, PrinterSetupRefillsThePrinterPanel) {
    EnvelopePrinterDevice device;
    device.setEnvelopePaper(kEnvelope10);
    device.setOrientation(1);
    TEnvelopePrePrint dialog(device, EnvelopeFeed{}, envelopeInches(kEnvelope10));
    dialog.show();
    ASSERT_FALSE(child<QLabel>(dialog, "PageSizeWarning")->isVisible());

    ScriptedRunner runner;
    runner.steps.push_back([&](QDialog&) {
        device.selectPaper(QPageSize(QPageSize::Letter).name());
        device.selectBin("Manual");
        return true;
    });
    clickButton(dialog, "PrinterSetupButton");
    EXPECT_EQ(QStringList{"QPrintDialog"}, runner.opened);
    EXPECT_EQ(QPageSize(QPageSize::Letter).name(), labelText(dialog, "PaperValue"));
    EXPECT_EQ("Manual", labelText(dialog, "SourceValue"));
    EXPECT_TRUE(child<QLabel>(dialog, "PageSizeWarning")->isVisible());
}

TEST(TEnvelopePrePrint, OkCancelAndHelp) {
    test::TopicRecorder help;
    EnvelopePrinterDevice device;
    for (const char* name : {"OkButton", "CancelButton"}) {
        TEnvelopePrePrint dialog(device, EnvelopeFeed{}, envelopeInches(kEnvelope10));
        dialog.show();
        clickButton(dialog, "HelpButton");
        clickButton(dialog, name);
        EXPECT_EQ(QString(name) == "OkButton" ? QDialog::Accepted : QDialog::Rejected,
                  dialog.result());
    }
    EXPECT_EQ((std::vector<int>{1018, 1018}), help.topics);
}
