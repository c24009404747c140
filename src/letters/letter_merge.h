#pragma once
// The merge of a form letter: every [Field] of the letter replaced by the
// value of one address record.

#include <QDate>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class QTextDocument;

namespace vm {

class RecordSource;

// The merge fields in the order the merge replaces them. A value may hold
// the token of a field later in the list; that token is replaced in turn.
const QStringList& mergeFieldNames();

// The merge fields in the order the letter editor offers them.
const QStringList& offeredMergeFieldNames();

// "Mr. John Q. Public " : prefix, first name, middle initial with a full
// stop, last name, each that is not empty followed by one space.
QString nameLine(const RecordSource& record);

// The name line, title and organisation, street lines, city line and
// country, each that is not empty followed by a line break.
QString addressBlock(const RecordSource& record);

// What the dates of a merge come to.
struct MergeDates {
    QDate today;
    QString shortDatePattern;  // the settings file's pattern, "mm/dd/yyyy" style
};

using MergeValues = std::vector<std::pair<QString, QString>>;

// Every merge field's name and value for the record, in merge order.
MergeValues mergeValues(const RecordSource& record, const MergeDates& dates);

// Replaces every "[name]" of the document, field after field in the order
// given, matching letter case exactly. The value takes the character format
// of the token's first character; an empty value removes the token. Returns
// the number of tokens replaced.
int mergeDocument(QTextDocument& document, const MergeValues& values);

}  // namespace vm
