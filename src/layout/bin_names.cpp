#include "bin_names.h"

#include <QDir>
#include <QSet>

namespace vm {
namespace {

constexpr int kFirstNumber = 1;
constexpr int kLastNumber = 99999;

QString binName(int number, LayoutFileKind kind) {
    return QStringLiteral("BIN%1").arg(number, 5, 10, QLatin1Char('0')) + layoutFileExtension(kind);
}

}  // namespace

QString layoutFileExtension(LayoutFileKind kind) {
    switch (kind) {
        case LayoutFileKind::Label:
            return QStringLiteral(".L");
        case LayoutFileKind::Envelope:
            return QStringLiteral(".E");
        case LayoutFileKind::Report:
            return QStringLiteral(".R");
    }
    return {};
}

std::optional<QString> newLayoutFileName(const QString& directory, LayoutFileKind kind) {
    // One listing instead of up to 99,999 look-ups; layout files were made on
    // a file system that ignores letter case, so compare in capitals.
    QSet<QString> taken;
    for (const QString& entry : QDir(directory).entryList(QDir::AllEntries | QDir::System |
                                                          QDir::Hidden | QDir::NoDotAndDotDot)) {
        taken.insert(entry.toUpper());
    }
    return firstFreeLayoutFileName(kind, [&](const QString& name) { return taken.contains(name); });
}

std::optional<QString> firstFreeLayoutFileName(LayoutFileKind kind,
                                               const std::function<bool(const QString&)>& taken) {
    for (int n = kFirstNumber; n <= kLastNumber; ++n) {
        const QString name = binName(n, kind);
        if (!taken(name)) return name;
    }
    return std::nullopt;
}

std::optional<QString> layoutFileNameFromTable(const QString& binaryValue,
                                               std::optional<LayoutFileKind> kind) {
    QString name = binaryValue;
    while (name.endsWith(' ')) name.chop(1);
    if (name.size() != 10 || !name.startsWith(QLatin1String("BIN"))) return std::nullopt;
    for (int i = 3; i < 8; ++i) {
        if (name[i] < '0' || name[i] > '9') return std::nullopt;
    }
    const QString extension = name.mid(8);
    for (LayoutFileKind k :
         {LayoutFileKind::Label, LayoutFileKind::Envelope, LayoutFileKind::Report}) {
        if (extension == layoutFileExtension(k) && (!kind || *kind == k)) return name;
    }
    return std::nullopt;
}

}  // namespace vm
