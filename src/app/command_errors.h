#pragma once

#include <QString>
#include <exception>

#include "core/messages.h"

namespace vm {

// Runs a command that works on the table; an engine error ends it in the
// standard error box captioned with the command, and the window stays usable.
// False when the command was ended so.
template <typename F>
bool reportingErrors(const QString& caption, F&& command) {
    try {
        command();
        return true;
    } catch (const std::exception& e) {
        showError(QString::fromStdString(e.what()), caption);
        return false;
    }
}

}  // namespace vm
