/*
 * Builds a Find or Replace dialog over a QTextEdit and carries out its buttons. Every press builds
 * a fresh TextSearch from the editor's document and the current text and options, so edits to the
 * fields need no tracking. Find Next selects the match after the caret, Replace replaces the
 * selected match and then finds the next, and Replace All reports how many were replaced. The
 * replace field and the Replace buttons exist only in Replace mode and are null otherwise.
 */
#include "letters/designer/find_replace_dialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "core/messages.h"

namespace vm {

namespace {

QPushButton* addButton(QVBoxLayout* column, const QString& caption, const char* name,
                       QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    // Auto-default is off so a focused button does not take Enter; Find Next alone is the default
    // button.
    button->setAutoDefault(false);
    column->addWidget(button);
    return button;
}

// The selection, when it can be a search text: a part of one line.
QString selectedSearchText(const QTextEdit& editor) {
    // selectedText marks line and paragraph breaks with U+2029 or U+2028, so a selection spanning
    // lines gives an empty search text.
    const QString selected = editor.textCursor().selectedText();
    return selected.contains(QChar::ParagraphSeparator) || selected.contains(QChar::LineSeparator)
               ? QString()
               : selected;
}

}  // namespace

TFindReplaceDialog::TFindReplaceDialog(QTextEdit& editor, Mode mode, QWidget* parent)
    : QDialog(parent), editor_(editor) {
    const bool replacing = mode == Mode::Replace;
    setObjectName(QStringLiteral("TFindReplaceDialog"));
    setWindowTitle(replacing ? QStringLiteral("Replace") : QStringLiteral("Find"));

    auto* form = new QFormLayout;
    findText_ = new QLineEdit(selectedSearchText(editor), this);
    findText_->setObjectName(QStringLiteral("FindText"));
    form->addRow(QStringLiteral("Find what"), findText_);
    if (replacing) {
        // This field exists only in Replace mode; replace and replaceAll read it, and their
        // buttons are only made here.
        replaceText_ = new QLineEdit(this);
        replaceText_->setObjectName(QStringLiteral("ReplaceText"));
        form->addRow(QStringLiteral("Replace with"), replaceText_);
    }
    matchCase_ = new QCheckBox(QStringLiteral("Match case"), this);
    matchCase_->setObjectName(QStringLiteral("MatchCase"));
    wholeWords_ = new QCheckBox(QStringLiteral("Whole words only"), this);
    wholeWords_->setObjectName(QStringLiteral("WholeWords"));
    form->addRow(matchCase_);
    form->addRow(wholeWords_);

    auto* column = new QVBoxLayout;
    findNext_ = addButton(column, QStringLiteral("Find Next"), "FindNextButton", this);
    findNext_->setDefault(true);
    connect(findNext_, &QPushButton::clicked, this, &TFindReplaceDialog::findNext);
    if (replacing) {
        replace_ = addButton(column, QStringLiteral("Replace"), "ReplaceButton", this);
        connect(replace_, &QPushButton::clicked, this, &TFindReplaceDialog::replace);
        replaceAll_ = addButton(column, QStringLiteral("Replace All"), "ReplaceAllButton", this);
        connect(replaceAll_, &QPushButton::clicked, this, &TFindReplaceDialog::replaceAll);
    }
    // Close accepts the dialog.
    connect(addButton(column, QStringLiteral("Close"), "CloseButton", this), &QPushButton::clicked,
            this, &QDialog::accept);
    column->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addLayout(column);
    connect(findText_, &QLineEdit::textChanged, this, &TFindReplaceDialog::enableButtons);
    // Called once at the start so that an empty starting search text disables the buttons.
    enableButtons();
}

TextSearch TFindReplaceDialog::search() const {
    return TextSearch(*editor_.document(),
                      {findText_->text(), matchCase_->isChecked(), wholeWords_->isChecked()});
}

void TFindReplaceDialog::enableButtons() {
    const bool haveText = !findText_->text().isEmpty();
    // Find mode leaves the two Replace buttons null, so they are skipped.
    for (QPushButton* button : {findNext_, replace_, replaceAll_})
        if (button) button->setEnabled(haveText);
}

void TFindReplaceDialog::findNext() {
    // When there is no match, the message names the search text and the editor's caret stays where
    // it was.
    const QTextCursor found = search().findNext(editor_.textCursor());
    if (found.isNull()) {
        inform(QStringLiteral("\"%1\" was not found.").arg(findText_->text()));
        return;
    }
    editor_.setTextCursor(found);
    editor_.ensureCursorVisible();
}

void TFindReplaceDialog::replace() {
    QTextCursor selection = editor_.textCursor();
    // When nothing is replaced, the selection stays as it was and findNext still runs, so Replace
    // on a selection that is not an occurrence just moves to the next one.
    if (search().replace(selection, replaceText_->text())) editor_.setTextCursor(selection);
    findNext();
}

void TFindReplaceDialog::replaceAll() {
    const int count = search().replaceAll(replaceText_->text());
    // The count 1 takes the singular wording; zero reads "0 occurrences were replaced."
    inform(count == 1 ? QStringLiteral("1 occurrence was replaced.")
                      : QStringLiteral("%1 occurrences were replaced.").arg(count));
}

}  // namespace vm
