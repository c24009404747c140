#pragma once
// The letter designer's tool bar over its editor: font and size, font and
// background colour, normal, bold, italic and underline, the four
// alignments, and copy, cut and paste. It shows what is in force at the
// caret.

#include <QToolBar>

class QActionGroup;
class QComboBox;
class QFontComboBox;
class QTextCharFormat;
class QTextEdit;

namespace vm {

// The font sizes offered, from 6 points up.
QList<int> offeredFontSizes();

class TLetterToolBar : public QToolBar {
    Q_OBJECT
public:
    // `editor` must outlive the tool bar.
    explicit TLetterToolBar(QTextEdit& editor, QWidget* parent = nullptr);

    // The caret's font, style and alignment shown again.
    void showCaretFormat();

    void setFontFamily(const QString& family);
    // Sizes below 6 points or not a number are not taken.
    void setFontSize(const QString& size);
    void chooseTextColor();
    void chooseBackgroundColor();
    // Plain text: neither bold, italic nor underlined.
    void setNormal();

private:
    void addFontBoxes();
    void addStyleActions();
    void addAlignmentActions();
    void addClipboardActions();
    QAction* addNamedAction(const QString& text, const char* name, const QString& hint);
    void merge(const QTextCharFormat& format);
    void showCharFormat(const QTextCharFormat& format);
    void showAlignment();

    QTextEdit& editor_;
    QFontComboBox* fontBox_ = nullptr;
    QComboBox* sizeBox_ = nullptr;
    QAction* bold_ = nullptr;
    QAction* italic_ = nullptr;
    QAction* underline_ = nullptr;
    QActionGroup* alignments_ = nullptr;
};

}  // namespace vm
