#include "printer_check.h"

#include <QPrinterInfo>

#include "core/messages.h"

namespace vm {

SystemPrinters PrinterList::systemPrinters() {
    SystemPrinters found;
    found.names = QPrinterInfo::availablePrinterNames();
    found.defaultName = QPrinterInfo::defaultPrinterName();
    return found;
}

PrinterList::PrinterList(Source source, bool withBuiltIn)
    : source_(std::move(source)), withBuiltIn_(withBuiltIn) {
    reload();
}

void PrinterList::reload() {
    current_ = source_ ? source_() : SystemPrinters{};
}

QStringList PrinterList::names() const {
    QStringList all = current_.names;
    if (withBuiltIn_) all << QString::fromUtf8(kBuiltInPrinter);
    return all;
}

QString PrinterList::defaultPrinter() const {
    // A default that names a printer no longer there is no default.
    if (!current_.defaultName.isEmpty() && current_.names.contains(current_.defaultName)) {
        return current_.defaultName;
    }
    return withBuiltIn_ ? QString::fromUtf8(kBuiltInPrinter) : QString();
}

bool checkPrinter(PrinterList& printers) {
    if (printers.names().isEmpty()) {
        inform(
            QStringLiteral("There are no installed printers.\n"
                           "Unable to perform printer related operations"));
        return false;
    }
    if (printers.defaultPrinter().isEmpty()) {
        // The system may have settled on a default since the list was made.
        printers.reload();
    }
    if (printers.defaultPrinter().isEmpty()) {
        inform(
            QStringLiteral("There is no default printer selected.\n"
                           "Unable to perform printer related operations"));
        return false;
    }
    return true;
}

bool checkPrinter() {
    PrinterList printers;
    return checkPrinter(printers);
}

}  // namespace vm
