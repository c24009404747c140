#include "fields_list.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include "core/data_root.h"

namespace vm {

namespace {

// Far more than any address table's field names; a larger file is not ours.
constexpr qint64 kMaxBytes = 64 * 1024;

}  // namespace

QString fieldsListPath(const DataRoot& root) {
    return root.sysdataFile(QStringLiteral("FIELDS.LST"));
}

QStringList readFieldsList(const QString& path, const QStringList& knownNames) {
    QFile file(path);
    // A FIFO or a device would hold the open up; only files are read.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.read(kMaxBytes);
    QStringList listed;
    QSet<QString> seen;
    for (const QByteArray& line : bytes.split('\n')) {
        // Lines end CR LF as written, LF alone when edited elsewhere.
        const QString name = QString::fromLatin1(line).trimmed();
        if (name.isEmpty()) continue;
        for (const QString& known : knownNames) {
            if (known.compare(name, Qt::CaseInsensitive) != 0) continue;
            const QString key = known.toUpper();
            if (!seen.contains(key)) {
                seen.insert(key);
                listed << known;
            }
            break;
        }
    }
    return listed;
}

QStringList applyFieldsList(const QStringList& fields, const QStringList& listed) {
    QStringList order;
    for (const QString& name : listed) {
        if (fields.contains(name, Qt::CaseInsensitive) &&
            !order.contains(name, Qt::CaseInsensitive))
            order << name;
    }
    for (const QString& name : fields) {
        if (!order.contains(name, Qt::CaseInsensitive)) order << name;
    }
    return order;
}

bool writeFieldsList(const QString& path, const QStringList& names) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    QByteArray bytes;
    for (const QString& name : names) bytes += name.toLatin1() + "\r\n";
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace vm
