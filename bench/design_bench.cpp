// Design surface benchmark: a label surface with 200 objects of every common
// kind, all selected and dragged; prints the time per redrawn frame (the
// mouse moves, the frame's outline follows, the surface repaints) at 100 %
// and 200 % zoom. A frame must take under 16 ms to keep up with the mouse.
// Then the print preview of a 500-page job: the time until its first page
// is on the screen (under 200 ms wanted).
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench_clock.h"
#include "design/label_panel.h"
#include "design/preview_form.h"
#include "layout/multi_line_labels.h"
#include "layout/postnet_barcode.h"
#include "layout/record_source.h"
#include "layout/shapes.h"
#include "layout/single_labels.h"
#include "print/print_job.h"

using vm::bench::Clock;
using vm::bench::secondsSince;

namespace {

void fill(vm::TGLabelPanel& panel) {
    for (int i = 0; i < 200; ++i) {
        const QRect place(10 + (i % 20) * 38, 10 + (i / 20) * 55, 36, 50);
        switch (i % 4) {
            case 0: {
                auto label = std::make_unique<vm::TGPLabel>();
                label->setCaption(QStringLiteral("Label %1").arg(i));
                panel.addObject(std::move(label), place);
                break;
            }
            case 1: {
                auto lines = std::make_unique<vm::TGMultiLineLabel>();
                lines->setItems({QStringLiteral("Jane Doe"), QStringLiteral("12 Main St"),
                                 QStringLiteral("Springfield IL 62701")});
                panel.addObject(std::move(lines), place);
                break;
            }
            case 2:
                panel.addObject(std::make_unique<vm::TGLabelShapes>(), place);
                break;
            default: {
                auto barcode = std::make_unique<vm::TGPostNetBarCode>();
                barcode->setZipCodeField(QStringLiteral("ZIP"));
                panel.addObject(std::move(barcode), place);
                break;
            }
        }
    }
}

double dragFrames(vm::TGLabelPanel& panel, int frames) {
    panel.selectAll();
    const QPoint start = panel.selection().at(0)->bounds().center();
    QTest::mousePress(&panel, Qt::LeftButton, {}, start);
    std::vector<double> times;
    for (int f = 1; f <= frames; ++f) {
        const auto begin = Clock::now();
        QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(f, f / 2)),
                         panel.mapToGlobal(QPointF(start + QPoint(f, f / 2))), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&panel, &move);
        panel.repaint();
        times.push_back(secondsSince(begin));
    }
    QTest::mouseRelease(&panel, Qt::LeftButton, {}, start + QPoint(frames, frames / 2));
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vm::MemoryRecord record = vm::MemoryRecord::addressRecord();
    record.set(QStringLiteral("ZIP"), QStringLiteral("62701-1234"));
    vm::TGLabelPanel panel;
    panel.resize(800, 600);
    panel.setRecords(&record);
    fill(panel);
    panel.show();
    QApplication::processEvents();
    for (double zoom : {1.0, 2.0}) {
        panel.setZoom(zoom);
        const double median = dragFrames(panel, 60);
        std::printf(
            "200 objects selected and dragged at %3.0f %%: %.2f ms a frame (median of 60)\n",
            zoom * 100, median * 1000);
    }
    {
        vm::PrintJob job(vm::PaperSetup::standard(vm::PaperKind::Letter));
        job.setFont({.family = QStringLiteral("Arial"), .pointSize = 10});
        for (int page = 1; page <= 500; ++page) {
            if (page > 1) job.newPage();
            job.gotoFirstLine();
            for (int line = 0; line < 50; ++line) {
                job.printLine(QStringLiteral("Page %1 line %2: Jane Doe, 12 Main St, Springfield")
                                  .arg(page)
                                  .arg(line));
            }
        }
        const auto start = Clock::now();
        vm::TPreviewForm preview(job.recording());
        preview.setInitialZoomMode(2);
        preview.show();
        preview.repaint();
        QApplication::processEvents();
        std::printf("preview of a 500-page job, first page shown: %.1f ms\n",
                    secondsSince(start) * 1000);
    }
    return 0;
}
