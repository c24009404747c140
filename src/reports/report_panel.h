#pragma once

#include "design/label_panel.h"
#include "layout/object_filer.h"
#include "reports/report_band_rules.h"

namespace vm {

// One band of a report as the designer shows it: a design surface holding
// the objects a report prints in that band, placed with the tool the panel
// state names. A band may refuse drawing for the tool chosen (it beeps
// instead) and refuses objects that belong on another band (with a
// message).
class TReportPanel : public TGDataPanel {
    Q_OBJECT
public:
    explicit TReportPanel(TRPanelKind kind, QWidget* parent = nullptr);

    TRPanelKind panelKind() const { return kind_; }
    TRPanelState panelState() const { return state_; }
    // Any tool puts the band into placing mode; psPointing into selection.
    void setPanelState(TRPanelState state);
    bool acceptsDrawing() const { return acceptsDrawing_; }
    void setAcceptsDrawing(bool on) { acceptsDrawing_ = on; }
    // Times the band beeped at a press it would not draw for.
    int beeps() const { return beeps_; }

    // Takes a report file's objects for this band, where the file put them.
    void takeObjects(TGLabelObjectFiler::Objects objects);
    // After the band was sized: objects below its foot or past its right
    // edge move up or left onto that edge.
    void pullObjectsIn();
    // Before saving: objects more than 10 pixels below the band's foot or
    // past its right edge are deleted.
    void removeObjectsOffBand();
    // Every object drops the values of the record shown.
    void clearDataAll();

signals:
    // A press on the band or on one of its objects has been handled.
    void controlMouseDown(vm::TReportPanel* band);

protected:
    void placeObject(const QRect& rect) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void beep();

    TRPanelKind kind_;
    TRPanelState state_ = TRPanelState::psPointing;
    bool acceptsDrawing_ = true;
    int beeps_ = 0;
};

}  // namespace vm
