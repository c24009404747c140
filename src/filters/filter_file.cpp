#include "filters/filter_file.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringList>

#include "core/messages.h"
#include "xbase/codepage.h"

namespace vm {

namespace {

const QByteArray kLineEnd = QByteArrayLiteral("\r\n");

// Files of older releases were written in the Windows code page; ours in
// UTF-8, which such text seldom forms by chance.
QString decode(const QByteArray& line) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(line);
    if (!utf8.hasError()) return text;
    const xbase::CodePage& windows = xbase::CodePage::get(xbase::CodePage::Id::Windows1252);
    return QString::fromStdString(windows.toUtf8(std::string_view(line.constData(), line.size())));
}

bool hasFltExtension(const QString& path) {
    return QFileInfo(path).fileName().toUpper().endsWith(QStringLiteral(".FLT"));
}

}  // namespace

FilterQuery parseFilterFile(const QByteArray& bytes) {
    QList<QByteArray> lines = bytes.split('\n');
    // The end of the last line is no line of its own.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    FilterQuery query;
    for (qsizetype i = 0; i < lines.size() && i < kFilterFileLines; ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r')) line.chop(1);
        if (i < kFilterBoxCount) {
            query.values[i] = decode(line);
        } else if (i == kFilterBoxCount) {
            query.tagged = line == "T";
        } else {
            query.reverse = line == "T";
        }
    }
    return query;
}

QByteArray filterFileBytes(const FilterQuery& query) {
    QByteArray bytes;
    for (const QString& value : query.values) {
        if (value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r'))) {
            throw FilterFileError("A filter value cannot hold a line break.");
        }
        bytes += value.toUtf8() + kLineEnd;
    }
    bytes += (query.tagged ? "T" : "F") + kLineEnd;
    bytes += (query.reverse ? "T" : "F") + kLineEnd;
    return bytes;
}

FilterQuery readFilterFile(const QString& path) {
    QFile file(path);
    // A FIFO or a device would hold the open up; only files are read.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        throw FilterFileError(QStringLiteral("Unable to read %1").arg(path).toStdString());
    }
    if (file.size() > kFilterFileLimit) {
        throw FilterFileError(
            QStringLiteral("%1 is too large to be a filter file").arg(path).toStdString());
    }
    const QByteArray bytes = file.read(kFilterFileLimit + 1);
    if (bytes.size() > kFilterFileLimit) {
        throw FilterFileError(
            QStringLiteral("%1 is too large to be a filter file").arg(path).toStdString());
    }
    return parseFilterFile(bytes);
}

void writeFilterFile(const QString& path, const FilterQuery& query) {
    const QByteArray bytes = filterFileBytes(query);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        throw FilterFileError(QStringLiteral("Unable to write %1").arg(path).toStdString());
    }
}

std::optional<QString> filterSavePath(const QString& chosen) {
    if (hasFltExtension(chosen)) return chosen;
    if (QFileInfo(chosen).fileName().contains(QLatin1Char('.'))) return std::nullopt;
    return chosen + QStringLiteral(".FLT");
}

bool saveFilter(const QString& chosen, const FilterQuery& query) {
    const std::optional<QString> path = filterSavePath(chosen);
    if (!path) {
        inform(QLatin1String(kFltExtensionMessage));
        return false;
    }
    if (QFileInfo::exists(*path) &&
        !askNoDefault(*path + QStringLiteral(" already exists.\r\nDo you want to overwrite it?"),
                      QStringLiteral("Warning!"))) {
        return false;
    }
    try {
        writeFilterFile(*path, query);
    } catch (const FilterFileError& e) {
        inform(QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

std::optional<FilterQuery> restoreFilter(const QString& chosen) {
    if (!hasFltExtension(chosen)) {
        inform(QLatin1String(kNotFilterFileMessage));
        return std::nullopt;
    }
    try {
        return readFilterFile(chosen);
    } catch (const FilterFileError& e) {
        inform(QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

void prepareSaveFilterDialog(QFileDialog& dialog, const QString& directory) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("Filter files (*.FLT *.flt)"));
    dialog.setDefaultSuffix(QStringLiteral("FLT"));
    dialog.setDirectory(directory);
    // The overwrite question is the command's own.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
}

void prepareRestoreFilterDialog(QFileDialog& dialog, const QString& directory) {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("Filter Files (*.flt *.FLT)"));
    dialog.setDefaultSuffix(QStringLiteral("FLT"));
    dialog.setDirectory(directory);
}

}  // namespace vm
