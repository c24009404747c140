#include "layout/layout_rows.h"

#include <QFile>

#include "xbase/table.h"

namespace vm {

namespace {

QString binaryOf(const xbase::Table& table) {
    return QString::fromStdString(table.getString(table.requireField("BINARY"))).trimmed();
}

}  // namespace

void forEachLiveRow(xbase::Table& table, const std::function<void(std::uint32_t recNo)>& visit) {
    const std::uint32_t at = table.recNo();
    for (table.first(); !table.eof(); table.next()) {
        if (!table.isDeleted()) visit(table.recNo());
    }
    table.go(at);
}

StoreOutcome writeLayoutRow(xbase::Table& table, std::optional<std::uint32_t> recNo,
                            const std::function<void(xbase::Table&)>& write, const QString& what) {
    try {
        if (recNo) {
            table.go(*recNo);
        } else {
            table.append();
        }
        write(table);
        table.commit();
        table.flush();
    } catch (const std::exception& e) {
        table.revert();
        return {
            false,
            QStringLiteral("The %1 cannot be stored: %2").arg(what, QString::fromUtf8(e.what()))};
    }
    return {};
}

StoreOutcome removeLayoutRow(xbase::Table& table, std::uint32_t recNo, const LayoutFiles& files,
                             const QString& what) {
    table.go(recNo);
    const QString binary = binaryOf(table);
    const auto path = files.path(binary);
    try {
        table.deleteRecord();
        table.commit();
        table.flush();
    } catch (const std::exception& e) {
        return {
            false,
            QStringLiteral("The %1 cannot be deleted: %2").arg(what, QString::fromUtf8(e.what()))};
    }
    // The row is gone first: a file left by a failed removal is only unused.
    // A file another row still names (rows copied by other means) stays.
    for (table.first(); !table.eof(); table.next()) {
        if (!table.isDeleted() && files.path(binaryOf(table)) == path) return {};
    }
    return files.remove(binary);
}

StoreOutcome cloneLayoutRow(const LayoutFiles& files, QString& layoutFile,
                            const std::function<StoreOutcome()>& writeRow,
                            const QString& missingMessage) {
    if (!files.exists(layoutFile)) return {false, missingMessage};
    QString error;
    const auto copied = files.copyToNewName(layoutFile, &error);
    if (!copied) return {false, error};
    layoutFile = *copied;
    const StoreOutcome written = writeRow();
    if (!written.ok) QFile::remove(*files.path(layoutFile));
    return written;
}

}  // namespace vm
