#include "labels/label_printing.h"

#include <QFileInfo>
#include <QPrinter>
#include <cmath>

#include "design/label_panel.h"
#include "labels/label_output.h"
#include "labels/label_setup_store.h"
#include "labels/presort_feed.h"
#include "print/job_players.h"
#include "print/print_job.h"
#include "xbase/table.h"

namespace vm {

TableLabelFeed::TableLabelFeed(xbase::Table& table) : table_(table), source_(table) {}

bool TableLabelFeed::atEnd() const {
    return table_.eof();
}

void TableLabelFeed::advance() {
    table_.next();
}

std::optional<QString> loadLabelLayout(const std::optional<QString>& path,
                                       TGLabelObjectFiler::Objects& objects) {
    if (!path || !QFileInfo(*path).isFile()) return LabelSetupStore::missingLayoutMessage();
    const FilerOutcome loaded =
        TGLabelObjectFiler(labelObjectRegistry()).loadFromFile(*path, {}, objects);
    if (!loaded.ok) return loaded.message;
    return std::nullopt;
}

namespace {

double hundredths(double inches) {
    return std::round(inches * 100.0) / 100.0;
}

}  // namespace

bool paperMatchesSheet(const LabelSetup& setup, QSizeF page) {
    constexpr double kTolerance = 0.05;
    return std::abs(hundredths(page.width()) - setup.sheetWidth) <= kTolerance &&
           std::abs(hundredths(page.height()) - setup.sheetHeight) <= kTolerance;
}

QString paperQuestion(const LabelSetup& setup) {
    const double width = setup.landscape() ? setup.sheetHeight : setup.sheetWidth;
    const double height = setup.landscape() ? setup.sheetWidth : setup.sheetHeight;
    return QStringLiteral("Unable to confirm that the paper size was set to\n\n") +
           QString::number(width, 'f', 2) + QStringLiteral("\" by ") +
           QString::number(height, 'f', 2) +
           QStringLiteral(
               "\"\n\n(you may have the wrong printer selected)\n\n"
               "Would you like to try printing anyways?");
}

bool setLabelPaper(QPrinter& printer, const LabelSetup& setup) {
    // This driver family takes no paper from programs and reports whatever
    // it had.
    if (printer.printerName().contains(QStringLiteral("HPFDJ"), Qt::CaseInsensitive)) return false;
    return paperMatchesSheet(setup, setPrinterPaper(printer, labelPaper(setup)));
}

PrintStatusTexts labelStatusTexts() {
    PrintStatusTexts texts;
    texts.cancelQuestion = QStringLiteral("Cancel Label Printing?");
    texts.canceled = QStringLiteral("\nLabel Print Canceled!");
    texts.previewCanceled = QStringLiteral("\nLabel Preview Canceled!");
    texts.stopped = QStringLiteral("\nPreview Stopped at page %p!");
    texts.completed = QStringLiteral("\nLabel Print Completed!");
    return texts;
}

void prepareLabelJob(PrintJob& job, bool preview) {
    job.setTitle(QStringLiteral("Velmontra"));
    job.setStatusFormat(preview ? QStringLiteral("Preparing Preview Page %p\n%0\n%1")
                                : QStringLiteral("Printing Page %p\n%0\n%1"));
}

LabelRunResult runTableLabels(PrintJob& job, const LabelRunInput& input, xbase::Table& table,
                              const std::function<bool()>& stop,
                              const std::function<void()>& yield) {
    LabelPrintRun run(input.objects, input.setup, input.mask, input.copies);
    run.setStopCheck(stop);
    run.setProgress([&yield](int) {
        if (yield) yield();
    });
    if (input.presort) {
        PresortFeed feed(table, *input.presort);
        return run.run(job, feed);
    }
    TableLabelFeed feed(table);
    return run.run(job, feed);
}

}  // namespace vm
