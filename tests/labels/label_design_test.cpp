// The label design window: the surface sized to the stock, the zoom, the
// tools and the barcode width rule, a change of stock, the record preview,
// the default font, and how the window closes.
#include "labels/label_design.h"
#include "labels/label_design_screen.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "core/messages.h"
#include "core/widget_probe.h"
#include "design/preview_records.h"
#include "design/surface_dialogs.h"
#include "labels/label_art.h"
#include "layout/address_label.h"
#include "layout/graphic_control.h"
#include "layout/layout_units.h"
#include "layout/postnet_barcode.h"
#include "layout/single_labels.h"

using namespace vm;

namespace {

// Address records in memory, one per last name.
class FakeRecords : public PreviewRecords {
public:
    explicit FakeRecords(const QStringList& lastNames) {
        for (const QString& name : lastNames) {
            MemoryRecord record = MemoryRecord::addressRecord();
            record.set(QStringLiteral("LNAME"), name);
            record.set(QStringLiteral("FNAME"), QStringLiteral("Ann"));
            record.set(QStringLiteral("STREET"), QStringLiteral("12 Elm Street"));
            record.set(QStringLiteral("CITY"), QStringLiteral("Springfield"));
            record.set(QStringLiteral("STATE"), QStringLiteral("IL"));
            record.set(QStringLiteral("ZIP"), QStringLiteral("62701"));
            rows_.push_back(record);
        }
    }
    const RecordSource* record() const override { return &rows_[at_]; }
    void first() override { at_ = 0; }
    void prior() override { at_ = at_ > 0 ? at_ - 1 : 0; }
    void next() override { at_ = std::min(at_ + 1, rows_.size() - 1); }
    void last() override { at_ = rows_.size() - 1; }

private:
    std::vector<MemoryRecord> rows_;
    std::size_t at_ = 0;
};

// Replaces the dialog runner (Cancel unless told) for the test's length.
struct ScriptedDialogs {
    SurfaceDialogs::Runner saved = SurfaceDialogs::runner();
    explicit ScriptedDialogs(SurfaceDialogs::Runner run = [](QDialog&) { return false; }) {
        SurfaceDialogs::runner() = std::move(run);
    }
    ~ScriptedDialogs() { SurfaceDialogs::runner() = saved; }
};

// Offers one picture for one stock name.
struct ScriptedArt {
    StockArtSource saved = stockArtSource();
    ScriptedArt(const QString& name, const QImage& picture) {
        stockArtSource() = [name, picture](const QString& asked) {
            return asked == name ? picture : QImage();
        };
    }
    ~ScriptedArt() { stockArtSource() = saved; }
};

LabelSetup stock(double width, double height, const QString& description = {}) {
    LabelSetup setup = withUserDefinedStock(LabelSetup::defaults());
    setup.labelWidth = width;
    setup.labelHeight = height;
    setup.templateDescription = description;
    if (!description.isEmpty()) setup.manufacturer = QStringLiteral("AVERY");
    return setup;
}

using test::child;

void drag(QWidget* surface, QRect rect) {
    QTest::mousePress(surface, Qt::LeftButton, {}, rect.topLeft());
    QTest::mouseMove(surface, rect.bottomRight());
    QTest::mouseRelease(surface, Qt::LeftButton, {}, rect.bottomRight());
}

// Shows the window as exec() would, and lets queued messages through.
void open(TLabelDesignScreen& screen) {
    screen.show();
    QCoreApplication::processEvents();
}

bool saveShown(QWidget& screen) {
    return !child<QPushButton>(screen, "SaveButton")->isHidden();
}

}  // namespace

