#pragma once

#include "design/base_panel.h"

namespace vm {

class RecordSource;

// The object kind the next rectangle dragged on a design surface creates.
enum class TLPanelState {
    psPointing,
    psLabel,
    psCounterLabel,
    psSymbolLabel,
    psDataLabel,
    psMultiLineLabel,
    psMultiLineDataLabel,
    psAddressLabel,
    psRectangle,
    psEllipse,
    psRoundRectangle,
    psLine,
    psImage,
    psPostNetBarCode,
    psFIMBarCode,
    psIMBarCode,
};

// A surface whose data objects show the current record's values, or the
// field names in brackets.
class TGDataPanel : public TGBasePanel {
    Q_OBJECT
public:
    using TGBasePanel::TGBasePanel;

    bool displayDataValuesSetting() const { return displayDataValues_; }
    // Refreshes the data objects.
    void setDisplayDataValues(bool on);
    void setRecords(const RecordSource* records);

    bool displayDataValues() const override { return displayDataValues_; }
    const RecordSource* records() const override { return records_; }

protected:
    // Places the object the tool makes, as label and envelope surfaces
    // share them: the dragged rectangle (a click gives a small one), the
    // surface font for text, and the follow-up dialog or fit.
    void placeToolObject(TLPanelState tool, const QRect& dragged);

private:
    bool displayDataValues_ = true;
    const RecordSource* records_ = nullptr;
};

// The label surface: the twelve kinds of object a label holds, placed with
// the tool the panel state names.
class TGLabelPanel : public TGDataPanel {
    Q_OBJECT
public:
    explicit TGLabelPanel(QWidget* parent = nullptr);

    TLPanelState panelState() const { return state_; }
    // Any tool puts the surface into placing mode; psPointing back into
    // selection mode. The FIM tool is not a label's and is ignored.
    void setPanelState(TLPanelState state);

protected:
    void placeObject(const QRect& rect) override;

private:
    TLPanelState state_ = TLPanelState::psPointing;
};

// The classes a label layout may hold.
const ObjectRegistry& labelObjectRegistry();

}  // namespace vm
