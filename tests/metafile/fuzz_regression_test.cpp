// Pictures the fuzzer found crashing the player, played again: each must
// draw (or not) without harm.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include "metafile/metafile.h"

TEST(MetafileFuzzRegressions, EveryFoundInputPlaysSafely) {
    const QDir dir(QStringLiteral(VELMONTRA_METAFILE_REGRESSIONS));
    const QStringList names = dir.entryList(QDir::Files);
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QImage image(300, 200, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        vm::metafile::play(painter, file.readAll(), QRectF(0, 0, 300, 200));
    }
}