TEST(LabelDesign, SurfaceTakesTheLabelInPixelsWithItsOutline) {
    const struct {
        const char* shape;
        double width, height;
        QSize pixels;
        TLabelShapeType outline;
    } cases[] = {
        {"RR", 2.625, 1.0, {252, 96}, TLabelShapeType::lsRoundRect},
        {"SR", 4.0, 1.4375, {384, 138}, TLabelShapeType::lsRectangle},
        {"EL", 1.667, 1.667, {160, 160}, TLabelShapeType::lsEllipse},
    };
    for (const auto& c : cases) {
        TGLabelPanel panel;
        LabelSetup setup = stock(c.width, c.height);
        setup.shape = QLatin1String(c.shape);
        LabelDesign design(panel, setup, false);
        design.open();
        EXPECT_EQ(c.pixels, panel.size()) << c.shape;
        EXPECT_EQ(c.outline, panel.shape()) << c.shape;
        EXPECT_FALSE(design.saveShown()) << c.shape;
        // The same label again is no change.
        EXPECT_FALSE(design.setLabelSizeFromInches(setup.shape, c.width, c.height)) << c.shape;
    }

    // Sizes are set at true size whatever the zoom, and the zoom stays.
    TGLabelPanel panel;
    LabelDesign design(panel, stock(2.625, 1.0), false);
    design.open();
    design.zoomIn();
    design.zoomIn();
    EXPECT_TRUE(design.setLabelSizeFromInches(QStringLiteral("RR"), 2.0, 1.0));
    EXPECT_EQ(QSize(230, 115), panel.size());  // 192 x 96 at 120 %
    EXPECT_FLOAT_EQ(1.2f, design.zoom());
    EXPECT_TRUE(design.saveShown());
}

