#include "reports/single_record_sheet.h"

#include <QFont>
#include <QMarginsF>

#include "core/calculated_fields.h"
#include "core/field_text.h"
#include "core/textutil.h"
#include "layout/layout_units.h"
#include "layout/text_wrap.h"
#include "print/print_job.h"
#include "xbase/table.h"

namespace vm {

namespace {

constexpr double kMargin = 1.0;     // every side of the sheet's body
constexpr double kHeaderTop = 0.5;  // the page number and date above the top rule
constexpr double kLabelWidth = 1.25;
constexpr double kValueWidth = 5.25;
constexpr double kTabMargin = 0.02;

void setTopMargin(PrintJob& job, double top) {
    job.setMargins(QMarginsF(kMargin, top, kMargin, kMargin));
}

// "Page N" and the date right-aligned above the body, the rules along its
// top and bottom, and the cursor on the second line of the body.
void printPageHeader(PrintJob& job, const QString& dateText) {
    setTopMargin(job, kHeaderTop);
    job.gotoFirstLine();
    job.printRightAt(job.section().right(), job.cursorY(),
                     QStringLiteral("Page ") + QString::number(job.pageNumber()));
    job.newLine();
    job.printRightAt(job.section().right(), job.cursorY(), dateText);
    setTopMargin(job, kMargin);
    const QRectF body = job.section();
    job.drawLine(body.left(), body.top(), body.right(), body.top());
    job.drawLine(body.left(), body.bottom(), body.right(), body.bottom());
    job.gotoFirstLine();
    job.newLine();
}

// The memo's one cell across the body; ruled along its bottom only for the
// empty line above the first memo line.
PrintTab memoTab(const PrintJob& job, unsigned boxes) {
    const QRectF body = job.section();
    return PrintTab{body.left(), body.width(), TabJustify::Left, kTabMargin, boxes, 0};
}

void useMemoTab(PrintJob& job, unsigned boxes) {
    const PrintTab tab = memoTab(job, boxes);
    job.clearTabs();
    job.addTab(tab);
}

void printMemo(PrintJob& job, const QStringList& lines, const QString& dateText) {
    if (lines.isEmpty()) return;
    job.setItalic(true);
    job.saveTabs();
    useMemoTab(job, BoxBottom);
    job.printTab(QString());
    job.newLine();
    useMemoTab(job, BoxNone);
    for (qsizetype i = 0; i < lines.size() && !job.aborted(); ++i) {
        job.printTab(lines[i]);
        job.newLine();
        const bool more = i + 1 < lines.size();
        // At least one line a page, so a memo of any length ends.
        if (!more || job.linesLeft() > 0) continue;
        job.restoreTabs();
        job.setItalic(false);
        job.newPage();
        printPageHeader(job, dateText);
        job.saveTabs();
        job.setItalic(true);
        useMemoTab(job, BoxNone);
    }
    job.restoreTabs();
    job.setItalic(false);
}

// The font the memo is wrapped in: the 13-pixel system font of the
// program's status windows, so a line always fits the printed width.
QFont memoWrapFont() {
    QFont font(QStringLiteral("System"));
    font.setPixelSize(13);
    return font;
}

}  // namespace

FieldChoice FieldChoice::all(bool on) {
    FieldChoice choice;
    choice.ticked.fill(on);
    return choice;
}

void prepareSingleRecordJob(PrintJob& job) {
    job.setTitle(QStringLiteral("Single Record Report"));
    job.setCopies(1);
    job.setStatusFormat(QStringLiteral("Printing Page %p\r%0\r%1"));
    job.addStatusLine(QString());
    job.addStatusLine(QString());
}

QStringList sheetMemoLines(const QString& memo, int widthPixels) {
    QString text = memo;
    // A closing line break ends the last line; it starts no empty one.
    if (text.endsWith(QStringLiteral("\r\n"))) {
        text.chop(2);
    } else if (text.endsWith(u'\n') || text.endsWith(u'\r')) {
        text.chop(1);
    }
    QStringList lines = wrapLines({text}, memoWrapFont(), widthPixels);
    if (lines.size() == 1 && leftTrim(lines.constFirst()).isEmpty()) lines.clear();
    return lines;
}

void printSingleRecord(PrintJob& job, const xbase::Table& table, const FieldChoice& choice,
                       const QString& dateText, QStringView shortDatePattern) {
    job.setFont(PrintFont{.family = QStringLiteral("Times"), .pointSize = 10});
    job.setMargins(QMarginsF(kMargin, kMargin, kMargin, kMargin));
    job.clearTabs();
    job.addTab({.position = kMargin, .width = kLabelWidth, .margin = kTabMargin});
    job.addTab({.position = kMargin + kLabelWidth, .width = kValueWidth, .margin = kTabMargin});
    printPageHeader(job, dateText);

    const CalculatedFields calculated(QString(), shortDatePattern.toString());
    for (int i = 0; i < kSheetMemoIndex; ++i) {
        if (!choice.ticked[i]) continue;
        const SheetField& field = kSheetFields[i];
        const QString name = QLatin1String(field.field);
        job.setBold(true);
        job.printTab(QLatin1String(field.label));
        job.setBold(false);
        const std::optional<QString> computed = calculated.value(table, name);
        job.printTab(computed ? *computed : fieldText(table, field.field));
        job.newLine();
    }
    job.newLine();
    if (!choice.memo()) return;
    const int width = int((job.pageWidth() - (job.margins().left() + job.margins().right())) *
                          kLayoutPixelsPerInch);
    const QString memo =
        QString::fromStdString(table.getString(kSheetFields[kSheetMemoIndex].field));
    printMemo(job, sheetMemoLines(memo, width), dateText);
}

}  // namespace vm
