/*
 * Builds the designer's formatting tool bar over one QTextEdit and keeps it in step with the
 * caret. Font, size, colour and style commands each build a QTextCharFormat with only their
 * property set and merge it into the selection or the caret's format through merge, which then
 * returns focus to the editor. The editor's currentCharFormatChanged and cursorPositionChanged
 * signals drive showCharFormat and showAlignment, and the constructor calls showCaretFormat once
 * so the controls start out matching.
 */
#include "letters/designer/letter_tool_bar.h"

#include <QActionGroup>
#include <QColorDialog>
#include <QComboBox>
#include <QFontComboBox>
#include <QSignalBlocker>
#include <QTextEdit>

#include "design/surface_dialogs.h"

namespace vm {

namespace {

// Smallest point size setFontSize accepts.
constexpr int kLeastFontSize = 6;

struct AlignmentAction {
    Qt::Alignment alignment;
    const char* text;
    const char* name;
    const char* hint;
};

// Order matters: addAlignmentActions stores each entry's index as its action's data, and
// alignmentIndex returns these same indexes.
constexpr AlignmentAction kAlignments[] = {
    {Qt::AlignLeft | Qt::AlignAbsolute, "\u2261L", "AlignLeftButton", "Align left"},
    {Qt::AlignRight | Qt::AlignAbsolute, "\u2261R", "AlignRightButton", "Align right"},
    {Qt::AlignJustify, "\u2261J", "JustifyButton", "Justify"},
    {Qt::AlignHCenter, "\u2261C", "CenterButton", "Center"},
};

// Which of the four alignments `alignment` is, as an index of kAlignments.
int alignmentIndex(Qt::Alignment alignment) {
    // Checked from centre to right; any alignment without those bits, AlignLeft with AlignAbsolute
    // included, counts as left.
    if (alignment & Qt::AlignHCenter) return 3;
    if (alignment & Qt::AlignJustify) return 2;
    if (alignment & Qt::AlignRight) return 1;
    return 0;
}

}  // namespace

QList<int> offeredFontSizes() {
    return {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
}

TLetterToolBar::TLetterToolBar(QTextEdit& editor, QWidget* parent)
    : QToolBar(parent), editor_(editor) {
    setObjectName(QStringLiteral("WPToolBar1"));
    setMovable(false);
    addFontBoxes();
    addSeparator();
    addStyleActions();
    addSeparator();
    addAlignmentActions();
    addSeparator();
    addClipboardActions();
    // Format changes refresh the font controls; caret moves refresh the alignment buttons.
    connect(&editor_, &QTextEdit::currentCharFormatChanged, this, &TLetterToolBar::showCharFormat);
    connect(&editor_, &QTextEdit::cursorPositionChanged, this, &TLetterToolBar::showAlignment);
    showCaretFormat();
}

QAction* TLetterToolBar::addNamedAction(const QString& text, const char* name,
                                        const QString& hint) {
    QAction* action = addAction(text);
    action->setObjectName(QLatin1String(name));
    action->setToolTip(hint);
    return action;
}

void TLetterToolBar::addFontBoxes() {
    fontBox_ = new QFontComboBox(this);
    fontBox_->setObjectName(QStringLiteral("FontNameBox"));
    fontBox_->setToolTip(QStringLiteral("Font"));
    addWidget(fontBox_);
    // textActivated fires for a user's choice, not for the setCurrentFont calls in showCharFormat.
    connect(fontBox_, &QComboBox::textActivated, this, &TLetterToolBar::setFontFamily);

    sizeBox_ = new QComboBox(this);
    sizeBox_->setObjectName(QStringLiteral("FontSizeBox"));
    sizeBox_->setToolTip(QStringLiteral("Font Size"));
    // Editable so any size can be typed; setFontSize checks what is entered.
    sizeBox_->setEditable(true);
    for (const int size : offeredFontSizes()) sizeBox_->addItem(QString::number(size));
    addWidget(sizeBox_);
    connect(sizeBox_, &QComboBox::textActivated, this, &TLetterToolBar::setFontSize);

    connect(addNamedAction(QStringLiteral("A"), "FontColorButton", QStringLiteral("Font Color")),
            &QAction::triggered, this, &TLetterToolBar::chooseTextColor);
    connect(addNamedAction(QStringLiteral("\u25A7"), "BackgroundColorButton",
                           QStringLiteral("Background Color")),
            &QAction::triggered, this, &TLetterToolBar::chooseBackgroundColor);
}

void TLetterToolBar::addStyleActions() {
    connect(addNamedAction(QStringLiteral("N"), "NormalButton", QStringLiteral("Normal")),
            &QAction::triggered, this, &TLetterToolBar::setNormal);
    bold_ = addNamedAction(QStringLiteral("B"), "BoldButton", QStringLiteral("Bold"));
    italic_ = addNamedAction(QStringLiteral("I"), "ItalicButton", QStringLiteral("Italic"));
    underline_ =
        addNamedAction(QStringLiteral("U"), "UnderlineButton", QStringLiteral("Underline"));
    // Checkable so showCharFormat can show the caret's state; triggered passes the new checked
    // state to each lambda below.
    for (QAction* style : {bold_, italic_, underline_}) style->setCheckable(true);
    connect(bold_, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontWeight(on ? QFont::Bold : QFont::Normal);
        merge(format);
    });
    connect(italic_, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontItalic(on);
        merge(format);
    });
    connect(underline_, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontUnderline(on);
        merge(format);
    });
}

