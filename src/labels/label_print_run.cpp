#include "labels/label_print_run.h"

#include "layout/graphic_control.h"
#include "print/print_job.h"

namespace vm {

LabelPrintRun::LabelPrintRun(std::vector<TGGraphicControl*> objects, const LabelSetup& setup,
                             PositionMask mask, int copies)
    : objects_(std::move(objects)),
      sheet_(setup),
      mask_(std::move(mask)),
      copies_(std::max(1, copies)) {
    mask_.resize(sheet_.positions());
    for (TGGraphicControl* object : objects_) {
        hosts_.push_back(object->host());
        object->setHost(this);
    }
}

LabelPrintRun::~LabelPrintRun() {
    for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->setHost(hosts_[i]);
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
    for (TGGraphicControl* object : objects_) object->resetCounter();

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
        current_ = &feed.record();
        for (int copy = 0; copy < copies_; ++copy) {
            if (!walker.next(position, newSheet)) {
                result.error = noPositionMessage();
                current_ = nullptr;
                return result;
            }
            if (newSheet) job.newPage();
            const QPointF at = sheet_.origin(position);
            for (TGGraphicControl* object : objects_) object->updateData();
            for (TGGraphicControl* object : objects_) object->printObject(job, at.x(), at.y());
            for (TGGraphicControl* object : objects_) object->nextRecord();
            ++result.labels;
            if (progress_) progress_(result.labels);
            if ((stopped_ && stopped_()) || job.aborted()) {
                result.stopped = true;
                ++result.records;
                current_ = nullptr;
                return result;
            }
        }
        ++result.records;
        feed.advance();
    }
    current_ = nullptr;
    return result;
}

}  // namespace vm
