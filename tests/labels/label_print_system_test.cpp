// Through a real print system: a sheet of labels sent to the virtual PDF
// printer "VelmontraPDF" (scripts/pdf-queue) the way Print sends it, and
// every label found where the direct PDF output puts it, to 0.01 inch.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QThread>

#include "labels/label_output.h"
#include "labels/label_printing.h"
#include "labels/label_sheet.h"
#include "labels/memory_feed.h"
#include "layout/single_labels.h"
#include "print/job_players.h"
#include "print/pdf_probe.h"
#include "print/print_job.h"

using namespace vm;

namespace {

const QString kQueue = QStringLiteral("VelmontraPDF");

// The newest PDF the queue wrote after `since`, waiting for it to appear
// and stop growing.
QString queueOutput(const QDateTime& since) {
    const QDir out(QDir::home().filePath(QStringLiteral("PDF")));
    qint64 lastSize = -1;
    for (int wait = 0; wait < 600; ++wait) {
        const QFileInfoList files =
            out.entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time);
        if (!files.isEmpty() && files.front().lastModified() >= since) {
            if (files.front().size() > 0 && files.front().size() == lastSize)
                return files.front().filePath();
            lastSize = files.front().size();
        }
        QThread::msleep(100);
    }
    return {};
}

// The box around the dark pixels inside `area`; null when there are none.
QRect inkBox(const QImage& page, const QRect& area) {
    QRect box;
    for (int y = std::max(0, area.top()); y <= std::min(page.height() - 1, area.bottom()); ++y) {
        for (int x = std::max(0, area.left()); x <= std::min(page.width() - 1, area.right()); ++x) {
            if (qGray(page.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

}  // namespace

TEST(LabelPrintSystem, LabelsThroughTheQueueLandWhereTheDirectPdfPutsThem) {
    if (!test::PdfProbe::toolsInstalled()) GTEST_SKIP() << "the poppler tools are not installed";
    if (QPrinterInfo::printerInfo(kQueue).isNull()) {
        GTEST_SKIP() << "no print queue " << kQueue.toStdString()
                     << " (scripts/pdf-queue makes it)";
    }
    QTemporaryDir dir;
    LabelSetup setup = LabelSetup::defaults();
    setup.midExtraX = 0.1;
    test::LastNameLabel name;

    PrintJob job(labelPaper(setup));
    prepareLabelJob(job, false);
    LabelPrintRun run({&name}, setup, PositionMask::skipping(30, {0, 4}), 1);
    test::MemoryFeed feed(28, QStringLiteral("Q"), 2);
    ASSERT_EQ(28, run.run(job, feed).labels);

    const QString direct = dir.filePath(QStringLiteral("direct.pdf"));
    ASSERT_TRUE(writeJobPdf(job.recording(), direct));
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(kQueue);
    ASSERT_TRUE(printer.isValid());
    const QDateTime since = QDateTime::currentDateTime().addSecs(-1);
    ASSERT_TRUE(setLabelPaper(printer, setup)) << "the queue did not take Letter paper";
    ASSERT_TRUE(printJob(job.recording(), printer));
    const QString queued = queueOutput(since);
    ASSERT_FALSE(queued.isEmpty()) << "the queue wrote no PDF in 60 s";

    // Compared as printed ink: the queue's PDF is re-encoded on the way and
    // its text no longer reads back as letters.
    constexpr int kDpi = 300;
    const QImage want = test::PdfProbe(direct, dir.path()).rasterPage(1, kDpi);
    const QImage got = test::PdfProbe(queued, dir.path()).rasterPage(1, kDpi);
    ASSERT_FALSE(want.isNull());
    ASSERT_EQ(want.size(), got.size()) << "the queue printed on other paper";
    const LabelSheet sheet(setup);
    int compared = 0;
    for (int p = 0; p < sheet.positions(); ++p) {
        const QRect area =
            (QRectF(sheet.labelRect(p).topLeft() * kDpi, sheet.labelRect(p).size() * kDpi))
                .toRect();
        const QRect a = inkBox(want, area);
        const QRect b = inkBox(got, area);
        SCOPED_TRACE(p);
        EXPECT_EQ(a.isNull(), b.isNull());
        if (a.isNull() || b.isNull()) continue;
        ++compared;
        EXPECT_NEAR(a.left(), b.left(), 0.01 * kDpi);
        EXPECT_NEAR(a.top(), b.top(), 0.01 * kDpi);
        EXPECT_NEAR(a.right(), b.right(), 0.01 * kDpi);
        EXPECT_NEAR(a.bottom(), b.bottom(), 0.01 * kDpi);
    }
    EXPECT_EQ(28, compared);
    QFile::remove(queued);
}
