// Fuzz target for the metafile players.
//
// Input: the bytes of a picture file, WMF or EMF by its leading bytes. It is
// drawn onto a small image twice, into the whole image and into a box that
// overhangs it, the way a picture object draws on screen and on paper; the
// players may draw anything or nothing, but must stay inside the input and
// end. The header's size is asked for too.

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "metafile/metafile.h"

// Fontconfig keeps its pattern caches for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Fonts need an application; there is no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QSizeF inches = vm::metafile::sizeInInches(bytes);
    if (!(inches.width() >= 0) || !(inches.height() >= 0)) std::abort();

    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    vm::metafile::play(painter, bytes, QRectF(0, 0, 48, 48));
    painter.translate(5, -3);
    vm::metafile::play(painter, bytes, QRectF(-10, 4, 90, 20));
    return 0;
}
