/*
 * Parses vCard bytes into VCard records as a pipeline: splitLines cuts the bytes into numbered
 * physical lines, unfold joins folded and quoted-printable continuations into content lines,
 * parseProperty splits each into name, parameters and raw value, and valueText decodes the value
 * before apply stores it in the open card. readVCards drives this with a small state machine over
 * BEGIN and END markers that tracks whether a card is open and how deep nested cards go. Problems
 * are collected with their line instead of stopping the read, so a damaged file still yields the
 * cards it holds.
 */
#include "vcard_reader.h"

#include <QByteArray>
#include <QStringDecoder>
#include <cstring>
#include <string>

#include "exchange/text_encoding.h"

namespace vm {

namespace {

// A line's bytes without its terminator, viewing the caller's buffer, and its 1-based number in
// the file.
struct PhysicalLine {
    std::string_view text;
    qint64 number;
};

// A property after unfolding: its bytes and the line it starts on.
struct ContentLine {
    std::string text;
    qint64 line;
    // Set from the first physical line only; it decides whether a trailing "=" joins the next
    // line.
    bool quotedPrintable;
};

struct Parameter {
    QString key;         // upper case
    QStringList values;  // quotes removed, lists split
};

struct Property {
    QString name;  // upper case, group removed
    std::vector<Parameter> parameters;
    std::string value;  // raw bytes
};

char upperAscii(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 32) : c;
}

// The position of the first `wanted` outside double quotes, or npos.
std::size_t findUnquoted(std::string_view text, char wanted, std::size_t from = 0) {
    // A double quote toggles the state, so a colon or semicolon inside a quoted parameter value
    // such as "a:b" is not taken as a separator.
    bool quoted = false;
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] == '"') quoted = !quoted;
        if (!quoted && text[i] == wanted) return i;
    }
    return std::string_view::npos;
}

std::vector<PhysicalLine> splitLines(std::string_view bytes) {
    // A UTF-8 byte order mark is dropped so it does not become part of the first property name.
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    std::vector<PhysicalLine> lines;
    qint64 number = 1;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\n' && bytes[i] != '\r') continue;
        lines.push_back({bytes.substr(start, i - start), number++});
        // CR LF counts as one break, but CR CR or LF LF end a line each; the empty lines this
        // gives are dropped by unfold while still advancing the numbering.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // A last line without a terminator is still kept.
    if (start < bytes.size()) lines.push_back({bytes.substr(start), number});
    return lines;
}

QStringList parameterValues(std::string_view text) {
    QStringList values;
    std::string plain;
    for (char c : text) {
        // All quotes are removed before splitting, so a quoted "work,voice" yields the two types
        // work and voice.
        if (c != '"') plain += c;
    }
    for (const QString& v : QString::fromUtf8(plain).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        values << v.trimmed();
    }
    return values;
}

// Splits "NAME;PARAM=a,b;BARE:value"; false when the line has no colon.
bool parseProperty(std::string_view line, Property& property) {
    const std::size_t colon = findUnquoted(line, ':');
    if (colon == std::string_view::npos) return false;
    const std::string_view head = line.substr(0, colon);
    property.value = std::string(line.substr(colon + 1));
    std::size_t end = findUnquoted(head, ';');
    std::string_view name = head.substr(0, std::min(end, head.size()));
    // Example: "item1.TEL" keeps "TEL"; rfind takes everything after the last dot.
    if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos) {
        name.remove_prefix(dot + 1);
    }
    property.name = QString::fromLatin1(name.data(), qsizetype(name.size())).trimmed().toUpper();
    while (end != std::string_view::npos) {
        const std::size_t start = end + 1;
        end = findUnquoted(head, ';', start);
        const std::string_view text = head.substr(start, std::min(end, head.size()) - start);
        // Empty parameters, as in "TEL;;WORK", are skipped; the loop ends once findUnquoted
        // returns npos.
        if (text.empty()) continue;
        const std::size_t equals = text.find('=');
        Parameter parameter;
        if (equals == std::string_view::npos) {  // a bare word of version 2.1
            parameter.values = parameterValues(text);
            // Example: in 2.1, "TEL;WORK;FAX" gives two TYPE parameters and
            // "NOTE;QUOTED-PRINTABLE" gives ENCODING, so later lookups treat bare and keyed forms
            // alike.
            const QString word = parameter.values.value(0).toUpper();
            const bool encoding = word == QLatin1String("QUOTED-PRINTABLE") ||
                                  word == QLatin1String("BASE64") ||
                                  word == QLatin1String("8BIT") || word == QLatin1String("7BIT");
            parameter.key = encoding ? QStringLiteral("ENCODING") : QStringLiteral("TYPE");
        } else {
            parameter.key = QString::fromUtf8(text.substr(0, equals)).trimmed().toUpper();
            parameter.values = parameterValues(text.substr(equals + 1));
        }
        property.parameters.push_back(std::move(parameter));
    }
    return true;
}

