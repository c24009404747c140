#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>

#include "layout/address_label.h"
#include "layout/image_object.h"
#include "layout/line_shape.h"
#include "layout/multi_line_labels.h"
#include "layout/shapes.h"
#include "layout/single_labels.h"
#include "print/job_players.h"
#include "print/print_job.h"
#include "test_host.h"

namespace vm {
namespace {

constexpr double kOriginX = 0.75;
constexpr double kOriginY = 1.25;
constexpr double kTolerance = 0.01;

struct Word {
    QString text;
    double left, top, right, bottom;  // inches
};

std::vector<Word> wordsOf(const QString& pdf) {
    QProcess p;
    p.start("pdftotext", {"-bbox", pdf, "-"});
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    std::vector<Word> out;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        out.push_back({m.captured(5), m.captured(1).toDouble() / 72, m.captured(2).toDouble() / 72,
                       m.captured(3).toDouble() / 72, m.captured(4).toDouble() / 72});
    }
    return out;
}

const Word* find(const std::vector<Word>& words, const QString& text) {
    for (const Word& w : words) {
        if (w.text == text) return &w;
    }
    return nullptr;
}

// The page at 200 dots per inch.
QImage render(const QString& pdf, const QString& dir) {
    QProcess p;
    p.start("pdftoppm", {"-r", "200", "-png", "-singlefile", pdf, dir + "/page"});
    p.waitForFinished(30000);
    return QImage(dir + "/page.png");
}

bool dark(const QImage& image, double xInches, double yInches) {
    const QPoint at(int(xInches * 200), int(yInches * 200));
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (qGray(image.pixel(at + QPoint(dx, dy))) < 100) return true;
        }
    }
    return false;
}

class LayoutOnPaper : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty() ||
            QStandardPaths::findExecutable("pdftoppm").isEmpty()) {
            GTEST_SKIP() << "poppler-utils missing";
        }
        ASSERT_TRUE(dir_.isValid());
        record_ = MemoryRecord::addressRecord();
        record_.set("LNAME", "Leeward");
        record_.set("FNAME", "Ann");
        record_.set("STREET", "12 Elm St");
        record_.set("CITY", "Springfield");
        record_.set("STATE", "IL");
        record_.set("ZIP", "62701");
        host_.record = &record_;
        host_.isPrinting = true;
    }

    template <class T>
    T& add(int left, int top, int width, int height) {
        auto object = std::make_unique<T>();
        object->setHost(&host_);
        object->setBounds(left, top, width, height);
        T& ref = *object;
        objects_.push_back(std::move(object));
        return ref;
    }

    QString print() {
        PrintJob job;
        for (auto& o : objects_) o->updateData();
        for (auto& o : objects_) o->printObject(job, kOriginX, kOriginY);
        const QString pdf = dir_.filePath("layout.pdf");
        EXPECT_TRUE(writeJobPdf(job.recording(), pdf));
        return pdf;
    }

    static double inchX(int px) { return kOriginX + px / 96.0; }
    static double inchY(int px) { return kOriginY + px / 96.0; }

    QTemporaryDir dir_;
    MemoryRecord record_;
    test::TestHost host_;
    std::vector<std::unique_ptr<TGGraphicControl>> objects_;
};

TEST_F(LayoutOnPaper, TextLandsAtItsPlaceInInches) {
    add<TGPLabel>(96, 0, 142, 33).setCaption("Fixed");
    add<TGPDLabel>(96, 48, 142, 33).setDataFieldDescript("Last Name");
    auto& counter = add<TGCounterLabel>(96, 96, 142, 33);
    counter.setLeadingZeros(4);
    counter.setStartingNumber(42);
    add<TGPageNumberLabel>(288, 96, 142, 33);
    add<TGMultiLineLabel>(288, 0, 190, 60).setItems({"Alpha", "Bravo"});
    add<TGDMultiLineAddressLabel>(288, 192, 250, 80);
    auto& right = add<TGMultiLineLabel>(0, 288, 190, 20);
    right.setItems({"Righty"});
    right.setAlignment(TAlignment::taRightJustify);
    TGDateTimeLabel::setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7)); });
    auto& date = add<TGDateTimeLabel>(0, 384, 200, 33);
    const QString dateWord = date.dateTimeText(QDateTime(QDate(2024, 3, 5), QTime(14, 7)))
                                 .split(' ', Qt::SkipEmptyParts)
                                 .first();
    record_.set("MEMO", "Memorandum\r\nsecond");
    auto& memo = add<TGDMultiLineLabel>(288, 384, 190, 40);
    memo.setDataFieldName("MEMO");
    memo.setDataFieldDescript("MEMO");
    auto& turned = add<TGPLabel>(480, 0, 142, 33);
    turned.setCaption("Upward");
    turned.setAngle(90);
    const TextGeometry upward = turned.geometry();

    const std::vector<Word> words = wordsOf(print());
    struct Expect {
        const char* text;
        double left;  // inches; NaN: not checked
        double top;
    };
    const double lineStep = 1.2 * 10 / 72.0;
    const Expect expected[] = {
        {"Fixed", inchX(96), inchY(0)},  {"Leeward", inchX(96), inchY(48)},
        {"0042", inchX(96), inchY(96)},  {"1", inchX(288), inchY(96)},
        {"Alpha", inchX(288), inchY(0)}, {"Bravo", inchX(288), inchY(0) + lineStep},
        {"Ann", inchX(288), inchY(192)}, {"Springfield", inchX(288), inchY(192) + 2 * lineStep},
    };
    for (const Expect& e : expected) {
        const Word* w = find(words, e.text);
        ASSERT_NE(w, nullptr) << e.text;
        EXPECT_NEAR(w->left, e.left, kTolerance) << e.text;
        EXPECT_NEAR(w->top, e.top, kTolerance) << e.text;
    }
    const Word* dateText = find(words, dateWord);
    ASSERT_NE(dateText, nullptr) << dateWord.toStdString();
    EXPECT_NEAR(dateText->left, inchX(0), kTolerance);
    EXPECT_NEAR(dateText->top, inchY(384), kTolerance);
    TGDateTimeLabel::setClock(nullptr);

    // Turned to 90 degrees the text runs upwards from the bottom of its box.
    const Word* up = find(words, "Upward");
    ASSERT_NE(up, nullptr);
    EXPECT_NEAR(up->left, inchX(480 + upward.mainRect.left), kTolerance);
    EXPECT_NEAR(up->bottom, inchY(upward.mainRect.bottom), kTolerance);
    EXPECT_GT(up->bottom - up->top, up->right - up->left);

    // Right-aligned: one pixel clear of the box's right edge.
    const Word* r = find(words, "Righty");
    ASSERT_NE(r, nullptr);
    EXPECT_NEAR(r->right, inchX(190) - 1 / 96.0, kTolerance);
    EXPECT_NEAR(r->top, inchY(288), kTolerance);
}

