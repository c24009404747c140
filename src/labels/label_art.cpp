#include "labels/label_art.h"

#include <QFile>

namespace vm {

QString stockArtName(const QString& art) {
    const qsizetype dot = art.indexOf(QLatin1Char('.'));
    return (dot < 0 ? art : art.left(dot)).toUpper();
}

StockArtSource& stockArtSource() {
    static StockArtSource source = [](const QString& name) {
        for (const char* extension : {".png", ".bmp"}) {
            const QString path = QStringLiteral(":/labelart/") + name + QLatin1String(extension);
            if (QFile::exists(path)) return QImage(path);
        }
        return QImage();
    };
    return source;
}

QImage faintStockPicture(const QImage& picture, QSize size) {
    if (picture.isNull() || size.isEmpty()) return {};
    QImage out = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                     .convertToFormat(QImage::Format_RGB32);
    const QRgb grey = qRgb(0xC0, 0xC0, 0xC0);
    const QRgb white = qRgb(0xFF, 0xFF, 0xFF);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) line[x] = qGray(line[x]) < 128 ? grey : white;
    }
    return out;
}

}  // namespace vm
