// The letter editor the Print Letters window opens: the Letter Designer
// over the data root's settings and the user's word list.
#include <QCoreApplication>

#include "core/data_root.h"
#include "core/dialog_placement.h"
#include "design/surface_dialogs.h"
#include "letters/designer/letter_design.h"
#include "letters/hunspell_checker.h"
#include "letters/letter_editor.h"
#include "letters/user_word_list.h"

namespace vm {

namespace {

// Adapts TLetterDesign to the LetterEditor interface: edit builds a designer over the data root's
// settings file, the user's word list and the preview call, with spell checking allowed only if a
// main dictionary is found, loads the letter, centres the window over the parent's window and runs
// it modally. The letter is copied back only when the run reports acceptance, so a cancel returns
// false and leaves it unchanged. makeLetterDesigner creates one; its two-argument form passes an
// empty preview call.
class LetterDesigner : public LetterEditor {
public:
    LetterDesigner(const DataRoot& root, QWidget* parent, LetterPreviewCall preview)
        : root_(root), parent_(parent), preview_(std::move(preview)) {}

    bool edit(Letter& letter, bool isNew) override {
        TLetterDesign designer({root_.settingsFile(), UserWordList::pathIn(root_), preview_,
                                findMainDictionary().has_value()},
                               parent_);
        designer.load(letter, isNew);
        QCoreApplication::processEvents();
        centreDialog(&designer, parent_ ? parent_->window() : nullptr);
        if (!SurfaceDialogs::runner()(designer)) return false;
        letter = designer.letter();
        return true;
    }

private:
    DataRoot root_;
    QWidget* parent_;
    LetterPreviewCall preview_;
};

}  // namespace

std::unique_ptr<LetterEditor> makeLetterDesigner(const DataRoot& root, QWidget* parent,
                                                 LetterPreviewCall preview) {
    return std::make_unique<LetterDesigner>(root, parent, std::move(preview));
}

std::unique_ptr<LetterEditor> makeLetterDesigner(const DataRoot& root, QWidget* parent) {
    return makeLetterDesigner(root, parent, {});
}

}  // namespace vm
