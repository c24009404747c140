/*
 * Counts how many selected records carry each ZIP key and sorts the counts for a report.
 * ZipCountRun::run() reads the table once and keeps the records that pass its query and its
 * deleted switch. For each one it counts the first five bytes of the trimmed ZIP. Only then is
 * each distinct key decoded and fed to a ZipTally, which merges keys ignoring case and files them
 * as ZIP codes, other keys or blanks. KeepOrderAndRecord restores the table's order and record on
 * every way out of run(), and reportLines() turns the tally into fixed-width lines.
 */
#include "maintenance/bulk/zip_count.h"

#include <optional>
#include <unordered_map>

#include "xbase/expression.h"

namespace vm {

namespace {

constexpr int kKeyLength = 5;

bool isZipCode(const QString& key) {
    // Both bounds are compared as text, not as numbers.
    return key.size() == kKeyLength && key >= QLatin1String("00000") &&
           key <= QLatin1String("99999-999") && key.front() >= u'0' && key.front() <= u'9';
}

QString thousands(std::uint64_t n) {
    QString digits = QString::number(n);
    // Commas go in from the right every three digits: 1234567 has seven digits, so commas are
    // inserted at 4 and then 1, giving "1,234,567".
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, u',');
    return digits;
}

// Puts the table back in the order and on the record it had, however the
// count ends (a cancel, an error while reading).
class KeepOrderAndRecord {
public:
    explicit KeepOrderAndRecord(xbase::Table& table)
        : table_(table), order_(table.order()), recNo_(table.recNo()) {}
    ~KeepOrderAndRecord() {
        // Errors are swallowed because a destructor that throws while a cancel or an error is
        // unwinding would end the program.
        try {
            // Setting the order anew would clear a scope the window set.
            if (table_.order() != order_) table_.setOrder(order_);
            table_.go(recNo_);
        } catch (...) {
        }
    }
    KeepOrderAndRecord(const KeepOrderAndRecord&) = delete;
    KeepOrderAndRecord& operator=(const KeepOrderAndRecord&) = delete;

private:
    xbase::Table& table_;
    int order_;
    std::uint32_t recNo_;
};

}  // namespace

QString ZipTally::keyOf(const QString& zip) {
    return zip.left(kKeyLength);
}

void ZipTally::add(const QString& key, std::uint64_t count) {
    // An empty key comes from a blank ZIP.
    if (key.isEmpty()) {
        blanks_ += count;
        return;
    }
    const bool zipCode = isZipCode(key);
    // With 3 digits "12345" is filed as "123", so every ZIP code starting 123 shares one entry;
    // other keys keep their full text.
    const QString shown = zipCode ? key.left(digits_) : key;
    List& list = zipCode ? zipCodes_ : others_;
    // For keys equal ignoring case, try_emplace keeps the first spelling seen and the counts are
    // added to it.
    auto [it, added] = list.try_emplace(shown, Entry{shown, 0});
    it->second.count += count;
}

std::vector<ZipTally::Entry> ZipTally::entries(const List& list) {
    std::vector<Entry> out;
    out.reserve(list.size());
    // The map's order, so the entries come out sorted ignoring case.
    for (const auto& [key, entry] : list) out.push_back(entry);
    return out;
}

std::vector<ZipTally::Entry> ZipTally::zipCodes() const {
    return entries(zipCodes_);
}
std::vector<ZipTally::Entry> ZipTally::otherKeys() const {
    return entries(others_);
}

QString ZipTally::reportLine(const QString& key, std::uint64_t count) {
    // Key "12345" with count 1234 gives "12345     1,234"; keys longer than ten characters are
    // cut.
    return key.left(10).leftJustified(10, u' ') + thousands(count);
}

QStringList ZipTally::reportLines() const {
    QStringList lines;
    // When nothing was counted there are no lines at all, not even the separators.
    if (zipCodes_.empty() && others_.empty() && blanks_ == 0) return lines;
    for (const Entry& e : zipCodes()) lines << reportLine(e.key, e.count);
    lines << QString() << QString();
    for (const Entry& e : otherKeys()) lines << reportLine(e.key, e.count);
    if (blanks_ > 0) lines << reportLine(QStringLiteral("BLANK"), blanks_);
    return lines;
}

std::optional<ZipTally> ZipCountRun::run(const ProgressFn& progress) {
    KeepOrderAndRecord keep(table_);
    std::optional<xbase::Expression> query;
    // An empty query lets every record count, subject to the deleted switch.
    if (!table_.query().empty()) {
        query = xbase::Expression::compile(table_.query(), table_.layout(), table_.codePage());
    }
    xbase::EvalSettings settings;
    settings.exact = table_.exact();
    const bool withDeleted = table_.showDeleted();
    const xbase::Field& zip = table_.layout()[table_.requireField("ZIP")];
    // Counted by the key's bytes in the table's code page; each distinct key
    // is decoded once at the end.
    std::unordered_map<std::string, std::uint64_t> counts;
    std::string key;
    bool cancelled = false;
    table_.scan([&](const xbase::RecordView& record) {
        const std::uint32_t recNo = record.recNo;
        // A '*' in the first byte marks a record deleted; such records count only when the table
        // shows deleted ones.
        if ((withDeleted || record.data[0] != '*') &&
            (!query || query->evaluateLogical(record, settings))) {
            const char* bytes = record.data + zip.offset;
            std::size_t length = std::size_t(zip.width);
            while (length > 0 && bytes[length - 1] == ' ') --length;
            key.assign(bytes, std::min<std::size_t>(length, kKeyLength));
            ++counts[key];
        }
        // Progress and the cancel flag are looked at only on record numbers that are multiples of
        // 100.
        if (recNo % 100 == 0) {
            if (progress) progress(recNo);
            if (cancel_) cancelled = true;
        }
        return !cancelled;
    });
    // The second test catches a cancel asked for after the last checkpoint, so a late cancel still
    // discards the count.
    if (cancelled || cancel_) return std::nullopt;
    ZipTally tally(digits_);
    for (const auto& [bytes, count] : counts) {
        // keyOf cuts the decoded text to five characters again.
        tally.add(ZipTally::keyOf(QString::fromStdString(table_.codePage().toUtf8(bytes))), count);
    }
    return tally;
}

}  // namespace vm
