/*
 * Appends the rows of an ImportSource to a table, following a MatchList. run() first resolves the
 * matches into column–field targets with targets(), which throws before anything is written. It
 * then pulls steps from the source inside a bulk-write scope. importRow() converts and checks
 * every value of a row before it appends, sets and commits the record, so a row is written whole
 * or not at all. One ImportResult is passed by reference through every step and gathers counts and
 * capped issues. After the loop the index is restored by rebuildIndexIfNeeded() and the summary is
 * built by messageFor(). cancel_ is the only state shared with other threads and is read between
 * rows.
 */
#include "exchange/import_run.h"

#include "core/address_file.h"
#include "core/dates.h"
#include "exchange/text_encoding.h"
#include "xbase/table.h"

namespace vm {

namespace {

// Keeping 26 tags up record by record costs more than building them afresh
// once the rows imported outnumber those already there. Into an address
// file this small the import writes the records alone and builds the index
// at the end; a kill meanwhile leaves the index stale (its stamp no longer
// matches the table), to be rebuilt when the file is next opened.
constexpr std::uint32_t kBuildIndexAfterwardUpTo = 10000;

// Lists each refused character once, as quoted text with its code point in upper-case hex padded
// to four digits. For example, 0xE9 gives "U+00E9", while a code point above 0xFFFF keeps all its
// digits, as in U+1F600.
QString characterList(const std::vector<RefusedCharacter>& refused) {
    QStringList shown;
    for (const RefusedCharacter& r : refused) {
        const char32_t c = r.character;
        const QString text = QString::fromUcs4(&c, 1);
        const QString item =
            QStringLiteral("\"%1\" (U+%2)")
                .arg(text, QString::number(uint(c), 16).toUpper().rightJustified(4, u'0'));
        if (!shown.contains(item)) shown << item;
    }
    return shown.join(QStringLiteral(", "));
}

// A logical field takes the words a DBF source gives ("true", "false") as
// its one letter; other text is left for the field to judge.
QString logicalLetter(const QString& value) {
    // Case-insensitive, so "TRUE" and "False" become letters; any other word, such as "yes", is
    // passed on unchanged for the table's refusal check.
    if (value.compare(u"true", Qt::CaseInsensitive) == 0) return QStringLiteral("T");
    if (value.compare(u"false", Qt::CaseInsensitive) == 0) return QStringLiteral("F");
    return value;
}

// Ends bulk writing however the run ends; writing what is gathered may
// fail, which the run reports when it ends normally.
class BulkWriteScope {
public:
    // Bulk writing is switched on for the scope's lifetime.
    explicit BulkWriteScope(xbase::Table& table) : table_(table) { table_.setBulkWrite(true); }
    // Runs during stack unwinding too, so a failure to end bulk writing is swallowed here rather
    // than thrown over another exception.
    ~BulkWriteScope() {
        if (!ended_) {
            try {
                table_.setBulkWrite(false);
            } catch (...) {
            }
        }
    }
    // The normal path: unlike the destructor, this lets a failure to write the gathered records
    // throw, so run() can record it.
    void end() {
        ended_ = true;
        table_.setBulkWrite(false);
    }

private:
    xbase::Table& table_;
    bool ended_ = false;
};

}  // namespace

ImportRun::ImportRun(xbase::Table& destination, ImportSource& source, MatchList matches,
                     ImportOptions options)
    : destination_(destination),
      source_(source),
      matches_(std::move(matches)),
      options_(std::move(options)) {}

// ISDEL is added by hand because importFields() leaves it out; its name also serves as its label,
// so findImportField() can match it.
std::vector<ImportRun::Target> ImportRun::targets() const {
    std::vector<ImportField> fields = importFields(destination_);
    if (options_.fillDeletedFlag) {
        if (const auto isdel = destination_.fieldIndex("ISDEL")) {
            const xbase::Field& f = destination_.layout()[*isdel];
            fields.push_back({*isdel, f.name, QString::fromStdString(f.name), f.type, f.width});
        }
    }
    std::vector<Target> targets;
    // Bounded by both counts, so matches for columns the source does not have are ignored.
    for (int c = 0; c < matches_.columnCount() && c < int(source_.columns().size()); ++c) {
        const std::string& name = matches_.fieldOf(c);
        if (name.empty()) continue;
        const ImportField* field = findImportField(fields, QString::fromStdString(name));
        // Refused before any write, naming the field.
        if (!field) throw ExchangeError("the address file has no field " + name + " to fill");
        targets.push_back({c, *field});
    }
    if (targets.empty()) throw ExchangeError("no column is matched to a field");
    return targets;
}

// Keeps the first kMaxIssues issues in source order and only counts the rest; the counts in
// result.counts always cover every row.
void ImportRun::note(ImportResult& result, ImportIssue::Kind kind, qint64 position, QString text) {
    if (result.issues.size() < ImportResult::kMaxIssues) {
        result.issues.push_back({kind, position, std::move(text)});
    } else {
        ++result.issuesLeftOut;
    }
}

// Works in two passes. The first loop converts and checks every matched value into values without
// touching the table, so any refusal returns before append(). The second pass appends, fills and
// commits the record. A write error reverts it and returns Failed, which stops the run.
ImportRun::RowOutcome ImportRun::importRow(const SourceRow& row, const std::vector<Target>& targets,
                                           CodePageEncoder& encoder, ImportResult& result) {
    const xbase::CodePage& codePage = destination_.codePage();
    std::vector<std::pair<std::size_t, std::string>> values;
    QStringList cuts;
    QString noDate;
    auto refuse = [&](const ImportField& field, const QString& why) {
        ++result.counts.refused;
        note(result, ImportIssue::Kind::Refused, row.position,
             QStringLiteral("%1 %2 not imported: %3: %4")
                 .arg(source_.positionWord())
                 .arg(row.position)
                 .arg(field.label, why));
        return RowOutcome::Refused;
    };
    for (const Target& t : targets) {
        // A row shorter than the target's column leaves that field as a new record has it.
        if (std::size_t(t.column) >= row.values.size()) continue;
        QString value = row.values[std::size_t(t.column)];
        if (value.isEmpty()) continue;
        // Only a character DATE field is converted; its text is turned into eight digits using the
        // short date pattern.
        if (t.field.name == "DATE" && t.field.type == xbase::FieldType::Character) {
            const QString digits = toEightDigits(value, options_.shortDatePattern);
            if (digits.isEmpty()) {
                const QString why = QStringLiteral("\"%1\" is no date").arg(value);
                if (options_.noDate == ImportOptions::NoDate::RefuseRow)
                    return refuse(t.field, why);
                // With LeaveEmpty the field gets no value. The reason is reported only if the rest
                // of the row is then imported.
                noDate = why;
                continue;
            }
            value = digits;
        }
        if (t.field.type == xbase::FieldType::Logical) value = logicalLetter(value);
        const EncodedText encoded = encoder.encode(value);
        if (!encoded.ok()) {
            return refuse(t.field, QStringLiteral("the file's code page (%1) cannot hold %2")
                                       .arg(QString::fromStdString(codePage.name()),
                                            characterList(encoded.refused)));
        }
        // The code pages of DBF files hold one byte per character.
        if (t.field.type != xbase::FieldType::Memo &&
            encoded.bytes.size() > std::size_t(t.field.width)) {
            // Because the code page holds one byte per character, cutting to width characters also
            // fits the bytes. For example, a 35-character value for a 30-wide field keeps 30
            // characters and adds "label cut to 30 characters". Memo fields are never cut.
            value.truncate(t.field.width);
            cuts << QStringLiteral("%1 cut to %2 characters").arg(t.field.label).arg(t.field.width);
        }
        std::string utf8 = value.toStdString();
        // Checked after cutting, so the table judges the value it will actually store.
        if (auto why = destination_.refusal(t.field.index, utf8)) {
            return refuse(t.field, QString::fromStdString(*why));
        }
        values.emplace_back(t.field.index, std::move(utf8));
    }
    try {
        destination_.append();
        for (const auto& [field, text] : values) {
            if (destination_.layout()[field].type == xbase::FieldType::Memo) {
                destination_.setMemo(field, text);
            } else {
                destination_.setString(field, text);
            }
        }
        destination_.commit();
    } catch (const std::exception& e) {
        result.failure = ImportResult::Failure::Write;
        result.failureText = QString::fromUtf8(e.what());
        // The revert is guarded so that the write error is the one reported; the record is not
        // left half-posted.
        try {
            if (destination_.isModified()) destination_.revert();
        } catch (...) {
        }
        return RowOutcome::Failed;
    }
    // Counted only after commit succeeds.
    ++result.counts.imported;
    if (!noDate.isEmpty()) {
        ++result.counts.datesLeftEmpty;
        note(result, ImportIssue::Kind::DateLeftEmpty, row.position,
             QStringLiteral("%1 %2: DATE left empty: %3")
                 .arg(source_.positionWord())
                 .arg(row.position)
                 .arg(noDate));
    }
    if (!cuts.isEmpty()) {
        ++result.counts.cutRows;
        result.counts.cutValues += cuts.size();
        note(result, ImportIssue::Kind::Cut, row.position,
             QStringLiteral("%1 %2: %3")
                 .arg(source_.positionWord())
                 .arg(row.position)
                 .arg(cuts.join(QStringLiteral(", "))));
    }
    return RowOutcome::Imported;
}

// Nothing to do when the index was open before and still is. Otherwise an address file gets its
// tags built afresh, which covers the small files whose indexes run() closed. Any other table is
// reindexed only when stale. Only when something is rebuilt is indexesRebuilt set.
void ImportRun::rebuildIndexIfNeeded(bool wasOpen, ImportResult& result) {
    if (wasOpen && destination_.indexState() == xbase::IndexState::Open) return;
    if (address_file::isAddressFile(destination_)) {
        destination_.createIndex(addressTags());
    } else if (destination_.indexState() == xbase::IndexState::Stale) {
        destination_.reindex();
    } else {
        return;
    }
    result.indexesRebuilt = true;
}

QString ImportRun::messageFor(const ImportResult& result) const {
    const QString n = QString::number(result.counts.imported);
    // A source that counts lines gets the record count in its failure messages; any other source
    // gets the generic text.
    const bool lines = source_.positionWord() == u"line";
    // A failure outranks a cancel. For example, a write failure after 12 imported lines gives
    // "Unknown error writing to data file after importing 12 records."
    switch (result.failure) {
        case ImportResult::Failure::Read:
            return lines ? QStringLiteral("Unknown error reading ASCII file after importing ") + n +
                               QStringLiteral(" records.")
                         : QStringLiteral("Unknown error while importing.");
        case ImportResult::Failure::Write:
            return lines ? QStringLiteral("Unknown error writing to data file after importing ") +
                               n + QStringLiteral(" records.")
                         : QStringLiteral("Unknown error while importing.");
        case ImportResult::Failure::None:
            break;
    }
    if (result.cancelled) {
        return QStringLiteral("Import cancelled after importing ") + n +
               QStringLiteral(" records.");
    }
    return QStringLiteral("Import complete. Imported ") + n + QStringLiteral(" records.");
}

ImportResult ImportRun::run(const ProgressFn& progress) {
    // Called first, so a bad match list throws before indexes are closed or any record is written.
    const std::vector<Target> matched = targets();
    ImportResult result;
    const bool indexWasOpen = destination_.indexState() == xbase::IndexState::Open;
    // Example: an address file of 500 records has its indexes closed and built once at the end,
    // while one of 20000 keeps them open for bulk write to update.
    if (indexWasOpen && address_file::isAddressFile(destination_) &&
        destination_.recordCount() <= kBuildIndexAfterwardUpTo) {
        destination_.closeIndexes();
    }
    // Starts at -1 so the first step always reports.
    int lastPercent = -1;
    {
        BulkWriteScope bulk(destination_);
        // Made once: building the code page's table for each value would
        // take more time than the rest of a row.
        CodePageEncoder encoder(destination_.codePage());
        SourceRow row;
        QString reason;
        for (bool more = true; more && !cancel_;) {
            reason.clear();
            switch (source_.next(row, reason)) {
                case ImportSource::Step::Row:
                    ++result.counts.rowsRead;
                    // A refused row lets the loop go on; only a write failure stops it.
                    more = importRow(row, matched, encoder, result) != RowOutcome::Failed;
                    break;
                case ImportSource::Step::Skip:
                    // Skips count as read, which keeps rowsRead equal to imported plus refused
                    // plus skipped.
                    ++result.counts.rowsRead;
                    ++result.counts.skipped;
                    note(result, ImportIssue::Kind::Skipped, row.position,
                         QStringLiteral("%1 %2 skipped: %3")
                             .arg(source_.positionWord())
                             .arg(row.position)
                             .arg(reason));
                    break;
                case ImportSource::Step::End:
                    more = false;
                    break;
                case ImportSource::Step::Failed:
                    // Reading stops, and records already posted stay.
                    result.failure = ImportResult::Failure::Read;
                    result.failureText = reason;
                    more = false;
                    break;
            }
            const int percent = source_.percentDone();
            // Reported only when the percent changes. The callback is where the dialog processes
            // events, so cancel_ may be set here and is seen on the next loop test.
            if (progress && percent != lastPercent) {
                lastPercent = percent;
                progress({percent, result.counts.rowsRead});
            }
        }
        result.cancelled = cancel_;
        try {
            // A failure writing the gathered records is recorded as a write failure.
            bulk.end();
        } catch (const std::exception& e) {
            result.failure = ImportResult::Failure::Write;
            result.failureText = QString::fromUtf8(e.what());
        }
    }
    result.notes = source_.notes();
    // Records already posted stay; the index is made right for them. One
    // that cannot be built (a full disk) is left stale, for the next open to
    // rebuild, and the counts are still told.
    try {
        rebuildIndexIfNeeded(indexWasOpen, result);
    } catch (const std::exception& e) {
        // Keeps the first failure's cause; an index error is reported only when nothing failed
        // before it.
        if (result.failure == ImportResult::Failure::None) {
            result.failure = ImportResult::Failure::Write;
            result.failureText = QString::fromUtf8(e.what());
        }
    }
    result.message = messageFor(result);
    // The final 100 goes out only for a run that finished without cancel or failure; otherwise the
    // last percent stands.
    if (progress && lastPercent != 100 && !result.cancelled &&
        result.failure == ImportResult::Failure::None) {
        progress({100, result.counts.rowsRead});
    }
    return result;
}

}  // namespace vm