QString parameter(const Property& property, const char* key) {
    for (const Parameter& p : property.parameters) {
        // Only the first value of the first matching non-empty parameter is returned; keys are
        // compared exactly, having been upper-cased by parseProperty.
        if (p.key == QLatin1String(key) && !p.values.isEmpty()) return p.values.front();
    }
    return {};
}

// Parses the line a second time only to read its encoding, which unfold needs before it can tell
// whether the next line continues this one.
bool isQuotedPrintableLine(std::string_view line) {
    Property property;
    return parseProperty(line, property) &&
           parameter(property, "ENCODING")
                   .compare(QLatin1String("QUOTED-PRINTABLE"), Qt::CaseInsensitive) == 0;
}

std::vector<ContentLine> unfold(const std::vector<PhysicalLine>& lines) {
    std::vector<ContentLine> out;
    for (const PhysicalLine& line : lines) {
        // A quoted-printable value ending in "=" takes the next physical line whole, even one
        // starting with a blank; this check comes first so such a line is never read as folding.
        if (!out.empty() && out.back().quotedPrintable && out.back().text.ends_with('=')) {
            out.back().text.pop_back();  // a soft line break of quoted-printable
            out.back().text.append(line.text);
        } else if (!out.empty() && !line.text.empty() &&
                   (line.text[0] == ' ' || line.text[0] == '\t')) {
            // Folding removes exactly one leading blank or tab.
            out.back().text.append(line.text.substr(1));
        } else if (!line.text.empty()) {
            out.push_back({std::string(line.text), line.number, isQuotedPrintableLine(line.text)});
        }
    }
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = upperAscii(c);
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string decodeQuotedPrintable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Decodes only when two hex digits follow the "="; a "=4" at the end or "=ZZ" is copied
        // through unchanged. Example: "=C3=A9" gives the two UTF-8 bytes of é.
        if (text[i] == '=' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 &&
            hexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The value's text: transfer encoding undone, then read in its character set.
QString valueText(const Property& property, std::vector<VCardProblem>& problems, qint64 line) {
    const QString encoding = parameter(property, "ENCODING").toUpper();
    std::string bytes = property.value;
    if (encoding == QLatin1String("QUOTED-PRINTABLE")) {
        bytes = decodeQuotedPrintable(bytes);
    } else if (encoding == QLatin1String("B") || encoding == QLatin1String("BASE64")) {
        bytes = QByteArray::fromBase64(QByteArray::fromStdString(bytes)).toStdString();
    }
    const QString charset = parameter(property, "CHARSET").toUpper();
    // Charset names were upper-cased above, so "utf-8" and "UTF-8" both match here.
    if (charset.isEmpty() || charset == QLatin1String("UTF-8") ||
        charset == QLatin1String("US-ASCII")) {
        return decodeText(bytes, TextEncoding::Utf8);
    }
    if (charset == QLatin1String("WINDOWS-1252") || charset == QLatin1String("CP1252")) {
        return decodeText(bytes, TextEncoding::Windows1252);
    }
    if (charset == QLatin1String("ISO-8859-1") || charset == QLatin1String("LATIN1")) {
        return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    }
    // Any other name goes to Qt's decoder; an unknown name or a decoding error is reported with
    // the property's line, and the bytes are read as UTF-8 instead.
    QStringDecoder decoder(charset.toLatin1().constData());
    if (decoder.isValid()) {
        QString text = decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
        if (!decoder.hasError()) return text;
    }
    problems.push_back({line, QStringLiteral("unknown character set %1").arg(charset)});
    return decodeText(bytes, TextEncoding::Utf8);
}

QString unescape(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A backslash at the very end is kept as it is.
        if (c != QLatin1Char('\\') || i + 1 == text.size()) {
            out += c;
            continue;
        }
        // Example: "a\,b\nc" becomes "a,b", a line break, then "c".
        const QChar next = text[++i];
        if (next == QLatin1Char('n') || next == QLatin1Char('N')) {
            out += QLatin1Char('\n');
        } else if (next == QLatin1Char('\\') || next == QLatin1Char(',') ||
                   next == QLatin1Char(';') || next == QLatin1Char(':')) {
            out += next;
        } else {  // not an escape: a path such as C:\temp keeps its backslash
            out += c;
            out += next;
        }
    }
    return out;
}

// The parts of a structured value (N, ADR, ORG), each unescaped.
QStringList components(const QString& value) {
    QStringList parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // An escaped character is skipped here, so "\;" stays inside its part and is unescaped
        // afterwards: "Smith\;Jones;Ann" gives the parts "Smith;Jones" and "Ann".
        if (value[i] == QLatin1Char('\\')) {
            ++i;
        } else if (value[i] == QLatin1Char(';')) {
            parts << unescape(QStringView(value).mid(start, i - start));
            start = i + 1;
        }
    }
    // The last part is always added, so an empty value gives one empty part.
    parts << unescape(QStringView(value).mid(start));
    return parts;
}

