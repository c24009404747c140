#include "layout/layout_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/filecopy.h"

namespace vm {

LayoutFiles::LayoutFiles(QString sysdataDir, LayoutFileKind kind)
    : dir_(std::move(sysdataDir)), kind_(kind) {}

std::optional<QString> LayoutFiles::path(const QString& binaryValue) const {
    const auto name = layoutFileNameFromTable(binaryValue, kind_);
    if (!name) return std::nullopt;
    // Files copied from other systems may carry the name in other letters.
    const QDir dir(dir_);
    if (!QFileInfo::exists(dir.filePath(*name))) {
        for (const QString& entry : dir.entryList({*name}, QDir::Files)) return dir.filePath(entry);
    }
    return dir.filePath(*name);
}

bool LayoutFiles::exists(const QString& binaryValue) const {
    const auto file = path(binaryValue);
    return file && QFileInfo(*file).isFile();
}

std::optional<QString> LayoutFiles::newName() const {
    return newLayoutFileName(dir_, kind_);
}

QString LayoutFiles::noNameLeftMessage() const {
    return QStringLiteral("No layout file name is left in %1.").arg(dir_);
}

std::optional<QString> LayoutFiles::copyToNewName(const QString& binaryValue,
                                                  QString* error) const {
    const auto source = path(binaryValue);
    const auto name = newName();
    if (!name) {
        if (error) *error = noNameLeftMessage();
        return std::nullopt;
    }
    if (!source || !copyFile(*source, QDir(dir_).filePath(*name), error)) return std::nullopt;
    return name;
}

StoreOutcome LayoutFiles::remove(const QString& binaryValue) const {
    const auto file = path(binaryValue);
    if (!file || !QFileInfo::exists(*file) || QFile::remove(*file)) return {};
    return {false, QStringLiteral("The layout file %1 cannot be deleted.").arg(*file)};
}

}  // namespace vm
