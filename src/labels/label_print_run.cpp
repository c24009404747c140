#include "labels/label_print_run.h"

#include "layout/graphic_control.h"
#include "print/print_job.h"

namespace vm {

LabelPrintRun::LabelPrintRun(std::vector<TGGraphicControl*> objects, const LabelSetup& setup,
                             PositionMask mask, int copies)
    : host_(std::move(objects)),
      sheet_(setup),
      mask_(std::move(mask)),
      copies_(std::max(1, copies)) {
    mask_.resize(sheet_.positions());
}

QString LabelPrintRun::noPositionMessage() {
    return QStringLiteral("You must select at least one card to print");
}

LabelRunResult LabelPrintRun::run(PrintJob& job, LabelRecordFeed& feed) {
    LabelRunResult result;
    job.setPen(PrintPen{});
    job.setBrush(PrintBrush{});
    PrintFont font;
    font.family = QStringLiteral("Arial");
    font.pointSize = 8;
    job.setFont(font);
    host_.resetCounters();

    PositionWalker walker(sheet_, mask_);
    int position = 0;
    bool newSheet = false;
    while (!feed.atEnd()) {
        if (const QString heading = feed.heading(); !heading.isEmpty()) {
            if (!walker.next(position, newSheet)) {
                result.error = noPositionMessage();
                return result;
            }
            if (newSheet) job.newPage();
            const QRectF room = sheet_.pitchRect(position);
            job.setFont(font);  // the objects set theirs
            job.printClipped(room.left() + 0.15, room.top() + room.height() / 3, heading, room);
            ++result.headings;
            feed.advance();
            continue;
        }
        host_.setRecord(&feed.record());
        for (int copy = 0; copy < copies_; ++copy) {
            if (!walker.next(position, newSheet)) {
                result.error = noPositionMessage();
                host_.setRecord(nullptr);
                return result;
            }
            if (newSheet) job.newPage();
            const QPointF at = sheet_.origin(position);
            host_.printRecord(job, at.x(), at.y());
            host_.nextRecord();
            ++result.labels;
            if (progress_) progress_(result.labels);
            if ((stopped_ && stopped_()) || job.aborted()) {
                result.stopped = true;
                ++result.records;
                host_.setRecord(nullptr);
                return result;
            }
        }
        ++result.records;
        feed.advance();
    }
    host_.setRecord(nullptr);
    return result;
}

}  // namespace vm
