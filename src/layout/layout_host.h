#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

#include "layout_values.h"
#include "record_source.h"

namespace vm {

class TGGraphicControl;

// Settings edited together by the object dialogs.
struct Text3DEffects {
    int depthHighlight = 0;
    int depthShadow = 0;
    int directionHighlight = 0;  // index of THighlightDirection
    int directionShadow = 0;     // index of TShadowDirection
    int colorHighlight = 0;
    int colorShadow = 0;
    LayoutFont font;  // the text's font, whose colour the effects dialog sets
};

struct CounterSettings {
    int repeatEach = 1;
    int startingNumber = 1;
    QString textBefore;
    QString textAfter;
    int leadingZeros = 0;
};

struct SymbolChoice {
    LayoutFont font;
    int index = 0;  // character code - 32
};

struct AddressLayoutSettings {
    bool useName = true, useTitle = true, useCompany = true, useStreet = true;
    bool useStreet2 = true, useCityState = true, useZip = true, usePhone = false;
    bool useCountry = true;
    int zipOptions = 0;  // index of TZipFormatOptions
    bool upperCase = false;
    bool operator==(const AddressLayoutSettings&) const = default;
};

// An Intelligent Mail barcode's stored settings, as its dialog edits them.
struct IMBarCodeSettings {
    QString barcodeId;
    QString serviceType;
    QString mailerId;
    bool serialFromField = false;  // else from the counter
    QString serialField;
    int serialStart = 1;
    QString zipCodeField;
    QString addressField;
    bool operator==(const IMBarCodeSettings&) const = default;
};

struct ImageChoice {
    QString fileName;
    bool stretch = true;
    bool autoSize = false;
};

// The questions an object's menu asks. Each answers nullopt for Cancel. The
// defaults cancel, so an object without dialogs still works (and tests answer
// what they need).
class LayoutDialogs {
public:
    virtual ~LayoutDialogs() = default;
    virtual std::optional<LayoutFont> chooseFont(const LayoutFont&) { return std::nullopt; }
    virtual std::optional<int> chooseColor(int) { return std::nullopt; }
    virtual std::optional<QString> editLabelText(const QString&) { return std::nullopt; }
    virtual std::optional<QStringList> editLines(const LayoutFont&, const QStringList&) {
        return std::nullopt;
    }
    virtual std::optional<Text3DEffects> edit3DEffects(const Text3DEffects&) {
        return std::nullopt;
    }
    // Returns the chosen entry of the list.
    virtual std::optional<QString> chooseField(const QStringList&, const QString&) {
        return std::nullopt;
    }
    virtual std::optional<CounterSettings> editCounter(const CounterSettings&) {
        return std::nullopt;
    }
    virtual std::optional<SymbolChoice> chooseSymbol(const SymbolChoice&) { return std::nullopt; }
    virtual std::optional<AddressLayoutSettings> editAddressLayout(const AddressLayoutSettings&) {
        return std::nullopt;
    }
    virtual std::optional<ImageChoice> browseImage(const ImageChoice&) { return std::nullopt; }
    // `fields` are the record's fields the serial number, ZIP and street
    // may come from.
    virtual std::optional<IMBarCodeSettings> editIMBarCode(const IMBarCodeSettings&,
                                                           const std::vector<RecordField>&) {
        return std::nullopt;
    }
};

// What an object needs from the design surface it lies on. A surface, or a
// printing loop without one, implements it; every hook has a quiet default.
class LayoutHost {
public:
    virtual ~LayoutHost() = default;

    // A print run: real values only, no placeholders, no change notifications.
    virtual bool printing() const { return false; }
    // Record values rather than field names in brackets.
    virtual bool displayDataValues() const { return true; }
    virtual const RecordSource* records() const { return nullptr; }
    virtual QSize surfaceSize() const { return {}; }
    virtual bool isSelected(const TGGraphicControl&) const { return false; }
    virtual int selectionCount() const { return 0; }
    // The object no longer takes part in the selection (marked unselectable).
    virtual void deselect(TGGraphicControl&) {}

    // The change notification (only called while not printing).
    virtual void layoutChanged(TGGraphicControl&) {}
    virtual void repaint(TGGraphicControl&) {}
    // After a bounds change: the selection frame is fitted again.
    virtual void boundsChanged(TGGraphicControl&) {}
    // Data objects take their values afresh (after a field choice).
    virtual void refreshData() {}

    // Surface commands of the object menu.
    virtual void bringToFront(TGGraphicControl&) {}
    virtual void sendToBack(TGGraphicControl&) {}
    virtual void cut(TGGraphicControl&) {}
    virtual void copy(TGGraphicControl&) {}
    virtual void remove(TGGraphicControl&) {}
    virtual void clone(TGGraphicControl&) {}

    virtual LayoutDialogs& dialogs() {
        static LayoutDialogs none;
        return none;
    }
};

}  // namespace vm
