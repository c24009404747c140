#include "envelopes/envelope_printer.h"

#include <QPrintDialog>
#include <QPrinterInfo>
#include <array>
#include <utility>

#include "core/printer_check.h"
#include "design/surface_dialogs.h"
#include "envelopes/envelope_sizes.h"

namespace vm {

namespace {

// Qt's paper sources by the names the bin list shows. The custom source
// has no name: a printer on it reports no bin.
const std::array<std::pair<QPrinter::PaperSource, const char*>, 13>& sourceNames() {
    static const std::array<std::pair<QPrinter::PaperSource, const char*>, 13> names{{
        {QPrinter::Upper, "Upper"},
        {QPrinter::Lower, "Lower"},
        {QPrinter::Middle, "Middle"},
        {QPrinter::Manual, "Manual"},
        {QPrinter::Envelope, "Envelope"},
        {QPrinter::EnvelopeManual, "Envelope Manual"},
        {QPrinter::Auto, "Auto"},
        {QPrinter::Tractor, "Tractor"},
        {QPrinter::SmallFormat, "Small Format"},
        {QPrinter::LargeFormat, "Large Format"},
        {QPrinter::LargeCapacity, "Large Capacity"},
        {QPrinter::Cassette, "Cassette"},
        {QPrinter::FormSource, "Form Source"},
    }};
    return names;
}

QString builtInName() {
    return QString::fromUtf8(PrinterList::kBuiltInPrinter);
}

bool isBuiltInName(const QString& name) {
    return name.isEmpty() || name.compare(builtInName(), Qt::CaseInsensitive) == 0;
}

}  // namespace

EnvelopePrinterDevice::EnvelopePrinterDevice(const QString& printerName)
    : printer_(QPrinter::HighResolution) {
    if (!selectPrinter(printerName)) selectPrinter(builtInName());
}

bool EnvelopePrinterDevice::isBuiltIn() const {
    return printer_.outputFormat() == QPrinter::PdfFormat;
}

QString EnvelopePrinterDevice::printerName() const {
    return isBuiltIn() ? builtInName() : printer_.printerName();
}

QString EnvelopePrinterDevice::bin() const {
    for (const auto& [source, name] : sourceNames()) {
        if (source == printer_.paperSource()) return QLatin1String(name);
    }
    return {};
}

QStringList EnvelopePrinterDevice::bins() const {
    QStringList names;
    for (const auto& entry : sourceNames()) names << QLatin1String(entry.second);
    return names;
}

QList<QPageSize> EnvelopePrinterDevice::pageSizes() const {
    if (!isBuiltIn()) {
        return QPrinterInfo::printerInfo(printer_.printerName()).supportedPageSizes();
    }
    // PDF pages come in every standard size.
    QList<QPageSize> sizes;
    for (int id = 0; id <= QPageSize::LastPageSize; ++id) {
        if (id != QPageSize::Custom) sizes << QPageSize(QPageSize::PageSizeId(id));
    }
    return sizes;
}

QStringList EnvelopePrinterDevice::papers() const {
    QStringList names;
    for (const QPageSize& size : pageSizes()) names << size.name();
    return names;
}

QString EnvelopePrinterDevice::paper() const {
    const QPageSize current = printer_.pageLayout().pageSize();
    const QList<QPageSize> sizes = pageSizes();
    for (const QPageSize& size : sizes) {
        if (size.name() == current.name()) return size.name();
    }
    // The print dialog may have set a size by its measures under another name.
    for (const QPageSize& size : sizes) {
        if (size.isEquivalentTo(current)) return size.name();
    }
    return {};
}

int EnvelopePrinterDevice::orientation() const {
    return printer_.pageLayout().orientation() == QPageLayout::Landscape ? 1 : 0;
}

QString EnvelopePrinterDevice::printerNameOfEntry(const QString& entry) {
    const qsizetype on = entry.indexOf(QLatin1String(" ON "), 0, Qt::CaseInsensitive);
    return on < 0 ? entry : entry.left(on);
}

bool EnvelopePrinterDevice::selectPrinter(const QString& entry) {
    const QString name = printerNameOfEntry(entry);
    if (isBuiltInName(name)) {
        printer_.setOutputFormat(QPrinter::PdfFormat);
        return true;
    }
    if (QPrinterInfo::printerInfo(name).isNull()) return false;
    printer_.setOutputFormat(QPrinter::NativeFormat);
    printer_.setPrinterName(name);
    return true;
}

bool EnvelopePrinterDevice::selectBin(const QString& name) {
    for (const auto& [source, sourceName] : sourceNames()) {
        if (name.compare(QLatin1String(sourceName), Qt::CaseInsensitive) == 0) {
            printer_.setPaperSource(source);
            return true;
        }
    }
    return false;
}

bool EnvelopePrinterDevice::selectPaper(const QString& name) {
    for (const QPageSize& size : pageSizes()) {
        if (size.name().compare(name, Qt::CaseInsensitive) == 0) return printer_.setPageSize(size);
    }
    return false;
}

bool EnvelopePrinterDevice::setEnvelopePaper(int paperNumber) {
    const QPageSize envelope = envelopePageSize(paperNumber);
    if (!envelope.isValid()) return false;
    if (isBuiltIn()) return printer_.setPageSize(envelope);
    for (const QPageSize& size : pageSizes()) {
        if (size.isEquivalentTo(envelope)) return printer_.setPageSize(size);
    }
    return false;
}

void EnvelopePrinterDevice::setOrientation(int orientation) {
    printer_.setPageOrientation(orientation != 0 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

QSizeF EnvelopePrinterDevice::pageInches() const {
    return printer_.pageLayout().fullRect(QPageLayout::Inch).size();
}

QMarginsF EnvelopePrinterDevice::unprintableInches() const {
    // The print engine keeps the printer's hardware margins as the layout's
    // minimum margins, for the page as it is turned.
    QPageLayout layout = printer_.pageLayout();
    layout.setUnits(QPageLayout::Inch);
    return layout.minimumMargins();
}

EnvelopeFeed EnvelopePrinterDevice::loadPreferences(const Settings& settings) {
    const EnvelopeFeed feed = settings.envelopeFeed();
    EnvelopePrinter stored = settings.envelopePrinter(orientation());
    if (stored.printer.isEmpty()) stored.printer = printerName();
    if (stored.bin.isEmpty()) stored.bin = bin();
    if (stored.paper.isEmpty()) stored.paper = paper();
    // A printer, bin or paper that is gone leaves the device's own.
    if (!stored.printer.isEmpty()) selectPrinter(stored.printer);
    if (!stored.bin.isEmpty()) selectBin(stored.bin);
    if (!stored.paper.isEmpty()) selectPaper(stored.paper);
    setOrientation(stored.orientation);
    return feed;
}

bool EnvelopePrinterDevice::savePreferences(Settings& settings, const EnvelopeFeed& feed) const {
    const bool feedWritten = settings.writeEnvelopeFeed(feed);
    const bool printerWritten =
        settings.writeEnvelopePrinter({printerName(), bin(), paper(), orientation()});
    return feedWritten && printerWritten;
}

bool runPrinterSetup(EnvelopePrinterDevice& device, QWidget* parent) {
    QPrintDialog dialog(&device.printer(), parent);
    dialog.setObjectName(QStringLiteral("PrinterSetupDialog"));
    return SurfaceDialogs::runner()(dialog);
}

}  // namespace vm
