#include <QApplication>
#include <QGuiApplication>

#include "app/address_main.h"
#include "app/single_instance.h"
#include "core/data_root.h"
#include "core/process_memory.h"
#include "core/system_tables.h"
#include "help/help_system.h"

int main(int argc, char** argv) {
    vm::keepFreedMemoryForReuse();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmontra"));
    // The menu entry this program is started from (the window's app id).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.velmontra.Velmontra"));
    vm::installHelpWindow();

    const vm::DataRoot root = vm::DataRoot::locate(QCoreApplication::applicationDirPath());
    root.ensureDirectories();
    vm::SingleInstance instance(root.path());
    if (!instance.claim()) return 0;

    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    vm::populateDataRoot(root);
    vm::TAddressMain window(root);
    QObject::connect(&instance, &vm::SingleInstance::raiseRequested, &window,
                     [&window] { vm::raiseWindow(&window); });
    QGuiApplication::restoreOverrideCursor();
    window.show();
    return app.exec();
}
