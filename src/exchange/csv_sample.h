#pragma once

#include <QStringList>
#include <vector>

#include "exchange/csv_reader.h"

namespace vm {

// Whether a file's first row names its columns or is a record like the
// others. The import takes it as data unless the user says otherwise; the
// proposal below only preselects the choice.
enum class FirstRow { Data, Names };

// The first rows of a file, for the sample the user matches columns on.
struct CsvSample {
    std::vector<CsvRow> rows;
    int columnCount = 0;  // the first row's fields
    FirstRow proposedFirstRow = FirstRow::Data;
    CsvReader::Status stoppedAt = CsvReader::Status::End;  // Row when maxRows were read
    qint64 stoppedLine = 0;  // the line of the row that stopped it, for an error
};

// Reads up to maxRows rows from the reader's position; an error ends the
// sample and is kept in stoppedAt (rows read before it stay).
CsvSample sampleCsv(CsvReader& reader, int maxRows = 10);

// Names when a contact preset recognises the first row as headers, or when
// the first row, with no digit or @ in any field and no empty or repeated
// field, sits over rows that have digits or @ in some column; Data otherwise.
FirstRow proposeFirstRow(const std::vector<CsvRow>& rows);

// The column captions: "Field 1", "Field 2" ... for data, or the first row's
// texts for names ("Field n" where a name is blank).
QStringList columnNames(const CsvRow& first, FirstRow firstRow);

}  // namespace vm