void TLetterToolBar::addAlignmentActions() {
    alignments_ = new QActionGroup(this);
    for (const AlignmentAction& entry : kAlignments) {
        QAction* action =
            addNamedAction(QString::fromUtf8(entry.text), entry.name, QLatin1String(entry.hint));
        action->setCheckable(true);
        // The data is the action's position in the group, which matches its index in kAlignments
        // because entries are added in order.
        action->setData(int(alignments_->actions().size()));
        alignments_->addAction(action);
        // Sets the alignment of the caret's paragraph or of the selected paragraphs.
        connect(action, &QAction::triggered, this, [this, alignment = entry.alignment] {
            editor_.setAlignment(alignment);
            editor_.setFocus();
        });
    }
}

void TLetterToolBar::addClipboardActions() {
    connect(addNamedAction(QStringLiteral("Copy"), "CopyButton", QStringLiteral("Copy")),
            &QAction::triggered, &editor_, &QTextEdit::copy);
    connect(addNamedAction(QStringLiteral("Cut"), "CutButton", QStringLiteral("Cut")),
            &QAction::triggered, &editor_, &QTextEdit::cut);
    connect(addNamedAction(QStringLiteral("Paste"), "PasteButton", QStringLiteral("Paste")),
            &QAction::triggered, &editor_, &QTextEdit::paste);
}

void TLetterToolBar::merge(const QTextCharFormat& format) {
    editor_.mergeCurrentCharFormat(format);
    editor_.setFocus();
}

void TLetterToolBar::setFontFamily(const QString& family) {
    if (family.isEmpty()) return;
    QTextCharFormat format;
    format.setFontFamilies(QStringList{family});
    merge(format);
}

void TLetterToolBar::setFontSize(const QString& size) {
    bool isNumber = false;
    const double points = size.toDouble(&isNumber);
    // Accepts 6 to 1638 points, and the negated comparison also rejects NaN; anything else, such
    // as "5" or "abc", puts back the size at the caret.
    if (!isNumber || !(points >= kLeastFontSize) || points > 1638) {
        showCaretFormat();
        return;
    }
    QTextCharFormat format;
    format.setFontPointSize(points);
    merge(format);
}

void TLetterToolBar::chooseTextColor() {
    // Opens on the current text colour; an invalid colour is ignored.
    QColorDialog dialog(editor_.textColor(), window());
    dialog.setObjectName(QStringLiteral("FontColorDialog"));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (!SurfaceDialogs::runner()(dialog) || !dialog.currentColor().isValid()) return;
    QTextCharFormat format;
    format.setForeground(dialog.currentColor());
    merge(format);
}

void TLetterToolBar::chooseBackgroundColor() {
    // Always opens on white.
    QColorDialog dialog(Qt::white, window());
    dialog.setObjectName(QStringLiteral("BackgroundColorDialog"));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (!SurfaceDialogs::runner()(dialog) || !dialog.currentColor().isValid()) return;
    QTextCharFormat format;
    format.setBackground(dialog.currentColor());
    merge(format);
}

void TLetterToolBar::setNormal() {
    // Clears bold, italic and underline but leaves the font, size and colours.
    QTextCharFormat format;
    format.setFontWeight(QFont::Normal);
    format.setFontItalic(false);
    format.setFontUnderline(false);
    merge(format);
}

void TLetterToolBar::showCaretFormat() {
    showCharFormat(editor_.currentCharFormat());
    showAlignment();
}

void TLetterToolBar::showCharFormat(const QTextCharFormat& format) {
    const QFont font = format.font();
    {
        // The boxes' signals are blocked while they are updated, so showing a format never applies
        // it back.
        const QSignalBlocker quiet(fontBox_);
        fontBox_->setCurrentFont(font);
    }
    {
        const QSignalBlocker quiet(sizeBox_);
        // A format with no point size reports 0 or less, and the font's own size is shown then.
        const double points =
            format.fontPointSize() > 0 ? format.fontPointSize() : font.pointSizeF();
        sizeBox_->setEditText(QString::number(points));
    }
    bold_->setChecked(font.bold());
    italic_->setChecked(font.italic());
    underline_->setChecked(font.underline());
}

void TLetterToolBar::showAlignment() {
    const int current = alignmentIndex(editor_.alignment());
    // Only the action whose stored index matches the caret's alignment is checked.
    for (QAction* action : alignments_->actions()) action->setChecked(action->data() == current);
}

}  // namespace vm
