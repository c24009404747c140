#pragma once
// "Find" and "Replace": searching the letter in the editor, the occurrence
// found selected there.

#include <QDialog>

#include "letters/designer/text_search.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace vm {

class TFindReplaceDialog : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Find, Replace };

    // `editor` must outlive the dialog. The search text starts as the
    // editor's selection when that is a part of one line.
    TFindReplaceDialog(QTextEdit& editor, Mode mode, QWidget* parent = nullptr);

    // Selects the next occurrence after the editor's caret; says so when
    // there is none.
    void findNext();
    // Replaces the occurrence selected in the editor, then finds the next.
    void replace();
    // Replaces every occurrence and says how many.
    void replaceAll();

private:
    TextSearch search() const;
    void enableButtons();

    QTextEdit& editor_;
    QLineEdit* findText_;
    QLineEdit* replaceText_ = nullptr;
    QCheckBox* matchCase_;
    QCheckBox* wholeWords_;
    QPushButton* findNext_;
    QPushButton* replace_ = nullptr;
    QPushButton* replaceAll_ = nullptr;
};

}  // namespace vm
