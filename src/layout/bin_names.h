#pragma once
// Names of layout files in the sysdata directory: "BIN" + five digits + ".L"
// (labels), ".E" (envelopes) or ".R" (reports).

#include <QString>
#include <functional>
#include <optional>

namespace vm {

enum class LayoutFileKind { Label, Envelope, Report };

// ".L", ".E" or ".R".
QString layoutFileExtension(LayoutFileKind kind);

// The first of BIN00001 to BIN99999 with the kind's extension that names no
// file in `directory` (in any letter case); nothing when all are taken.
std::optional<QString> newLayoutFileName(const QString& directory, LayoutFileKind kind);
// The same over any notion of a taken name (given in capitals).
std::optional<QString> firstFreeLayoutFileName(LayoutFileKind kind,
                                               const std::function<bool(const QString&)>& taken);

// A BINARY value from a system table, trailing blanks removed, when it is a
// layout file name ("BIN" + five digits + ".L", ".E" or ".R") and nothing
// else: no directory, no other name. Any extension is accepted when `kind` is
// not given.
std::optional<QString> layoutFileNameFromTable(const QString& binaryValue,
                                               std::optional<LayoutFileKind> kind = std::nullopt);

}  // namespace vm
