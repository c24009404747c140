#pragma once

#include <QString>
#include <exception>

#include "core/messages.h"

namespace vm {

// Runs a command that works on the table; an engine error ends it with a
// message, and the window stays usable.
template <typename F>
void reportingErrors(F&& command) {
    try {
        command();
    } catch (const std::exception& e) {
        inform(QString::fromStdString(e.what()));
    }
}

}  // namespace vm
