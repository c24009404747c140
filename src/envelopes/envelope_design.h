#pragma once
// What the envelope design window does, apart from the window: the surface
// sized to the envelope, the zoom from 60 % to 140 %, the description kept
// to 50 characters, a change of size that pulls objects back onto the
// envelope, and Save.

#include <QString>

#include "design/design_session.h"
#include "envelopes/envelope_panel.h"

namespace vm {

class EnvelopeDesign : public DesignSession {
public:
    EnvelopeDesign(TEnvelopePanel& surface, QString description, int paperNumber,
                   PreviewRecords* records = nullptr);

    int paperNumber() const { return paperNumber_; }
    // What Save stores: the typed description, at most 50 characters.
    const QString& description() const { return description_; }

    // The surface sized to the envelope; nothing counts as edited yet.
    void open();
    // Every edit of the description is kept at once (and is an edit).
    void setDescription(const QString& typed);
    // Another envelope size: the surface follows and objects beyond the
    // new right or bottom edge come back inside.
    void changeSize(int paperNumber);
    // Stray objects dropped and the description taken.
    void save(const QString& typedDescription);

private:
    void sizeSurface();

    TEnvelopePanel& surface_;
    QString description_;
    int paperNumber_;
};

}  // namespace vm
