#pragma once
// How many records of the current selection carry each ZIP code.

#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "xbase/table.h"

namespace vm {

// The tallies of one count. A key (the first five characters of ZIP) of
// exactly five characters from "00000" to "99999-999" beginning with a
// digit is a ZIP code; any other non-empty key is another key; an empty
// ZIP counts as BLANK. Keys are told apart ignoring letter case.
class ZipTally {
public:
    // With 3 digits ZIP codes are counted by their first three characters
    // (other keys and BLANK as with 5).
    explicit ZipTally(int digits = 5) : digits_(digits == 3 ? 3 : 5) {}

    // The key of a ZIP value (its text without trailing blanks).
    static QString keyOf(const QString& zip);
    void add(const QString& key, std::uint64_t count = 1);

    struct Entry {
        QString key;
        std::uint64_t count;
    };
    // ZIP codes in order, then the other keys in order, then BLANK when
    // there were empty ZIPs.
    std::vector<Entry> zipCodes() const;
    std::vector<Entry> otherKeys() const;
    std::uint64_t blanks() const { return blanks_; }

    // The report's lines: the ZIP codes, two empty lines, the other keys,
    // then "BLANK". Each is the key padded or cut to ten characters and the
    // count with thousands separators. Nothing at all when nothing was
    // counted.
    QStringList reportLines() const;
    static QString reportLine(const QString& key, std::uint64_t count);

private:
    // Text order ignoring letter case.
    struct IgnoringCase {
        bool operator()(const QString& a, const QString& b) const {
            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
        }
    };
    using List = std::map<QString, Entry, IgnoringCase>;
    static std::vector<Entry> entries(const List& list);

    List zipCodes_;
    List others_;
    std::uint64_t blanks_ = 0;
    int digits_;
};

// One count over the records that pass the table's query (the user's
// filter and the exclusion of ISDEL) and its Deleted switch. The table's
// order and current record are as before afterwards, however the count
// ends.
class ZipCountRun {
public:
    explicit ZipCountRun(xbase::Table& table, int digits = 5) : table_(table), digits_(digits) {}
    // Called with the record number every 100 records read.
    using ProgressFn = std::function<void(std::uint32_t recNo)>;
    // Nothing when cancelled.
    std::optional<ZipTally> run(const ProgressFn& progress = {});
    // Stops after the record being read.
    void requestCancel() { cancel_ = true; }

private:
    xbase::Table& table_;
    int digits_;
    std::atomic<bool> cancel_ = false;
};

}  // namespace vm
