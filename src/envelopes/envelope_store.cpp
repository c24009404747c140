#include "envelopes/envelope_store.h"

#include "core/field_text.h"
#include "layout/layout_rows.h"
#include "xbase/table.h"

namespace vm {

namespace {

QString text(const xbase::Table& t, const char* field) {
    return QString::fromStdString(t.getString(t.requireField(field))).trimmed();
}

}  // namespace

QString keptEnvelopeDescription(const QString& typed) {
    return typed.left(kEnvelopeDescriptionLength);
}

EnvelopeLayout readEnvelopeLayout(const xbase::Table& t, const EnvelopeLayout& previous) {
    if (!t.isOpen() || t.eof() || t.recordCount() == 0) {
        EnvelopeLayout fallback;
        fallback.layoutFile = previous.layoutFile;
        return fallback;
    }
    EnvelopeLayout layout;
    layout.description = text(t, "DESCRIPT");
    layout.paperNumber = int(t.getNumber(t.requireField("NUMBER")));
    layout.layoutFile = text(t, "BINARY");
    return layout;
}

EnvelopeStore::EnvelopeStore(xbase::Table& table, QString sysdataDir)
    : table_(table), files_(std::move(sysdataDir), LayoutFileKind::Envelope) {}

std::vector<EnvelopeStore::Entry> EnvelopeStore::entries() const {
    std::vector<Entry> all;
    forEachLiveRow(table_, [&](std::uint32_t recNo) {
        all.push_back({recNo, readEnvelopeLayout(table_)});
    });
    return all;
}

std::optional<QString> EnvelopeStore::layoutPath(const EnvelopeLayout& layout) const {
    return files_.path(layout.layoutFile);
}

bool EnvelopeStore::layoutExists(const EnvelopeLayout& layout) const {
    return files_.exists(layout.layoutFile);
}

bool EnvelopeStore::takeNewLayoutFile(EnvelopeLayout& layout) const {
    const auto name = files_.newName();
    if (!name) return false;
    layout.layoutFile = *name;
    return true;
}

StoreOutcome EnvelopeStore::writeRow(std::optional<std::uint32_t> recNo,
                                     const EnvelopeLayout& layout) {
    return writeLayoutRow(
        table_, recNo,
        [&layout](xbase::Table& t) {
            setFieldText(t, "DESCRIPT", layout.description);
            t.setNumber(t.requireField("NUMBER"), layout.paperNumber);
            setFieldText(t, "BINARY", layout.layoutFile);
        },
        QStringLiteral("envelope layout"));
}

StoreOutcome EnvelopeStore::save(std::optional<std::uint32_t> recNo, EnvelopeLayout& layout,
                                 const SaveLayout& saveLayout) {
    if (!layoutPath(layout) && !takeNewLayoutFile(layout)) {
        return {false, files_.noNameLeftMessage()};
    }
    const StoreOutcome saved = saveLayout(*layoutPath(layout));
    if (!saved.ok) return saved;
    return writeRow(recNo, layout);
}

StoreOutcome EnvelopeStore::remove(std::uint32_t recNo) {
    return removeLayoutRow(table_, recNo, files_, QStringLiteral("envelope layout"));
}

QString EnvelopeStore::cloneDescription(const QString& description) {
    return QStringLiteral("Clone of ") + description;
}

QString EnvelopeStore::missingLayoutMessage() {
    return QStringLiteral("Envelope definition file has been removed from the sysdata directory");
}

StoreOutcome EnvelopeStore::clone(std::uint32_t recNo, std::uint32_t* cloneRecNo) {
    table_.go(recNo);
    EnvelopeLayout copy = readEnvelopeLayout(table_);
    copy.description = cloneDescription(copy.description);
    const StoreOutcome cloned = cloneLayoutRow(
        files_, copy.layoutFile, [&] { return writeRow(std::nullopt, copy); },
        missingLayoutMessage());
    if (cloned.ok && cloneRecNo) *cloneRecNo = table_.recNo();
    return cloned;
}

}  // namespace vm
