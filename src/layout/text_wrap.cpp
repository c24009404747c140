/*
 * Wraps caption text to a width in layout pixels. wrapLines splits each item at its line breaks
 * and passes every non-empty line to wrapOne, which fills lines word by word using the layout
 * measuring device. A word wider than the line goes to breakLongWord, which splits it between
 * characters. All pieces are appended in order to one output list.
 */
#include "text_wrap.h"

#include <QFontMetrics>
#include <QRegularExpression>

#include "layout_units.h"

namespace vm {

QStringList splitLines(const QString& text) {
    // CR LF is tried first so that it counts as one break; "a\r\nb" gives two lines, not three.
    static const QRegularExpression breaks("\r\n|\n|\r");
    return text.split(breaks);
}

namespace {

// Breaks one word that is wider than the line by characters.
void breakLongWord(const QString& word, const QFontMetrics& fm, int width, QStringList& out,
                   QString& line) {
    // `line` comes in partly filled and goes out holding the last piece. A single character wider
    // than the width still takes a line of its own, because an empty line is never flushed.
    for (QChar ch : word) {
        if (!line.isEmpty() && fm.horizontalAdvance(line + ch) > width) {
            out << line;
            line.clear();
        }
        line += ch;
    }
}

void wrapOne(const QString& text, const QFontMetrics& fm, int width, QStringList& out) {
    const QStringList words = text.split(' ');
    QString line;
    bool started = false;
    for (const QString& word : words) {
        // `started` separates "no word yet" from an empty line, so the empty words that
        // consecutive blanks produce keep their blanks in the line.
        const QString candidate = started ? line + ' ' + word : word;
        if (fm.horizontalAdvance(candidate) <= width) {
            line = candidate;
            started = true;
            continue;
        }
        if (started && !line.isEmpty()) out << line;
        line.clear();
        if (fm.horizontalAdvance(word) > width) {
            breakLongWord(word, fm, width, out, line);
        } else {
            line = word;
        }
        started = true;
    }
    // The last line is always added, even when it is empty.
    out << line;
}

}  // namespace

QStringList wrapLines(const QStringList& lines, const QFont& font, int width) {
    const QFontMetrics fm(font, const_cast<QPaintDevice*>(layoutMeasureDevice()));
    QStringList out;
    for (const QString& item : lines) {
        for (const QString& line : splitLines(item)) {
            // Empty lines and a width of zero or less are passed on unwrapped.
            if (line.isEmpty() || width <= 0) {
                out << line;
                continue;
            }
            wrapOne(line, fm, width, out);
        }
    }
    return out;
}

}  // namespace vm
