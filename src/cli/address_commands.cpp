#include "address_commands.h"

#include <QCoreApplication>
#include <QDir>
#include <filesystem>

#include "core/address_file.h"
#include "core/calculated_fields.h"
#include "core/data_root.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/shortdate.h"
#include "core/tag_id.h"
#include "filters/filter_file.h"
#include "filters/filter_query.h"

namespace vm::cli {

namespace {

// The data root the program itself would use, found from this executable.
DataRoot dataRoot() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return DataRoot::locate(QString::fromStdString(self.parent_path().string()));
}

AddressOutcome failure(const MessageScript& messages, const std::string& fallback) {
    QStringList texts = messages.texts();
    std::string text = texts.isEmpty() ? fallback : texts.join(QStringLiteral("; ")).toStdString();
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return {false, text};
}

}  // namespace

AddressOutcome createAddressFile(const std::string& path) {
    MessageScript messages;
    if (std::filesystem::exists(path)) return {false, "the file " + path + " already exists"};
    const Settings settings(dataRoot().settingsFile());
    if (!address_file::create(QString::fromStdString(path), settings.newFileWidths())) {
        return failure(messages, "the address file could not be created");
    }
    return {};
}

// A check only reads: it opens the table read-only and never rewrites a
// file or its time, so what it reports is what the next open will find.
AddressOutcome checkAddressFile(const std::string& path, std::ostream& out) {
    std::optional<xbase::Table> table;
    try {
        table = xbase::Table::open(path, xbase::OpenMode::ReadOnly);
    } catch (const std::exception& e) {
        return {false, e.what()};
    }
    if (!address_file::isAddressFile(*table)) return {false, path + " is not an address file"};
    switch (table->indexState()) {
        case xbase::IndexState::None:
            return {false, "the address file has no index; run reindex"};
        case xbase::IndexState::Damaged:
            return {false, "the index is damaged; run reindex (" + table->indexProblem() + ")"};
        case xbase::IndexState::Stale:
            return {false, "the index is out of date; run reindex (" + table->indexProblem() + ")"};
        case xbase::IndexState::Open:
            break;
    }
    const QString missing = address_file::missingTag(*table);
    if (!missing.isEmpty()) return {false, "the index lacks the tag " + missing.toStdString()};
    out << "valid\n";
    return {};
}

AddressOutcome rebuildAddressFile(xbase::Table& table, const xbase::ProgressFn& packProgress,
                                  const xbase::ProgressFn& tagProgress) {
    MessageScript messages;
    if (!address_file::rebuild(table, packProgress, tagProgress)) {
        return failure(messages, "the address file could not be rebuilt");
    }
    return {};
}

AddressOutcome filterFileQuery(const std::string& filterFile, std::string& query) {
    FilterQuery values;
    try {
        values = readFilterFile(QString::fromStdString(filterFile));
    } catch (const FilterFileError& e) {
        return {false, e.what()};
    }
    QString id = Settings(dataRoot().settingsFile()).storedGlobalTagId();
    // Without an id the program would make a new one, which no record holds.
    if (id.isEmpty()) id = makeGlobalTagId(QDateTime::currentDateTime());
    const std::optional<QString> expression = buildFilterExpression(values, id);
    if (!expression) return {false, kUnquotableMessage};
    if (expression->size() + 12 > kQueryLimit) return {false, kTooComplexMessage};
    query = engineQuery(*expression).toStdString();
    return {};
}

struct CalculatedColumns::Impl {
    CalculatedFields fields;
};

bool CalculatedColumns::isCalculated(const std::string& name) {
    for (const CalculatedField& f : calculatedFields()) {
        if (QString::fromStdString(name).compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

CalculatedColumns::CalculatedColumns() {
    const Settings settings(dataRoot().settingsFile());
    // A damaged id tags nothing here; the program replaces it at its next start.
    QString id = settings.storedGlobalTagId();
    if (!isValidGlobalTagId(id)) id.clear();
    d_ = std::make_shared<Impl>(Impl{CalculatedFields(id, systemShortDatePattern())});
    d_->fields.setExtraFieldsOn(true);
}

std::optional<std::string> CalculatedColumns::value(const xbase::Table& table,
                                                    const std::string& name) const {
    std::optional<QString> v = d_->fields.value(table, QString::fromStdString(name));
    if (!v) return std::nullopt;
    return v->toStdString();
}

}  // namespace vm::cli
