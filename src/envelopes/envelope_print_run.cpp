#include "envelopes/envelope_print_run.h"

#include "design/address_record_source.h"
#include "layout/printing_host.h"
#include "print/print_job.h"
#include "xbase/table.h"

namespace vm {

namespace {

// Outlines the part of the page the printer reaches, on preview pages only.
void outlinePrintableArea(PrintJob& job, const QMarginsF& unprintable) {
    PrintPen red;
    red.color = QColor(255, 0, 0);
    red.unit = PenUnit::DevicePixels;
    red.width = 1;
    red.style = Qt::DotLine;
    job.setPen(red);
    job.setBrush(PrintBrush{});
    job.drawRect(QRectF(
        QPointF(unprintable.left(), unprintable.top()),
        QPointF(job.pageWidth() - unprintable.right(), job.pageHeight() - unprintable.bottom())));
    PrintPen black;
    black.unit = PenUnit::DevicePixels;
    black.width = 1;
    job.setPen(black);
}

}  // namespace

PaperSetup envelopePaper(QSizeF pageInches, bool landscape) {
    const QSizeF portrait(std::min(pageInches.width(), pageInches.height()),
                          std::max(pageInches.width(), pageInches.height()));
    return PaperSetup::custom(portrait.width(), portrait.height(),
                              landscape ? PageOrientation::Landscape : PageOrientation::Portrait);
}

EnvelopeRunResult runEnvelopes(PrintJob& job, const std::vector<TGGraphicControl*>& objects,
                               xbase::Table& table, const EnvelopeRunSettings& settings,
                               const std::function<bool()>& stop,
                               const std::function<void()>& yield) {
    EnvelopeRunResult result;
    job.setMargins(QMarginsF(0, 0, 0, 0));
    const AddressRecordSource source(table);
    PrintingHost host(objects);
    host.setRecord(&source);
    host.resetCounters();
    while (!table.eof()) {
        if (result.envelopes > 0) job.newPage();
        if (settings.preview) outlinePrintableArea(job, settings.unprintable);
        host.printRecord(job, settings.offset.x(), settings.offset.y());
        host.nextRecord();
        ++result.envelopes;
        // Only the current record: that one envelope, whatever else the
        // table's query would let through.
        if (settings.onlyCurrent) break;
        table.next();
        if (yield) yield();
        if ((stop && stop()) || job.aborted()) {
            result.stopped = !table.eof();
            break;
        }
    }
    return result;
}

PrintStatusTexts envelopeStatusTexts() {
    PrintStatusTexts texts;
    texts.canceled = QStringLiteral("\rEnvelope Print Canceled!");
    texts.previewCanceled = QStringLiteral("\rEnvelope Preview Canceled!");
    texts.stopped = QStringLiteral("\rPreview Stopped!");
    texts.completed = QStringLiteral("\rEnvelope Print Completed!");
    return texts;
}

void prepareEnvelopeJob(PrintJob& job) {
    job.setTitle(QStringLiteral("Velmontra"));
    job.setStatusFormat(QStringLiteral("Printing Page %p\r%0\r%1"));
}

}  // namespace vm
