#include "envelopes/envelope_design.h"

#include "envelopes/envelope_sizes.h"
#include "envelopes/envelope_store.h"
#include "layout/layout_units.h"

namespace vm {

EnvelopeDesign::EnvelopeDesign(TEnvelopePanel& surface, QString description, int paperNumber,
                               PreviewRecords* records)
    // 60 % to 140 %.
    : DesignSession(surface, records, 1.4f, 0.6f),
      surface_(surface),
      description_(keptEnvelopeDescription(description)),
      paperNumber_(paperNumber) {}

void EnvelopeDesign::sizeSurface() {
    const QSizeF inches = envelopeInches(paperNumber_);
    setTrueSize(QSize(roundHalfEven(kLayoutPixelsPerInch * inches.width()),
                      roundHalfEven(kLayoutPixelsPerInch * inches.height())));
}

void EnvelopeDesign::open() {
    Busy busy(*this);
    sizeSurface();
    markUnedited();
}

void EnvelopeDesign::setDescription(const QString& typed) {
    description_ = keptEnvelopeDescription(typed);
    descriptionEdited();
}

void EnvelopeDesign::changeSize(int paperNumber) {
    if (envelopeWidth(paperNumber) < 0) return;
    paperNumber_ = paperNumber;
    sizeSurface();
    surface_.clampObjects();
    markEdited();
}

void EnvelopeDesign::save(const QString& typedDescription) {
    surface_.removeStrayObjects();
    description_ = keptEnvelopeDescription(typedDescription);
}

}  // namespace vm
