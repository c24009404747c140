#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "xbase/field.h"
#include "xbase/table.h"

namespace vm {

class DataRoot;

// The program's own tables in sysdata/.
enum class SystemTable { Letter, Report, Envelope, Label, LabelTemplate, Csz };

struct SystemTableInfo {
    SystemTable id;
    QString fileName;  // as new files are named, e.g. "LETTER.DBF"
    // Tables the program makes when missing; the others come with the program.
    bool createdWhenMissing;
    // The fields in order. For delivered tables these are the fields the
    // program reads, with the widths of the delivered files.
    std::vector<xbase::FieldDeclaration> fields;
    // The table's only tag, its key when made on opening and when rebuilt.
    QString tag;
    QString keyOnOpen;
    QString keyOnRebuild;
    // Shown when the table neither opens nor (where allowed) can be created.
    QString openFailure;

    QString baseName() const;  // "LETTER"
};

const std::vector<SystemTableInfo>& systemTables();
const SystemTableInfo& systemTable(SystemTable which);

// Opens one table of sysdata/ into `table` (closing what it held). A table
// the program makes is created when it does not open because it is missing;
// a missing, damaged or outdated index file gets the table's tag made anew
// (a failure there is ignored). On failure the user is told and `table` is
// left empty.
bool openSystemTable(const DataRoot& root, SystemTable which, std::optional<xbase::Table>& table);

// Creates the empty table at its sysdata/ path and opens it into `table`;
// false without a message when it cannot be made or opened. An existing
// table is never replaced.
bool createSystemTable(const DataRoot& root, SystemTable which, std::optional<xbase::Table>& table);

// Makes DATA/ and sysdata/ and the tables the program creates when missing,
// so a new data root holds all six system tables on first start (the
// delivered two come from the installed data). False when any cannot be made;
// the user has been told which.
bool populateDataRoot(const DataRoot& root);

// Before the state and ZIP check: false, after telling the user, when
// sysdata/CSZ.DBF is gone.
bool checkCszPresent(const DataRoot& root);

}  // namespace vm
