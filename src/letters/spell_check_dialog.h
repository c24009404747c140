#pragma once
// "Spell Check": the letter editor's spell check, word by word from the
// start of the letter, with the misspelt word selected in the editor.

#include <QDialog>

#include "letters/spell_session.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QTextEdit;

namespace vm {

class TSpellCheckDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 1084;

    // Checks the editor's document with `checker`; both must outlive the
    // dialog. The check starts once the dialog is first shown; when no
    // misspelt word is left the dialog hides, says so and closes with Ok.
    TSpellCheckDialog(QTextEdit& editor, SpellChecker& checker, QWidget* parent = nullptr);

    // Closing leaves the editor's caret where it is, without a selection.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void begin();
    void replaceWord();
    void skipWord();
    void addWord();
    // Shows the session's current word, or ends when there is none.
    void showCurrent();
    void finish();

    QTextEdit& editor_;
    SpellSession session_;
    bool started_ = false;
    QLabel* word_;
    QListWidget* suggestions_;
    QLineEdit* replaceWith_;
};

// The spell check of an editor's letter against the system dictionary and
// the user's word list at `userListPath`, modal over `parent`. False when
// the dictionary cannot be found or read (nothing is shown then).
bool checkSpelling(QTextEdit& editor, const QString& userListPath, QWidget* parent);

}  // namespace vm
