#include "system_tables.h"

#include "xbase/tag_build.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <exception>
#include <filesystem>

#include "core/data_root.h"
#include "core/messages.h"

namespace vm {

namespace {

using xbase::FieldDeclaration;
using xbase::FieldType;

constexpr FieldType C = FieldType::Character;
constexpr FieldType N = FieldType::Numeric;
constexpr FieldType L = FieldType::Logical;
constexpr FieldType M = FieldType::Memo;

std::vector<SystemTableInfo> makeTables() {
    const QString descript = QStringLiteral("DESCRIPT");
    const QString openKey = QStringLiteral("UPPER(descript)");
    const QString upperKey = QStringLiteral("UPPER(DESCRIPT)");
    auto openOrCreate = [](const char* file) {
        return QStringLiteral("Unable to Open or Create ") + QLatin1String(file);
    };
    std::vector<SystemTableInfo> tables;
    tables.push_back({SystemTable::Letter,
                      QStringLiteral("LETTER.DBF"),
                      true,
                      {{"DESCRIPT", C, 50, 0}, {"RTF", M, 10, 0}},
                      descript,
                      openKey,
                      upperKey,
                      openOrCreate("LETTER.DBF")});
    tables.push_back({SystemTable::Report,
                      QStringLiteral("REPORT.DBF"),
                      true,
                      {{"DESCRIPT", C, 60, 0}, {"LAYOUT", C, 60, 0}, {"BINARY", C, 12, 0}},
                      descript,
                      openKey,
                      openKey,
                      openOrCreate("REPORT.DBF")});
    tables.push_back({SystemTable::Envelope,
                      QStringLiteral("ENVELOPE.DBF"),
                      true,
                      {{"DESCRIPT", C, 60, 0}, {"NUMBER", N, 5, 0}, {"BINARY", C, 12, 0}},
                      descript,
                      openKey,
                      openKey,
                      openOrCreate("ENVELOPE.DBF")});
    tables.push_back({SystemTable::Label,
                      QStringLiteral("LABEL.DBF"),
                      true,
                      {{"DESCRIPT", C, 60, 0}, {"PRINTER", C, 2, 0},    {"LBLHEIGHT", N, 6, 3},
                       {"LBLWIDTH", N, 6, 3},  {"NBRACROSS", N, 2, 0},  {"NBRDOWN", N, 2, 0},
                       {"TOPMARG", N, 6, 3},   {"LEFTMARG", N, 6, 3},   {"HORIZPITCH", N, 6, 3},
                       {"VERTPITCH", N, 6, 3}, {"SHEETWIDTH", N, 6, 3}, {"SHEETDEPTH", N, 6, 3},
                       {"PAPERSIZE", C, 5, 0}, {"LBLSHAPE", C, 2, 0},   {"TPLDESCRIP", C, 60, 0},
                       {"MANUFAC", C, 10, 0},  {"PRODTYPE", C, 25, 0},  {"MIDEXTRAX", N, 6, 3},
                       {"MIDEXTRAY", N, 6, 3}, {"ART", C, 12, 0},       {"DELETED", L, 1, 0},
                       {"BINARY", C, 12, 0}},
                      descript,
                      openKey,
                      upperKey,
                      openOrCreate("LABEL.DBF")});
    // Delivered: the numeric widths are those of the file built from the
    // label stock data (counts three digits wide).
    tables.push_back({SystemTable::LabelTemplate,
                      QStringLiteral("LBLTPL.DBF"),
                      false,
                      {{"DESCRIPT", C, 60, 0},
                       {"LBLHEIGHT", N, 6, 3},
                       {"LBLWIDTH", N, 6, 3},
                       {"NBRACROSS", N, 3, 0},
                       {"NBRDOWN", N, 3, 0},
                       {"TOPMARG", N, 6, 3},
                       {"LEFTMARG", N, 6, 3},
                       {"HORIZPITCH", N, 6, 3},
                       {"VERTPITCH", N, 6, 3},
                       {"SHEETWIDTH", N, 6, 3},
                       {"SHEETDEPTH", N, 6, 3},
                       {"PRINTER", C, 2, 0},
                       {"PAPERSIZE", C, 5, 0},
                       {"LBLSHAPE", C, 2, 0},
                       {"MANUFAC", C, 10, 0},
                       {"PRODTYPE", C, 25, 0},
                       {"MIDEXTRAX", N, 6, 3},
                       {"MIDEXTRAY", N, 6, 3},
                       {"ART", C, 12, 0}},
                      descript,
                      openKey,
                      openKey,
                      QStringLiteral("Unable to Open LBLTPL.DBF")});
    tables.push_back(
        {SystemTable::Csz,
         QStringLiteral("CSZ.DBF"),
         false,
         {{"NAME", C, 20, 0}, {"STATE", C, 4, 0}, {"LOW_ZIP", C, 10, 0}, {"HIGH_ZIP", C, 10, 0}},
         QStringLiteral("STATE"),
         QStringLiteral("UPPER(state)"),
         QStringLiteral("UPPER(STATE)"),
         openOrCreate("CSZ.DBF")});
    return tables;
}

std::filesystem::path toPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

bool hasTag(const xbase::Table& table, const QString& tag) {
    if (table.indexState() != xbase::IndexState::Open) return false;
    for (const xbase::TagInfo& info : table.tags()) {
        if (QString::fromStdString(info.name).compare(tag, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

// A missing index file gets the tag; so does one the engine cannot use (damaged,
// older than its table) or one without the tag, or the table would have no order.
void ensureTag(const SystemTableInfo& info, xbase::Table& table) {
    if (hasTag(table, info.tag)) return;
    try {
        // An unreadable index names no tags to keep: a system table's one tag
        // makes a new file.
        if (table.indexState() == xbase::IndexState::Damaged) {
            table.createIndex({{info.tag.toStdString(), info.keyOnOpen.toStdString()}});
        } else {
            table.createTag(info.tag.toStdString(), info.keyOnOpen.toStdString());
        }
    } catch (const std::exception&) {
        // The table stays usable in its natural order.
    }
}

// Index and memo files left behind by a table whose DBF is gone would be
// taken for the new table's own.
void removeLeftovers(const DataRoot& root, const SystemTableInfo& info) {
    for (const char* extension : {".CDX", ".FPT"}) {
        const QString name = info.baseName() + QLatin1String(extension);
        // One spelling at a time; a file that will not go ends the loop.
        for (int attempt = 0; attempt < 16; ++attempt) {
            const QString found = root.sysdataFile(name);
            if (!QFileInfo::exists(found) || !QFile::remove(found)) break;
        }
    }
}

}  // namespace

QString SystemTableInfo::baseName() const {
    return fileName.left(fileName.lastIndexOf(QLatin1Char('.')));
}

const std::vector<SystemTableInfo>& systemTables() {
    static const std::vector<SystemTableInfo> tables = makeTables();
    return tables;
}

const SystemTableInfo& systemTable(SystemTable which) {
    for (const SystemTableInfo& info : systemTables()) {
        if (info.id == which) return info;
    }
    return systemTables().front();  // every id is in the list
}

bool createSystemTable(const DataRoot& root, SystemTable which,
                       std::optional<xbase::Table>& table) {
    const SystemTableInfo& info = systemTable(which);
    table.reset();
    const QString dir = root.sysdataDir();
    if (!QDir().mkpath(dir)) return false;
    if (QFileInfo::exists(root.sysdataFile(info.fileName))) return false;
    removeLeftovers(root, info);
    const QString path = QDir(dir).filePath(info.fileName);
    try {
        table.emplace(xbase::Table::create(toPath(path), info.fields));
    } catch (const std::exception&) {
        table.reset();
        return false;
    }
    return true;
}

bool openSystemTable(const DataRoot& root, SystemTable which, std::optional<xbase::Table>& table) {
    const SystemTableInfo& info = systemTable(which);
    table.reset();
    try {
        table.emplace(xbase::Table::open(toPath(root.sysdataFile(info.fileName))));
    } catch (const std::exception&) {
        table.reset();
        if (!info.createdWhenMissing || !createSystemTable(root, which, table)) {
            inform(info.openFailure);
            return false;
        }
    }
    ensureTag(info, *table);
    return true;
}

bool checkCszPresent(const DataRoot& root) {
    if (QFileInfo(root.sysdataFile(QStringLiteral("CSZ.DBF"))).isFile()) return true;
    inform(QStringLiteral(
        "The file CSZ.DBF has been removed from the SYSDATA directory. Unable to continue."));
    return false;
}

bool populateDataRoot(const DataRoot& root) {
    if (!root.ensureDirectories()) {
        inform(QStringLiteral("Unable to create the folders of ") + root.path());
        return false;
    }
    bool all = true;
    for (const SystemTableInfo& info : systemTables()) {
        if (!info.createdWhenMissing) continue;
        std::optional<xbase::Table> table;
        all = openSystemTable(root, info.id, table) && all;
    }
    return all;
}

}  // namespace vm
