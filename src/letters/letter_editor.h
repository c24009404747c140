#pragma once
// Where New and Modify of the Print Letters window edit a letter: the
// letter designer, or a stand-in in tests.

#include <memory>

#include "letters/letter_store.h"

class QWidget;

namespace vm {

class LetterEditor {
public:
    virtual ~LetterEditor() = default;
    // Opens the editor on `letter` (a new one starts "{untitled}" and
    // empty). True when the user keeps the edit (Ok or the close box), with
    // `letter` holding the description and the body as RTF; false for Cancel,
    // with `letter` as it was.
    virtual bool edit(Letter& letter, bool isNew) = 0;
};

class DataRoot;

// The letter designer over the data root's settings, its windows parented
// to `parent`.
std::unique_ptr<LetterEditor> makeLetterDesigner(const DataRoot& root, QWidget* parent);

}  // namespace vm
