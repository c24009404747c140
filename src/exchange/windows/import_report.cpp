/*
 * Builds the end-of-import message line by line from an ImportResult. The outcome and any failure
 * text come first, then counts of cut, refused and skipped values named with the caller's position
 * word. Then come the notes and the issues, each list capped at kShownIssues with the rest
 * counted. The lines are joined with newlines.
 */
#include "exchange/windows/import_report.h"

#include <QStringList>

namespace vm {

namespace {

// "lines", "records", "cards".
QString plural(const QString& word) {
    // Only appends an s, so positionWord must have a regular plural, such as "record" giving
    // "records".
    return word + u's';
}

}  // namespace

QString importReport(const ImportResult& result, const QString& positionWord) {
    QStringList lines{result.message};
    if (result.failure != ImportResult::Failure::None && !result.failureText.isEmpty())
        lines << result.failureText;
    const ImportCounts& n = result.counts;
    if (n.cutValues > 0) {
        lines << QStringLiteral("Values cut to the width of their field: %1 (in %2 records).")
                     .arg(n.cutValues)
                     .arg(n.cutRows);
    }
    if (n.refused > 0) {
        lines << QStringLiteral("%1 not imported, for a value the address file cannot hold: %2.")
                     .arg(plural(positionWord), QString::number(n.refused));
        // The sentence opens with the plural word in lower case, so its first letter is raised:
        // "records" gives "Records not imported...".
        lines.last()[0] = lines.last()[0].toUpper();
    }
    if (n.skipped > 0) {
        lines << QStringLiteral("%1 skipped: %2.")
                     .arg(plural(positionWord), QString::number(n.skipped));
        lines.last()[0] = lines.last()[0].toUpper();
    }
    // Notes and issues are capped separately, so up to twice kShownIssues lines can be listed.
    for (std::size_t i = 0; i < result.notes.size() && int(i) < kShownIssues; ++i) {
        lines << result.notes[i];
    }
    if (result.notes.size() > std::size_t(kShownIssues)) {
        lines << QStringLiteral("... and %1 more passed over in the file.")
                     .arg(result.notes.size() - std::size_t(kShownIssues));
    }
    // issuesLeftOut counts issues not kept in result.issues. For example, 12 kept and 30 left out
    // make 42, so 10 are listed followed by "... and 32 more."
    const qint64 issues = qint64(result.issues.size()) + result.issuesLeftOut;
    // A blank line sets the issues apart from the summary above.
    if (issues > 0) lines << QString();
    for (std::size_t i = 0; i < result.issues.size() && int(i) < kShownIssues; ++i) {
        lines << result.issues[i].text;
    }
    if (issues > kShownIssues) {
        lines << QStringLiteral("... and %1 more.").arg(issues - kShownIssues);
    }
    return lines.join(u'\n');
}

}  // namespace vm
