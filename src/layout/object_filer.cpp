#include "object_filer.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <map>

#include "graphic_control.h"
#include "object_registry.h"
#include "xbase/codepage.h"

namespace vm {
namespace {

using layout::LayoutStreamReader;
using layout::LayoutStreamWriter;
using layout::ObjectRecord;
using layout::StreamProperty;
using layout::StreamValue;

// Layout files hold Windows-1252 text.
const xbase::CodePage& fileCodePage() {
    return xbase::CodePage::get(xbase::CodePage::Id::Windows1252);
}

std::string toFileText(const QString& text, const QString& what) {
    std::string bytes;
    char32_t bad = 0;
    if (!fileCodePage().fromUtf8(text.toStdString(), bytes, &bad)) {
        throw LayoutFilerError(QStringLiteral("%1 holds the character U+%2, which a layout file "
                                              "cannot store")
                                   .arg(what)
                                   .arg(uint(bad), 4, 16, QLatin1Char('0'))
                                   .toUpper()
                                   .toStdString());
    }
    return bytes;
}

QString fromFileText(const std::string& bytes) {
    return QString::fromStdString(fileCodePage().toUtf8(bytes));
}

// Font parts a class may leave undescribed: the character set follows the
// font name.
bool isIgnoredProperty(const std::string& name) {
    return name == "Font.Charset";
}

bool isEmptyValue(const PropertyDescription& d, const QVariant& v) {
    switch (d.kind) {
        case PropertyKind::String:
            return v.toString().isEmpty();
        case PropertyKind::StringList:
            return v.toStringList().isEmpty();
        case PropertyKind::Binary:
            return v.toByteArray().isEmpty();
        default:
            return false;
    }
}

bool shouldStore(const PropertyDescription& d, const QVariant& v) {
    switch (d.rule) {
        case StoreRule::Always:
            return true;
        case StoreRule::WhenNotDefault:
            return v != d.defaultValue;
        case StoreRule::WhenNotEmpty:
            return !isEmptyValue(d, v);
    }
    return true;
}

std::vector<std::string> identifiers(const QStringList& names) {
    std::vector<std::string> ids;
    for (const QString& n : names) ids.push_back(n.toStdString());
    return ids;
}

StreamValue toStreamValue(const PropertyDescription& d, const QVariant& v, const QString& where) {
    switch (d.kind) {
        case PropertyKind::Integer:
        case PropertyKind::Colour:
            return StreamValue::ofInteger(v.toInt());
        case PropertyKind::Boolean:
            return StreamValue::ofBoolean(v.toBool());
        case PropertyKind::Enumeration:
            return StreamValue::ofIdentifier(v.toString().toStdString());
        case PropertyKind::Set:
            return StreamValue::ofSet(identifiers(v.toStringList()));
        case PropertyKind::String:
            return StreamValue::ofString(toFileText(v.toString(), where));
        case PropertyKind::StringList: {
            std::vector<StreamValue> items;
            for (const QString& line : v.toStringList()) {
                items.push_back(StreamValue::ofString(toFileText(line, where)));
            }
            return StreamValue::ofList(std::move(items));
        }
        case PropertyKind::Binary: {
            const QByteArray bytes = v.toByteArray();
            return StreamValue::ofBinary(std::string(bytes.constData(), bytes.size()));
        }
    }
    return StreamValue::nil();
}

[[noreturn]] void wrongType(const QString& where) {
    throw LayoutFilerError((where + " holds a value of the wrong type").toStdString());
}

QVariant fromStreamValue(const PropertyDescription& d, const StreamValue& v, const QString& where) {
    using K = StreamValue::Kind;
    switch (d.kind) {
        case PropertyKind::Colour:
            if (v.kind == K::Identifier) {
                const QString name = QString::fromStdString(v.text);
                if (auto colour = colourFromIdentifier(name)) return *colour;
                throw LayoutFilerError((where + " names the unknown colour " + name).toStdString());
            }
            [[fallthrough]];
        case PropertyKind::Integer:
            if (v.kind != K::Integer) wrongType(where);
            return v.integer;
        case PropertyKind::Boolean:
            if (v.kind != K::Boolean) wrongType(where);
            return v.boolean;
        case PropertyKind::Enumeration:
            if (v.kind != K::Identifier) wrongType(where);
            return QString::fromStdString(v.text);
        case PropertyKind::Set: {
            if (v.kind != K::Set) wrongType(where);
            QStringList names;
            for (const std::string& id : v.set) names << QString::fromStdString(id);
            return names;
        }
        case PropertyKind::String:
            if (v.kind != K::String) wrongType(where);
            return fromFileText(v.text);
        case PropertyKind::StringList: {
            if (v.kind != K::List) wrongType(where);
            QStringList lines;
            for (const StreamValue& item : v.list) {
                if (item.kind != K::String) wrongType(where);
                lines << fromFileText(item.text);
            }
            return lines;
        }
        case PropertyKind::Binary:
            if (v.kind != K::Binary) wrongType(where);
            return QByteArray(v.text.data(), qsizetype(v.text.size()));
    }
    wrongType(where);
}

// Positions and sizes beyond any page, and font heights beyond any font, are
// damage: the arithmetic of placing and drawing would overflow on them.
void checkRange(const PropertyDescription& d, const QVariant& value, const QString& where) {
    static const std::map<QString, int> limits = {{"Left", 100000},
                                                  {"Top", 100000},
                                                  {"Width", 100000},
                                                  {"Height", 100000},
                                                  {"Font.Height", 2000},
                                                  {"RoundPerc", 1000},
                                                  {"DepthShadow", 1000},
                                                  {"DepthHighlight", 1000},
                                                  {"LeadingZeros", 1000},
                                                  {"LengthOfText", 100000},
                                                  {"Angle", 3600},
                                                  {"Pen.Width", 10000},
                                                  {"Startingnumber", 1000000000},
                                                  {"RepeatEach", 1000000000}};
    const auto it = limits.find(d.name);
    if (it == limits.end()) return;
    const int v = value.toInt();
    if (v < -it->second || v > it->second) {
        throw LayoutFilerError(QStringLiteral("%1: %2 is outside -%3 to %3")
                                   .arg(where)
                                   .arg(v)
                                   .arg(it->second)
                                   .toStdString());
    }
}

void assignProperty(TGGraphicControl& object, const StreamProperty& p) {
    const QString name = QString::fromStdString(p.name);
    const QString where = object.className() + "." + name;
    const PropertyDescription* d = findProperty(object.properties(), name);
    if (!d && isIgnoredProperty(p.name)) return;
    if (!d) throw LayoutFilerError(("unknown property " + where).toStdString());
    try {
        const QVariant value = fromStreamValue(*d, p.value, where);
        checkRange(*d, value, where);
        d->set(object, value);
    } catch (const PropertyError& e) {
        throw LayoutFilerError((where + ": " + e.what()).toStdString());
    }
}

FilerOutcome failure(const QString& path, const std::exception& e) {
    return {false, QStringLiteral("The layout file %1 cannot be read: %2")
                       .arg(QFileInfo(path).fileName(), QString::fromUtf8(e.what()))};
}

// The whole file; false with a message when it cannot be read.
bool readWholeFile(const QString& path, std::string& bytes, FilerOutcome& outcome) {
    // A FIFO or a device would hold the open up; only files are read.
    if (!QFileInfo(path).isFile()) {
        outcome = {false, QStringLiteral("The layout file %1 cannot be opened: it is not a file")
                              .arg(QFileInfo(path).fileName())};
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        outcome = {false, QStringLiteral("The layout file %1 cannot be opened: %2")
                              .arg(QFileInfo(path).fileName(), file.errorString())};
        return false;
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        outcome = {false, QStringLiteral("The layout file %1 cannot be read: %2")
                              .arg(QFileInfo(path).fileName(), file.errorString())};
        return false;
    }
    bytes.assign(data.constData(), std::size_t(data.size()));
    return true;
}

}  // namespace

std::optional<int> colourFromIdentifier(const QString& name) {
    // Stored colours are 0x00BBGGRR; system colours as the classic scheme
    // shows them.
    static const std::map<QString, int> colours = {
        {"clBlack", 0x000000},      {"clMaroon", 0x000080},    {"clGreen", 0x008000},
        {"clOlive", 0x008080},      {"clNavy", 0x800000},      {"clPurple", 0x800080},
        {"clTeal", 0x808000},       {"clGray", 0x808080},      {"clSilver", 0xC0C0C0},
        {"clRed", 0x0000FF},        {"clLime", 0x00FF00},      {"clYellow", 0x00FFFF},
        {"clBlue", 0xFF0000},       {"clFuchsia", 0xFF00FF},   {"clAqua", 0xFFFF00},
        {"clWhite", 0xFFFFFF},      {"clLtGray", 0xC0C0C0},    {"clDkGray", 0x808080},
        {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6},   {"clCream", 0xF0FBFF},
        {"clMedGray", 0xA4A0A0},    {"clWindow", 0xFFFFFF},    {"clWindowText", 0x000000},
        {"clBtnFace", 0xC0C0C0},    {"clBtnShadow", 0x808080}, {"clBtnHighlight", 0xFFFFFF},
        {"clBtnText", 0x000000},    {"clHighlight", 0x800000}, {"clHighlightText", 0xFFFFFF},
        {"clGrayText", 0x808080},   {"clInfoBk", 0xE1FFFF},    {"clInfoText", 0x000000},
        {"clMenu", 0xC0C0C0},       {"clMenuText", 0x000000}};
    const auto it = colours.find(name);
    if (it == colours.end()) return std::nullopt;
    return it->second;
}

QString firstFreeComponentName(const TGLabelObjectFiler::NameInUse& nameInUse) {
    // No upper limit: a full owner still gets a name.
    for (qint64 n = 0;; ++n) {
        const QString name = QStringLiteral("Component%1").arg(n);
        if (!nameInUse || !nameInUse(name)) return name;
    }
}

FilerOutcome writeFileReplacing(const QString& path, const std::string& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return {false, QStringLiteral("The layout file %1 cannot be written: %2")
                           .arg(QFileInfo(path).fileName(), file.errorString())};
    }
    if (file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) || !file.commit()) {
        return {false, QStringLiteral("The layout file %1 cannot be written: %2")
                           .arg(QFileInfo(path).fileName(), file.errorString())};
    }
    return {};
}

