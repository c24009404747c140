#pragma once
// The bulk-mail presort: the ZIP codes of the records about to be printed,
// grouped as bulk mail is handed in. First every 5-digit ZIP with ten or
// more pieces, then every 3-digit prefix with ten or more among the rest,
// then the rest by Area Distribution Center, and whatever is left under
// "** Unknown" - including records whose ZIP cannot be sorted at all, which
// are never dropped.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace vm {

struct AdcRow {
    const char* label;     // after "** ADC "
    const char* prefixes;  // 3-digit prefixes separated by single blanks
};
// The 96 rows in the order they are tried.
const std::vector<AdcRow>& adcTable();

// A heading and the ZIP keys (first five characters of a ZIP) under it.
struct PresortGroup {
    QString heading;  // "** 5-digit 12345", "** 3-digit 123", "** ADC ...", "** Unknown"
    QStringList keys;
};

// The ZIP key of a ZIP value, when it can be sorted: five characters from
// "00000" to "99999-999" whose first is a digit.
bool sortableZipKey(const QString& zip, QString* key = nullptr);

// Groups the counted keys (a key once per record). Keys left after the ADC
// rows come last under "** Unknown".
std::vector<PresortGroup> presortGroups(const QStringList& keysOfRecords);

// The groups as the lines of PRESORT.PSL, each ended by CR LF; a group
// without keys (only records that cannot be sorted) is left out.
QByteArray presortFileText(const std::vector<PresortGroup>& groups);

// One step of a presorted run: a separator label (heading set) or a record.
struct PresortStep {
    QString heading;
    std::uint32_t recNo = 0;
};

struct PresortRecord {
    std::uint32_t recNo;
    QString zip;
};

struct PresortPlan {
    std::vector<PresortGroup> groups;
    std::vector<PresortStep> steps;
    int unknownRecords = 0;  // printed under "** Unknown"
};

// The print order of the records: each group's heading, then its records key
// by key, each key's records in ZIP order (record number for equal ZIPs).
// Records whose ZIP cannot be sorted come last under "** Unknown" with those
// whose key fell in no group.
PresortPlan planPresort(const std::vector<PresortRecord>& records);

}  // namespace vm
