#pragma once
// The one printer device of the envelope window: the printer, its paper
// source, paper and orientation that every envelope job prints with, and
// the envelope printer settings remembered between runs.
//
// "Bin" is the printer's paper source: QPrinter::PaperSource, known by the
// names in bins(). CUPS cannot be asked which trays or feeders a printer
// has, so the list is Qt's fixed one for every printer; the choice is kept
// with the job, and a driver's own tray option set in the print dialog goes
// to CUPS with it. "Paper" is the QPageSize name of the page size: for a
// system printer one of the sizes the printer reports, for the built-in PDF
// printer any standard size.

#include <QMarginsF>
#include <QPrinter>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include "core/settings.h"

class QWidget;

namespace vm {

class EnvelopePrinterDevice {
public:
    // A system printer by name; an empty name, the built-in printer's name
    // or a printer the system does not know gives the built-in PDF printer.
    explicit EnvelopePrinterDevice(const QString& printerName = {});
    EnvelopePrinterDevice(const EnvelopePrinterDevice&) = delete;
    EnvelopePrinterDevice& operator=(const EnvelopePrinterDevice&) = delete;

    QPrinter& printer() { return printer_; }
    const QPrinter& printer() const { return printer_; }
    bool isBuiltIn() const;

    // The printer's entry in the printer list: its system name, or the
    // built-in printer's name.
    QString printerName() const;
    // The current paper source and paper, each empty when not in its list.
    QString bin() const;
    QString paper() const;
    QStringList bins() const;
    QStringList papers() const;
    // 0 portrait, 1 landscape.
    int orientation() const;

    // A list entry may carry the port after " on " (any case); the printer
    // is the name before it. False, and nothing changed, for an unknown
    // printer.
    static QString printerNameOfEntry(const QString& entry);
    bool selectPrinter(const QString& entry);
    // By name, without regard to case; false and unchanged when not listed.
    bool selectBin(const QString& name);
    bool selectPaper(const QString& name);
    // The envelope size of a paper-size number. A printer without that size
    // keeps its paper and false is returned.
    bool setEnvelopePaper(int paperNumber);
    // Non-zero is landscape.
    void setOrientation(int orientation);

    // The page as it prints: turned by the orientation, in inches.
    QSizeF pageInches() const;
    // What the printer cannot print on at each edge, in inches.
    QMarginsF unprintableInches() const;

    // Reads the feed and the envelope printer settings and applies the
    // printer ones; an empty stored value stands for the device's current
    // one. Returns the feed.
    EnvelopeFeed loadPreferences(const Settings& settings);
    // Writes the feed and what the device has now.
    bool savePreferences(Settings& settings, const EnvelopeFeed& feed) const;

private:
    QList<QPageSize> pageSizes() const;

    QPrinter printer_;
};

// The print dialog on the device's printer, run through
// SurfaceDialogs::runner(); true for Ok.
bool runPrinterSetup(EnvelopePrinterDevice& device, QWidget* parent);

}  // namespace vm