TEST(LabelDesignScreen, ZoomStepsStopAt50And150PercentAndAreNoEdit) {
    TLabelDesignScreen screen(stock(2.625, 1.0), false);
    TGLabelPanel& surface = screen.surface();
    surface.addObject(std::make_unique<TGPLabel>(), QRect(20, 20, 100, 40));
    open(screen);
    auto* caption = child<QLabel>(screen, "ZoomCaption");
    EXPECT_EQ(QStringLiteral("100%"), caption->text());
    ASSERT_FALSE(saveShown(screen));

    for (int i = 0; i < 5; ++i) test::clickButton(screen, "ZoomSpinnerDown");
    EXPECT_EQ(QStringLiteral("50%"), caption->text());
    EXPECT_EQ(QSize(126, 48), surface.size());
    EXPECT_NEAR(50, surface.objects().front()->width(), 1);
    test::clickButton(screen, "ZoomSpinnerDown");
    EXPECT_EQ(QStringLiteral("50%"), caption->text());
    EXPECT_EQ(QSize(126, 48), surface.size());

    // The keypad's plus, from the surface or a button.
    for (int i = 0; i < 5; ++i) QTest::keyClick(&surface, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(QStringLiteral("100%"), caption->text());
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(child<QWidget>(screen, "ShowGrid"), Qt::Key_Plus, Qt::KeypadModifier);
    }
    EXPECT_EQ(QStringLiteral("150%"), caption->text());
    EXPECT_EQ(QSize(378, 144), surface.size());
    EXPECT_FALSE(saveShown(screen));

    // In the description the key is typed, not a zoom.
    auto* description = child<QLineEdit>(screen, "LabelSetupDescription");
    description->setFocus();
    QTest::keyClick(description, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(QStringLiteral("150%"), caption->text());
}

TEST(LabelDesignScreen, NewSetupOpensWithAFittedAddressBlockAndSaysSo) {
    MessageScript messages;
    FakeRecords records({QStringLiteral("Moreau")});
    TLabelDesignScreen screen(LabelSetup::forNew(), true, {}, &records);
    open(screen);

    const TGLabelPanel& surface = screen.surface();
    ASSERT_EQ(QSize(252, 96), surface.size());
    ASSERT_EQ(1u, surface.objects().size());
    const auto* block = dynamic_cast<const TGDMultiLineAddressLabel*>(surface.objects().front());
    ASSERT_NE(nullptr, block);
    // Placed in (5, 5)-(242, 86), then as high as its lines.
    const QFontMetrics metrics(block->font().toQFont(),
                               const_cast<QPaintDevice*>(layoutMeasureDevice()));
    ASSERT_GE(block->lines().size(), 3);
    EXPECT_EQ(QRect(5, 5, 237, metrics.height() * int(block->lines().size())), block->bounds());
    EXPECT_TRUE(surface.isSelected(*block));
    EXPECT_TRUE(surface.pointing());
    EXPECT_TRUE(child<QToolButton>(screen, "Pointerbutton")->isChecked());
    EXPECT_FALSE(saveShown(screen));
    EXPECT_EQ(QStringList{QStringLiteral(
                  "A new label has been created using the Avery 5160\nformat. To change to "
                  "another label format, click on\nthe Change Layout button.\n\nA Database "
                  "Mailing Address object has already been \nadded to the label.\n\nFor "
                  "additional assistance, click the Help button")},
              messages.texts());
}

TEST(LabelDesignScreen, ToolsPlaceWhatIsDraggedThenTheSelectionToolReturns) {
    const struct {
        const char* button;
        const char* className;
    } tools[] = {
        {"DrawRectanglebutton", "TGLabelShapes"},
        {"DrawLinebutton", "TGLineShape"},
        {"DrawCounterbutton", "TGCounterLabel"},
    };
    TLabelDesignScreen screen(stock(4.0, 2.0), false);
    open(screen);
    TGLabelPanel& surface = screen.surface();
    EXPECT_FALSE(saveShown(screen));
    const QString hint = child<QToolButton>(screen, "DrawLinebutton")->toolTip();
    EXPECT_EQ(QStringLiteral("Line Tool"), hint);
    int y = 10;
    for (const auto& tool : tools) {
        test::clickButton(screen, tool.button);
        EXPECT_FALSE(surface.pointing()) << tool.button;
        drag(&surface, QRect(30, y, 80, 30));
        ASSERT_FALSE(surface.objects().empty());
        const TGGraphicControl* placed = surface.objects().back();
        EXPECT_EQ(QLatin1String(tool.className), placed->className());
        EXPECT_EQ(QPoint(30, y), placed->bounds().topLeft()) << tool.button;
        EXPECT_TRUE(surface.pointing()) << tool.button;
        EXPECT_TRUE(child<QToolButton>(screen, "Pointerbutton")->isChecked()) << tool.button;
        y += 50;
    }
    EXPECT_EQ(3u, surface.objects().size());
    EXPECT_TRUE(saveShown(screen));

    // The position display: the mouse, or the selection frame's corner.
    QTest::mouseMove(&surface, QPoint(48, 168));
    EXPECT_EQ(QStringLiteral("Left: 0.50"), child<QLabel>(screen, "CoordinateLeft")->text());
    EXPECT_EQ(QStringLiteral("Top: 1.75"), child<QLabel>(screen, "CoordinateTop")->text());
    QTest::mouseClick(&surface, Qt::LeftButton, {}, QPoint(60, 20));  // the rectangle
    QTest::mouseMove(&surface, QPoint(300, 150));
    EXPECT_EQ(QStringLiteral("Left: 0.29"), child<QLabel>(screen, "CoordinateLeft")->text());
    EXPECT_EQ(QStringLiteral("Top: 0.08"), child<QLabel>(screen, "CoordinateTop")->text());

    // Other keys reach the surface from the tool bar: Delete removes it.
    QTest::keyClick(child<QWidget>(screen, "ShowGrid"), Qt::Key_Delete);
    EXPECT_EQ(2u, surface.objects().size());
}

TEST(LabelDesignScreen, BarcodeToolNeedsALabelAtLeast285InchesWide) {
    const struct {
        double width;
        bool allowed;
    } cases[] = {{2.625, false}, {2.849, false}, {2.85, true}, {4.0, true}};
    for (const auto& c : cases) {
        MessageScript messages;
        TLabelDesignScreen screen(stock(c.width, 1.0), false);
        open(screen);
        test::clickButton(screen, "DrawPostNetBarCodeButton");
        drag(&screen.surface(), QRect(10, 10, 200, 20));
        EXPECT_EQ(c.allowed ? 1u : 0u, screen.surface().objects().size()) << c.width;
        EXPECT_TRUE(child<QToolButton>(screen, "Pointerbutton")->isChecked()) << c.width;
        const QStringList refused{QStringLiteral(
            "This label is not wide enough for a \npostnet barcode. At least 2.85 inches are "
            "needed")};
        EXPECT_EQ(c.allowed ? QStringList() : refused, messages.texts()) << c.width;
    }
}

TEST(LabelDesignScreen, IntelligentMailToolFollowsPostnetAndNeedsALabel295InchesWide) {
    ScriptedDialogs cancel;
    const struct {
        double width;
        bool allowed;
    } cases[] = {{2.85, false}, {2.949, false}, {2.95, true}};
    for (const auto& c : cases) {
        MessageScript messages;
        TLabelDesignScreen screen(stock(c.width, 1.0), false);
        open(screen);
        auto* button = child<QToolButton>(screen, "DrawIMBarCodeButton");
        ASSERT_NE(nullptr, button);
        EXPECT_EQ(QStringLiteral("Intelligent Mail Barcode tool"), button->toolTip());
        const QList<QToolButton*> bar =
            child<QWidget>(screen, "ToolPanel")
                ->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly);
        const auto postnet = bar.indexOf(child<QToolButton>(screen, "DrawPostNetBarCodeButton"));
        EXPECT_EQ(postnet + 1, bar.indexOf(button));

        test::clickButton(screen, "DrawIMBarCodeButton");
        drag(&screen.surface(), QRect(5, 10, 200, 20));
        ASSERT_EQ(c.allowed ? 1u : 0u, screen.surface().objects().size()) << c.width;
        if (c.allowed) {
            EXPECT_EQ(QStringLiteral("TGIMBarCode"), screen.surface().objects()[0]->className());
        }
        EXPECT_TRUE(child<QToolButton>(screen, "Pointerbutton")->isChecked()) << c.width;
        const QStringList refused{QStringLiteral(
            "This label is not wide enough for an \nIntelligent Mail barcode. At least 2.95 "
            "inches are needed")};
        EXPECT_EQ(c.allowed ? QStringList() : refused, messages.texts()) << c.width;
    }
}

