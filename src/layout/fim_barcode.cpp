#include "fim_barcode.h"

#include <QPainter>

#include "layout_units.h"
#include "print/print_job.h"

namespace vm {
namespace {

const char* const kTypeCaptions[] = {"Set FIM to Type A", "Set FIM to Type B", "Set FIM to Type C"};

}  // namespace

const QStringList& EnumNames<TFIMBarCodeType>::names() {
    static const QStringList n = {"fimTypeA", "fimTypeB", "fimTypeC"};
    return n;
}

TGFIMBarCode::TGFIMBarCode(QObject* owner) : TGGraphicControl(owner) {
    // 0.625 x 0.5625 inch until first drawn.
    setLoading(true);
    setBounds(0, 0, int(kLayoutPixelsPerInch * layout::fim::kObjectSide),
              int(kLayoutPixelsPerInch * layout::fim::kBarHeight));
    setLoading(false);
}

const PropertyList& TGFIMBarCode::properties() const {
    using T = TGFIMBarCode;
    static const PropertyList list = PropertyBuilder<T>(TGGraphicControl::properties())
                                         .addEnum("FIMType", TFIMBarCodeType::fimTypeA,
                                                  StoreRule::Always, &T::fimType, &T::setFimType)
                                         .list();
    return list;
}

void TGFIMBarCode::printObject(PrintJob& job, double x, double y) {
    const QRectF at = paperRect(x, y);
    job.setBrush({Qt::black, Qt::SolidPattern});
    for (const layout::BarRect& r : layout::fim::barRects(type_, at.left(), at.top())) {
        job.drawRect(QRectF(QPointF(r.left, r.top), QPointF(r.right, r.bottom)));
    }
}

void TGFIMBarCode::paint(QPainter& painter) {
    const int side = int(kLayoutPixelsPerInch * layout::fim::kObjectSide * scale());
    if (width() != side || height() != side) resizeQuietly(side, side);
    const int b = int(kLayoutPixelsPerInch * layout::fim::kUnit * scale());
    const int h = int(kLayoutPixelsPerInch * layout::fim::kBarHeight * scale());
    for (int k : layout::fim::barPositions(type_)) {
        painter.fillRect(QRect(b * (k - 1), 0, b, h), Qt::black);
    }
    paintSelection(painter);
}

void TGFIMBarCode::chooseType(TFIMBarCodeType type) {
    type_ = type;
    notifyChanged();
    repaint();
}

void TGFIMBarCode::addMenuEntries(ObjectMenu& m) {
    m.addSeparator();
    for (int i = 0; i < 3; ++i) {
        const auto type = static_cast<TFIMBarCodeType>(i);
        m.addCheckable(
            kTypeCaptions[i], [this, type] { chooseType(type); }, i);
    }
    popupMenuPopup();
}

void TGFIMBarCode::popupMenuPopup() {
    ObjectMenu* m = objectMenu();
    if (!m) return;
    for (int i = 0; i < 3; ++i) {
        if (QAction* a = m->find(kTypeCaptions[i])) a->setChecked(static_cast<int>(type_) == i);
    }
}

}  // namespace vm
