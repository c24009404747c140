/*
 * Creates an offscreen Qt GUI application for command-line runs, and only when the process has no
 * application object yet.
 */
#include "cli/gui_application.h"

#include <QGuiApplication>

namespace vm::cli {

std::unique_ptr<QGuiApplication> guiApplicationIfNone() {
    if (QCoreApplication::instance()) return nullptr;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "velmontra-cli";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace vm::cli
