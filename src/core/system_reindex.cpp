#include "system_reindex.h"

#include <QFile>
#include <exception>
#include <filesystem>
#include <optional>

#include "core/data_root.h"
#include "xbase/tag_build.h"

namespace vm {

namespace {

std::filesystem::path toPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

}  // namespace

const std::vector<SystemReindexStep>& systemReindexSteps() {
    static const std::vector<SystemReindexStep> steps = {
        {SystemTable::Letter, QStringLiteral("Rebuilding Letters File indexes")},
        {SystemTable::Label, QStringLiteral("Rebuilding Label File indexes")},
        {SystemTable::Csz, QStringLiteral("Rebuilding State/Province File indexes")},
        {SystemTable::LabelTemplate, QStringLiteral("Rebuilding Label Setup File indexes")},
        {SystemTable::Envelope, QStringLiteral("Rebuilding Envelope File indexes")},
        {SystemTable::Report, QStringLiteral("Rebuilding Report File indexes")},
    };
    return steps;
}

SystemReindexResult rebuildSystemTable(const DataRoot& root, SystemTable which,
                                       const xbase::ProgressFn& progress) {
    const SystemTableInfo& info = systemTable(which);
    std::optional<xbase::Table> table;
    try {
        table.emplace(xbase::Table::open(toPath(root.sysdataFile(info.fileName))));
        // The old index file goes whole: it may hold other tags, or be unreadable.
        std::filesystem::path indexFile;
        if (table->setOrder(info.tag.toStdString()) > 0) indexFile = table->indexPath();
        if (indexFile.empty()) indexFile = toPath(root.sysdataFile(info.baseName() + ".CDX"));
        table->closeIndexes();
        std::error_code ignored;
        std::filesystem::remove(indexFile, ignored);
        table->pack(progress);
        table->createIndex({{info.tag.toStdString(), info.keyOnRebuild.toStdString()}}, progress);
        table->close();
    } catch (const std::exception& e) {
        table.reset();
        return {which, false, QString::fromLocal8Bit(e.what())};
    }
    return {which, true, {}};
}

QString failedRebuildsMessage(const std::vector<SystemReindexResult>& results) {
    QString lines;
    for (const SystemReindexResult& r : results) {
        if (r.rebuilt) continue;
        lines += QStringLiteral("\n") + systemTable(r.table).fileName;
        if (!r.error.isEmpty()) lines += QStringLiteral(": ") + r.error;
    }
    if (lines.isEmpty()) return {};
    return QStringLiteral("These system files could not be rebuilt:") + lines;
}

std::vector<SystemReindexResult> rebuildSystemIndexes(
    const DataRoot& root, const std::function<void(const QString&)>& status,
    const xbase::ProgressFn& progress) {
    std::vector<SystemReindexResult> results;
    for (const SystemReindexStep& step : systemReindexSteps()) {
        if (status) status(step.status);
        results.push_back(rebuildSystemTable(root, step.table, progress));
    }
    return results;
}

}  // namespace vm
