#include "data_root.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/delivered_tables.h"

namespace vm {

namespace {

bool isWritableDir(const QString& path) {
    QFileInfo info(path);
    return info.isDir() && info.isWritable();
}

QString chooseRoot(const QString& programDir) {
    const QString home = qEnvironmentVariable("VELMONTRA_HOME");
    if (!home.isEmpty()) return home;
    const QString portable = findIgnoringCase(programDir, QStringLiteral("sysdata"));
    if (QFileInfo(portable).isDir() && isWritableDir(programDir)) return programDir;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("Velmontra"));
}

}  // namespace

QString findIgnoringCase(const QString& base, const QString& relative) {
    QString current = base;
    const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        QString next = QDir(current).filePath(part);
        if (!QFileInfo::exists(next)) {
            const QStringList entries =
                QDir(current).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
            for (const QString& name : entries) {
                if (name.compare(part, Qt::CaseInsensitive) == 0) {
                    next = QDir(current).filePath(name);
                    break;
                }
            }
        }
        current = next;
    }
    return QDir::cleanPath(current);
}

DataRoot::DataRoot(const QString& path) : path_(QDir::cleanPath(path)) {}

DataRoot DataRoot::locate(const QString& programDir, const QString& installedData) {
    DataRoot root(chooseRoot(programDir));
    const QString delivered =
        installedData.isEmpty() ? deliveredTablesDir(programDir) : installedData;
    seedDeliveredTables(delivered, root.sysdataDir());
    return root;
}

QString DataRoot::file(const QString& relative) const {
    return findIgnoringCase(path_, relative);
}

QString DataRoot::sysdataFile(const QString& name) const {
    return findIgnoringCase(sysdataDir(), name);
}

bool DataRoot::ensureDirectories() const {
    return QDir().mkpath(dataDir()) && QDir().mkpath(sysdataDir());
}

}  // namespace vm