ObjectRecord TGLabelObjectFiler::recordOf(const TGGraphicControl& object) const {
    ObjectRecord record;
    record.className = object.className().toStdString();
    record.objectName = toFileText(object.name(), object.className() + " name");
    for (const PropertyDescription& d : object.properties()) {
        const QVariant value = d.get(object);
        if (!shouldStore(d, value)) continue;
        record.properties.push_back(
            {d.name.toStdString(), toStreamValue(d, value, object.className() + "." + d.name)});
    }
    return record;
}

void TGLabelObjectFiler::writeList(LayoutStreamWriter& writer, const ObjectRefs& objects) const {
    writer.beginList();
    for (const TGGraphicControl* o : objects) writer.writeObject(recordOf(*o));
    writer.endList();
}

std::unique_ptr<TGGraphicControl> TGLabelObjectFiler::createObject(
    const ObjectRecord& record) const {
    const QString className = QString::fromStdString(record.className);
    std::unique_ptr<TGGraphicControl> object =
        registry_.contains(className) ? registry_.create(className) : nullptr;
    if (!object) {
        throw LayoutFilerError(
            ("the class " + className + " cannot be placed on this layout").toStdString());
    }
    object->setLoading(true);
    for (const StreamProperty& p : record.properties) assignProperty(*object, p);
    object->setLoading(false);
    return object;
}

