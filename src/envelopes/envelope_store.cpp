#include "envelopes/envelope_store.h"

#include <QFile>

#include "xbase/table.h"

namespace vm {

namespace {

QString text(const xbase::Table& t, const char* field) {
    return QString::fromStdString(t.getString(t.requireField(field))).trimmed();
}

void setText(xbase::Table& t, const char* field, const QString& value) {
    const std::size_t at = t.requireField(field);
    const auto width = std::size_t(t.layout().fields()[at].width);
    t.setString(at, value.left(int(width)).toStdString());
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
    const std::uint32_t at = table_.recNo();
    for (table_.first(); !table_.eof(); table_.next()) {
        if (!table_.isDeleted()) all.push_back({table_.recNo(), readEnvelopeLayout(table_)});
    }
    table_.go(at);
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
    try {
        if (recNo) {
            table_.go(*recNo);
        } else {
            table_.append();
        }
        setText(table_, "DESCRIPT", layout.description);
        table_.setNumber(table_.requireField("NUMBER"), layout.paperNumber);
        setText(table_, "BINARY", layout.layoutFile);
        table_.commit();
        table_.flush();
    } catch (const std::exception& e) {
        table_.revert();
        return {false, QStringLiteral("The envelope layout cannot be stored: %1")
                           .arg(QString::fromUtf8(e.what()))};
    }
    return {};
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
    table_.go(recNo);
    const EnvelopeLayout layout = readEnvelopeLayout(table_);
    try {
        table_.deleteRecord();
        table_.commit();
        table_.flush();
    } catch (const std::exception& e) {
        return {false, QStringLiteral("The envelope layout cannot be deleted: %1")
                           .arg(QString::fromUtf8(e.what()))};
    }
    // The row goes first: a file left by a failed removal is only unused.
    // A file another row still names (rows copied by other means) stays.
    for (const Entry& other : entries()) {
        if (layoutPath(other.layout) == layoutPath(layout)) return {};
    }
    return files_.remove(layout.layoutFile);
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
    if (!layoutExists(copy)) return {false, missingLayoutMessage()};
    copy.description = cloneDescription(copy.description);
    QString error;
    const auto copied = files_.copyToNewName(copy.layoutFile, &error);
    if (!copied) return {false, error};
    copy.layoutFile = *copied;
    const StoreOutcome written = writeRow(std::nullopt, copy);
    if (!written.ok) {
        QFile::remove(*layoutPath(copy));
        return written;
    }
    if (cloneRecNo) *cloneRecNo = table_.recNo();
    return {};
}

}  // namespace vm
