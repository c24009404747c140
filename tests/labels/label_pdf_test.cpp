// Labels on paper: every label's first line where the sheet puts it, to a
// hundredth of an inch, with positions left out, copies and the middle
// gutter; read back from the PDF itself.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "labels/label_output.h"
#include "labels/memory_feed.h"
#include "layout/record_source.h"
#include "layout/single_labels.h"
#include "print/pdf_probe.h"

using namespace vm;

TEST(LabelPdf, EveryLabelSitsAtItsPositionOnEverySheet) {
    if (!test::PdfProbe::toolsInstalled()) GTEST_SKIP() << "the poppler tools are not installed";
    QTemporaryDir dir;
    LabelSetup setup = LabelSetup::defaults();  // 3 x 10 on Letter
    setup.midExtraX = 0.25;
    test::LastNameLabel name;

    LabelPdfRequest request;
    request.objects = {&name};
    request.setup = setup;
    request.mask = PositionMask::skipping(30, {0, 1, 2, 3, 4});
    request.copies = 2;
    request.pdfPath = dir.filePath(QStringLiteral("labels.pdf"));
    test::MemoryFeed feed(30, QStringLiteral("Rec"),
                          2);  // 60 labels on 25 positions a sheet: three sheets
    const LabelRunResult result = printLabelsToPdf(request, feed);
    ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    EXPECT_EQ(60, result.labels);

    const test::PdfProbe pdf(request.pdfPath, dir.path());
    EXPECT_EQ(QStringLiteral("3"), pdf.info(QStringLiteral("Pages")));
    const std::vector<test::PdfProbe::Word> words = pdf.words();
    ASSERT_EQ(60u, words.size());
    // Where the text sits in its label, from the first label; every other
    // label must agree to 0.01 inch.
    const LabelSheet sheet(setup);
    const QPointF inset = words[0].inches.topLeft() - sheet.origin(5);
    for (std::size_t i = 0; i < words.size(); ++i) {
        const int label = int(i);           // 0..59
        const int sheetIndex = label / 25;  // 25 selected positions a sheet
        const int position = 5 + label % 25;
        const QString expected =
            QStringLiteral("Rec%1").arg(label / 2 + 1, 2, 10, QLatin1Char('0'));
        SCOPED_TRACE(expected.toStdString() + " at " + std::to_string(position));
        EXPECT_EQ(expected, words[i].text);
        EXPECT_EQ(sheetIndex + 1, words[i].page);
        const QPointF want = sheet.origin(position) + inset;
        EXPECT_NEAR(want.x(), words[i].inches.left(), 0.01);
        EXPECT_NEAR(want.y(), words[i].inches.top(), 0.01);
    }
    // Column 0 stays, columns 1 and 2 move by the gutter: one pitch plus
    // 0.25 inch from position 6 to 7, one pitch from 7 to 8.
    EXPECT_NEAR(words[2].inches.left() - words[1].inches.left(), 3.0, 0.01);
    EXPECT_NEAR(words[3].inches.left() - words[2].inches.left(), 2.75, 0.01);
}

// A presort heading on paper: on a position of its own, 0.15 inch in from
// the label's left edge and inside its pitch.
TEST(LabelPdf, PresortHeadingsSitInTheirOwnPosition) {
    if (!test::PdfProbe::toolsInstalled()) GTEST_SKIP() << "the poppler tools are not installed";
    class Headed : public test::MemoryFeed {
    public:
        Headed() : MemoryFeed(2, QStringLiteral("Rec"), 2) {}
        bool atEnd() const override { return step_ >= 3; }
        void advance() override {
            if (step_++ > 0) MemoryFeed::advance();
        }
        QString heading() const override {
            return step_ == 0 ? QStringLiteral("**_3-digit_123") : QString();
        }

    private:
        int step_ = 0;
    };
    QTemporaryDir dir;
    test::LastNameLabel name;
    LabelPdfRequest request;
    request.objects = {&name};
    request.setup = LabelSetup::defaults();
    request.mask = PositionMask::skipping(30, {0});
    request.pdfPath = dir.filePath(QStringLiteral("headed.pdf"));
    Headed feed;
    ASSERT_TRUE(printLabelsToPdf(request, feed).error.isEmpty());

    const test::PdfProbe pdf(request.pdfPath, dir.path());
    const LabelSheet sheet(request.setup);
    const QRectF heading = pdf.wordInches(QStringLiteral("**_3-digit_123"));
    EXPECT_NEAR(sheet.origin(1).x() + 0.15, heading.left(), 0.01);
    EXPECT_TRUE(sheet.pitchRect(1).contains(heading));
    // The records follow on the next positions.
    EXPECT_TRUE(sheet.labelRect(2).contains(pdf.wordInches(QStringLiteral("Rec01")).center()));
    EXPECT_TRUE(sheet.labelRect(3).contains(pdf.wordInches(QStringLiteral("Rec02")).center()));
}
