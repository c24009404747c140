#pragma once
// The user's reports: rows of REPORT.DBF, each naming its page in words and
// the layout file in sysdata that holds its bands and settings.

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "layout/layout_files.h"

namespace xbase {
class Table;
}

namespace vm {

struct ReportDefinition {
    QString description = QStringLiteral("<new report>");
    QString layoutText = QStringLiteral("Letter Size, Portrait");
    QString layoutFile;

    bool operator==(const ReportDefinition&) const = default;
};

inline constexpr int kReportDescriptionLength = 60;

// The current row; a new report's values without one.
ReportDefinition readReportDefinition(const xbase::Table& table);

// A row never names a layout file that is missing or half written because
// of us: the file is written before the row naming it, a clone's file is
// copied before its row, and a deleted report takes its file with it.
class ReportStore {
public:
    using SaveLayout = std::function<StoreOutcome(const QString& path)>;

    ReportStore(xbase::Table& table, QString sysdataDir);

    struct Entry {
        std::uint32_t recNo;
        ReportDefinition report;
    };
    // The reports not deleted, in the table's order.
    std::vector<Entry> entries() const;
    // The first report of that description, without regard to case.
    std::optional<Entry> find(const QString& description) const;

    std::optional<QString> layoutPath(const ReportDefinition& report) const;
    bool layoutExists(const ReportDefinition& report) const;

    // Writes the layout under the report's file name (taking a free one
    // when it has none), then appends (no recNo) or rewrites the row,
    // which stays current.
    StoreOutcome save(std::optional<std::uint32_t> recNo, ReportDefinition& report,
                      const SaveLayout& saveLayout);
    // Deletes the row and then its layout file.
    StoreOutcome remove(std::uint32_t recNo);
    // A new row "Clone of " + the description with a byte copy of the
    // layout file; refused when the file is missing.
    StoreOutcome clone(std::uint32_t recNo, std::uint32_t* cloneRecNo = nullptr);

    static QString missingLayoutMessage();

private:
    StoreOutcome writeRow(std::optional<std::uint32_t> recNo, const ReportDefinition& report);

    xbase::Table& table_;
    LayoutFiles files_;
};

}  // namespace vm
