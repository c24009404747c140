#pragma once
// What the label design window does, apart from the window: the working
// copy of the setup, the surface sized and shaped to one label, the zoom,
// the stock picture, the barcode width rule, a change of stock, the
// default font for new objects, the record preview and when the layout
// counts as edited.

#include <QImage>
#include <QPoint>
#include <QString>
#include <utility>

#include "core/settings.h"
#include "design/design_session.h"
#include "design/label_panel.h"
#include "labels/label_setup.h"

namespace vm {

class PreviewRecords;

// A POSTNET barcode needs a label at least this wide (inches).
inline constexpr double kPostNetLabelWidth = 2.85;
// So does an Intelligent Mail barcode, whose 65 bars take 2.94 inches.
inline constexpr double kIMBarCodeLabelWidth = 2.95;

class LabelDesign : public DesignSession {
public:
    // `settingsFile` holds the default font (none: the defaults, not
    // written); `records` may be null.
    LabelDesign(TGLabelPanel& surface, LabelSetup setup, bool newSetup, QString settingsFile = {},
                PreviewRecords* records = nullptr);

    TGLabelPanel& surface() { return surface_; }
    const LabelSetup& setup() const { return setup_; }
    bool newSetup() const { return newSetup_; }

    // -- Opening ------------------------------------------------------------------
    // The surface sized to the label, the art shown when there is some, and
    // on a new setup an address block placed and everything selected.
    void open();
    static QString newLabelMessage();

    // The surface shaped ("RR", "SR", "EL") and sized to a label of that many
    // inches at zoom 1.0 (the zoom is kept). False when it already was.
    bool setLabelSizeFromInches(const QString& shape, double widthInches, double heightInches);

    // -- Tools ---------------------------------------------------------------------
    // The tool for the next object. A barcode tool is refused on a label
    // too narrow for its code (with a message), and the pointer is taken
    // instead; false then.
    bool chooseTool(TLPanelState state);

    // -- Stock picture ---------------------------------------------------------------
    // The stock names a picture and it exists.
    bool artAvailable() const { return !art_.isNull(); }
    bool artShown() const { return artShown_; }
    // Shown only when available; the surface's picture follows.
    void showArt(bool on);

    // -- Stock ---------------------------------------------------------------------
    // "Layout:" text: the template's description, or the typed-in stock's.
    QString layoutCaption() const;
    // Takes the stock of a setup chosen with Change Layout (description and
    // layout file stay): the surface resized, objects pulled in, the art as
    // the stock has it. On a label too narrow for a kind of barcode every
    // barcode of that kind is removed; returns the warning that says so, or
    // nothing when none was.
    QString changeStock(const LabelSetup& chosen);

    // -- Save ------------------------------------------------------------------------
    // Stray objects dropped and the typed description stored (50 characters).
    void save(const QString& typedDescription);

protected:
    // Kept in the settings for the next label.
    void defaultFontChosen(const FontPreference& font) override;

private:
    void loadArt();
    void drawArt();

    TGLabelPanel& surface_;
    LabelSetup setup_;
    bool newSetup_;
    QString settingsFile_;
    QString appliedShape_;
    QImage art_;
    bool artShown_ = false;
};

}  // namespace vm
