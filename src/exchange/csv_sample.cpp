/*
 * Samples the first rows a CsvReader gives and guesses whether the first of them names the
 * columns. sampleCsv pulls rows through next() until the limit or any status other than Row,
 * records where it stopped, and hands the rows to proposeFirstRow. proposeFirstRow asks the
 * contact presets first and then falls back on a text-only test. columnNames then turns the first
 * row into captions according to the choice.
 */
#include "csv_sample.h"

#include <QSet>
#include <algorithm>

#include "exchange/contact_csv_presets.h"

namespace vm {

namespace {

// True for any digit or '@', which column names are taken never to hold.
bool hasDigitOrAt(const QString& text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.isDigit() || c == QLatin1Char('@'); });
}

// A row that could be a header: text only, every field named, no name twice.
bool looksLikeNames(const CsvRow& row) {
    QSet<QString> seen;
    for (const QString& field : row.fields) {
        // Names are compared trimmed and case-folded, so "Name" and " name " count as a repeat and
        // the row is not taken for names.
        const QString name = field.trimmed().toCaseFolded();
        if (name.isEmpty() || hasDigitOrAt(name) || seen.contains(name)) return false;
        seen.insert(name);
    }
    return true;
}

}  // namespace

CsvSample sampleCsv(CsvReader& reader, int maxRows) {
    CsvSample sample;
    CsvRow row;
    while (int(sample.rows.size()) < maxRows) {
        sample.stoppedAt = reader.next(row);
        if (sample.stoppedAt != CsvReader::Status::Row) {
            // Kept for every stop other than Row; a sample that reaches maxRows keeps Row from its
            // last call and stoppedLine stays 0.
            sample.stoppedLine = row.line;
            break;
        }
        sample.rows.push_back(row);
    }
    if (!sample.rows.empty()) sample.columnCount = int(sample.rows.front().fields.size());
    sample.proposedFirstRow = proposeFirstRow(sample.rows);
    return sample;
}

FirstRow proposeFirstRow(const std::vector<CsvRow>& rows) {
    if (rows.empty()) return FirstRow::Data;
    const CsvRow& first = rows.front();
    if (proposeHeaderMatches(first.fields).preset != ContactPreset::None) return FirstRow::Names;
    if (!looksLikeNames(first)) return FirstRow::Data;
    // With a single row the range after the first is empty, so a lone all-text row is proposed as
    // Data.
    const bool dataBelow = std::any_of(rows.begin() + 1, rows.end(), [](const CsvRow& row) {
        return std::any_of(row.fields.begin(), row.fields.end(), hasDigitOrAt);
    });
    return dataBelow ? FirstRow::Names : FirstRow::Data;
}

QStringList columnNames(const CsvRow& first, FirstRow firstRow) {
    QStringList names;
    for (std::size_t i = 0; i < first.fields.size(); ++i) {
        const QString name = first.fields[i].trimmed();
        // Captions count from 1, so a blank third name gives "Field 3".
        names << (firstRow == FirstRow::Names && !name.isEmpty()
                      ? name
                      : QStringLiteral("Field %1").arg(i + 1));
    }
    return names;
}

}  // namespace vm
