#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <string>

#include "graphic_control.h"

namespace vm {

// Where the serial number of each printed piece comes from.
enum class TIMbSerialSource { imbsCounter, imbsField };

template <>
struct EnumNames<TIMbSerialSource> {
    static const QStringList& names();
};

// The USPS Intelligent Mail barcode of the current record: the tracking
// fields of the layout, a serial number per piece (a counter or a field of
// the record) and the record's delivery-point ZIP as routing. Its size is
// always what the 65 bars take on paper. A code that cannot be made prints
// nothing and is marked on the surface only.
class TGIMBarCode : public TGGraphicControl {
    Q_OBJECT
public:
    explicit TGIMBarCode(QObject* owner = nullptr);

    QString className() const override { return QStringLiteral("TGIMBarCode"); }
    const PropertyList& properties() const override;

    QString barcodeId() const { return barcodeId_; }
    void setBarcodeId(const QString& id) { barcodeId_ = id; }
    QString serviceType() const { return serviceType_; }
    void setServiceType(const QString& type) { serviceType_ = type; }
    QString mailerId() const { return mailerId_; }
    void setMailerId(const QString& id) { mailerId_ = id; }
    TIMbSerialSource serialSource() const { return serialSource_; }
    void setSerialSource(TIMbSerialSource source) { serialSource_ = source; }
    QString serialField() const { return serialField_; }
    void setSerialField(const QString& name) { serialField_ = name; }
    int serialStart() const { return serialStart_; }
    // Also returns the counter to its start.
    void setSerialStart(int start);
    QString zipCodeField() const { return zipCodeField_; }
    void setZipCodeField(const QString& name) { zipCodeField_ = name; }
    QString addressField() const { return addressField_; }
    void setAddressField(const QString& name) { addressField_ = name; }

    IMBarCodeSettings settings() const;
    void setSettings(const IMBarCodeSettings& s);

    // The serial number of the piece now: the counter's value or the
    // record's field (not stored).
    QString serialText() const;
    // The 20 tracking digits, or nothing when the fields make none.
    std::optional<std::string> trackingCode() const;
    // The 65 bar letters (A, D, F, T) of the current piece; empty when no
    // valid code can be made of it.
    QString barLetters() const;

    // Size of the code at zoom 1.0, in layout pixels.
    static QSize codeSize();
    // Takes the code's size at the current zoom, quietly.
    void fitToCode();

    void updateData() override;
    void clearData() override;
    void nextRecord() override;
    void resetCounter() override;
    void printObject(PrintJob& job, double x, double y) override;
    void paint(QPainter& painter) override;
    // The property dialog; on Ok the object takes the settings.
    void editProperties();
    void editObject() { editProperties(); }

protected:
    void addMenuEntries(ObjectMenu& menu) override;
    void boundsChanging() override;

private:
    void paintInvalid(QPainter& painter);

    QString barcodeId_;
    QString serviceType_;
    QString mailerId_;
    TIMbSerialSource serialSource_ = TIMbSerialSource::imbsCounter;
    QString serialField_;
    int serialStart_ = 1;
    QString zipCodeField_;
    QString addressField_;
    // The record values and the counter (not stored); the counter is wide
    // so that running past the largest serial only makes the code invalid.
    QString zipText_;
    QString addressText_;
    QString serialFieldText_;
    qint64 counter_ = 1;
};

// A new barcode with the settings a placed one starts from: barcode ID 00,
// the serial from a counter starting at 1, ZIP and street from the address
// file's ZIP and STREET fields.
std::unique_ptr<TGIMBarCode> newIMBarCode();

}  // namespace vm
