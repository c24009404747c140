#include "postnet_barcode.h"

#include <QPainter>
#include <cmath>

#include "layout_units.h"
#include "print/print_job.h"
#include "record_source.h"

namespace vm {
namespace {

// Digits of the code shown on the surface for each type.
std::string sampleDigits(TPostNetBarCodeType type) {
    return layout::postnet::codeDigits("12345-6789", "1 MAIN ST", type).value_or("");
}

// Menu captions of the code types, in value order.
const char* const kTypeCaptions[] = {"5-Digit ZIP", "ZIP+4", "ZIP+4 + Delivery Point"};

}  // namespace

const QStringList& EnumNames<TPostNetBarCodeType>::names() {
    static const QStringList n = {"pnbc5Digit", "pnbc9Digit", "pnbc11Digit"};
    return n;
}

TGPostNetBarCode::TGPostNetBarCode(QObject* owner) : TGGraphicControl(owner) {
    const QSize size = codeSize(type_);
    setLoading(true);
    setBounds(0, 0, size.width(), size.height());
    setLoading(false);
}

const PropertyList& TGPostNetBarCode::properties() const {
    using T = TGPostNetBarCode;
    static const PropertyList list =
        PropertyBuilder<T>(TGGraphicControl::properties())
            .addString("ZipCodeField", QString(), &T::zipCodeField, &T::setZipCodeField)
            .addString("AddressField", QString(), &T::addressField, &T::setAddressField)
            .addEnum("BarCodeType", TPostNetBarCodeType::pnbc11Digit, StoreRule::Always,
                     &T::barCodeType, &T::setBarCodeType)
            .list();
    return list;
}

QSize TGPostNetBarCode::codeSize(TPostNetBarCodeType type) {
    const std::size_t bars = layout::postnet::bars(sampleDigits(type)).size();
    // Whole pixels that hold the code's extent.
    return QSize(int(std::ceil(layout::postnet::codeWidth(bars) * kLayoutPixelsPerInch - 1e-9)),
                 int(std::ceil(layout::postnet::kFullBarHeight * kLayoutPixelsPerInch - 1e-9)));
}

void TGPostNetBarCode::setBarCodeType(TPostNetBarCodeType type) {
    type_ = type;
    fitToCode();
}

QString TGPostNetBarCode::codeDigits() const {
    const auto digits =
        layout::postnet::codeDigits(zipText_.toStdString(), addressText_.toStdString(), type_);
    return QString::fromStdString(digits.value_or(""));
}

void TGPostNetBarCode::updateData() {
    const RecordSource* source = records();
    zipText_ = source ? source->text(zipCodeField_).value_or(QString()) : QString();
    addressText_ = source ? source->text(addressField_).value_or(QString()) : QString();
    repaint();
}

void TGPostNetBarCode::clearData() {
    zipText_.clear();
    addressText_.clear();
}

void TGPostNetBarCode::printObject(PrintJob& job, double x, double y) {
    const std::string digits = codeDigits().toStdString();
    if (digits.empty()) return;
    const QRectF at = paperRect(x, y);
    const PrintPen pen = job.pen();
    const PrintBrush brush = job.brush();
    job.setBrush({Qt::black, Qt::SolidPattern});
    job.setPen({Qt::black, 1, PenUnit::DevicePixels, Qt::SolidLine});
    for (const layout::BarRect& r :
         layout::postnet::barRects(layout::postnet::bars(digits), at.left(), at.top())) {
        job.drawRect(QRectF(QPointF(r.left, r.top), QPointF(r.right, r.bottom)));
    }
    job.setPen(pen);
    job.setBrush(brush);
}

void TGPostNetBarCode::fitToCode() {
    const QSize size = codeSize(type_);
    const int w = roundHalfEven(size.width() * scale());
    const int h = roundHalfEven(size.height() * scale());
    if (w != width() || h != height()) resizeQuietly(w, h);
}

void TGPostNetBarCode::boundsChanging() {
    fitToCode();
}

void TGPostNetBarCode::paint(QPainter& painter) {
    fitToCode();
    painter.fillRect(QRect(0, 0, width(), height()), Qt::white);
    const double pixelsPerInch = kLayoutPixelsPerInch * scale();
    const auto bars = layout::postnet::bars(sampleDigits(type_));
    for (const layout::BarRect& r : layout::postnet::barRects(bars, 0, 0)) {
        const int left = int(std::floor(r.left * pixelsPerInch));
        const int right = std::max(left + 1, int(std::floor(r.right * pixelsPerInch)));
        const int top = int(std::floor(r.top * pixelsPerInch));
        painter.fillRect(QRect(QPoint(left, top), QPoint(right - 1, height() - 1)), Qt::black);
    }
    paintSelection(painter);
}

void TGPostNetBarCode::chooseType(TPostNetBarCodeType type) {
    if (type == type_) return;
    setBarCodeType(type);
    notifyChanged();
    repaint();
}

void TGPostNetBarCode::addMenuEntries(ObjectMenu& m) {
    // The menu is built once an object has been read: a stored size that is
    // not the code's gives way here.
    fitToCode();
    m.addSeparator();
    for (int i = 0; i < 3; ++i) {
        const auto type = static_cast<TPostNetBarCodeType>(i);
        m.addCheckable(
            kTypeCaptions[i], [this, type] { chooseType(type); }, i);
    }
    popupMenuPopup();
}

void TGPostNetBarCode::popupMenuPopup() {
    ObjectMenu* m = objectMenu();
    if (!m) return;
    for (int i = 0; i < 3; ++i) {
        if (QAction* a = m->find(kTypeCaptions[i])) a->setChecked(static_cast<int>(type_) == i);
    }
}

}  // namespace vm
