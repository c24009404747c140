#include "data_root.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/filecopy.h"

namespace vm {

namespace {

bool isWritableDir(const QString& path) {
    QFileInfo info(path);
    return info.isDir() && info.isWritable();
}

// Copies the installed files that the user's sysdata/ lacks; the user's own
// changes are never overwritten.
void seedMissing(const QString& from, const QString& to) {
    QDir source(from);
    if (!source.exists()) return;
    QDir().mkpath(to);
    for (const QFileInfo& entry : source.entryInfoList(QDir::Files)) {
        const QString target = QDir(to).filePath(entry.fileName());
        if (QFileInfo::exists(findIgnoringCase(to, entry.fileName()))) continue;
        if (!copyFile(entry.filePath(), target)) continue;
        // A table and its index keep their times, so the index is not taken
        // for one older than its table.
        QFile copied(target);
        if (copied.open(QIODevice::ReadWrite)) {
            copied.setFileTime(entry.lastModified(), QFileDevice::FileModificationTime);
        }
    }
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
    const QString home = qEnvironmentVariable("VELMONTRA_HOME");
    if (!home.isEmpty()) return DataRoot(home);
    const QString portable = findIgnoringCase(programDir, QStringLiteral("sysdata"));
    if (QFileInfo(portable).isDir() && isWritableDir(programDir)) return DataRoot(programDir);
    const QString user = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                             .filePath(QStringLiteral("Velmontra"));
    QString installed = installedData;
    if (installed.isEmpty()) {
        installed = QDir(programDir).filePath(QStringLiteral("../share/velmontra/sysdata"));
        if (!QFileInfo(installed).isDir()) installed = portable;
    }
    DataRoot root(user);
    seedMissing(installed, root.sysdataDir());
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