TEST_F(LayoutOnPaper, BoxesAndLinesLandAtTheirPlaceInInches) {
    auto& box = add<TGLabelShapes>(96, 96, 96, 48);  // 1 x 0.5 inch
    box.setTransparent(true);
    LayoutPen pen;
    pen.width = 3;
    auto& line = add<TGLineShape>(96, 240, 192, 10);  // 2 inches long
    line.setPen(pen);

    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "BMP");
    auto& image = add<TGImage>(384, 96, 48, 96);  // 0.5 x 1 inch
    image.setStretch(false);
    image.setPicture(Picture::fromFileData(bmp));
    add<Trpshapes>(480, 96, 96, 96).setShape(TShapeType::stEllipse);
    add<TGSymbolLabel>(0, 0, 40, 40).setCaption(QString(QChar(0x28)));  // the telephone

    const QImage page = render(print(), dir_.path());
    ASSERT_FALSE(page.isNull());
    const double left = inchX(96), top = inchY(96), right = inchX(192), bottom = inchY(144);
    // The outline is there on all four sides, and nothing just outside it.
    for (double t : {0.25, 0.5, 0.75}) {
        EXPECT_TRUE(dark(page, left + t * (right - left), top));
        EXPECT_TRUE(dark(page, left + t * (right - left), bottom));
        EXPECT_TRUE(dark(page, left, top + t * (bottom - top)));
        EXPECT_TRUE(dark(page, right, top + t * (bottom - top)));
        EXPECT_FALSE(dark(page, left - 3 * kTolerance, top + t * (bottom - top)));
        EXPECT_FALSE(dark(page, left + t * (right - left), top - 3 * kTolerance));
        EXPECT_FALSE(dark(page, left + 3 * kTolerance, top + t * (bottom - top)))
            << "a 3-pixel outline prints 0.03 inch, not wider";
    }
    // The line: 0.03 inch wide, from x = origin + 1 inch for 2 inches, its
    // centre half its width below the top.
    const double y = inchY(240 + 1);
    EXPECT_TRUE(dark(page, inchX(96) + 0.02, y));
    EXPECT_TRUE(dark(page, inchX(288) - 0.02, y));
    EXPECT_FALSE(dark(page, inchX(288) + 3 * kTolerance, y));
    EXPECT_FALSE(dark(page, inchX(200), y + 3 * kTolerance));

    // On paper a picture fills its box whatever Stretch says.
    auto redAt = [&](double x, double y) {
        const QColor c = page.pixelColor(int(x * 200), int(y * 200));
        return c.red() > 200 && c.green() < 80;
    };
    EXPECT_TRUE(redAt(inchX(384) + kTolerance, inchY(96) + kTolerance));
    EXPECT_TRUE(redAt(inchX(432) - kTolerance, inchY(192) - kTolerance));
    EXPECT_FALSE(redAt(inchX(432) + 2 * kTolerance, inchY(150)));
    EXPECT_FALSE(redAt(inchX(400), inchY(192) + 2 * kTolerance));

    // A symbol font this machine lacks prints its symbol through another font.
    bool symbolInk = false;
    for (double x = inchX(0); x < inchX(30); x += 0.01) {
        for (double y = inchY(0); y < inchY(30); y += 0.01) symbolInk |= dark(page, x, y);
    }
    EXPECT_TRUE(symbolInk);

    // The ellipse touches the middle of each side of its box, not the corners.
    EXPECT_TRUE(dark(page, inchX(528), inchY(96)));
    EXPECT_TRUE(dark(page, inchX(480), inchY(144)));
    EXPECT_TRUE(dark(page, inchX(576), inchY(144)));
    EXPECT_FALSE(dark(page, inchX(480) + 2 * kTolerance, inchY(96) + 2 * kTolerance));
}

}  // namespace
}  // namespace vm
