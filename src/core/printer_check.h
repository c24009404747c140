#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace vm {

// What the system reports: its printers and its default (empty for none).
struct SystemPrinters {
    QStringList names;
    QString defaultName;
};

// The printers the program can print to: the system's, and the built-in
// "PDF file" printer that is always there, so printing works on a machine
// without printers. Tests feed it fake system lists.
class PrinterList {
public:
    static constexpr const char* kBuiltInPrinter = "PDF file";
    using Source = std::function<SystemPrinters()>;

    // The system's printers as QPrinterInfo reports them.
    static SystemPrinters systemPrinters();

    explicit PrinterList(Source source = systemPrinters, bool withBuiltIn = true);

    QStringList names() const;
    // The system default when it is one of the printers; otherwise the
    // built-in printer, or empty without it.
    QString defaultPrinter() const;
    // Asks the system again, as after a printer was added or removed.
    void reload();

private:
    Source source_;
    bool withBuiltIn_;
    SystemPrinters current_;
};

// Run before printing: tells the user and fails when there is no printer or
// no default printer.
bool checkPrinter(PrinterList& printers);
bool checkPrinter();

}  // namespace vm
