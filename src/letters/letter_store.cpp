/*
 * Reads and writes the user's letters as table rows with a DESCRIPT field and an RTF memo. Every
 * read that positions the table (letter, and entries through forEachLiveRow) moves its current
 * record. save writes through writeLayoutRow with the body passed through storedLetterBody. clone
 * reads a row and appends it as a new one, and remove deletes, commits and flushes.
 */
#include "letters/letter_store.h"

#include "core/field_text.h"
#include "layout/layout_rows.h"
#include "xbase/table.h"

namespace vm {

namespace {

const QString kWhat = QStringLiteral("letter");

}  // namespace

// Examples: "ab" becomes "ab\r\n", whose 4 bytes get a space before the CR LF, giving "ab \r\n".
// "abc" becomes "abc\r\n" (5 bytes) and stays that way. "abc\n" (4 bytes) becomes "abc \n". An
// empty body stays empty.
QByteArray storedLetterBody(QByteArray rtf) {
    // Text read as lines and written back ends each line with CR LF.
    if (!rtf.isEmpty() && !rtf.endsWith('\n')) rtf += "\r\n";
    if (!rtf.isEmpty() && rtf.size() % 4 == 0) {
        const qsizetype lineEnd = rtf.endsWith("\r\n") ? rtf.size() - 2 : rtf.size() - 1;
        rtf.insert(lineEnd, ' ');
    }
    return rtf;
}

LetterStore::LetterStore(xbase::Table& table) : table_(table) {}

std::vector<LetterStore::Entry> LetterStore::entries() const {
    std::vector<Entry> all;
    forEachLiveRow(table_, [&](std::uint32_t recNo) {
        all.push_back({recNo, fieldText(table_, "DESCRIPT")});
    });
    return all;
}

// Only the query is trimmed, not the stored description. The rows are read again on each call, and
// the first match in record order wins.
std::optional<LetterStore::Entry> LetterStore::find(const QString& description) const {
    for (Entry& entry : entries()) {
        if (entry.description.compare(description.trimmed(), Qt::CaseInsensitive) == 0) {
            return std::move(entry);
        }
    }
    return std::nullopt;
}

std::optional<Letter> LetterStore::letter(std::uint32_t recNo) const {
    // A number of 0 or past the record count returns nothing without moving the table.
    if (recNo == 0 || recNo > table_.recordCount()) return std::nullopt;
    table_.go(recNo);
    if (table_.isDeleted()) return std::nullopt;
    Letter letter;
    letter.description = fieldText(table_, "DESCRIPT");
    letter.rtf = QByteArray::fromStdString(table_.getMemo(table_.requireField("RTF")));
    return letter;
}

StoreOutcome LetterStore::save(std::optional<std::uint32_t> recNo, const Letter& letter) {
    return writeLayoutRow(
        table_, recNo,
        [&letter](xbase::Table& t) {
            setFieldText(t, "DESCRIPT", letter.description);
            const QByteArray body = storedLetterBody(letter.rtf);
            t.setMemo(t.requireField("RTF"), std::string_view(body.constData(), body.size()));
        },
        kWhat);
}

// Any exception from moving, deleting, committing or flushing becomes a failed outcome carrying
// its message. Success returns the default outcome.
StoreOutcome LetterStore::remove(std::uint32_t recNo) {
    try {
        table_.go(recNo);
        table_.deleteRecord();
        table_.commit();
        table_.flush();
    } catch (const std::exception& e) {
        return {
            false,
            QStringLiteral("The letter cannot be deleted: %1").arg(QString::fromUtf8(e.what()))};
    }
    return {};
}

StoreOutcome LetterStore::clone(std::uint32_t recNo, std::uint32_t* cloneRecNo) {
    // Reading the row moves the table to it. The save that follows appends a row, which then stays
    // current, so recNo() gives the clone's number.
    std::optional<Letter> copy = letter(recNo);
    if (!copy) return {false, QStringLiteral("The letter to clone is no longer there.")};
    copy->description = QStringLiteral("Clone of ") + copy->description;
    const StoreOutcome cloned = save(std::nullopt, *copy);
    if (cloned.ok && cloneRecNo) *cloneRecNo = table_.recNo();
    return cloned;
}

}  // namespace vm
