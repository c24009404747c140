#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "labels/label_setup.h"
#include "layout/layout_files.h"

namespace xbase {
class Table;
}

namespace vm {

// A row of LABEL.DBF, or of the stock templates, as a setup.
LabelSetup readLabelSetup(const xbase::Table& table);
// A template row: its description is the template's.
LabelSetup readLabelStock(const xbase::Table& table);
// Writes every field of the current row; lengths rounded to 3 decimals.
void writeLabelSetup(xbase::Table& table, const LabelSetup& setup);

// The label setups and their layout files in sysdata. A row never names a
// layout file that is missing or half written because of us: a layout is
// saved before the row that names it is written, a clone's file is copied
// before its row, and a deleted setup takes its file with it.
class LabelSetupStore {
public:
    // Writes the layout to the path given; false with a message on failure.
    using SaveLayout = std::function<StoreOutcome(const QString& path)>;

    LabelSetupStore(xbase::Table& table, QString sysdataDir);

    struct Entry {
        std::uint32_t recNo;
        LabelSetup setup;
    };
    // The setups not deleted, in the table's current order.
    std::vector<Entry> entries() const;

    // The layout file's full path; nothing when the row names no proper
    // layout file ("BIN" + five digits + ".L").
    std::optional<QString> layoutPath(const LabelSetup& setup) const;
    bool layoutExists(const LabelSetup& setup) const;
    // Gives the setup a free layout-file name; false when none is left.
    bool takeNewLayoutFile(LabelSetup& setup) const;

    // Saves the layout under the setup's file name (taking one when it has
    // none), then appends (recNo none) or rewrites the row.
    StoreOutcome save(std::optional<std::uint32_t> recNo, LabelSetup& setup,
                      const SaveLayout& saveLayout);
    // Deletes the row and its layout file.
    StoreOutcome remove(std::uint32_t recNo);
    // A copy of the row named "Clone of :" + its description, with a byte
    // copy of its layout under a new name. Fails when the layout is missing.
    StoreOutcome clone(std::uint32_t recNo, std::uint32_t* cloneRecNo = nullptr);

    static QString cloneDescription(const QString& description);
    static QString missingLayoutMessage();

private:
    StoreOutcome writeRow(std::optional<std::uint32_t> recNo, const LabelSetup& setup);

    xbase::Table& table_;
    LayoutFiles files_;
};

}  // namespace vm
