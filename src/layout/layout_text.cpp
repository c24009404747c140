#include "layout/layout_text.h"

#include <QStringList>

#include "layout/graphic_control.h"
#include "layout/object_registry.h"
#include "layout/property_table.h"

namespace vm {

namespace {

struct LineError {
    QString message;
};

// Splits a line into words; a quoted word keeps its blanks.
QStringList words(const QString& line) {
    QStringList out;
    QString word;
    bool quoted = false;
    bool any = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == QLatin1Char('\\') && i + 1 < line.size()) {
                word += line.at(++i);
            } else if (c == QLatin1Char('"')) {
                quoted = false;
                word += QChar(0);  // marks the value as text
            } else {
                word += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            any = true;
        } else if (c.isSpace()) {
            if (any) out << word;
            word.clear();
            any = false;
        } else {
            word += c;
            any = true;
        }
    }
    if (quoted) throw LineError{QStringLiteral("a quoted value is not closed")};
    if (any) out << word;
    return out;
}

int wholeNumber(const QString& word, const QString& what) {
    bool ok = false;
    const int value = word.toInt(&ok);
    if (!ok) throw LineError{QStringLiteral("%1 is not a whole number: %2").arg(what, word)};
    return value;
}

QVariant valueFor(const PropertyDescription& p, const QString& word) {
    const bool text = word.endsWith(QChar(0));
    const QString bare = text ? word.chopped(1) : word;
    switch (p.kind) {
        case PropertyKind::Integer:
        case PropertyKind::Colour: return wholeNumber(bare, p.name);
        case PropertyKind::Boolean:
            if (bare == QStringLiteral("True")) return true;
            if (bare == QStringLiteral("False")) return false;
            throw LineError{QStringLiteral("%1 takes True or False").arg(p.name)};
        case PropertyKind::Enumeration:
            if (!p.identifiers.contains(bare)) {
                throw LineError{QStringLiteral("%1 takes one of %2").arg(p.name, p.identifiers.join(", "))};
            }
            return bare;
        case PropertyKind::String: return bare;
        case PropertyKind::Set: return bare.isEmpty() ? QStringList() : bare.split(QLatin1Char(','));
        case PropertyKind::StringList: return bare.split(QLatin1Char('|'));
        case PropertyKind::Binary: break;
    }
    throw LineError{QStringLiteral("%1 cannot be given as text").arg(p.name)};
}

std::unique_ptr<TGGraphicControl> objectFrom(const QStringList& w, const ObjectRegistry& registry) {
    if (w.size() < 5) throw LineError{QStringLiteral("a line needs class, left, top, width, height")};
    std::unique_ptr<TGGraphicControl> object = registry.create(w[0]);
    if (!object) throw LineError{QStringLiteral("no object class %1").arg(w[0])};
    object->setLoading(true);
    object->setBounds(wholeNumber(w[1], "left"), wholeNumber(w[2], "top"),
                      wholeNumber(w[3], "width"), wholeNumber(w[4], "height"));
    for (int i = 5; i < w.size(); ++i) {
        const int eq = int(w[i].indexOf(QLatin1Char('=')));
        if (eq <= 0) throw LineError{QStringLiteral("expected Name=value: %1").arg(w[i])};
        const QString name = w[i].left(eq);
        const PropertyDescription* p = findProperty(object->properties(), name);
        if (!p) throw LineError{QStringLiteral("%1 has no property %2").arg(w[0], name)};
        try {
            p->set(*object, valueFor(*p, w[i].mid(eq + 1)));
        } catch (const PropertyError& e) {
            throw LineError{QString::fromUtf8(e.what())};
        }
    }
    object->setLoading(false);
    return object;
}

}  // namespace

LayoutTextResult objectsFromText(const QString& text, const ObjectRegistry& registry) {
    LayoutTextResult result;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        const QString line = lines[n].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        try {
            result.objects.push_back(objectFrom(words(line), registry));
        } catch (const LineError& e) {
            result.objects.clear();
            result.error = QStringLiteral("line %1: %2").arg(n + 1).arg(e.message);
            return result;
        }
    }
    return result;
}

}  // namespace vm
