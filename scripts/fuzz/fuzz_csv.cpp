// Fuzz target for the comma-separated file reader and writer.
//
// Input: one byte of settings (row limit, block size, quoting), then the
// bytes of a file. Reading from a device in small blocks must give the same
// rows, lines and ends as reading the bytes at once, with the offset only
// growing up to the size; the rows read, written and read again come back
// the same; a sample of the start can be had.
// The list of sources stays on one line for scripts/fuzz/run.
// clang-format off
// Sources: src/exchange/text_encoding.cpp src/exchange/csv_reader.cpp src/exchange/csv_writer.cpp src/exchange/csv_sample.cpp src/exchange/contact_csv_presets.cpp src/core/address_schema.cpp
// clang-format on

#include <QBuffer>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "exchange/csv_reader.h"
#include "exchange/csv_sample.h"
#include "exchange/csv_writer.h"

namespace {

struct Reading {
    std::vector<vm::CsvRow> rows;
    std::vector<vm::CsvReader::Status> statuses;
};

Reading readAll(vm::CsvReader& reader) {
    Reading reading;
    vm::CsvRow row;
    qint64 offset = 0;
    for (;;) {
        const vm::CsvReader::Status status = reader.next(row);
        if (reader.offset() < offset || (reader.size() >= 0 && reader.offset() > reader.size())) {
            std::abort();
        }
        offset = reader.offset();
        reading.statuses.push_back(status);
        if (status == vm::CsvReader::Status::End || status == vm::CsvReader::Status::ReadError) {
            break;
        }
        if (status == vm::CsvReader::Status::Row && row.fields.empty()) std::abort();
        reading.rows.push_back(row);
    }
    if (reader.size() >= 0 && reader.offset() != reader.size()) std::abort();
    return reading;
}

bool sameRows(const std::vector<vm::CsvRow>& a, const std::vector<vm::CsvRow>& b, bool lines) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].fields != b[i].fields || (lines && a[i].line != b[i].line)) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t settings = data[0];
    QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    vm::CsvReadOptions options;
    options.maxRowLength = (settings & 1) ? 16 : vm::CsvReadOptions::kDefaultMaxRowLength;
    vm::CsvReader whole(bytes, options);
    const Reading expected = readAll(whole);

    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    options.blockSize = 1 + ((settings >> 1) & 7);
    vm::CsvReader blocks(device, options);
    const Reading streamed = readAll(blocks);
    if (streamed.statuses != expected.statuses || !sameRows(streamed.rows, expected.rows, true)) {
        std::abort();
    }

    // What was read comes back from what is written.
    std::vector<vm::CsvRow> rows;
    for (std::size_t i = 0; i < expected.rows.size(); ++i) {
        if (!expected.rows[i].fields.empty()) rows.push_back(expected.rows[i]);
    }
    std::ostringstream out;
    vm::CsvWriteOptions writeOptions;
    writeOptions.quoteEveryField = settings & 0x10;
    vm::CsvWriter writer(out, writeOptions);
    for (const vm::CsvRow& row : rows) {
        writer.writeTextRow(QStringList(row.fields.begin(), row.fields.end()));
    }
    vm::CsvReadOptions unlimited;
    unlimited.maxRowLength = 0;
    vm::CsvReader again(QByteArray::fromStdString(out.str()), unlimited);
    const Reading reread = readAll(again);
    if (reread.statuses.back() != vm::CsvReader::Status::End ||
        !sameRows(reread.rows, rows, false)) {
        std::abort();
    }

    vm::CsvReader start(bytes, options);
    const vm::CsvSample sample = vm::sampleCsv(start);
    if (sample.rows.size() > 10) std::abort();
    if (!sample.rows.empty()) vm::columnNames(sample.rows.front(), sample.proposedFirstRow);
    return 0;
}