TGLabelObjectFiler::Objects TGLabelObjectFiler::readList(LayoutStreamReader& reader,
                                                         const NameInUse& nameInUse) const {
    Objects objects;
    reader.beginList();
    while (!reader.endOfList()) {
        std::unique_ptr<TGGraphicControl> object = createObject(reader.readObject());
        object->setName(firstFreeComponentName([&](const QString& name) {
            if (nameInUse && nameInUse(name)) return true;
            for (const auto& earlier : objects) {
                if (earlier->name() == name) return true;
            }
            return false;
        }));
        objects.push_back(std::move(object));
    }
    for (const auto& object : objects) object->buildObjectMenu();
    return objects;
}

FilerOutcome TGLabelObjectFiler::saveToFile(const ObjectRefs& objects, const QString& path) const {
    std::string bytes;
    try {
        LayoutStreamWriter writer(bytes);
        writeList(writer, objects);
    } catch (const std::exception& e) {
        return {false, QStringLiteral("The layout file %1 cannot be written: %2")
                           .arg(QFileInfo(path).fileName(), QString::fromUtf8(e.what()))};
    }
    return writeFileReplacing(path, bytes);
}

FilerOutcome TGLabelObjectFiler::loadFromFile(const QString& path, const NameInUse& nameInUse,
                                              Objects& loaded, QPoint offset) const {
    loaded.clear();
    if (!QFileInfo::exists(path)) return {};
    std::string bytes;
    FilerOutcome outcome;
    if (!readWholeFile(path, bytes, outcome)) return outcome;
    try {
        LayoutStreamReader reader(bytes);
        Objects objects = readList(reader, nameInUse);
        for (const auto& o : objects) {
            o->setLoading(true);
            o->setBounds(o->left() + offset.x(), o->top() + offset.y(), o->width(), o->height());
            o->setLoading(false);
        }
        loaded = std::move(objects);
    } catch (const std::exception& e) {
        return failure(path, e);
    }
    return {};
}