TEST(LabelDesignScreen, StockTooNarrowForTheIntelligentMailCodeTakesItOff) {
    ScriptedDialogs cancel;
    const struct {
        double width;
        int postnetLeft, imbLeft;
        const char* told;
    } cases[] = {
        {4.0, 1, 1, nullptr},
        {2.9, 1, 0,
         "Warning: This label is not wide enough for an \nIntelligent Mail barcode. At least "
         "2.95 inches are needed\n\n1 barcode was removed."},
        {2.0, 0, 0,
         "Warning: This label is not wide enough for an \nIntelligent Mail barcode. At least "
         "2.95 inches are needed\n\n2 barcodes were removed."},
    };
    for (const auto& c : cases) {
        MessageScript messages;
        TLabelDesignScreen screen(stock(4.0, 2.0), false);
        screen.setChangeLayout(
            [&](const LabelSetup&) { return std::optional(stock(c.width, 1.0)); });
        open(screen);
        test::clickButton(screen, "DrawPostNetBarCodeButton");
        drag(&screen.surface(), QRect(10, 10, 250, 20));
        test::clickButton(screen, "DrawIMBarCodeButton");
        drag(&screen.surface(), QRect(10, 60, 250, 20));
        ASSERT_EQ(2u, screen.surface().objects().size());

        test::clickButton(screen, "ChangeLayoutButton");
        int postnets = 0, imbs = 0;
        for (const TGGraphicControl* o : screen.surface().objects()) {
            postnets += o->className() == QLatin1String("TGPostNetBarCode");
            imbs += o->className() == QLatin1String("TGIMBarCode");
        }
        EXPECT_EQ(c.postnetLeft, postnets) << c.width;
        EXPECT_EQ(c.imbLeft, imbs) << c.width;
        EXPECT_EQ(c.told ? QStringList{QLatin1String(c.told)} : QStringList(), messages.texts())
            << c.width;
    }
}

