#include "imb_barcode.h"

#include <QPainter>
#include <cmath>

#include "barcode.h"
#include "layout_units.h"
#include "print/print_job.h"
#include "record_source.h"

namespace vm {
namespace {

// The serial a field-numbered code shows on a surface without record values,
// so that the mark means the layout's own fields are wrong.
const QString kSampleSerial = QStringLiteral("1");

// Whatever size a file or a caller gives, the code keeps the room its bars
// take, even while a layout is read.
PropertyList keepingCodeSize(PropertyList list) {
    for (PropertyDescription& p : list) {
        if (p.name != QLatin1String("Width") && p.name != QLatin1String("Height")) continue;
        p.set = [set = p.set](TGGraphicControl& object, const QVariant& value) {
            set(object, value);
            if (auto* code = dynamic_cast<TGIMBarCode*>(&object)) code->fitToCode();
        };
    }
    return list;
}

}  // namespace

const QStringList& EnumNames<TIMbSerialSource>::names() {
    static const QStringList n = {"imbsCounter", "imbsField"};
    return n;
}

TGIMBarCode::TGIMBarCode(QObject* owner) : TGGraphicControl(owner) {
    const QSize size = codeSize();
    setLoading(true);
    setBounds(0, 0, size.width(), size.height());
    setLoading(false);
}

const PropertyList& TGIMBarCode::properties() const {
    using T = TGIMBarCode;
    static const PropertyList list =
        PropertyBuilder<T>(keepingCodeSize(TGGraphicControl::properties()))
            .addString("BarcodeID", QString(), &T::barcodeId, &T::setBarcodeId)
            .addString("ServiceType", QString(), &T::serviceType, &T::setServiceType)
            .addString("MailerID", QString(), &T::mailerId, &T::setMailerId)
            .addEnum("SerialSource", TIMbSerialSource::imbsCounter, StoreRule::Always,
                     &T::serialSource, &T::setSerialSource)
            .addString("SerialField", QString(), &T::serialField, &T::setSerialField)
            .addInt("SerialStart", 1, StoreRule::Always, &T::serialStart, &T::setSerialStart)
            .addString("ZipCodeField", QString(), &T::zipCodeField, &T::setZipCodeField)
            .addString("AddressField", QString(), &T::addressField, &T::setAddressField)
            .list();
    return list;
}

void TGIMBarCode::setSerialStart(int start) {
    serialStart_ = start;
    resetCounter();
}

IMBarCodeSettings TGIMBarCode::settings() const {
    return {barcodeId_,   serviceType_, mailerId_,     serialSource_ == TIMbSerialSource::imbsField,
            serialField_, serialStart_, zipCodeField_, addressField_};
}

void TGIMBarCode::setSettings(const IMBarCodeSettings& s) {
    barcodeId_ = s.barcodeId;
    serviceType_ = s.serviceType;
    mailerId_ = s.mailerId;
    serialSource_ = s.serialFromField ? TIMbSerialSource::imbsField : TIMbSerialSource::imbsCounter;
    serialField_ = s.serialField;
    zipCodeField_ = s.zipCodeField;
    addressField_ = s.addressField;
    setSerialStart(s.serialStart);
}

QString TGIMBarCode::serialText() const {
    return serialSource_ == TIMbSerialSource::imbsField ? serialFieldText_
                                                        : QString::number(counter_);
}

std::optional<std::string> TGIMBarCode::trackingCode() const {
    return layout::imb::trackingCode(barcodeId_.toStdString(), serviceType_.toStdString(),
                                     mailerId_.toStdString(), serialText().toStdString());
}

QString TGIMBarCode::barLetters() const {
    const auto tracking = trackingCode();
    const auto routing =
        layout::imb::routingCode(zipText_.toStdString(), addressText_.toStdString());
    if (!tracking || !routing) return {};
    return QString::fromStdString(layout::imb::encode(*tracking, *routing).value_or(""));
}

QSize TGIMBarCode::codeSize() {
    // Whole pixels that hold the code's extent.
    return QSize(int(std::ceil(layout::imb::codeWidth() * kLayoutPixelsPerInch - 1e-9)),
                 int(std::ceil(layout::imb::kFullBarHeight * kLayoutPixelsPerInch - 1e-9)));
}

void TGIMBarCode::updateData() {
    const RecordSource* source = records();
    const auto value = [source](const QString& field) {
        return source ? source->text(field).value_or(QString()) : QString();
    };
    zipText_ = value(zipCodeField_);
    addressText_ = value(addressField_);
    serialFieldText_ = value(serialField_).trimmed();
    // Field names rather than values on the surface: a sample serial stands in.
    if (!printing() && (!source || !displayDataValues())) {
        zipText_.clear();
        serialFieldText_ = kSampleSerial;
    }
    repaint();
}

void TGIMBarCode::clearData() {
    zipText_.clear();
    addressText_.clear();
    serialFieldText_.clear();
}

void TGIMBarCode::nextRecord() {
    ++counter_;
}

void TGIMBarCode::resetCounter() {
    counter_ = serialStart_;
}

void TGIMBarCode::printObject(PrintJob& job, double x, double y) {
    const std::string bars = barLetters().toStdString();
    if (bars.empty()) return;
    const QRectF at = paperRect(x, y);
    const PrintPen pen = job.pen();
    const PrintBrush brush = job.brush();
    job.setBrush({Qt::black, Qt::SolidPattern});
    job.setPen({Qt::black, 1, PenUnit::DevicePixels, Qt::SolidLine});
    for (const layout::BarRect& r : layout::imb::barRects(bars, at.left(), at.top())) {
        job.drawRect(QRectF(QPointF(r.left, r.top), QPointF(r.right, r.bottom)));
    }
    job.setPen(pen);
    job.setBrush(brush);
}

void TGIMBarCode::fitToCode() {
    const QSize size = codeSize();
    const int w = roundHalfEven(size.width() * scale());
    const int h = roundHalfEven(size.height() * scale());
    if (w != width() || h != height()) resizeQuietly(w, h);
}

void TGIMBarCode::boundsChanging() {
    fitToCode();
}

void TGIMBarCode::paint(QPainter& painter) {
    fitToCode();
    painter.fillRect(QRect(0, 0, width(), height()), Qt::white);
    const std::string bars = barLetters().toStdString();
    if (bars.empty()) {
        paintInvalid(painter);
    } else {
        const double pixelsPerInch = kLayoutPixelsPerInch * scale();
        for (const layout::BarRect& r : layout::imb::barRects(bars, 0, 0)) {
            // At least one pixel each way, so that a tracker never vanishes.
            const int left = int(std::floor(r.left * pixelsPerInch));
            const int right = std::max(left + 1, int(std::floor(r.right * pixelsPerInch)));
            const int top = int(std::floor(r.top * pixelsPerInch));
            const int bottom = std::max(top + 1, int(std::ceil(r.bottom * pixelsPerInch)));
            painter.fillRect(QRect(left, top, right - left, std::min(bottom, height()) - top),
                             Qt::black);
        }
    }
    paintSelection(painter);
}

void TGIMBarCode::paintInvalid(QPainter& painter) {
    painter.save();
    painter.setPen(QPen(Qt::red, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(0, 0, width() - 1, height() - 1));
    QFont font = painter.font();
    font.setPixelSize(std::max(6, height() - 4));
    painter.setFont(font);
    painter.drawText(QRect(0, 0, width(), height()), Qt::AlignCenter,
                     QStringLiteral("Invalid IMb"));
    painter.restore();
}

void TGIMBarCode::editProperties() {
    std::vector<RecordField> fields;
    const RecordSource* source = records();
    // Without an open file the address file's fields are the ones to offer.
    const std::vector<RecordField> all =
        source ? source->fields() : MemoryRecord::addressRecord().fields();
    for (const RecordField& f : all) {
        if (f.listed && f.kind == RecordFieldKind::Character) fields.push_back(f);
    }
    const auto chosen = dialogs().editIMBarCode(settings(), fields);
    if (!chosen || *chosen == settings()) return;
    setSettings(*chosen);
    notifyChanged();
    if (host()) host()->refreshData();
    repaint();
}

void TGIMBarCode::addMenuEntries(ObjectMenu& m) {
    // The menu is built once an object has been read: a stored size that is
    // not the code's gives way here.
    fitToCode();
    m.addSeparator();
    m.addAction("Properties...", [this] { editProperties(); });
}

std::unique_ptr<TGIMBarCode> newIMBarCode() {
    auto code = std::make_unique<TGIMBarCode>();
    code->setBarcodeId(QStringLiteral("00"));
    code->setZipCodeField(QStringLiteral("ZIP"));
    code->setAddressField(QStringLiteral("STREET"));
    return code;
}

}  // namespace vm
