#include "core/delivered_tables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <map>
#include <vector>

#include "core/data_root.h"
#include "core/filecopy.h"

namespace vm {

namespace {

bool isTable(const QFileInfo& file) {
    return file.suffix().compare(QStringLiteral("DBF"), Qt::CaseInsensitive) == 0;
}

// Copies one file over `target`, giving the copy the source's time.
bool copyWithTime(const QFileInfo& source, const QString& target) {
    if (!copyFile(source.filePath(), target)) return false;
    QFile copied(target);
    return copied.open(QIODevice::ReadWrite) &&
           copied.setFileTime(source.lastModified(), QFileDevice::FileModificationTime);
}

// The files of one base name (a table and its index and memo), the table
// last.
using FileGroups = std::map<QString, std::vector<QFileInfo>>;

// A delivered label layout belongs to the label setups that name it: it is
// copied with LABEL.DBF or not at all, so it never lands beside a user's own
// setups (whose rows might name a file of that name).
bool isLabelLayout(const QFileInfo& file) {
    static const QRegularExpression name(QStringLiteral("^BIN\\d{5}\\.L$"),
                                         QRegularExpression::CaseInsensitiveOption);
    return name.match(file.fileName()).hasMatch();
}

FileGroups groupByBaseName(const QDir& source) {
    FileGroups groups;
    for (const QFileInfo& entry : source.entryInfoList(QDir::Files, QDir::Name)) {
        const QString baseName =
            isLabelLayout(entry) ? QStringLiteral("LABEL") : entry.completeBaseName().toUpper();
        std::vector<QFileInfo>& group = groups[baseName];
        if (isTable(entry)) {
            group.push_back(entry);
        } else {
            group.insert(group.begin(), entry);
        }
    }
    return groups;
}

}  // namespace

QString deliveredTablesDir(const QString& programDir) {
    const QString installed =
        QDir::cleanPath(QDir(programDir).filePath(QStringLiteral("../share/velmontra/sysdata")));
    if (QFileInfo(installed).isDir()) return installed;
    return findIgnoringCase(programDir, QStringLiteral("sysdata"));
}

QStringList seedDeliveredTables(const QString& from, const QString& to) {
    const QDir source(from);
    if (from.isEmpty() || !source.exists()) return {};
    QStringList copied;
    for (const auto& [baseName, group] : groupByBaseName(source)) {
        const bool table = isTable(group.back());
        if (table && QFileInfo::exists(findIgnoringCase(to, group.back().fileName()))) continue;
        if (!QDir().mkpath(to)) return copied;
        for (const QFileInfo& file : group) {
            const QString target = findIgnoringCase(to, file.fileName());
            // A lone file (not a table's) is the user's once it is there.
            if (!table && QFileInfo::exists(target)) continue;
            if (!copyWithTime(file, target)) break;
            copied << file.fileName();
        }
    }
    return copied;
}

}  // namespace vm
