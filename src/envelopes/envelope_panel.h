#pragma once

#include <QMarginsF>
#include <QSizeF>

#include "design/label_panel.h"

namespace vm {

// Where the printer can print, in layout pixels at zoom 1.0: the page and
// its unprintable margins.
struct PrinterGeometry {
    int left = 0, top = 0, right = 0, bottom = 0;
    int pageWidth = 0, pageHeight = 0;

    static PrinterGeometry fromInches(QSizeF page, QMarginsF unprintable);
};

// The envelope surface: the objects an envelope holds, placed with the tool
// the panel state names, and two guides drawn over them on request: the
// postal service's automation template (where the return address, the
// delivery address, the FIM and the barcode belong) and the printer's
// unprintable edges.
class TEnvelopePanel : public TGDataPanel {
    Q_OBJECT
public:
    explicit TEnvelopePanel(QWidget* parent = nullptr);

    TLPanelState panelState() const { return state_; }
    // The tools an envelope offers; the counter, symbol and memo tools are
    // not among them and leave the state as it is.
    void setPanelState(TLPanelState state);
    static bool offersTool(TLPanelState state);

    void setPrinterGeometry(const PrinterGeometry& geometry);
    void setShowPrinterMargins(bool on);
    void setShowTemplate(bool on);

    // The template's four areas at the surface's size and zoom, in the order
    // they are drawn: return address, barcode clear zone, address, FIM.
    struct TemplateArea {
        QRect rect;
        QString caption;
    };
    std::vector<TemplateArea> templateAreas() const;
    // The printable area's outline at the current zoom.
    QRect printableOutline() const;

protected:
    void placeObject(const QRect& rect) override;
    // The template and the printer's edges, under the objects so that
    // they never hide what is designed.
    void paintGuides(QPainter& painter) override;

private:
    TLPanelState state_ = TLPanelState::psPointing;
    PrinterGeometry printer_;
    bool showPrinterMargins_ = false;
    bool showTemplate_ = false;
};

// The classes an envelope layout may hold.
const ObjectRegistry& envelopeObjectRegistry();

}  // namespace vm
