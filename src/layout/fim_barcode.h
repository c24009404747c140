#pragma once

#include "barcode.h"
#include "graphic_control.h"

namespace vm {

using layout::TFIMBarCodeType;

// Stored names; a layout holds types A to C only.
template <>
struct EnumNames<TFIMBarCodeType> {
    static const QStringList& names();
};

// A Facing Identification Mark on an envelope; it draws its real bars on the
// surface too.
class TGFIMBarCode : public TGGraphicControl {
    Q_OBJECT
public:
    explicit TGFIMBarCode(QObject* owner = nullptr);

    QString className() const override { return QStringLiteral("TGFIMBarCode"); }
    const PropertyList& properties() const override;

    TFIMBarCodeType fimType() const { return type_; }
    void setFimType(TFIMBarCodeType type) { type_ = type; }

    void popupMenuPopup() override;
    void printObject(PrintJob& job, double x, double y) override;
    void paint(QPainter& painter) override;

protected:
    void addMenuEntries(ObjectMenu& menu) override;

private:
    void chooseType(TFIMBarCodeType type);
    TFIMBarCodeType type_ = TFIMBarCodeType::fimTypeA;
};

}  // namespace vm
