/*
 * Finds misspelt words in a QTextDocument one at a time. findFrom walks the paragraphs from a
 * position, cuts each one into words, passes over bracketed, digit-bearing and known words, and
 * keeps the first word left as the selection cursor word_ along with its text and suggestions;
 * when none is left it sets finished_. replace, skip and add each resume findFrom after the
 * current word, so the session only moves forward, and current() gives nothing until start() has
 * run.
 */
#include "letters/spell_session.h"

#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <algorithm>
#include <utility>
#include <vector>

#include "letters/spell_checker.h"

namespace vm {

namespace {

using Range = std::pair<int, int>;  // start, end

// The spans from each "[" to the next "]"; an unclosed "[" hides nothing.
std::vector<Range> bracketedSpans(const QString& text) {
    std::vector<Range> spans;
    // Each "[" pairs with the first "]" after it and the search goes on after that "]", so "a [b
    // [c] d]" gives one span from 2 to 7 and the last "]" closes nothing.
    for (qsizetype open = text.indexOf(QLatin1Char('[')); open >= 0;) {
        const qsizetype close = text.indexOf(QLatin1Char(']'), open + 1);
        if (close < 0) break;
        spans.emplace_back(int(open), int(close));
        open = text.indexOf(QLatin1Char('['), close + 1);
    }
    return spans;
}

bool insideBrackets(const std::vector<Range>& spans, int position) {
    return std::any_of(spans.begin(), spans.end(), [position](const Range& span) {
        // The bracket characters themselves are outside the span: in "[First]" the span is 0..6
        // and the word starting at 1 lies inside.
        return span.first < position && position < span.second;
    });
}

bool worthChecking(QStringView word) {
    bool hasLetter = false;
    for (const QChar c : word) {
        // A single digit rules out the whole word, and a word with no letter at all, such as "--",
        // is passed over as well.
        if (c.isDigit()) return false;
        hasLetter = hasLetter || c.isLetter();
    }
    return hasLetter;
}

// The words of a paragraph's text from `from` on, as ranges in the text.
std::vector<Range> wordsFrom(const QString& text, int from) {
    std::vector<Range> words;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    finder.setPosition(from);
    // Only pieces that begin at a StartOfItem boundary are kept, so spaces and punctuation between
    // words are passed over.
    while (finder.position() >= 0 && finder.position() < text.size()) {
        const int start = int(finder.position());
        const bool startsWord = finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem;
        if (finder.toNextBoundary() < 0) break;
        if (startsWord) words.emplace_back(start, int(finder.position()));
    }
    return words;
}

}  // namespace

SpellSession::SpellSession(QTextDocument& document, SpellChecker& checker)
    : document_(document), checker_(checker) {}

void SpellSession::start() {
    finished_ = false;
    findFrom(0);
}

std::optional<Misspelling> SpellSession::current() const {
    if (finished_ || word_.isNull()) return std::nullopt;
    return Misspelling{shownWord_, word_.selectionStart(), word_.selectionEnd(), suggestions_};
}

void SpellSession::findFrom(int position) {
    for (QTextBlock block = document_.findBlock(position); block.isValid(); block = block.next()) {
        const QString text = block.text();
        const std::vector<Range> brackets = bracketedSpans(text);
        // The offset counts only in the first paragraph; later paragraphs give a negative offset,
        // which max turns into 0.
        for (const auto& [start, end] : wordsFrom(text, std::max(0, position - block.position()))) {
            const QString word = text.mid(start, end - start);
            if (insideBrackets(brackets, start) || !worthChecking(word) || checker_.isKnown(word)) {
                continue;
            }
            // word_ is a fresh cursor holding the word as its selection.
            word_ = QTextCursor(&document_);
            word_.setPosition(block.position() + start);
            word_.setPosition(block.position() + end, QTextCursor::KeepAnchor);
            shownWord_ = word;
            suggestions_ = checker_.suggestions(word);
            return;
        }
    }
    // Reaching the end clears the word and marks the session finished, so current() gives nothing
    // from then on.
    word_ = QTextCursor();
    shownWord_.clear();
    suggestions_.clear();
    finished_ = true;
}

void SpellSession::replace(const QString& text) {
    // Nothing happens before start() or after the end.
    if (!current()) return;
    // The word was changed by other means since it was found: look at it again.
    if (word_.selectedText() != shownWord_) return findFrom(word_.selectionStart());
    if (text != shownWord_) {
        // Selecting one character forward makes charFormat() give the format of the word's first
        // character.
        QTextCursor first(&document_);
        first.setPosition(word_.selectionStart());
        first.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        // The edit block makes the replacement a single undo step.
        word_.beginEditBlock();
        word_.insertText(text, first.charFormat());
        word_.endEditBlock();
    }
    // After an insert the cursor stands after the new text, so the search goes on after it;
    // unchanged text continues after the word.
    findFrom(word_.selectionEnd());
}

void SpellSession::skip() {
    if (current()) findFrom(word_.selectionEnd());
}

bool SpellSession::add(QString& error) {
    if (!current()) return true;
    // On failure the word stays current and no search is made.
    if (!checker_.addWord(shownWord_, error)) return false;
    findFrom(word_.selectionEnd());
    return true;
}

}  // namespace vm
