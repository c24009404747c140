#include "records/record_commands.h"

#include <QStringList>

#include "core/field_text.h"
#include "core/record_values.h"
#include "core/textutil.h"
#include "xbase/table.h"

namespace vm {

const QStringList& clonedFields() {
    static const QStringList fields = {
        QStringLiteral("LNAME"),  QStringLiteral("FNAME"),   QStringLiteral("MIDDLE"),
        QStringLiteral("PREFIX"), QStringLiteral("TITLE"),   QStringLiteral("ORG"),
        QStringLiteral("STREET"), QStringLiteral("STREET2"), QStringLiteral("CITY"),
        QStringLiteral("STATE"),  QStringLiteral("ZIP"),     QStringLiteral("COUNTRY"),
        QStringLiteral("PHONE"),  QStringLiteral("PHONE2"),  QStringLiteral("EMAIL"),
        QStringLiteral("FAX"),    QStringLiteral("CODES"),   QStringLiteral("DATE"),
        QStringLiteral("USER1"),  QStringLiteral("USER2")};
    return fields;
}

std::uint32_t cloneRecord(xbase::Table& table) {
    RecordValues values;
    for (const QString& field : clonedFields()) {
        const std::string name = field.toStdString();
        if (table.fieldIndex(name)) values.emplace_back(name, table.getString(name));
    }
    values.emplace_back("MEMO", table.getMemo(table.requireField("MEMO")));
    appendRecord(table, values);
    return table.recNo();
}

QString toggledTag(const QString& tag, const QString& globalTagId) {
    return tag == globalTagId ? QString() : globalTagId;
}

void toggleRecordTag(xbase::Table& table, const QString& globalTagId) {
    const QString tag = fieldText(table, "TAG");
    writeRecord(table, {{"TAG", toggledTag(tag, globalTagId).toStdString()}});
}

QString clipboardText(const std::function<QString(const char* field)>& value,
                      const ClipboardGroups& groups) {
    // The text and a blank, without leading blanks: parts that are empty
    // leave nothing behind.
    auto blankAfter = [](const QString& text) { return leftTrim(text + QLatin1Char(' ')); };
    QStringList lines;
    if (groups.name) {
        const QString middle = value("MIDDLE");
        const QString m = middle.trimmed().isEmpty() ? QString() : middle + QLatin1Char('.');
        lines << blankAfter(value("PREFIX")) + blankAfter(value("FNAME")) + blankAfter(m) +
                     blankAfter(value("LNAME"));
        lines << value("TITLE") << value("ORG");
    }
    if (groups.address) {
        lines << value("STREET") << value("STREET2");
        lines << blankAfter(value("CITY")) + QLatin1Char(' ') + blankAfter(value("STATE")) +
                     leftTrim(value("ZIP"));
        lines << blankAfter(value("COUNTRY"));
    }
    auto labelled = [&](const char* label, const char* field) {
        const QString text = value(field);
        if (!text.isEmpty()) lines << QLatin1String(label) + text;
    };
    if (groups.phones) {
        labelled("Phone  :", "PHONE");
        labelled("Phone 2:", "PHONE2");
    }
    if (groups.codes) labelled("Codes :", "CODES");
    if (groups.comments) {
        labelled("Comment 1 :", "USER1");
        labelled("Comment 2 :", "USER2");
    }
    QString text;
    for (const QString& line : lines) {
        if (line.isEmpty()) continue;
        const QString kept = line.left(clipboardLineLimit) + QStringLiteral("\r\n");
        if (text.size() + kept.size() > clipboardTextLimit) break;
        text += kept;
    }
    return text;
}

}  // namespace vm
