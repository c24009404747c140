#pragma once

#include <QString>

#include "exchange/import_run.h"

namespace vm {

// The message shown when an import ends: the outcome with its record count,
// then what was cut, refused or skipped, and the first issues by line or
// record. A file with thousands of issues still gives a message that fits
// on the screen: the first kShownIssues are listed and the rest counted.
QString importReport(const ImportResult& result, const QString& positionWord);

inline constexpr int kShownIssues = 10;

}  // namespace vm