TEST(LabelDesignScreen, NarrowerStockTakesEveryBarcodeOffAndSaysHowMany) {
    const struct {
        int barcodes;
        const char* told;
    } cases[] = {{0, nullptr}, {1, "1 barcode was removed."}, {2, "2 barcodes were removed."}};
    for (const auto& c : cases) {
        MessageScript messages;
        TLabelDesignScreen screen(stock(4.0, 2.0), false);
        int offered = 0;
        LabelSetup narrow = stock(2.0, 1.0, QStringLiteral("Avery 5161  Address"));
        narrow.description = QStringLiteral("not taken");
        screen.setChangeLayout([&](const LabelSetup& current) -> std::optional<LabelSetup> {
            EXPECT_DOUBLE_EQ(4.0, current.labelWidth);
            if (offered++ == 0) return std::nullopt;  // Cancel first
            return narrow;
        });
        open(screen);
        TGLabelPanel& surface = screen.surface();
        for (int i = 0; i < c.barcodes; ++i) {
            test::clickButton(screen, "DrawPostNetBarCodeButton");
            drag(&surface, QRect(10, 10 + 40 * i, 250, 20));
        }
        test::clickButton(screen, "DrawRectanglebutton");
        drag(&surface, QRect(300, 150, 60, 30));
        ASSERT_EQ(std::size_t(c.barcodes) + 1, surface.objects().size());

        test::clickButton(screen, "ChangeLayoutButton");  // cancelled
        EXPECT_EQ(QSize(384, 192), surface.size());
        EXPECT_TRUE(messages.texts().isEmpty());

        test::clickButton(screen, "ChangeLayoutButton");
        EXPECT_EQ(QSize(192, 96), surface.size()) << c.barcodes;
        ASSERT_EQ(1u, surface.objects().size()) << c.barcodes;
        EXPECT_EQ(QRect(172, 86, 59, 29), surface.objects().front()->bounds());  // pulled in
        EXPECT_EQ(QStringLiteral("Avery 5161  Address"),
                  child<QLabel>(screen, "TemplateType")->text());
        EXPECT_DOUBLE_EQ(2.0, screen.setup().labelWidth);
        EXPECT_EQ(QStringLiteral("Default Label Setup"), screen.setup().description);
        EXPECT_TRUE(saveShown(screen));
        const QStringList expected =
            c.told ? QStringList{QStringLiteral("Warning: This label is not wide enough for a "
                                                "\npostnet barcode. At least 2.85 inches are "
                                                "needed\n\n") +
                                 QLatin1String(c.told)}
                   : QStringList();
        EXPECT_EQ(expected, messages.texts()) << c.barcodes;
    }
}

TEST(LabelDesignScreen, StockArtIsShownFaintBehindTheLabelWhenThereIsSome) {
    // Black on the left half, white on the right.
    QImage art(4, 2, QImage::Format_RGB32);
    art.fill(Qt::white);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) art.setPixel(x, y, qRgb(0, 0, 0));
    }
    ScriptedArt offered(QStringLiteral("AV5160"), art);

    const struct {
        const char* art;
        bool shown;
    } cases[] = {{"av5160.bmp", true}, {"AV5160", true}, {"", false}, {"missing.bmp", false}};
    for (const auto& c : cases) {
        LabelSetup setup = stock(2.625, 1.0, QStringLiteral("Avery 5160  Address"));
        setup.art = QLatin1String(c.art);
        TLabelDesignScreen screen(setup, false);
        open(screen);
        auto* button = child<QToolButton>(screen, "ShowArt");
        EXPECT_EQ(c.shown, button->isEnabled()) << c.art;
        EXPECT_EQ(c.shown, button->isChecked()) << c.art;
        EXPECT_EQ(c.shown, !screen.surface().picture().isNull()) << c.art;
    }

    LabelSetup setup = stock(2.625, 1.0, QStringLiteral("Avery 5160  Address"));
    setup.art = QStringLiteral("av5160.bmp");
    TLabelDesignScreen screen(setup, false);
    screen.setChangeLayout([](const LabelSetup&) { return stock(3.0, 1.0); });
    open(screen);
    TGLabelPanel& surface = screen.surface();
    EXPECT_EQ(QSize(252, 96), surface.picture().size());
    const QImage drawn = surface.grab().toImage();
    EXPECT_EQ(QColor(0xC0, 0xC0, 0xC0), drawn.pixelColor(60, 48));
    EXPECT_EQ(QColor(Qt::white), drawn.pixelColor(190, 48));

    test::clickButton(screen, "ShowArt");
    EXPECT_TRUE(surface.picture().isNull());
    test::clickButton(screen, "ShowArt");
    EXPECT_FALSE(surface.picture().isNull());

    // A stock typed in has no art.
    test::clickButton(screen, "ChangeLayoutButton");
    EXPECT_FALSE(child<QToolButton>(screen, "ShowArt")->isEnabled());
    EXPECT_FALSE(child<QToolButton>(screen, "ShowArt")->isChecked());
    EXPECT_TRUE(surface.picture().isNull());
    EXPECT_EQ(QStringLiteral("User Defined Label Layout"),
              child<QLabel>(screen, "TemplateType")->text());
}

