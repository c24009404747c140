#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "layout/layout_units.h"
#include "layout/multi_line_labels.h"
#include "layout/text_wrap.h"
#include "print/print_job.h"
#include "test_host.h"

namespace vm {
namespace {

int textWidth(const QString& text, const QFont& font) {
    return QFontMetrics(font, const_cast<QPaintDevice*>(layoutMeasureDevice()))
        .horizontalAdvance(text);
}

struct WrapCase {
    const char* name;
    QStringList items;
    int width;
};

class WordWrap : public ::testing::TestWithParam<WrapCase> {};

// Every wrapped line fits, nothing is lost or reordered, and a line breaks
// only where the next word would not have fitted.
TEST_P(WordWrap, FitsEachLineAndKeepsEveryWord) {
    const WrapCase& c = GetParam();
    const QFont font = LayoutFont{}.toQFont();
    const QStringList lines = wrapLines(c.items, font, c.width);
    QStringList words, wrappedWords;
    for (const QString& item : c.items) words += item.split(' ', Qt::SkipEmptyParts);
    for (int i = 0; i < lines.size(); ++i) {
        EXPECT_LE(textWidth(lines[i], font), c.width) << lines[i].toStdString();
        if (i + 1 < lines.size() && !lines[i].isEmpty() && !lines[i + 1].isEmpty()) {
            const QString nextWord = lines[i + 1].split(' ').first();
            EXPECT_GT(textWidth(lines[i] + ' ' + nextWord, font), c.width)
                << "break before " << nextWord.toStdString() << " was not needed";
        }
        wrappedWords += lines[i].split(' ', Qt::SkipEmptyParts);
    }
    EXPECT_EQ(wrappedWords.join(""), words.join(""));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, WordWrap,
    ::testing::Values(
        WrapCase{"short_fits", {"Hello world"}, 190},
        WrapCase{"sentence", {"The quick brown fox jumps over the lazy dog again and again"}, 100},
        WrapCase{"two_items", {"first line of text here", "second line of some more text"}, 80},
        WrapCase{"long_word", {"Supercalifragilisticexpialidocious"}, 60},
        WrapCase{"narrow", {"a b c d e f g"}, 12}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WordWrapLines, EmptyItemsStayAndLineBreaksSplit) {
    const QFont font = LayoutFont{}.toQFont();
    EXPECT_EQ(wrapLines({"", "a"}, font, 100), QStringList({"", "a"}));
    EXPECT_EQ(wrapLines({"one\r\ntwo"}, font, 100), QStringList({"one", "two"}));
}

TEST(MultiLineLabel, NarrowingAWrappedLabelRewrapsAtOnce) {
    TGMultiLineLabel label;
    label.setItems({"The quick brown fox jumps over the lazy dog"});
    label.setWordWrap(true);
    const int wide = label.lines().size();
    label.setWidth(70);
    EXPECT_GT(label.lines().size(), wide);
    EXPECT_EQ(label.lines(), wrapLines(label.items(), label.font().toQFont(), 70));
}

TEST(MultiLineLabel, FitToLinesSizesTheBoxToTheLines) {
    TGMultiLineLabel label;
    label.setItems({"one", "a rather longer second line of text", "three"});
    label.setBounds(0, 0, 20, 10);
    label.fitToLines();
    const QFont font = label.font().toQFont();
    const QFontMetrics fm(font, const_cast<QPaintDevice*>(layoutMeasureDevice()));
    EXPECT_EQ(label.height(), 3 * fm.height());
    EXPECT_EQ(label.width(), fm.horizontalAdvance("a rather longer second line of text"));
    label.setBounds(0, 0, 500, 10);
    label.fitToLines();
    EXPECT_EQ(label.width(), 500) << "never narrower";
    label.setItems({});
    label.fitToLines();
    EXPECT_EQ(label.height(), fm.height()) << "room for the placeholder line";
}

// Rows of the image that hold ink.
int inkedRows(const QImage& image) {
    int rows = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                ++rows;
                break;
            }
        }
    }
    return rows;
}

TEST(MultiLineLabel, ABlankLineGetsThePlaceholderBelowItOnScreen) {
    TGMultiLineLabel label;
    label.setBounds(0, 0, 190, 60);
    QImage blank(190, 60, QImage::Format_RGB32);
    blank.fill(Qt::white);
    {
        QPainter painter(&blank);
        label.setItems({"   "});
        label.paint(painter);
    }
    QImage placeholder(190, 60, QImage::Format_RGB32);
    placeholder.fill(Qt::white);
    {
        QPainter painter(&placeholder);
        label.setItems({"", "<blank>"});
        label.paint(painter);
    }
    EXPECT_GT(inkedRows(blank), 0);
    EXPECT_EQ(blank, placeholder);
}

// A text block prints only the lines that start inside its box; the last one
// that starts inside is cut off at the box's bottom.
TEST(MultiLineLabel, OnPaperLinesBelowTheBoxAreNotPrinted) {
    TGMultiLineLabel label;
    label.setItems({"one", "two", "three", "four"});
    label.setBounds(0, 0, 190, 40);  // 0.417 inch: two lines and a half
    PrintJob job;
    label.printObject(job, 0, 0);
    std::vector<QRectF> clips;
    for (const DrawOp& op : job.page(1).ops) {
        if (const auto* text = std::get_if<TextOp>(&op)) clips.push_back(*text->clip);
    }
    ASSERT_EQ(job.page(1).texts(), (std::vector<QString>{"one", "two", "three"}));
    EXPECT_NEAR(clips[2].bottom(), 40 / 96.0, 1e-9);
    EXPECT_LT(clips[2].height(), clips[1].height());

    label.setBounds(0, 0, 190, 32);  // exactly two lines
    PrintJob exact;
    label.printObject(exact, 0, 0);
    EXPECT_EQ(exact.page(1).texts(), (std::vector<QString>{"one", "two"}));
}

TEST(MemoLabel, TakesTheMemoOrShowsWhyNot) {
    MemoryRecord record = MemoryRecord::addressRecord();
    record.set("MEMO", "first\r\nsecond");
    test::TestHost host;
    host.record = &record;
    TGDMultiLineLabel memo;
    memo.setHost(&host);
    memo.setDataFieldName("Memo");
    memo.setDataFieldDescript("MEMO");
    memo.updateData();
    EXPECT_EQ(memo.items(), QStringList({"first", "second"}));
    host.showValues = false;
    memo.updateData();
    EXPECT_EQ(memo.items(), QStringList({"[MEMO]"}));
    memo.setDataFieldDescript("Notes");
    memo.updateData();
    EXPECT_EQ(memo.items(), QStringList({"<undefined memo>"}));
    host.isPrinting = true;
    memo.updateData();
    EXPECT_TRUE(memo.items().isEmpty());
}

}  // namespace
}  // namespace vm
