#pragma once

#include <QString>

#include "barcode.h"
#include "graphic_control.h"

namespace vm {

using layout::TPostNetBarCodeType;

template <>
struct EnumNames<TPostNetBarCodeType> {
    static const QStringList& names();
};

// The POSTNET code of the current record's ZIP code. On the surface it shows
// a sample code of its type, and its size is always what the code takes on
// paper, so the design shows the room the real code needs.
class TGPostNetBarCode : public TGGraphicControl {
    Q_OBJECT
public:
    explicit TGPostNetBarCode(QObject* owner = nullptr);

    QString className() const override { return QStringLiteral("TGPostNetBarCode"); }
    const PropertyList& properties() const override;

    QString zipCodeField() const { return zipCodeField_; }
    void setZipCodeField(const QString& name) { zipCodeField_ = name; }
    QString addressField() const { return addressField_; }
    void setAddressField(const QString& name) { addressField_ = name; }
    TPostNetBarCodeType barCodeType() const { return type_; }
    void setBarCodeType(TPostNetBarCodeType type);

    // The record values the code is made of (not stored).
    QString zipText() const { return zipText_; }
    QString addressText() const { return addressText_; }

    // The digits that print, check digit included; empty when the record's
    // ZIP gives no valid code.
    QString codeDigits() const;

    // Size of the code at zoom 1.0, in layout pixels.
    static QSize codeSize(TPostNetBarCodeType type);

    void updateData() override;
    void clearData() override;
    void popupMenuPopup() override;
    void printObject(PrintJob& job, double x, double y) override;
    void paint(QPainter& painter) override;

protected:
    void addMenuEntries(ObjectMenu& menu) override;
    void boundsChanging() override;

private:
    void fitToCode();
    void chooseType(TPostNetBarCodeType type);

    QString zipCodeField_;
    QString addressField_;
    TPostNetBarCodeType type_ = TPostNetBarCodeType::pnbc11Digit;
    QString zipText_;
    QString addressText_;
};

}  // namespace vm
