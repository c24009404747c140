#include "design/label_panel.h"

#include "layout/address_label.h"
#include "layout/fim_barcode.h"
#include "layout/image_object.h"
#include "layout/imb_barcode.h"
#include "layout/line_shape.h"
#include "layout/multi_line_labels.h"
#include "layout/object_registry.h"
#include "layout/postnet_barcode.h"
#include "layout/shapes.h"
#include "layout/single_labels.h"

namespace vm {

void TGDataPanel::setDisplayDataValues(bool on) {
    displayDataValues_ = on;
    refreshData();
}

void TGDataPanel::setRecords(const RecordSource* records) {
    records_ = records;
    refreshData();
}

const ObjectRegistry& labelObjectRegistry() {
    static const ObjectRegistry registry = layoutObjectRegistry().subset(
        {"TGLineShape", "TGPostNetBarCode", "TGIMBarCode", "TGImage", "TGLabelShapes", "TGPLabel",
         "TGPDLabel", "TGCounterLabel", "TGSymbolLabel", "TGMultiLineLabel", "TGDMultiLineLabel",
         "TGDMultiLineAddressLabel"});
    return registry;
}

TGLabelPanel::TGLabelPanel(QWidget* parent) : TGDataPanel(labelObjectRegistry(), parent) {
    setObjectName(QStringLiteral("TGLabelPanel"));
}

void TGLabelPanel::setPanelState(TLPanelState state) {
    // A FIM belongs on an envelope's edge; labels have no such tool.
    if (state == TLPanelState::psFIMBarCode) return;
    state_ = state;
    setPointing(state == TLPanelState::psPointing);
}

namespace {

std::unique_ptr<TGLabelShapes> shapeOf(TShapeType type) {
    auto shape = std::make_unique<TGLabelShapes>();
    shape->setShape(type);
    return shape;
}

}  // namespace

void TGLabelPanel::placeObject(const QRect& dragged) {
    placeToolObject(state_, dragged);
}

void TGDataPanel::placeToolObject(TLPanelState tool, const QRect& dragged) {
    const QRect rect = design::placementRect(dragged);
    switch (tool) {
        case TLPanelState::psPointing:
            return;
        case TLPanelState::psLabel: {
            auto label = std::make_unique<TGPLabel>();
            label->setCaption(QStringLiteral("<text>"));
            label->setFont(surfaceFont());
            auto* added = static_cast<TGPLabel*>(addObject(std::move(label), rect));
            added->editObject();
            added->fitToText();
            return;
        }
        case TLPanelState::psCounterLabel: {
            auto counter = std::make_unique<TGCounterLabel>();
            counter->setStartingNumber(1000);
            counter->setTextBefore({});
            counter->setTextAfter({});
            counter->setFont(surfaceFont());
            static_cast<TGCounterLabel*>(addObject(std::move(counter), rect))->fitToText();
            return;
        }
        case TLPanelState::psSymbolLabel:
            static_cast<TGSymbolLabel*>(addObject(std::make_unique<TGSymbolLabel>(), rect))
                ->chooseSymbol();
            return;
        case TLPanelState::psDataLabel: {
            auto data = std::make_unique<TGPDLabel>();
            data->setDataFieldName(QStringLiteral("<field>"));
            data->setFont(surfaceFont());
            auto* added = static_cast<TGPDLabel*>(addObject(std::move(data), rect));
            added->chooseField();
            refreshData();
            added->fitToText();
            return;
        }
        case TLPanelState::psMultiLineLabel: {
            auto lines = std::make_unique<TGMultiLineLabel>();
            lines->setFont(surfaceFont());
            auto* added = static_cast<TGMultiLineLabel*>(addObject(std::move(lines), rect));
            added->editText();
            added->fitToLines();
            return;
        }
        case TLPanelState::psMultiLineDataLabel: {
            auto memo = std::make_unique<TGDMultiLineLabel>();
            memo->setDataFieldName(QStringLiteral("Memo"));
            memo->setDataFieldDescript(QStringLiteral("MEMO"));
            memo->setFont(surfaceFont());
            addObject(std::move(memo), rect);
            refreshData();
            return;
        }
        case TLPanelState::psAddressLabel: {
            auto address = std::make_unique<TGDMultiLineAddressLabel>();
            address->setFont(surfaceFont());
            auto* added =
                static_cast<TGDMultiLineAddressLabel*>(addObject(std::move(address), rect));
            refreshData();
            added->fitToLines();
            return;
        }
        case TLPanelState::psRectangle:
            addObject(shapeOf(TShapeType::stRectangle), rect);
            return;
        case TLPanelState::psEllipse:
            addObject(shapeOf(TShapeType::stEllipse), rect);
            return;
        case TLPanelState::psRoundRectangle:
            addObject(shapeOf(TShapeType::stRoundRect), rect);
            return;
        case TLPanelState::psLine: {
            auto line = std::make_unique<TGLineShape>();
            line->setLineStyle(TLineStyle::stVertical);
            addObject(std::move(line), rect);
            return;
        }
        case TLPanelState::psImage:
            addObject(std::make_unique<TGImage>(), rect);
            return;
        case TLPanelState::psPostNetBarCode: {
            auto barcode = std::make_unique<TGPostNetBarCode>();
            barcode->setZipCodeField(QStringLiteral("ZIP"));
            barcode->setAddressField(QStringLiteral("STREET"));
            addObject(std::move(barcode), rect);
            refreshData();
            return;
        }
        case TLPanelState::psFIMBarCode:
            addObject(std::make_unique<TGFIMBarCode>(), rect);
            return;
        case TLPanelState::psIMBarCode: {
            auto* added = static_cast<TGIMBarCode*>(addObject(newIMBarCode(), rect));
            refreshData();
            added->editProperties();
            return;
        }
    }
}

}  // namespace vm
