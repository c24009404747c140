#pragma once
// The envelope layouts: rows of ENVELOPE.DBF, each naming its size and the
// layout file in sysdata that holds its objects.

#include <QSizeF>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "envelopes/envelope_sizes.h"
#include "layout/layout_files.h"

namespace xbase {
class Table;
}

namespace vm {

struct EnvelopeLayout {
    QString description = QStringLiteral("Envelope #10");
    int paperNumber = kEnvelope10;
    QString layoutFile;

    QSizeF inches() const { return envelopeInches(paperNumber); }
    bool operator==(const EnvelopeLayout&) const = default;
};

// What the design window keeps of a typed description.
inline constexpr int kEnvelopeDescriptionLength = 50;
QString keptEnvelopeDescription(const QString& typed);

// The current row as a layout. Without a current row (an empty table, or
// past the end) the description and size fall back to a #10 envelope and
// the file name stays what `previous` had.
EnvelopeLayout readEnvelopeLayout(const xbase::Table& table, const EnvelopeLayout& previous = {});

// A row never names a layout file that is missing or half written because
// of us: a layout is saved before the row naming it, a clone's file is
// copied before its row, and a deleted layout takes its file with it.
class EnvelopeStore {
public:
    // Writes the layout to the path given; false with a message on failure.
    using SaveLayout = std::function<StoreOutcome(const QString& path)>;

    EnvelopeStore(xbase::Table& table, QString sysdataDir);

    struct Entry {
        std::uint32_t recNo;
        EnvelopeLayout layout;
    };
    // The layouts not deleted, in the table's order.
    std::vector<Entry> entries() const;

    std::optional<QString> layoutPath(const EnvelopeLayout& layout) const;
    bool layoutExists(const EnvelopeLayout& layout) const;
    // Gives the layout a free file name; false when none is left.
    bool takeNewLayoutFile(EnvelopeLayout& layout) const;

    // Saves the objects under the layout's file name (taking one when it
    // has none), then appends (no recNo) or rewrites the row, which stays
    // current.
    StoreOutcome save(std::optional<std::uint32_t> recNo, EnvelopeLayout& layout,
                      const SaveLayout& saveLayout);
    // Deletes the row and then its layout file.
    StoreOutcome remove(std::uint32_t recNo);
    // A new row "Clone of " + the description, with a byte copy of the
    // layout file under a new name; refused when the file is missing.
    StoreOutcome clone(std::uint32_t recNo, std::uint32_t* cloneRecNo = nullptr);

    static QString cloneDescription(const QString& description);
    static QString missingLayoutMessage();

private:
    StoreOutcome writeRow(std::optional<std::uint32_t> recNo, const EnvelopeLayout& layout);

    xbase::Table& table_;
    LayoutFiles files_;
};

}  // namespace vm
