#pragma once

#include <QDateTime>
#include <QLatin1StringView>
#include <QString>
#include <QStringList>

#include <array>
#include <span>

namespace vm {

class NewFileWidths;

// What the user chose for adding records (section Adding).
struct AddingPreferences {
    bool plugDate = false;
    bool plugCityState = false;
    bool autoDupCheck = false;
    QString defaultCountry;

    bool carryOrg = false;
    bool carrySA1 = false;
    bool carrySA2 = false;
    bool carryCity = false;
    bool carryState = false;
    bool carryZip = false;
    bool carryCountry = false;

    bool skipOrganization = false;
    bool skipPhone1 = false;
    bool skipEmail = false;
    bool skipState = false;
    bool skipZip = false;
    bool skipCountry = false;
    bool skipAddress2 = false;
    bool skipLastName = false;
    bool skipMiddleInitial = false;
    bool skipFirstName = false;
    bool skipTitle = false;
    bool skipPhone2 = false;
    bool skipFax = false;
    bool skipCodes = false;
    bool skipPrefix = false;
    bool skipComments1 = false;
    bool skipDate = false;
    bool skipComments2 = false;

    bool operator==(const AddingPreferences&) const = default;
};

constexpr int kDefaultCountryLength = 30;

// One switch of the Adding section: its key and its member.
struct AddingSwitch {
    QLatin1StringView key;
    bool AddingPreferences::*flag;
};
// The three adding switches, the seven carry-forward flags, the eighteen
// skip flags, in that order.
std::span<const AddingSwitch> addingSwitches();

// What the main window holds from the settings between loads.
struct MainPreferences {
    AddingPreferences adding;
    bool gettingStartedHidden = false;
    QString globalTagId;
};

struct FontPreference {
    QString name = QStringLiteral("Arial");
    int size = 10;
    bool bold = false;
    bool italic = false;
    bool operator==(const FontPreference&) const = default;
};

struct DialingSettings {
    QString prefix;
    QString init;
    int port = 0;    // 0 to 3: COM1 to COM4
    int method = 0;  // 0 tone, 1 pulse
    bool operator==(const DialingSettings&) const = default;
};

struct EnvelopeFeed {
    int orientation = 1;  // 0 portrait, 1 landscape
    int facing = 1;       // 0 face up, 1 face down
    int position = 2;     // 0 left, 1 right, 2 centre
    bool clockWiseRotation = false;
    bool operator==(const EnvelopeFeed&) const = default;
};

struct EnvelopePrinter {
    QString printer;
    QString bin;
    QString paper;
    int orientation = 0;  // non-zero: landscape
    bool operator==(const EnvelopePrinter&) const = default;
};

// The keys of VELMON.ini, each with its default. Nothing is kept between
// calls: every routine reads or writes the file, so a value written by one
// window is what the next reader sees. A write that fails leaves the old
// value in the file and returns false; errorString() says why.
class Settings {
public:
    // `path` is the settings file, DataRoot::settingsFile().
    explicit Settings(QString path);

    const QString& path() const { return path_; }
    const QString& errorString() const { return error_; }

    // Recent files, most recent first, at most four; empty entries skipped.
    static constexpr int kRecentFiles = 4;
    QStringList recentFiles() const;
    bool writeRecentFiles(const QStringList& paths);
    // `path` followed by the old entries that differ from it, at most four.
    static QStringList withRecentFile(const QStringList& list, const QString& path);
    // After a successful open: puts `path` at the head of the stored list.
    bool addRecentFile(const QString& path);

    AddingPreferences adding() const;
    bool writeAdding(const AddingPreferences& preferences);

    // True hides the Getting Started window at start.
    bool gettingStartedHidden() const;
    bool writeGettingStartedHidden(bool hidden);

    // The stored id when it is a usable one, otherwise empty.
    QString storedGlobalTagId() const;
    bool writeGlobalTagId(const QString& id);
    // Clear Tags: a new id, never the one in use, written at once. The id is
    // returned even when it could not be written.
    QString renewGlobalTagId(const QString& current,
                             const QDateTime& now = QDateTime::currentDateTime());

    // The main window's load: the Adding keys, the Getting Started switch
    // and the global tag id (a new one when none usable is stored), which is
    // written back so the file always holds the id in use.
    MainPreferences loadPreferences(const QDateTime& now = QDateTime::currentDateTime());

    // Widths outside 5 to 80 read and write as the field's default.
    NewFileWidths newFileWidths() const;
    bool writeNewFileWidths(const NewFileWidths& widths);

    DialingSettings dialing() const;
    bool writeDialing(const DialingSettings& dialing);

    FontPreference letterFont() const;
    bool writeLetterFont(const FontPreference& font);
    FontPreference labelFont() const;
    bool writeLabelFont(const FontPreference& font);

    EnvelopeFeed envelopeFeed() const;
    bool writeEnvelopeFeed(const EnvelopeFeed& feed);
    // `currentOrientation` is what a missing Orientation gives: the
    // printer's orientation now.
    EnvelopePrinter envelopePrinter(int currentOrientation) const;
    bool writeEnvelopePrinter(const EnvelopePrinter& printer);

private:
    FontPreference font(const QString& section) const;
    bool writeFont(const QString& section, const FontPreference& font);
    bool keep(bool ok, const QString& error);

    QString path_;
    QString error_;
};

}  // namespace vm
