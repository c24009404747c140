#include "labels/stock_query.h"

namespace vm {

const QStringList& StockSelection::classicMakerEntries() {
    static const QStringList entries = {"Avery Laserjet", "Avery Inkjet", "Avery Dot Matrix",
                                        "Costar LabelPrinter"};
    return entries;
}

QString StockSelection::allMakers() {
    return QStringLiteral("All Makers");
}

namespace {

bool classicMaker(const QString& name) {
    for (const char* word : {"AVERY", "NEBS", "COSTAR"}) {
        if (name.toUpper().contains(QLatin1String(word))) return true;
    }
    return false;
}

}  // namespace

QStringList StockSelection::makerEntries(const QStringList& makersInTable) {
    QStringList others;
    for (const QString& maker : makersInTable) {
        const QString name = maker.trimmed().toUpper();
        if (!name.isEmpty() && !classicMaker(name) && !others.contains(name)) others << name;
    }
    others.sort();
    return classicMakerEntries() + QStringList{allMakers()} + others;
}

const QStringList& StockSelection::productEntries() {
    static const QStringList entries = {"Address/Shipping Labels",
                                        "Card Products",
                                        "Diskette Labels",
                                        "File Folder Labels",
                                        "Index Products",
                                        "Miscellaneous",
                                        "All"};
    return entries;
}

namespace {

QString matching(const QStringList& entries, const QString& wanted, const QString& otherwise) {
    for (const QString& e : entries) {
        if (e.compare(wanted, Qt::CaseInsensitive) == 0) return e;
    }
    return otherwise;
}

}  // namespace

StockSelection StockSelection::forSetup(const LabelSetup& setup, const QStringList& makers) {
    QString maker = setup.manufacturer.trimmed().toUpper();
    QString printer = setup.printer.trimmed().toUpper();
    QString product = setup.productType.trimmed();
    StockSelection s;
    if (setup.userDefined()) {
        maker = QStringLiteral("AVERY");
        printer = QStringLiteral("LJ");
        product = QStringLiteral("ADDRESS/SHIPPING LABELS");
        s.preselect = false;
    }
    QString wanted;
    if (maker == QStringLiteral("AVERY")) {
        if (printer == QStringLiteral("IJ"))
            wanted = QStringLiteral("Avery Inkjet");
        else if (printer == QStringLiteral("DM"))
            wanted = QStringLiteral("Avery Dot Matrix");
        else if (printer == QStringLiteral("LJ"))
            wanted = QStringLiteral("Avery Laserjet");
    } else if (maker == QStringLiteral("COSTAR")) {
        wanted = QStringLiteral("Costar LabelPrinter");
    } else if (maker == QStringLiteral("NEBS")) {
        // Looked for, not offered: such setups open on the first entry.
        wanted = printer == QStringLiteral("DM") ? QStringLiteral("NEBS DOT MATRIX")
                                                 : QStringLiteral("NEBS LASERJET");
    }
    s.maker = matching(classicMakerEntries(), wanted, classicMakerEntries().front());
    if (!classicMaker(maker) && makers.contains(maker)) s.maker = maker;
    s.product = matching(productEntries(), product, QStringLiteral("All"));
    return s;
}

QString StockSelection::query() const {
    QStringList parts;
    const QString m = maker.toUpper();
    if (!classicMaker(m) && maker != allMakers() && !m.isEmpty()) {
        parts << QStringLiteral(" UPPER(manufac)=\"%1\" ").arg(m);
    }
    for (const char* word : {"AVERY", "NEBS", "COSTAR"}) {
        if (m.contains(QLatin1String(word))) {
            parts << QStringLiteral(" UPPER(manufac)=\"%1\" ").arg(QLatin1String(word));
            break;
        }
    }
    const std::pair<const char*, const char*> printers[] = {
        {"LASERJET", "LJ"}, {"INKJET", "IJ"}, {"DOT MATRIX", "DM"}, {"LABELPRINTER", "LP"}};
    for (const auto& [word, code] : printers) {
        if (classicMaker(m) && m.contains(QLatin1String(word))) {
            parts << QStringLiteral(" UPPER(printer)=\"%1\" ").arg(QLatin1String(code));
            break;
        }
    }
    if (product.compare(QStringLiteral("All"), Qt::CaseInsensitive) != 0 && !product.isEmpty()) {
        parts << QStringLiteral(" UPPER(PRODTYPE)=\"%1\" ").arg(product.toUpper());
    }
    if (europeanOnly) {
        parts << QStringLiteral(" (\"A4\"$UPPER(PAPERSIZE) OR \"A5\"$UPPER(PAPERSIZE))");
    }
    return parts.join(QStringLiteral(" and "));
}

}  // namespace vm