TEST(LabelDesignScreen, FieldNamesSwitchAndRecordMovesReachTheDataObjects) {
    FakeRecords records(
        {QStringLiteral("Abbott"), QStringLiteral("Baker"), QStringLiteral("Cole")});
    TLabelDesignScreen screen(stock(4.0, 2.0), false, {}, &records);
    open(screen);
    TGLabelPanel& surface = screen.surface();
    auto field = std::make_unique<TGPDLabel>();
    field->setDataFieldName(QStringLiteral("LNAME"));
    field->setDataFieldDescript(QStringLiteral("Last Name"));
    auto* name =
        static_cast<TGPDLabel*>(surface.addObject(std::move(field), QRect(10, 10, 120, 20)));
    auto counter = std::make_unique<TGCounterLabel>();
    counter->setStartingNumber(1000);
    auto* number =
        static_cast<TGCounterLabel*>(surface.addObject(std::move(counter), QRect(10, 40, 120, 20)));
    surface.refreshData();
    EXPECT_EQ(QStringLiteral("Abbott"), name->caption());

    test::clickButton(screen, "ShowFieldNamesButton");
    EXPECT_EQ(QStringLiteral("[Last Name]"), name->caption());
    test::clickButton(screen, "ShowFieldNamesButton");
    EXPECT_EQ(QStringLiteral("Abbott"), name->caption());

    // Counters number as successive labels would; the first record restarts them.
    const struct {
        const char* button;
        const char* lastName;
        int counter;
    } moves[] = {{"RecordNext", "Baker", 1001},
                 {"RecordLast", "Cole", 1002},
                 {"RecordPrev", "Baker", 1003},
                 {"RecordFirst", "Abbott", 1000}};
    for (const auto& move : moves) {
        test::clickButton(screen, move.button);
        EXPECT_EQ(QLatin1String(move.lastName), name->caption()) << move.button;
        EXPECT_EQ(move.counter, number->currentValue()) << move.button;
    }
}

TEST(LabelDesignScreen, DefaultFontComesFromTheSettingsAndIsKeptThere) {
    QTemporaryDir dir;
    const QString settingsFile = dir.filePath(QStringLiteral("VELMON.ini"));
    Settings(settingsFile).writeLabelFont({QStringLiteral("Times New Roman"), 12, true, false});
    TLabelDesignScreen screen(stock(4.0, 2.0), false, settingsFile);
    open(screen);
    TGLabelPanel& surface = screen.surface();
    auto* button = child<QPushButton>(screen, "DefaultFontbutton");
    EXPECT_EQ(QStringLiteral("Default Font: Times New Roman, 12 pt , bold"), button->text());
    EXPECT_EQ(QStringLiteral("Times New Roman"), surface.surfaceFont().name);

    test::clickButton(screen, "DrawLabelButton");
    {
        ScriptedDialogs cancel;
        drag(&surface, QRect(10, 10, 60, 20));
    }
    auto* placed = dynamic_cast<TGPLabel*>(surface.objects().back());
    ASSERT_NE(nullptr, placed);
    EXPECT_EQ(12, placed->font().pointSize());

    {
        ScriptedDialogs cancel;
        test::clickButton(screen, "DefaultFontbutton");
    }
    EXPECT_EQ(12, surface.surfaceFont().pointSize());
    {
        ScriptedDialogs choose([](QDialog& dialog) {
            auto& fonts = dynamic_cast<QFontDialog&>(dialog);
            QFont font(QStringLiteral("DejaVu Serif"), 14);
            font.setItalic(true);
            fonts.setCurrentFont(font);
            return true;
        });
        test::clickButton(screen, "DefaultFontbutton");
    }
    const QString family = QFont(QStringLiteral("DejaVu Serif")).family();
    EXPECT_EQ(QStringLiteral("Default Font: ") + family + QStringLiteral(", 14 pt , italic"),
              button->text());
    EXPECT_EQ((FontPreference{family, 14, false, true}), Settings(settingsFile).labelFont());
    EXPECT_EQ(14, surface.surfaceFont().pointSize());
    EXPECT_EQ(12, placed->font().pointSize());  // placed objects keep theirs
    EXPECT_EQ(QStringLiteral("Times New Roman"), placed->font().name);
}

