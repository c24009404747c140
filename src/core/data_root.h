#pragma once

#include <QString>

namespace vm {

// The directory that holds the settings file, the address files (DATA/) and
// the program's own tables (sysdata/):
// 1. $VELMONTRA_HOME when set;
// 2. else the program's directory when it holds sysdata/ and can be written
//    (a portable install, the build tree);
// 3. else ~/.local/share/Velmontra.
// Whichever it is, its sysdata/ gets the delivered tables it lacks on each
// start (see seedDeliveredTables).
class DataRoot {
public:
    // `programDir` is the executable's directory; `installedData` the
    // delivered sysdata/ to seed from (empty: deliveredTablesDir(programDir)).
    static DataRoot locate(const QString& programDir, const QString& installedData = {});
    // A root at a known directory, for tests and tools.
    explicit DataRoot(const QString& path);

    const QString& path() const { return path_; }
    // Existing entries are found whatever their letter case (files made on
    // Windows); a missing one gets the name as given.
    QString file(const QString& relative) const;
    QString settingsFile() const { return file(QStringLiteral("VELMON.ini")); }
    QString dataDir() const { return file(QStringLiteral("DATA")); }
    QString sysdataDir() const { return file(QStringLiteral("sysdata")); }
    QString sysdataFile(const QString& name) const;
    // Makes DATA/ and sysdata/ when missing; false when they cannot be made.
    bool ensureDirectories() const;

private:
    QString path_;
};

// Looks `relative` (a/b/c) up below `base`, each part ignoring letter case;
// parts that do not exist keep the spelling given.
QString findIgnoringCase(const QString& base, const QString& relative);

}  // namespace vm
