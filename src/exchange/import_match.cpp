/*
 * Pairs import columns with destination fields. importFields lists the destination's fillable
 * fields with their display labels, and findImportField finds one by name or label. MatchList
 * holds one field name per column, and each field is held by at most one column. Proposals come
 * from CSV headers (by contact preset or by header matching) or from a source DBF layout, and
 * applyMatchPairs applies a user's COLUMN=FIELD list.
 */
#include "exchange/import_match.h"

#include <QRegularExpression>

#include "core/address_schema.h"
#include "xbase/table.h"

namespace vm {

using xbase::FieldType;

std::vector<ImportField> importFields(const xbase::Table& destination) {
    std::vector<ImportField> fields;
    const xbase::RecordLayout& layout = destination.layout();
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const xbase::Field& f = layout[i];
        // Skipped fields leave no entry, but each entry's index stays its position in the table.
        if (f.name == "ISDEL" || f.name == "TAG") continue;
        ImportField field{i, f.name, QString::fromStdString(f.name), f.type, f.width, false};
        if (const AddressField* known = findAddressField(field.label)) {
            if (*known->label) field.label = QString::fromUtf8(known->label);
            // Only visible Character fields known to the address schema are shown for matching;
            // other fields keep their raw name as the label.
            field.shownForMatching = known->visible && f.type == FieldType::Character;
        }
        fields.push_back(std::move(field));
    }
    return fields;
}

const ImportField* findImportField(const std::vector<ImportField>& fields,
                                   QStringView nameOrLabel) {
    const QStringView wanted = nameOrLabel.trimmed();
    for (const ImportField& f : fields) {
        // The trimmed text matches either the raw name or the label, letter case aside; the first
        // field in layout order wins.
        if (wanted.compare(QString::fromStdString(f.name), Qt::CaseInsensitive) == 0 ||
            wanted.compare(f.label, Qt::CaseInsensitive) == 0) {
            return &f;
        }
    }
    return nullptr;
}

MatchList::MatchList(std::vector<QString> columns)
    : columns_(std::move(columns)), fields_(columns_.size()) {}

void MatchList::assign(int column, const std::string& field) {
    // Assigning moves the field: the column that held it is cleared, so a field never fills two
    // columns.
    if (auto previous = columnOf(field)) fields_[std::size_t(*previous)].clear();
    fields_.at(std::size_t(column)) = field;
}

void MatchList::clear(int column) {
    fields_.at(std::size_t(column)).clear();
}

void MatchList::clearAll() {
    for (std::string& f : fields_) f.clear();
}

std::optional<int> MatchList::columnOf(std::string_view field) const {
    // An empty name never matches, so columns with no match are not reported as holders of "".
    if (field.empty()) return std::nullopt;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (xbase::equalsIgnoreCase(fields_[i], field)) return int(i);
    }
    return std::nullopt;
}

int MatchList::matched() const {
    int n = 0;
    for (const std::string& f : fields_) n += f.empty() ? 0 : 1;
    return n;
}

std::optional<int> MatchList::findColumn(QStringView name) const {
    const QStringView wanted = name.trimmed();
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (wanted.compare(columns_[i].trimmed(), Qt::CaseInsensitive) == 0) return int(i);
    }
    // Failing a caption match, "3", "Field 3" or "field3" picks the third column when there are at
    // least three.
    static const QRegularExpression numbered(QStringLiteral("^(?:field\\s*)?(\\d+)$"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = numbered.match(wanted.toString());
    if (!m.hasMatch()) return std::nullopt;
    bool ok = false;
    const int number = m.captured(1).toInt(&ok);
    if (!ok || number < 1 || number > columnCount()) return std::nullopt;
    return number - 1;
}

void applyMatchPairs(MatchList& matches, QStringView pairs,
                     const std::vector<ImportField>& fields) {
    for (QStringView pair : pairs.split(u',', Qt::SkipEmptyParts)) {
        // The last '=' splits, so "a=b=EMAIL" matches the column "a=b" to EMAIL.
        const qsizetype equals = pair.lastIndexOf(u'=');
        if (equals < 0) {
            throw ExchangeError("a match is COLUMN=FIELD, not " + pair.toString().toStdString());
        }
        const QStringView column = pair.left(equals), field = pair.mid(equals + 1);
        const std::optional<int> c = matches.findColumn(column);
        if (!c) throw ExchangeError("no column " + column.toString().toStdString());
        const ImportField* f = findImportField(fields, field);
        if (!f) throw ExchangeError("no field " + field.toString().toStdString() + " to fill");
        // Pairs apply in order; a later pair naming the same field moves it to its own column.
        matches.assign(*c, f->name);
    }
}

MatchList proposeCsvMatches(const std::vector<QString>& headers, ContactPreset preset,
                            const std::vector<ImportField>& fields) {
    MatchList matches(headers);
    auto take = [&](int column, const std::string& field) {
        // A proposal is taken only if the destination has the field, no column holds it yet and
        // this column is free, so the first column to claim a field keeps it.
        if (findImportField(fields, QString::fromStdString(field)) && !matches.columnOf(field) &&
            matches.fieldOf(column).empty()) {
            matches.assign(column, field);
        }
    };
    if (preset == ContactPreset::None) {
        const HeaderMatches proposal = proposeHeaderMatches(headers);
        for (std::size_t c = 0; c < proposal.fields.size() && c < headers.size(); ++c) {
            if (!proposal.fields[c].isEmpty()) take(int(c), proposal.fields[c].toStdString());
        }
        return matches;
    }
    for (const PresetHeader& h : presetHeaders(preset)) {
        for (std::size_t c = 0; c < headers.size(); ++c) {
            if (headers[c].trimmed().compare(QLatin1String(h.header), Qt::CaseInsensitive) == 0) {
                take(int(c), h.field);
                break;
            }
        }
    }
    return matches;
}

bool canFill(FieldType sourceType, const ImportField& destination) {
    if (sourceType == FieldType::General) return false;
    // Memo fills only memo and other types only non-memo; a General source fills nothing.
    return (sourceType == FieldType::Memo) == (destination.type == FieldType::Memo);
}

MatchList proposeDbfMatches(const xbase::RecordLayout& source,
                            const std::vector<ImportField>& fields) {
    std::vector<QString> names;
    for (const xbase::Field& f : source.fields()) names.push_back(QString::fromStdString(f.name));
    MatchList matches(names);
    for (std::size_t c = 0; c < source.size(); ++c) {
        const xbase::Field& f = source[c];
        for (const ImportField& d : fields) {
            if (matches.columnOf(d.name)) continue;
            // A memo column takes the first free memo field whatever its name; other columns need
            // the field's name or label, letter case aside.
            const bool byName = f.type == FieldType::Memo
                                    ? d.type == FieldType::Memo
                                    : (xbase::equalsIgnoreCase(f.name, d.name) ||
                                       names[c].compare(d.label, Qt::CaseInsensitive) == 0);
            const bool proposable = f.type == FieldType::Memo || f.type == FieldType::Character ||
                                    f.type == FieldType::Logical || f.type == FieldType::Numeric ||
                                    f.type == FieldType::Date;
            if (proposable && byName && canFill(f.type, d)) {
                // The column takes the first free field that fits and stops looking.
                matches.assign(int(c), d.name);
                break;
            }
        }
    }
    return matches;
}

}  // namespace vm
