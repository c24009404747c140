#include "core/shortdate.h"

#include <QLocale>

#include <algorithm>

namespace vm {

namespace {

bool isQuote(QChar c) {
    return c == u'\'' || c == u'"';
}

qsizetype runLength(QStringView text, qsizetype from, auto&& sameLetter) {
    qsizetype end = from;
    while (end < text.size() && sameLetter(text[end])) ++end;
    return end - from;
}

// Reads a quoted literal starting at text[from] (the opening quote). Returns
// its content and moves `from` past the closing quote; a doubled quote with
// nothing between is the quote character itself.
QString readQuoted(QStringView text, qsizetype& from) {
    const QChar quote = text[from];
    if (from + 1 < text.size() && text[from + 1] == quote) {
        from += 2;
        return QString(quote);
    }
    QString literal;
    ++from;
    while (from < text.size()) {
        if (text[from] == quote) {
            if (from + 1 < text.size() && text[from + 1] == quote) {
                literal += quote;
                from += 2;
                continue;
            }
            ++from;
            return literal;
        }
        literal += text[from++];
    }
    return literal;
}

struct Number {
    int value = 0;
    int digits = 0;
};

std::optional<Number> readNumber(QStringView text, qsizetype& pos, int maxDigits) {
    Number number;
    while (number.digits < maxDigits && pos < text.size() && text[pos] >= u'0' &&
           text[pos] <= u'9') {
        number.value = number.value * 10 + (text[pos].unicode() - u'0');
        ++number.digits;
        ++pos;
    }
    if (number.digits == 0) return std::nullopt;
    return number;
}

int widenTwoDigitYear(int twoDigits, int referenceYear) {
    const int earliest = referenceYear - 50;
    const int year = earliest - earliest % 100 + twoDigits;
    return year < earliest ? year + 100 : year;
}

QString padded(int value, int width) {
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// Letters and quotes go between quotes, so none is read as a date field.
QString asPatternLiteral(QStringView literal) {
    QString text;
    bool quoting = false;
    for (QChar c : literal) {
        const bool needsQuotes = c.isLetter() || isQuote(c);
        if (needsQuotes != quoting) {
            text += u'\'';
            quoting = needsQuotes;
        }
        text += c;
        if (c == u'\'') text += u'\'';
    }
    if (quoting) text += u'\'';
    return text;
}

}  // namespace

ShortDatePattern::ShortDatePattern(QStringView pattern) {
    qsizetype pos = 0;
    while (pos < pattern.size()) {
        const QChar letter = pattern[pos].toLower();
        if (isQuote(pattern[pos])) {
            appendLiteral(readQuoted(pattern, pos));
            continue;
        }
        if (letter != u'd' && letter != u'm' && letter != u'y') {
            appendLiteral(pattern.mid(pos, 1));
            ++pos;
            continue;
        }
        const auto letters =
            runLength(pattern, pos, [&](QChar c) { return c.toLower() == letter; });
        const Part part = letter == u'd' ? Part::Day : letter == u'm' ? Part::Month : Part::Year;
        tokens_.push_back({part, int(letters), {}});
        pos += letters;
    }
}

void ShortDatePattern::appendLiteral(QStringView text) {
    if (!tokens_.empty() && tokens_.back().part == Part::Literal)
        tokens_.back().literal += text;
    else
        tokens_.push_back({Part::Literal, 0, text.toString()});
}

bool ShortDatePattern::isComplete() const {
    auto count = [this](Part part) {
        return std::count_if(tokens_.begin(), tokens_.end(),
                             [part](const Token& t) { return t.part == part; });
    };
    return count(Part::Day) == 1 && count(Part::Month) == 1 && count(Part::Year) == 1;
}

QString ShortDatePattern::format(QDate date) const {
    if (!date.isValid()) return {};
    QString text;
    for (const Token& token : tokens_) {
        switch (token.part) {
            case Part::Day:
                text += padded(date.day(), token.letters >= 2 ? 2 : 1);
                break;
            case Part::Month:
                text += padded(date.month(), token.letters >= 2 ? 2 : 1);
                break;
            case Part::Year:
                text += token.letters <= 2 ? padded(date.year() % 100, 2) : padded(date.year(), 4);
                break;
            case Part::Literal:
                text += token.literal;
                break;
        }
    }
    return text;
}

std::optional<QDate> ShortDatePattern::parse(QStringView text, int referenceYear) const {
    if (!isComplete()) return std::nullopt;

    while (!text.isEmpty() && text.front() == u' ') text = text.mid(1);
    while (!text.isEmpty() && text.back() == u' ') text.chop(1);

    int day = 0, month = 0, year = 0;
    qsizetype pos = 0;
    for (const Token& token : tokens_) {
        if (token.part == Part::Literal) {
            if (!text.mid(pos).startsWith(token.literal, Qt::CaseInsensitive)) return std::nullopt;
            pos += token.literal.size();
            continue;
        }
        const int maxDigits = token.part == Part::Year ? 4 : 2;
        const auto number = readNumber(text, pos, maxDigits);
        if (!number) return std::nullopt;
        switch (token.part) {
            case Part::Day:
                day = number->value;
                break;
            case Part::Month:
                month = number->value;
                break;
            case Part::Year:
                year = number->digits <= 2 ? widenTwoDigitYear(number->value, referenceYear)
                                           : number->value;
                break;
            case Part::Literal:
                break;
        }
    }
    if (pos != text.size()) return std::nullopt;

    const QDate date(year, month, day);
    if (!date.isValid()) return std::nullopt;
    return date;
}

QString formatShortDate(QDate date, QStringView pattern) {
    return ShortDatePattern(pattern).format(date);
}

std::optional<QDate> parseShortDate(QStringView text, QStringView pattern) {
    return parseShortDate(text, pattern, QDate::currentDate().year());
}

std::optional<QDate> parseShortDate(QStringView text, QStringView pattern, int referenceYear) {
    return ShortDatePattern(pattern).parse(text, referenceYear);
}

QString shortDatePatternFromQtFormat(QStringView qtFormat) {
    QString pattern;
    QString literal;
    auto flushLiteral = [&] {
        pattern += asPatternLiteral(literal);
        literal.clear();
    };

    qsizetype pos = 0;
    while (pos < qtFormat.size()) {
        const QChar c = qtFormat[pos];
        if (c == u'\'') {
            literal += readQuoted(qtFormat, pos);
            continue;
        }
        if (c != u'd' && c != u'M' && c != u'y') {
            literal += c;
            ++pos;
            continue;
        }
        const auto letters = runLength(qtFormat, pos, [c](QChar other) { return other == c; });
        pos += letters;
        if (c != u'y' && letters > 2) return defaultShortDatePattern.toString();  // names
        flushLiteral();
        if (c == u'y')
            pattern += u"yyyy";
        else
            pattern += QString(letters, c == u'd' ? u'd' : u'm');
    }
    flushLiteral();

    if (!ShortDatePattern(pattern).isComplete()) return defaultShortDatePattern.toString();
    return pattern;
}

QString systemShortDatePattern() {
    return shortDatePatternFromQtFormat(QLocale::system().dateFormat(QLocale::ShortFormat));
}

}  // namespace vm
