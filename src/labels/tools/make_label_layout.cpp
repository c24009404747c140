// Turns the text source of a delivered label layout into its layout file.
//
//   make_label_layout SOURCE.txt TARGET.L

#include <QFile>
#include <QGuiApplication>
#include <iostream>

#include "design/label_panel.h"
#include "layout/graphic_control.h"
#include "layout/layout_text.h"
#include "layout/object_filer.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_label_layout SOURCE.txt TARGET.L\n";
        return 2;
    }
    // Objects measure their fonts; no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int appArgc = 1;
    QGuiApplication app(appArgc, argv);
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::cerr << "make_label_layout: cannot read " << argv[1] << "\n";
        return 1;
    }
    vm::LayoutTextResult read =
        vm::objectsFromText(QString::fromUtf8(source.readAll()), vm::labelObjectRegistry());
    if (!read.ok()) {
        std::cerr << "make_label_layout: " << argv[1] << ", " << read.error.toStdString() << "\n";
        return 1;
    }
    vm::TGLabelObjectFiler::ObjectRefs refs;
    int number = 0;
    for (const auto& object : read.objects) {
        object->setName(QStringLiteral("Component%1").arg(++number));
        refs.push_back(object.get());
    }
    const vm::FilerOutcome saved = vm::TGLabelObjectFiler(vm::labelObjectRegistry())
                                       .saveToFile(refs, QString::fromLocal8Bit(argv[2]));
    if (!saved.ok) {
        std::cerr << "make_label_layout: " << saved.message.toStdString() << "\n";
        return 1;
    }
    return 0;
}
