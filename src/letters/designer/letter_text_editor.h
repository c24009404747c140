#pragma once
// The letter designer's text editor: a QTextEdit whose Enter starts a new
// paragraph in the character format in force, as a word processor does
// (QTextEdit drops the format when Enter is pressed on an empty line, so a
// letter's font would be lost after its first blank line).

#include <QTextEdit>

namespace vm {

class TLetterTextEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit TLetterTextEdit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace vm