TEST(LabelDesignScreen, SaveStoresTheDescriptionAndCancelLeavesEverythingAlone) {
    QTemporaryDir dir;
    const QString settingsFile = dir.filePath(QStringLiteral("VELMON.ini"));
    const LabelSetup given = stock(2.625, 1.0, QStringLiteral("Avery 5160  Address"));
    {
        MessageScript messages;
        TLabelDesignScreen screen(given, false, settingsFile);
        screen.surface().addObject(std::make_unique<TGPLabel>(), QRect(10, 10, 60, 20));
        open(screen);
        test::clickButton(screen, "DrawRectanglebutton");
        drag(&screen.surface(), QRect(100, 20, 40, 40));
        test::clickButton(screen, "CancelButton");
        EXPECT_EQ(QDialog::Rejected, screen.result());
        EXPECT_FALSE(screen.isVisible());
        EXPECT_EQ(given, screen.setup());
        EXPECT_TRUE(messages.texts().isEmpty());
    }
    QFile ini(settingsFile);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("[TLabelDesignScreen_Placement]"));

    TLabelDesignScreen screen(given, false, settingsFile);
    open(screen);
    // Beyond the label: dropped on Save.
    screen.surface().addObject(std::make_unique<TGPLabel>(), QRect(250, 10, 60, 20));
    screen.surface().addObject(std::make_unique<TGPLabel>(), QRect(10, 10, 60, 20));
    auto* description = child<QLineEdit>(screen, "LabelSetupDescription");
    description->selectAll();
    QTest::keyClicks(description, QString(70, QLatin1Char('x')));
    EXPECT_EQ(60, description->text().size());
    EXPECT_TRUE(saveShown(screen));
    test::clickButton(screen, "SaveButton");
    EXPECT_EQ(QDialog::Accepted, screen.result());
    EXPECT_EQ(QString(50, QLatin1Char('x')), screen.setup().description);
    EXPECT_EQ(1u, screen.surface().objects().size());
}

TEST(LabelDesignScreen, PageKeysScrollTheDesignAreaUnlessTheDescriptionHasFocus) {
    TLabelDesignScreen screen(stock(4.0, 8.0), false);
    screen.resize(640, 400);
    open(screen);
    QScrollBar* bar = child<QScrollArea>(screen, "ScrollBox1")->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    QWidget* surface = &screen.surface();
    QTest::keyClick(surface, Qt::Key_End);
    EXPECT_EQ(bar->maximum(), bar->value());
    QTest::keyClick(surface, Qt::Key_PageUp);
    EXPECT_EQ(bar->maximum() - bar->singleStep(), bar->value());
    QTest::keyClick(child<QWidget>(screen, "ShowGrid"), Qt::Key_Home);
    EXPECT_EQ(0, bar->value());
    QTest::keyClick(surface, Qt::Key_PageDown);
    EXPECT_EQ(bar->singleStep(), bar->value());

    auto* description = child<QLineEdit>(screen, "LabelSetupDescription");
    description->setFocus();
    QTest::keyClick(description, Qt::Key_End);
    EXPECT_EQ(bar->singleStep(), bar->value());
}
