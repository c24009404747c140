/*
 * Exports the records a table shows to CSV, vCard or a new DBF. The constructor checks the target,
 * fills in the default field list and turns names into source indexes, throwing before anything is
 * written. run keeps the current record while writeText or writeDbf walks the shown records
 * through forEachShownRecord, which reports progress and stops on a cancel request. Text goes
 * through QSaveFile and a DBF through StagedTable, so the target changes only when the file is
 * complete.
 */
#include "exchange/export_run.h"

#include <QSaveFile>

#include "core/address_file.h"
#include "core/keep_record.h"
#include "exchange/csv_writer.h"
#include "exchange/export_target.h"
#include "exchange/import_match.h"
#include "exchange/vcard_mapping.h"
#include "exchange/vcard_writer.h"
#include "xbase/field_value.h"
#include "xbase/table.h"

namespace vm {

namespace fs = std::filesystem;
using xbase::FieldType;

namespace {

// Built once on first use and shared by every call; the order here is the column order of the
// export.
const std::vector<std::string>& addressExportFields() {
    static const std::vector<std::string> fields = {
        "PREFIX",  "FNAME", "MIDDLE", "LNAME", "TITLE",   "ORG",   "STREET",
        "STREET2", "CITY",  "STATE",  "ZIP",   "COUNTRY", "PHONE", "PHONE2",
        "EMAIL",   "FAX",   "DATE",   "USER1", "USER2",   "CODES"};
    return fields;
}

void copyField(const xbase::Table& from, std::size_t source, xbase::Table& to, std::size_t target) {
    const xbase::Field& f = from.layout()[source];
    const std::string text = from.getString(source);
    // An empty source value is skipped, leaving the new record's field as append() made it;
    // getNumber and getLogical are only asked when there is text.
    if (text.empty()) return;
    switch (f.type) {
        case FieldType::Numeric:
        case FieldType::Float:
            to.setNumber(target, from.getNumber(source));
            break;
        case FieldType::Logical:
            to.setLogical(target, from.getLogical(source));
            break;
        case FieldType::Date:
            to.setDate(target, text);
            break;
        case FieldType::Memo:
            to.setMemo(target, text);
            break;
        default:
            to.setString(target, text);
    }
}

}  // namespace

std::vector<std::string> exportFieldsFor(const xbase::Table& source, ExportFormat format) {
    if (address_file::isAddressFile(source)) {
        std::vector<std::string> fields = addressExportFields();
        // CSV stops at the twenty fields; DBF and vCard add MEMO as a twenty-first.
        if (format != ExportFormat::Csv) fields.push_back("MEMO");
        return fields;
    }
    std::vector<std::string> fields;
    for (const xbase::Field& f : source.layout().fields()) fields.push_back(f.name);
    return fields;
}

ExportRun::ExportRun(xbase::Table& source, fs::path target, ExportOptions options)
    : source_(source), target_(std::move(target)), options_(std::move(options)) {
    checkExportTarget(source_, target_, options_.format);
    // The default depends on the format, so a CSV and a DBF export of the same address file differ
    // by MEMO.
    if (options_.fields.empty()) options_.fields = exportFieldsFor(source_, options_.format);
    for (const std::string& name : options_.fields) {
        const auto index = source_.fieldIndex(name);
        if (!index) throw ExchangeError("the table has no field " + name);
        if (options_.format == ExportFormat::Dbf &&
            xbase::field_value::isReadOnlyType(source_.layout()[*index].type)) {
            throw ExchangeError("the field " + name + " is of a type a DBF export cannot write");
        }
        fields_.push_back(*index);
    }
}

template <typename WriteRecord>
bool ExportRun::forEachShownRecord(const ProgressFn& progress, std::uint32_t& written,
                                   const WriteRecord& write) {
    const std::uint32_t total = source_.queryCount();
    int lastPercent = -1;
    for (source_.first(); !source_.eof(); source_.next()) {
        if (cancel_) return false;
        write();
        ++written;
        const int percent =
            total ? int(std::min<std::uint64_t>(100, written * 100ull / total)) : 100;
        // Progress is called only when the percent changes, so even a very long export makes at
        // most 101 calls.
        if (progress && percent != lastPercent) {
            lastPercent = percent;
            progress(percent, written);
        }
    }
    return !cancel_;
}

ExportResult ExportRun::writeText(const ProgressFn& progress) {
    QSaveFile file(QString::fromStdString(target_.string()));
    if (!file.open(QIODevice::WriteOnly)) {
        throw ExchangeError("cannot write " + target_.string() + ": " +
                            file.errorString().toStdString());
    }
    ExportResult result;
    const bool csv = options_.format == ExportFormat::Csv;
    if (csv) {
        std::vector<std::string> header;
        for (std::size_t i : fields_) header.push_back(source_.layout()[i].name);
        // The header row holds the source field names, written with default options, so a name is
        // quoted only if it needs it.
        file.write(QByteArray::fromStdString(CsvWriter::formatRow(header, {})));
    }
    std::vector<std::string> row;
    const bool complete = forEachShownRecord(progress, result.written, [&] {
        if (csv) {
            row.clear();
            for (std::size_t i : fields_) row.push_back(source_.getString(i));
            file.write(QByteArray::fromStdString(CsvWriter::formatRow(row, {})));
            return;
        }
        RecordValues values;
        for (std::size_t i : fields_) {
            values.emplace_back(source_.layout()[i].name, source_.getString(i));
        }
        file.write(writeVCard(vCardFromRecord(values, VCardVersion::V3), VCardVersion::V3));
    });
    if (!complete) {
        // Cancelling discards the partly written file, so whatever was at the target stays as it
        // was.
        file.cancelWriting();
        result.cancelled = true;
        return result;
    }
    if (!file.commit()) {
        throw ExchangeError("cannot write " + target_.string() + ": " +
                            file.errorString().toStdString());
    }
    return result;
}

ExportResult ExportRun::writeDbf(const ProgressFn& progress) {
    // An address file exported whole keeps its structure, so the copy is an
    // address file again; ISDEL and TAG stay empty in it.
    const bool wholeStructure = address_file::isAddressFile(source_) &&
                                options_.fields == exportFieldsFor(source_, ExportFormat::Dbf);
    std::vector<xbase::FieldDeclaration> declared;
    for (std::size_t i = 0; i < source_.layout().size(); ++i) {
        const bool chosen = std::find(fields_.begin(), fields_.end(), i) != fields_.end();
        // With the whole structure every source field is declared, ISDEL and TAG included, though
        // only chosen fields are copied into it.
        if (!chosen && !wholeStructure) continue;
        const xbase::Field& f = source_.layout()[i];
        declared.push_back({f.name, f.type, f.width, f.decimals});
    }
    StagedTable staged(target_);
    ExportResult result;
    bool complete = false;
    {
        xbase::Table copy =
            xbase::Table::create(staged.path(), declared, {source_.codePage().id()});
        copy.setBulkWrite(true);
        std::vector<std::pair<std::size_t, std::size_t>> pairs;
        for (std::size_t i : fields_)
            pairs.emplace_back(i, copy.requireField(source_.layout()[i].name));
        complete = forEachShownRecord(progress, result.written, [&] {
            copy.append();
            for (const auto& [from, to] : pairs) copyField(source_, from, copy, to);
            copy.commit();
        });
        copy.close();
    }
    // On cancel install() is never reached, so StagedTable's destructor removes the staging folder
    // and the target is left as it was.
    if (!complete) {
        result.cancelled = true;
        return result;
    }
    staged.install();
    return result;
}

ExportResult ExportRun::run(const ProgressFn& progress) {
    // Held for the whole walk, which moves the source through first() and next().
    KeepRecord keep(source_);
    return options_.format == ExportFormat::Dbf ? writeDbf(progress) : writeText(progress);
}

}  // namespace vm
