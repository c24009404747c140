/*
 * Runs a SpellSession over the letter editor's document as a modal dialog. The constructor builds
 * the word label, suggestion list and replacement field with five buttons, and Replace, Skip and
 * Add each call the session and then showCurrent. The first showEvent posts begin, so checking
 * starts once exec's event loop runs. showCurrent either fills the fields from the current
 * misspelling and selects it in the editor, or calls finish when the session is done; done()
 * clears the editor's selection however the dialog closes.
 */
#include "letters/spell_check_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "core/dialog_placement.h"
#include "core/help_calls.h"
#include "core/messages.h"
#include "core/named_widget.h"
#include "letters/hunspell_checker.h"

namespace vm {

TSpellCheckDialog::TSpellCheckDialog(QTextEdit& editor, SpellChecker& checker, QWidget* parent)
    : QDialog(parent), editor_(editor), session_(*editor.document(), checker) {
    setObjectName(QStringLiteral("TSpellCheckDialog"));
    setWindowTitle(QStringLiteral("Spell Check"));

    word_ = new QLabel(this);
    word_->setObjectName(QStringLiteral("WordLabel"));
    word_->setTextFormat(Qt::PlainText);
    suggestions_ = new QListWidget(this);
    suggestions_->setObjectName(QStringLiteral("SuggestionList"));
    replaceWith_ = new QLineEdit(this);
    replaceWith_->setObjectName(QStringLiteral("ReplaceEdit"));

    auto* form = new QGridLayout;
    // Each caption goes in column 0 with its field in column 1 as the caption's buddy.
    const auto heading = [&](const char* caption, QWidget* buddy, int row) {
        auto* label = new QLabel(QLatin1String(caption), this);
        label->setBuddy(buddy);
        form->addWidget(label, row, 0, Qt::AlignLeft | Qt::AlignTop);
        form->addWidget(buddy, row, 1);
    };
    heading("Possible spelling error", word_, 0);
    heading("Possible replacements", suggestions_, 1);
    heading("Replace with", replaceWith_, 2);

    auto* replace = namedWidget<QPushButton>(QStringLiteral("Replace "), "ReplaceButton", this);
    // Enter presses Replace.
    replace->setDefault(true);
    auto* skip = namedWidget<QPushButton>(QStringLiteral("&Skip Word"), "SkipButton", this);
    auto* add = namedWidget<QPushButton>(QStringLiteral("&Add Word"), "AddButton", this);
    // Add Word stays disabled when the checker cannot keep words.
    add->setEnabled(checker.canAddWords());
    auto* cancel = namedWidget<QPushButton>(QStringLiteral("Cancel"), "CancelButton", this);
    auto* help = namedWidget<QPushButton>(QStringLiteral("Help"), "HelpButton", this);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {replace, skip, add, cancel, help}) buttons->addWidget(button);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addLayout(buttons);

    connect(replace, &QPushButton::clicked, this, &TSpellCheckDialog::replaceWord);
    connect(skip, &QPushButton::clicked, this, &TSpellCheckDialog::skipWord);
    connect(add, &QPushButton::clicked, this, &TSpellCheckDialog::addWord);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { showHelpTopic(kHelpTopic); });
    // A single or double click on a suggestion copies it into the replacement field.
    const auto take = [this](QListWidgetItem* item) { replaceWith_->setText(item->text()); };
    connect(suggestions_, &QListWidget::itemClicked, this, take);
    connect(suggestions_, &QListWidget::itemDoubleClicked, this, take);
}

void TSpellCheckDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // started_ keeps a later showing of the dialog from restarting the check.
    if (started_) return;
    started_ = true;
    // Posted, so that a letter without errors can close the dialog once its
    // modal loop runs.
    QMetaObject::invokeMethod(this, &TSpellCheckDialog::begin, Qt::QueuedConnection);
}

void TSpellCheckDialog::begin() {
    session_.start();
    showCurrent();
}

void TSpellCheckDialog::replaceWord() {
    session_.replace(replaceWith_->text());
    showCurrent();
}

void TSpellCheckDialog::skipWord() {
    session_.skip();
    showCurrent();
}

void TSpellCheckDialog::addWord() {
    QString error;
    if (!session_.add(error)) {
        // The word stays current after a failure, so the dialog keeps showing it and only the
        // message is added.
        const QString word = session_.current() ? session_.current()->word : QString();
        inform(QStringLiteral("\"%1\" could not be added to your word list: %2").arg(word, error));
        return;
    }
    showCurrent();
}

void TSpellCheckDialog::showCurrent() {
    if (session_.isFinished()) return finish();
    const std::optional<Misspelling> misspelling = session_.current();
    // Before begin has run, the session has no word yet and the fields stay as they are.
    if (!misspelling) return;  // not started yet
    word_->setText(misspelling->word);
    suggestions_->clear();
    suggestions_->addItems(misspelling->suggestions);
    // With no suggestions the word itself is offered, and replacing a word with identical text
    // leaves the document untouched.
    replaceWith_->setText(misspelling->suggestions.isEmpty() ? misspelling->word
                                                             : misspelling->suggestions.first());
    // The session's selection cursor is copied into the editor, so the misspelt word shows as
    // selected.
    editor_.setTextCursor(session_.selection());
    editor_.ensureCursorVisible();
}

void TSpellCheckDialog::finish() {
    // The dialog hides before the message appears, then accept() ends exec and goes through
    // done().
    hide();
    inform(QStringLiteral("Spell check complete"));
    accept();
}

void TSpellCheckDialog::done(int result) {
    // Runs for accept and for reject, so Cancel and Escape also leave the caret without a
    // selection.
    QTextCursor caret = editor_.textCursor();
    caret.clearSelection();
    editor_.setTextCursor(caret);
    QDialog::done(result);
}

bool checkSpelling(QTextEdit& editor, const QString& userListPath, QWidget* parent) {
    const std::optional<DictionaryFiles> dictionary = findMainDictionary();
    // Returns false with nothing shown when no dictionary is found or it cannot be opened.
    if (!dictionary) return false;
    const std::unique_ptr<HunspellChecker> checker =
        HunspellChecker::open(*dictionary, userListPath);
    if (!checker) return false;
    // The dialog is declared after the checker, so it is destroyed first and the checker outlives
    // it as the dialog requires.
    TSpellCheckDialog dialog(editor, *checker, parent);
    centreDialog(&dialog, parent ? parent->window() : nullptr);
    // The result of exec is not used; true only means the check was shown.
    dialog.exec();
    return true;
}

}  // namespace vm