std::unique_ptr<TGGraphicControl> TGLabelObjectFiler::clone(const TGGraphicControl& object,
                                                            const NameInUse& nameInUse) const {
    std::string bytes;
    LayoutStreamWriter writer(bytes);
    writeList(writer, {&object});
    LayoutStreamReader reader(bytes);
    Objects copies = readList(reader, nameInUse);
    return std::move(copies.front());
}

FilerOutcome TGLabelObjectFiler::saveReportToFile(const std::array<ObjectRefs, 3>& bands,
                                                  const SettingsWriter& settings,
                                                  const QString& path) const {
    std::string bytes;
    try {
        LayoutStreamWriter writer(bytes);
        for (const ObjectRefs& band : bands) writeList(writer, band);
        if (settings) settings(writer);
    } catch (const std::exception& e) {
        return {false, QStringLiteral("The layout file %1 cannot be written: %2")
                           .arg(QFileInfo(path).fileName(), QString::fromUtf8(e.what()))};
    }
    return writeFileReplacing(path, bytes);
}

FilerOutcome TGLabelObjectFiler::loadReportFromFile(const QString& path, const NameInUse& nameInUse,
                                                    std::array<Objects, 3>& bands,
                                                    const SettingsReader& settings) const {
    for (Objects& band : bands) band.clear();
    if (!QFileInfo::exists(path)) return {};
    std::string bytes;
    FilerOutcome outcome;
    if (!readWholeFile(path, bytes, outcome)) return outcome;
    try {
        LayoutStreamReader reader(bytes);
        std::array<Objects, 3> read;
        for (Objects& band : read) {
            // Names are unique across the three bands: they share one owner.
            band = readList(reader, [&](const QString& name) {
                if (nameInUse && nameInUse(name)) return true;
                for (const Objects& other : read) {
                    for (const auto& o : other) {
                        if (o->name() == name) return true;
                    }
                }
                return false;
            });
        }
        if (settings) settings(reader);
        bands = std::move(read);
    } catch (const std::exception& e) {
        return failure(path, e);
    }
    return {};
}

}  // namespace vm
