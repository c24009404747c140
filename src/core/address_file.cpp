/*
 * Creates, opens, checks and rebuilds address-file tables, reporting failures to the user through
 * inform and ask instead of exceptions. open is the main path: openTableFile opens the file and
 * checks it against the schema, missingTag compares its tags with indexCheckOrder, and a missing
 * tag leads to the rebuild question and the caller's runRebuild. rebuild packs the table and then
 * recreates the tags through createIndexes, which create also uses for a new file.
 */
#include "address_file.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "core/data_root.h"
#include "core/messages.h"

namespace vm::address_file {

namespace {

std::string toPath(const QString& path) {
    // encodeName converts to the local 8-bit file-name encoding, so the xbase layer gets the bytes
    // the system expects for non-ASCII names.
    return QFile::encodeName(path).toStdString();
}

}  // namespace

bool isAddressFile(const xbase::Table& table) {
    for (const AddressField& declared : addressFields()) {
        const std::optional<std::size_t> i = table.fieldIndex(declared.name);
        // A missing field and a type mismatch both reject the table; widths and extra fields are
        // not checked.
        if (!i || table.layout()[*i].type != declared.type) return false;
    }
    return true;
}

bool create(const QString& path, const NewFileWidths& widths) {
    std::optional<xbase::Table> table;
    try {
        // Table::create can throw, so the table is held in an optional and is dereferenced only
        // after the call succeeded.
        table = xbase::Table::create(toPath(path), newAddressFileFields(widths));
    } catch (const std::exception&) {
        inform(QStringLiteral("Create failed"));
        return false;
    }
    if (!createIndexes(*table)) {
        inform(QStringLiteral("File creation failed"));
        return false;
    }
    try {
        // Closing can fail as well, so it gets the same message as a failed index build.
        table->close();
    } catch (const std::exception&) {
        inform(QStringLiteral("File creation failed"));
        return false;
    }
    return true;
}

bool createIndexes(xbase::Table& table, const xbase::ProgressFn& progress) {
    try {
        table.createIndex(addressTags(), progress);
        return true;
    } catch (const std::exception&) {
        inform(QStringLiteral("Unable to create index files"));
        return false;
    }
}

std::optional<xbase::Table> openTableFile(const QString& path) {
    if (!QFileInfo::exists(path)) {
        inform(QStringLiteral("File %1 not found").arg(path));
        return std::nullopt;
    }
    try {
        xbase::Table table = xbase::Table::open(toPath(path));
        // A table that is not an address file gives nothing here without any message; open then
        // shows the general open-failure text.
        if (!isAddressFile(table)) return std::nullopt;
        return table;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

QString missingTag(const xbase::Table& table) {
    const std::vector<xbase::TagInfo> tags = table.tags();
    for (const QString& wanted : indexCheckOrder()) {
        bool found = false;
        // The match ignores case, so a stored tag "name" satisfies "NAME".
        for (const xbase::TagInfo& tag : tags) {
            found =
                found || wanted.compare(QString::fromStdString(tag.name), Qt::CaseInsensitive) == 0;
        }
        // Only the first gap is reported, in check order. If both CITY and TAG are missing, CITY
        // is returned because it is checked earlier.
        if (!found) return wanted;
    }
    return {};
}

bool rebuild(xbase::Table& table, const xbase::ProgressFn& packProgress,
             const xbase::ProgressFn& tagProgress, const std::function<void()>& tagsStarting) {
    try {
        // Without its index the pack does not rebuild the old tags first.
        table.closeIndexes();
        table.pack(packProgress);
    } catch (const std::exception& e) {
        inform(QStringLiteral("Unable to remove the deleted records:\n") +
               QString::fromStdString(e.what()));
        return false;
    }
    if (tagsStarting) tagsStarting();
    return createIndexes(table, tagProgress);
}

QString openFailureMessage(const QString& path) {
    return QStringLiteral("Unable to open ") + path +
           QStringLiteral(
               "\n\n * May not be a Velmontra file.\n * May be in use by another program "
               "or user");
}

QString rebuildQuestion(const QString& path) {
    return QStringLiteral("The index file for ") + path +
           QStringLiteral("\nis missing or invalid. Rebuild now?");
}

OpenResult open(const QString& path, const std::function<void(xbase::Table&)>& runRebuild) {
    OpenResult result;
    // An empty path returns opened false and shows no message.
    if (path.isEmpty()) return result;
    result.table = openTableFile(path);
    if (!result.table) {
        inform(openFailureMessage(path));
        return result;
    }
    result.opened = true;
    if (missingTag(*result.table).isEmpty()) return result;
    if (ask(rebuildQuestion(path), QStringLiteral("Warning"))) {
        // After runRebuild the tags are checked again. If any is still missing, or the question
        // was declined, the table is dropped while opened stays true.
        runRebuild(*result.table);
        if (missingTag(*result.table).isEmpty()) return result;
    }
    result.table.reset();
    return result;
}

QString proposeNewName(const QString& dataDir) {
    // Tries ADD0001 through ADD9999 and returns the first name whose DBF is absent, ignoring
    // letter case; n = 7 gives ADD0007. When all are taken it falls back to ADD0001, which then
    // already exists.
    for (int n = 1; n <= 9999; ++n) {
        const QString name = QStringLiteral("ADD%1").arg(n, 4, 10, QLatin1Char('0'));
        if (!QFileInfo::exists(findIgnoringCase(dataDir, name + QStringLiteral(".DBF")))) {
            return name;
        }
    }
    return QStringLiteral("ADD0001");
}

bool isValidName(const QString& name) {
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return identifier.match(name).hasMatch();
}

}  // namespace vm::address_file