QStringList typesOf(const Property& property) {
    QStringList types;
    for (const Parameter& p : property.parameters) {
        if (p.key == QLatin1String("TYPE")) {
            // Lower-cased so chosenAddress can compare "work" exactly; a PREF parameter of any
            // value becomes the type pref, and duplicates from repeated TYPE parameters are
            // removed below.
            for (const QString& v : p.values) types << v.toLower();
        } else if (p.key == QLatin1String("PREF")) {
            types << QStringLiteral("pref");
        }
    }
    types.removeDuplicates();
    return types;
}

// Blanks after the scheme go too, so a value reads the same whether it came
// with the scheme or was written back without it.
QString withoutScheme(const QString& value, const char* scheme) {
    const QString text = value.trimmed();
    return text.startsWith(QLatin1String(scheme), Qt::CaseInsensitive)
               ? text.mid(qsizetype(std::strlen(scheme))).trimmed()
               : text;
}

void apply(const Property& property, const QString& text, VCard& card) {
    const QString& name = property.name;
    // A later N, FN, ORG, TITLE or VERSION replaces an earlier one, while ADR, TEL and EMAIL
    // accumulate in order.
    if (name == QLatin1String("VERSION")) {
        card.version = text.trimmed();
    } else if (name == QLatin1String("N")) {
        const QStringList parts = components(text);
        card.name = {parts.value(0), parts.value(1), parts.value(2), parts.value(3),
                     parts.value(4)};
    } else if (name == QLatin1String("FN")) {
        card.formattedName = unescape(text);
    } else if (name == QLatin1String("ORG")) {
        // Only the first ORG part is kept; parts after the first ";" are dropped.
        card.organization = components(text).value(0);
    } else if (name == QLatin1String("TITLE")) {
        card.title = unescape(text);
    } else if (name == QLatin1String("ADR")) {
        const QStringList parts = components(text);
        card.addresses.push_back({typesOf(property), parts.value(0), parts.value(1), parts.value(2),
                                  parts.value(3), parts.value(4), parts.value(5), parts.value(6)});
    } else if (name == QLatin1String("TEL")) {
        card.phones.push_back({typesOf(property), withoutScheme(unescape(text), "tel:")});
    } else if (name == QLatin1String("EMAIL")) {
        card.emails.push_back({typesOf(property), withoutScheme(unescape(text), "mailto:")});
    } else if (name == QLatin1String("NOTE")) {
        if (!card.note.isEmpty()) card.note += QLatin1Char('\n');
        card.note += unescape(text);
    }
}

bool isProperty(const QString& name) {
    static const char* const kept[] = {"VERSION", "N",   "FN",    "ORG", "TITLE",
                                       "ADR",     "TEL", "EMAIL", "NOTE"};
    for (const char* k : kept) {
        if (name == QLatin1String(k)) return true;
    }
    return false;
}

// The value is compared ignoring case and surrounding blanks, so "BEGIN:vcard " opens a card,
// while BEGIN with any other value does not.
bool isVCardMarker(const Property& property, const char* name) {
    return property.name == QLatin1String(name) &&
           QString::fromUtf8(property.value)
                   .trimmed()
                   .compare(QLatin1String("VCARD"), Qt::CaseInsensitive) == 0;
}

}  // namespace

VCardReadResult readVCards(std::string_view bytes) {
    VCardReadResult result;
    VCard card;
    bool inCard = false;
    // Counts nested BEGIN:VCARD markers inside the open card, so their properties and END lines
    // are passed over without closing the outer card.
    int nested = 0;
    qint64 cardLine = 0;
    for (const ContentLine& line : unfold(splitLines(bytes))) {
        Property property;
        if (!parseProperty(line.text, property)) {
            // Lines without a colon are reported only inside a card; text between cards is passed
            // over without a report.
            if (inCard) result.problems.push_back({line.line, QStringLiteral("no colon in line")});
            continue;
        }
        if (isVCardMarker(property, "BEGIN")) {
            if (!inCard) {
                card = VCard();
                inCard = true;
                cardLine = line.line;
            } else {
                // Only the outermost nested card is reported; deeper ones just raise the count.
                if (nested == 0) {
                    result.problems.push_back(
                        {line.line, QStringLiteral("nested card passed over")});
                }
                ++nested;
            }
        } else if (isVCardMarker(property, "END")) {
            if (nested > 0) {
                --nested;
            } else if (inCard) {
                result.cards.push_back(std::move(card));
                inCard = false;
            }
        } else if (inCard && nested == 0 && isProperty(property.name)) {
            apply(property, valueText(property, result.problems, line.line), card);
        }
    }
    // A card cut off by the end of the input is still returned, reported at its BEGIN line.
    if (inCard) {
        result.problems.push_back({cardLine, QStringLiteral("card without END:VCARD")});
        result.cards.push_back(std::move(card));
    }
    return result;
}

}  // namespace vm
