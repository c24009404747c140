#pragma once
// What every design window does with its surface, apart from the window:
// the zoom in single-precision steps of 10 %, the surface kept at its true
// size times the zoom, when the layout counts as edited, the position
// display, the record preview and the default font for new objects.

#include <QPoint>
#include <QSize>
#include <QString>
#include <utility>

#include "core/settings.h"

namespace vm {

class PreviewRecords;
class TGDataPanel;

enum class RecordMove { First, Prior, Next, Last };

class DesignSession {
public:
    // Zoom steps are taken while the zoom is at most `zoomInLimit` (in) or at
    // least `zoomOutLimit` (out); `records` may be null.
    DesignSession(TGDataPanel& surface, PreviewRecords* records, float zoomInLimit,
                  float zoomOutLimit);
    virtual ~DesignSession() = default;
    DesignSession(const DesignSession&) = delete;
    DesignSession& operator=(const DesignSession&) = delete;

    // While busy (opening, zooming, resizing) the surface's changes are no
    // edits.
    bool busy() const { return busy_ > 0; }

    // -- Edits --------------------------------------------------------------------
    // Save is offered from the first edit on, and stays.
    bool saveShown() const { return saveShown_; }
    // The surface's change notification.
    void layoutChanged();
    void descriptionEdited();
    void markEdited() { saveShown_ = true; }

    // -- Size and zoom --------------------------------------------------------------
    // The surface takes this size at zoom 1.0 (the zoom is kept). False when
    // it already had it.
    bool setTrueSize(QSize size);
    float zoom() const { return zoom_; }
    void zoomIn();
    void zoomOut();
    QString zoomCaption() const;

    // -- Position display ------------------------------------------------------------
    // "Left: " and "Top: " in inches: the selection's corner, or the mouse
    // when nothing is selected.
    std::pair<QString, QString> positionTexts(QPoint mouse) const;

    // -- Records -------------------------------------------------------------------
    // Moves the address records; counters restart on the first record and
    // advance on any other move, as successive pieces would number.
    void moveRecord(RecordMove move);

    // -- Default font ------------------------------------------------------------------
    static QString defaultFontCaption(const FontPreference& font);
    // The surface's font, which objects placed from now on take.
    FontPreference defaultFont() const;
    void setDefaultFont(const FontPreference& font);
    // The font dialog; on Ok the surface takes the font. True on Ok.
    bool chooseDefaultFont();

protected:
    class Busy {
    public:
        explicit Busy(DesignSession& session) : session_(session) { ++session_.busy_; }
        ~Busy() { --session_.busy_; }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        DesignSession& session_;
    };

    // Opening counts as no edit.
    void markUnedited() { saveShown_ = false; }

    // Told when the user chose a default font, to keep it where the kind of
    // layout keeps it.
    virtual void defaultFontChosen(const FontPreference&) {}

private:
    void applyZoom();

    TGDataPanel& surface_;
    PreviewRecords* records_;
    float zoomInLimit_;
    float zoomOutLimit_;
    int busy_ = 0;
    bool saveShown_ = false;
    float zoom_ = 1.0f;
    QSize trueSize_;
};

}  // namespace vm
