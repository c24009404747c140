/*
 * Serializes VCard records as vCard 3.0 or 4.0 text. writeVCard sends each property through a
 * CardWriter, which filters and cases the types, adds the TYPE and PREF parameters and folds the
 * finished UTF-8 line into its buffer; escaped and structured prepare values before they reach it.
 * Properties come out in a fixed order between BEGIN and END, with N and FN always written and the
 * others only when they have text.
 */
#include "vcard_writer.h"

namespace vm {

namespace {

// Counted in bytes of the UTF-8 line; continuation lines hold 74 bytes after their leading blank,
// so no physical line exceeds 75 bytes before its CR LF.
constexpr qsizetype kFoldAt = 75;  // bytes of a line before its line break

QString escaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // CR LF, a lone CR and a lone LF each become one backslash-n escape: "a\r\nb\rc" gives a,
        // escape, b, escape, c.
        if (c == QLatin1Char('\r')) {
            out += QLatin1String("\\n");
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
        } else if (c == QLatin1Char('\n')) {
            out += QLatin1String("\\n");
        } else if (c == QLatin1Char('\\') || c == QLatin1Char(',') || c == QLatin1Char(';')) {
            out += QLatin1Char('\\');
            out += c;
        } else {
            out += c;
        }
    }
    return out;
}

QString structured(const QStringList& parts) {
    QStringList out;
    for (const QString& part : parts) out << escaped(part);
    return out.join(QLatin1Char(';'));
}

// Appends the line, folded: a continuation starts with one blank, and no
// UTF-8 sequence is split.
void appendFolded(QByteArray& out, const QByteArray& line) {
    qsizetype start = 0;
    qsizetype room = kFoldAt;
    while (line.size() - start > room) {
        qsizetype cut = start + room;
        while (cut > start && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
        if (cut == start) cut = start + room;  // not UTF-8 after all: cut anywhere
        out += line.mid(start, cut - start);
        out += "\r\n ";
        start = cut;
        // Later pieces get one byte less because the leading blank counts toward the line.
        room = kFoldAt - 1;
    }
    out += line.mid(start);
    out += "\r\n";
}

// A type is written only when it is a plain word: letters, digits and "-".
bool isToken(const QString& type) {
    if (type.isEmpty()) return false;
    for (QChar c : type) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
                        (u >= u'0' && u <= u'9') || u == u'-';
        if (!ok) return false;
    }
    return true;
}

class CardWriter {
public:
    explicit CardWriter(VCardVersion version) : version_(version) {}

    void property(const char* name, const QStringList& types, const QString& value) {
        QString line = QLatin1String(name);
        QStringList written;
        bool preferred = false;
        for (const QString& type : types) {
            if (!isToken(type)) continue;  // a type read from a damaged card
            if (version_ == VCardVersion::V4 &&
                type.compare(QLatin1String("pref"), Qt::CaseInsensitive) == 0) {
                preferred = true;  // 4.0 says it with a parameter of its own
            } else {
                // Example: types work and pref give ";TYPE=WORK,PREF" in 3.0 and
                // ";TYPE=work;PREF=1" in 4.0.
                written << (version_ == VCardVersion::V3 ? type.toUpper() : type.toLower());
            }
        }
        if (!written.isEmpty()) line += QLatin1String(";TYPE=") + written.join(QLatin1Char(','));
        if (preferred) line += QLatin1String(";PREF=1");
        // The value is appended as given; callers pass it already escaped, since structured values
        // must keep their ";" separators.
        line += QLatin1Char(':') + value;
        appendFolded(out_, line.toUtf8());
    }
    void text(const char* name, const QString& value, const QStringList& types = {}) {
        // An empty value drops the whole property, so a blank ORG or TEL produces no line; a value
        // of only blanks is still written.
        if (!value.isEmpty()) property(name, types, escaped(value));
    }
    QByteArray take() { return std::move(out_); }

private:
    VCardVersion version_;
    QByteArray out_;
};

QString formattedNameOf(const VCard& card) {
    // A non-blank FN is returned untrimmed; otherwise the trimmed name parts, suffix included, are
    // joined, and with no parts the organization is used, which may itself be empty.
    if (!card.formattedName.trimmed().isEmpty()) return card.formattedName;
    const VCardName& n = card.name;
    QStringList words;
    for (const QString& w : {n.prefix, n.given, n.additional, n.family, n.suffix}) {
        if (!w.trimmed().isEmpty()) words << w.trimmed();
    }
    return words.isEmpty() ? card.organization : words.join(QLatin1Char(' '));
}

}  // namespace

QByteArray writeVCard(const VCard& card, VCardVersion version) {
    CardWriter w(version);
    w.property("BEGIN", {}, QStringLiteral("VCARD"));
    w.property("VERSION", {},
               version == VCardVersion::V3 ? QStringLiteral("3.0") : QStringLiteral("4.0"));
    const VCardName& n = card.name;
    // 3.0 requires N; 4.0 makes it optional, but readers expect it.
    w.property("N", {}, structured({n.family, n.given, n.additional, n.prefix, n.suffix}));
    w.property("FN", {}, escaped(formattedNameOf(card)));
    w.text("ORG", card.organization);
    w.text("TITLE", card.title);
    for (const VCardAddress& a : card.addresses) {
        // Types alone do not count: an address with types but no text is skipped.
        if (a.isEmpty()) continue;
        w.property("ADR", a.types,
                   structured({a.poBox, a.extended, a.street, a.locality, a.region, a.postalCode,
                               a.country}));
    }
    for (const VCardValue& phone : card.phones) w.text("TEL", phone.value, phone.types);
    for (const VCardValue& email : card.emails) w.text("EMAIL", email.value, email.types);
    w.text("NOTE", card.note);
    w.property("END", {}, QStringLiteral("VCARD"));
    return w.take();
}

QByteArray writeVCards(const std::vector<VCard>& cards, VCardVersion version) {
    QByteArray out;
    // Each card is complete with its own BEGIN and END lines, so cards are simply concatenated.
    for (const VCard& card : cards) out += writeVCard(card, version);
    return out;
}

}  // namespace vm
