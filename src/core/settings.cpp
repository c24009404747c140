#include "settings.h"

#include "core/address_schema.h"
#include "core/ini_file.h"
#include "core/tag_id.h"

namespace vm {

namespace {

const QString kMru = QStringLiteral("MRU");
const QString kAdding = QStringLiteral("Adding");
const QString kMisc = QStringLiteral("Misc");
const QString kFieldLengths = QStringLiteral("NewFileFieldLengths");
const QString kDialing = QStringLiteral("Dialing");
const QString kLetter = QStringLiteral("Letter");
const QString kLabel = QStringLiteral("Label");
const QString kEnvelopeFeed = QStringLiteral("Envelope Feed");
const QString kEnvelopePrinter = QStringLiteral("Envelope Printer");
const QString kOrientation = QStringLiteral("Orientation");

QString recentKey(int number) {
    return QStringLiteral("Item%1").arg(number);
}

// An integer that must lie in a range; anything else reads as the default,
// so a hand-edited value never picks a choice that does not exist.
int readInRange(const IniFile& ini, const QString& section, const QString& key, int fallback,
                int low, int high) {
    const int value = ini.readInteger(section, key, fallback);
    return value >= low && value <= high ? value : fallback;
}

using S = AddingPreferences;
constexpr AddingSwitch kAddingSwitches[] = {
    {QLatin1StringView("PlugDate"), &S::plugDate},
    {QLatin1StringView("PlugCityState"), &S::plugCityState},
    {QLatin1StringView("AutoDupCheck"), &S::autoDupCheck},
    {QLatin1StringView("CarryOrg"), &S::carryOrg},
    {QLatin1StringView("CarrySA1"), &S::carrySA1},
    {QLatin1StringView("CarrySA2"), &S::carrySA2},
    {QLatin1StringView("CarryCity"), &S::carryCity},
    {QLatin1StringView("CarryState"), &S::carryState},
    {QLatin1StringView("CarryZip"), &S::carryZip},
    {QLatin1StringView("CarryCountry"), &S::carryCountry},
    {QLatin1StringView("SkipOrganization"), &S::skipOrganization},
    {QLatin1StringView("SkipPhone1"), &S::skipPhone1},
    {QLatin1StringView("SkipEmail"), &S::skipEmail},
    {QLatin1StringView("SkipState"), &S::skipState},
    {QLatin1StringView("SkipZip"), &S::skipZip},
    {QLatin1StringView("SkipCountry"), &S::skipCountry},
    {QLatin1StringView("SkipAddress2"), &S::skipAddress2},
    {QLatin1StringView("SkipLastName"), &S::skipLastName},
    {QLatin1StringView("SkipMiddleInitial"), &S::skipMiddleInitial},
    {QLatin1StringView("SkipfirstName"), &S::skipFirstName},
    {QLatin1StringView("Skiptitle"), &S::skipTitle},
    {QLatin1StringView("SkipPhone2"), &S::skipPhone2},
    {QLatin1StringView("SkipFax"), &S::skipFax},
    {QLatin1StringView("SkipCodes"), &S::skipCodes},
    {QLatin1StringView("SkipPrefix"), &S::skipPrefix},
    {QLatin1StringView("SkipComments1"), &S::skipComments1},
    {QLatin1StringView("SkipDate"), &S::skipDate},
    {QLatin1StringView("Skipcomments2"), &S::skipComments2},
};

const QString kDefaultCountry = QStringLiteral("DefaultCountry");

AddingPreferences readAdding(const IniFile& ini) {
    AddingPreferences p;
    for (const AddingSwitch& s : kAddingSwitches) {
        p.*s.flag = ini.readBool(kAdding, s.key, false);
    }
    p.defaultCountry = ini.readString(kAdding, kDefaultCountry).left(kDefaultCountryLength);
    return p;
}

}  // namespace

std::span<const AddingSwitch> addingSwitches() {
    return kAddingSwitches;
}

// ---- the settings file -----------------------------------------------------

Settings::Settings(QString path) : path_(std::move(path)) {}

bool Settings::keep(bool ok, const QString& error) {
    error_ = ok ? QString() : error;
    return ok;
}

QStringList Settings::recentFiles() const {
    const IniFile ini(path_);
    QStringList list;
    for (int i = 1; i <= kRecentFiles; ++i) {
        const QString entry = ini.readString(kMru, recentKey(i));
        if (!entry.isEmpty()) list.append(entry);
    }
    return list;
}

bool Settings::writeRecentFiles(const QStringList& paths) {
    QStringList list;
    for (const QString& p : paths) {
        if (!p.isEmpty() && list.size() < kRecentFiles) list.append(p);
    }
    IniFile ini(path_);
    const bool ok = ini.update([&](IniDocument& doc) {
        for (int i = 1; i <= kRecentFiles; ++i) {
            // Keys past the list go, so the file holds exactly the list.
            if (i <= list.size()) {
                doc.setValue(kMru, recentKey(i), list[i - 1]);
            } else {
                doc.removeKey(kMru, recentKey(i));
            }
        }
    });
    return keep(ok, ini.errorString());
}

QStringList Settings::withRecentFile(const QStringList& list, const QString& path) {
    if (path.isEmpty()) return list.mid(0, kRecentFiles);
    QStringList out{path};
    for (const QString& entry : list) {
        if (out.size() == kRecentFiles) break;
        if (entry != path) out.append(entry);
    }
    return out;
}

bool Settings::addRecentFile(const QString& path) {
    return writeRecentFiles(withRecentFile(recentFiles(), path));
}

AddingPreferences Settings::adding() const {
    return readAdding(IniFile(path_));
}

bool Settings::writeAdding(const AddingPreferences& preferences) {
    IniFile ini(path_);
    const bool ok = ini.update([&](IniDocument& doc) {
        for (const AddingSwitch& s : kAddingSwitches) {
            doc.setValue(kAdding, s.key,
                         preferences.*s.flag ? QStringLiteral("1") : QStringLiteral("0"));
        }
        doc.setValue(kAdding, kDefaultCountry,
                     preferences.defaultCountry.left(kDefaultCountryLength));
    });
    return keep(ok, ini.errorString());
}

bool Settings::gettingStartedHidden() const {
    return IniFile(path_).readBool(kMisc, QStringLiteral("GettingStarted"), false);
}

bool Settings::writeGettingStartedHidden(bool hidden) {
    IniFile ini(path_);
    return keep(ini.writeBool(kMisc, QStringLiteral("GettingStarted"), hidden), ini.errorString());
}

QString Settings::storedGlobalTagId() const {
    const QString id = IniFile(path_).readString(kMisc, QStringLiteral("GlobalTagId"));
    return isValidGlobalTagId(id) ? id : QString();
}

bool Settings::writeGlobalTagId(const QString& id) {
    IniFile ini(path_);
    return keep(ini.writeString(kMisc, QStringLiteral("GlobalTagId"), id), ini.errorString());
}

QString Settings::renewGlobalTagId(const QString& current, const QDateTime& now) {
    const QString id = makeGlobalTagId(now, current);
    writeGlobalTagId(id);
    return id;
}

MainPreferences Settings::loadPreferences(const QDateTime& now) {
    IniFile ini(path_);
    MainPreferences p;
    p.adding = readAdding(ini);
    p.gettingStartedHidden = ini.readBool(kMisc, QStringLiteral("GettingStarted"), false);
    const QString stored = ini.readString(kMisc, QStringLiteral("GlobalTagId"));
    // An empty or damaged id would match untagged records or none at all.
    p.globalTagId = isValidGlobalTagId(stored) ? stored : makeGlobalTagId(now, stored);
    keep(ini.writeString(kMisc, QStringLiteral("GlobalTagId"), p.globalTagId), ini.errorString());
    return p;
}

NewFileWidths Settings::newFileWidths() const {
    const IniFile ini(path_);
    return NewFileWidths::load([&](const QString& key) -> std::optional<int> {
        const auto text = ini.value(kFieldLengths, key);
        return text ? IniFile::parseInteger(*text) : std::nullopt;
    });
}

bool Settings::writeNewFileWidths(const NewFileWidths& widths) {
    IniFile ini(path_);
    const bool ok = ini.update([&](IniDocument& doc) {
        widths.save([&](const QString& key, int value) {
            doc.setValue(kFieldLengths, key, QString::number(value));
        });
    });
    return keep(ok, ini.errorString());
}

DialingSettings Settings::dialing() const {
    const IniFile ini(path_);
    DialingSettings d;
    d.prefix = ini.readString(kDialing, QStringLiteral("Prefix"));
    d.init = ini.readString(kDialing, QStringLiteral("Init"));
    d.port = readInRange(ini, kDialing, QStringLiteral("Port"), 0, 0, 3);
    d.method = readInRange(ini, kDialing, QStringLiteral("Method"), 0, 0, 1);
    return d;
}

bool Settings::writeDialing(const DialingSettings& d) {
    IniFile ini(path_);
    const bool ok = ini.update([&](IniDocument& doc) {
        doc.setValue(kDialing, QStringLiteral("Prefix"), d.prefix);
        doc.setValue(kDialing, QStringLiteral("Init"), d.init);
        doc.setValue(kDialing, QStringLiteral("Port"), QString::number(d.port));
        doc.setValue(kDialing, QStringLiteral("Method"), QString::number(d.method));
    });
    return keep(ok, ini.errorString());
}

FontPreference Settings::font(const QString& section) const {
    const IniFile ini(path_);
    const FontPreference defaults;
    FontPreference f;
    f.name = ini.readString(section, QStringLiteral("DefaultFontName"), defaults.name);
    if (f.name.isEmpty()) f.name = defaults.name;
    // A size of nothing would make every new object invisible.
    f.size = ini.readInteger(section, QStringLiteral("DefaultFontSize"), defaults.size);
    if (f.size < 1) f.size = defaults.size;
    f.bold = ini.readBool(section, QStringLiteral("DefaultFontBold"), defaults.bold);
    f.italic = ini.readBool(section, QStringLiteral("DefaultFontItalic"), defaults.italic);
    return f;
}

bool Settings::writeFont(const QString& section, const FontPreference& f) {
    IniFile ini(path_);
    const bool ok = ini.update([&](IniDocument& doc) {
        doc.setValue(section, QStringLiteral("DefaultFontName"), f.name);
        doc.setValue(section, QStringLiteral("DefaultFontSize"), QString::number(f.size));
        doc.setValue(section, QStringLiteral("DefaultFontBold"),
                     f.bold ? QStringLiteral("1") : QStringLiteral("0"));
        doc.setValue(section, QStringLiteral("DefaultFontItalic"),
                     f.italic ? QStringLiteral("1") : QStringLiteral("0"));
    });
    return keep(ok, ini.errorString());
}

FontPreference Settings::letterFont() const {
    return font(kLetter);
}

bool Settings::writeLetterFont(const FontPreference& f) {
    return writeFont(kLetter, f);
}

FontPreference Settings::labelFont() const {
    return font(kLabel);
}

bool Settings::writeLabelFont(const FontPreference& f) {
    return writeFont(kLabel, f);
}

EnvelopeFeed Settings::envelopeFeed() const {
    const IniFile ini(path_);
    const EnvelopeFeed defaults;
    EnvelopeFeed f;
    f.orientation = readInRange(ini, kEnvelopeFeed, kOrientation, defaults.orientation, 0, 1);
    f.facing = readInRange(ini, kEnvelopeFeed, QStringLiteral("Facing"), defaults.facing, 0, 1);
    f.position =
        readInRange(ini, kEnvelopeFeed, QStringLiteral("Position"), defaults.position, 0, 2);
    f.clockWiseRotation = ini.readBool(kEnvelopeFeed, QStringLiteral("ClockWiseRotation"),
                                       defaults.clockWiseRotation);
    return f;
}

bool Settings::writeEnvelopeFeed(const EnvelopeFeed& f) {
    IniFile ini(path_);
    const bool ok = ini.update([&](IniDocument& doc) {
        doc.setValue(kEnvelopeFeed, kOrientation, QString::number(f.orientation));
        doc.setValue(kEnvelopeFeed, QStringLiteral("Facing"), QString::number(f.facing));
        doc.setValue(kEnvelopeFeed, QStringLiteral("Position"), QString::number(f.position));
        doc.setValue(kEnvelopeFeed, QStringLiteral("ClockWiseRotation"),
                     f.clockWiseRotation ? QStringLiteral("1") : QStringLiteral("0"));
    });
    return keep(ok, ini.errorString());
}

EnvelopePrinter Settings::envelopePrinter(int currentOrientation) const {
    const IniFile ini(path_);
    EnvelopePrinter p;
    p.printer = ini.readString(kEnvelopePrinter, QStringLiteral("Printer"));
    p.bin = ini.readString(kEnvelopePrinter, QStringLiteral("Bin"));
    p.paper = ini.readString(kEnvelopePrinter, QStringLiteral("Paper"));
    p.orientation = ini.readInteger(kEnvelopePrinter, kOrientation, currentOrientation);
    return p;
}

bool Settings::writeEnvelopePrinter(const EnvelopePrinter& p) {
    IniFile ini(path_);
    const bool ok = ini.update([&](IniDocument& doc) {
        doc.setValue(kEnvelopePrinter, QStringLiteral("Printer"), p.printer);
        doc.setValue(kEnvelopePrinter, QStringLiteral("Bin"), p.bin);
        doc.setValue(kEnvelopePrinter, QStringLiteral("Paper"), p.paper);
        doc.setValue(kEnvelopePrinter, kOrientation, QString::number(p.orientation));
    });
    return keep(ok, ini.errorString());
}

}  // namespace vm
