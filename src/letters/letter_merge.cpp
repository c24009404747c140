/*
 * Builds the values of a form letter's merge fields from one address record and writes them into a
 * rich-text document in place of "[Field]" tokens. Record fields are read by their stored names
 * (FNAME, STATE, USER1 and so on) through field(), and small helpers compose the name line, city
 * line and address block from them. mergeValues pairs each name of mergeFieldNames with the value
 * at the same index, so the two lists must stay in step. mergeDocument then walks those pairs in
 * order and replaces every matching token it finds.
 */
#include "letters/letter_merge.h"

#include <QLocale>
#include <QTextCursor>
#include <QTextDocument>

#include "core/shortdate.h"
#include "layout/record_source.h"

namespace vm {

namespace {

// A field the record lacks reads as an empty string, so no caller has to test for its absence.
QString field(const RecordSource& record, const char* name) {
    return record.text(QLatin1String(name)).value_or(QString());
}

// Only spaces are skipped, not tabs: "  ab" gives "ab", and a value of nothing but spaces gives an
// empty string.
QString withoutLeadingBlanks(const QString& text) {
    qsizetype start = 0;
    while (start < text.size() && text[start] == u' ') ++start;
    return text.mid(start);
}

// A part of the name line: the value and one space, leading blanks removed,
// so an empty value gives nothing.
QString namePart(const QString& value) {
    // The space is appended before stripping, so an empty value becomes " " and then nothing,
    // while "John" stays "John ".
    return withoutLeadingBlanks(value + u' ');
}

// Title and organisation are joined by a comma and two spaces; if either is empty the other stands
// alone, and if both are empty the result is empty.
QString titleAndOrganization(const RecordSource& record) {
    const QString title = field(record, "TITLE");
    const QString org = field(record, "ORG");
    if (title.isEmpty()) return org;
    if (org.isEmpty()) return title;
    return title + QStringLiteral(",  ") + org;
}

QString cityStateZip(const RecordSource& record) {
    const QString state = field(record, "STATE");
    const QString statePart = state.isEmpty() ? QString() : state + u' ';
    // Only the ends are trimmed, so inner spaces stay: "Springfield", "IL", "62701" give
    // "Springfield IL  62701", and with no state "Springfield  62701".
    return (field(record, "CITY") + u' ' + statePart + u' ' + field(record, "ZIP")).trimmed();
}

// The month abbreviations are the English ones whatever the locale: the
// letters are written in English.
QString longDate(QDate date) {
    // The C locale makes the month names English: a day in March always prints as "Mar", not the
    // user's own locale's name.
    return QLocale::c().toString(date, QStringLiteral("MMM d, yyyy"));
}

}  // namespace

// A function-local static, built once. mergeValues reads its values by the index of each name
// here, so adding, removing or moving a name needs the same change in that function's array.
const QStringList& mergeFieldNames() {
    static const QStringList names = {QStringLiteral("Full Name"),
                                      QStringLiteral("First"),
                                      QStringLiteral("Last"),
                                      QStringLiteral("Middle"),
                                      QStringLiteral("Prefix"),
                                      QStringLiteral("Title"),
                                      QStringLiteral("Organization"),
                                      QStringLiteral("Street"),
                                      QStringLiteral("Street 2"),
                                      QStringLiteral("City+State+Zip"),
                                      QStringLiteral("City"),
                                      QStringLiteral("State"),
                                      QStringLiteral("Province"),
                                      QStringLiteral("Zip"),
                                      QStringLiteral("Postal Code"),
                                      QStringLiteral("Country"),
                                      QStringLiteral("Phone"),
                                      QStringLiteral("Phone 2"),
                                      QStringLiteral("Fax"),
                                      QStringLiteral("E-Mail"),
                                      QStringLiteral("Today's Date"),
                                      QStringLiteral("Long Date"),
                                      QStringLiteral("Name and Address"),
                                      QStringLiteral("Comment 1"),
                                      QStringLiteral("Comment 2")};
    return names;
}

const QStringList& offeredMergeFieldNames() {
    // The same fields, the address block offered second, after the name.
    static const QStringList names = [] {
        // A copy, so the merge order of mergeFieldNames is left untouched.
        QStringList offered = mergeFieldNames();
        // Moves "Name and Address" to index 1, just after "Full Name"; "First" and the names after
        // it shift down by one.
        offered.move(offered.indexOf(QStringLiteral("Name and Address")), 1);
        return offered;
    }();
    return names;
}

// PREFIX "Mr.", FNAME "John", MIDDLE "Q", LNAME "Public" give "Mr. John Q. Public "; the full stop
// is added only to a middle name that is set, so a missing one leaves no stray ".".
QString nameLine(const RecordSource& record) {
    const QString middle = field(record, "MIDDLE");
    return namePart(field(record, "PREFIX")) + namePart(field(record, "FNAME")) +
           namePart(middle.isEmpty() ? middle : middle + u'.') + namePart(field(record, "LNAME"));
}

QString addressBlock(const RecordSource& record) {
    // The city line is built only when at least one of city, state or zip is set.
    const bool hasCityLine =
        !(field(record, "CITY") + field(record, "STATE") + field(record, "ZIP")).isEmpty();
    const QString lines[] = {nameLine(record),
                             titleAndOrganization(record),
                             field(record, "STREET"),
                             field(record, "STREET2"),
                             hasCityLine ? cityStateZip(record) : QString(),
                             field(record, "COUNTRY")};
    // Each line that is not empty ends with "\r\n", so the block ends with a break and skipped
    // lines leave no blank line; a record with none of these fields gives an empty block.
    QString block;
    for (const QString& line : lines) {
        if (!line.isEmpty()) block += line + QStringLiteral("\r\n");
    }
    return block;
}

MergeValues mergeValues(const RecordSource& record, const MergeDates& dates) {
    const QString state = field(record, "STATE");
    const QString zip = field(record, "ZIP");
    // The entries must match mergeFieldNames index by index. The "City+State+Zip" value here uses
    // single spaces, unlike the city line of the address block; "Province" repeats the state and
    // "Postal Code" repeats the zip.
    const QString values[] = {nameLine(record),
                              field(record, "FNAME"),
                              field(record, "LNAME"),
                              field(record, "MIDDLE"),
                              field(record, "PREFIX"),
                              field(record, "TITLE"),
                              field(record, "ORG"),
                              field(record, "STREET"),
                              field(record, "STREET2"),
                              (field(record, "CITY") + u' ' + state + u' ' + zip).trimmed(),
                              field(record, "CITY"),
                              state,
                              state,
                              zip,
                              zip,
                              field(record, "COUNTRY"),
                              field(record, "PHONE"),
                              field(record, "PHONE2"),
                              field(record, "FAX"),
                              field(record, "EMAIL"),
                              formatShortDate(dates.today, dates.shortDatePattern),
                              longDate(dates.today),
                              addressBlock(record),
                              field(record, "USER1"),
                              field(record, "USER2")};
    const QStringList& names = mergeFieldNames();
    MergeValues merged;
    merged.reserve(std::size(values));
    // Pairs are built by index over the names, so this array needs at least as many entries as
    // that list.
    for (qsizetype i = 0; i < names.size(); ++i) merged.emplace_back(names[i], values[i]);
    return merged;
}

int mergeDocument(QTextDocument& document, const MergeValues& values) {
    int replaced = 0;
    for (const auto& [name, value] : values) {
        const QString token = u'[' + name + u']';
        // Line breaks in a value (the address block's) start new paragraphs
        // in the paragraph's format.
        QString text = value;
        // Only "\n" is left, which insertText turns into a new paragraph; a "\r" would otherwise
        // stay in the text as a character.
        text.remove(u'\r');
        QTextCursor from(&document);
        for (;;) {
            // Search goes forward from `from`, matching letter case exactly; a null cursor means
            // no token is left for this field.
            QTextCursor found = document.find(token, from, QTextDocument::FindCaseSensitively);
            if (found.isNull()) break;
            // A separate cursor selects just the token's first character; charFormat reads the
            // character before the cursor's position, which here is that character, so the value
            // takes its format.
            QTextCursor first(&document);
            first.setPosition(found.selectionStart());
            first.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
            const QTextCharFormat format = first.charFormat();
            // Replaces the selected token; an empty value simply deletes it.
            found.insertText(text, format);
            ++replaced;
            // The search resumes after the value, so a value holding its own token is not found
            // again and the loop ends; a later field's token inside it is still found on that
            // field's pass.
            from = found;  // the next search starts after the inserted text
        }
    }
    return replaced;
}

}  // namespace vm
