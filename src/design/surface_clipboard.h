#pragma once

#include <QString>

#include "layout/object_filer.h"

class QClipboard;

namespace vm::design {

// The design surfaces' clipboard is the system clipboard: the objects as a
// layout stream under a type of our own (so any surface of any running copy
// of the program can paste them), and their texts as plain text for other
// programs. Nothing goes through a file.
class SurfaceClipboard {
public:
    static constexpr const char* kMimeType = "application/x-velmontra-layout";
    // Pasted objects land this far right and down of where they were copied.
    static constexpr int kPasteOffset = 15;
    // A second paste this soon after the last is taken for a key bounce.
    static constexpr qint64 kPasteRepeatMs = 1000;

    explicit SurfaceClipboard(const TGLabelObjectFiler& filer, QClipboard* clipboard = nullptr);

    // Puts the objects on the clipboard; a failure leaves it as it was.
    FilerOutcome copy(const TGLabelObjectFiler::ObjectRefs& objects) const;
    // Whether the clipboard holds objects.
    bool canPaste() const;
    // The clipboard's objects, each moved by the paste offset and named
    // afresh. Nothing (and success) when the clipboard holds no objects or
    // the last paste was less than a second before `nowMs`.
    FilerOutcome paste(const TGLabelObjectFiler::NameInUse& nameInUse,
                       TGLabelObjectFiler::Objects& pasted, qint64 nowMs);

private:
    const TGLabelObjectFiler& filer_;
    QClipboard* clipboard_;
    qint64 lastPaste_ = -kPasteRepeatMs - 1;
};

// The texts of the objects, one line each, for other programs.
QString plainTextOf(const TGLabelObjectFiler::ObjectRefs& objects);

}  // namespace vm::design
