#pragma once
// The stock pictures drawn behind a label while it is designed: looked up
// by the stock's ART name and shown faint, so the objects stand out.

#include <QImage>
#include <QString>
#include <functional>

namespace vm {

// "avery5160.bmp" -> "AVERY5160": the name up to its first dot, in capitals.
QString stockArtName(const QString& art);

// Where pictures come from by that name. By default the program's
// resources ":/labelart/NAME.png" or ".bmp"; a null image when there is
// none. Replaceable, so tests can offer pictures of their own.
using StockArtSource = std::function<QImage(const QString& name)>;
StockArtSource& stockArtSource();

// The picture stretched to `size`, dark parts light grey (#C0C0C0) and the
// rest white.
QImage faintStockPicture(const QImage& picture, QSize size);

}  // namespace vm
