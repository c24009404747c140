// The Letter Designer's menus: File, Edit and Settings, and their commands.
#include <QFileDialog>
#include <QFontDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTextEdit>

#include "core/messages.h"
#include "design/surface_dialogs.h"
#include "letters/designer/find_replace_dialog.h"
#include "letters/designer/letter_default_font.h"
#include "letters/designer/letter_design.h"
#include "letters/designer/letter_rtf_files.h"
#include "letters/designer/letter_ruler.h"
#include "letters/designer/letter_text_edits.h"
#include "letters/designer/letter_tool_bar.h"
#include "letters/designer/page_settings_dialog.h"
#include "letters/designer/paragraph_dialog.h"
#include "letters/rtf_reader.h"
#include "letters/spell_check_dialog.h"

namespace vm {

namespace {

// Builds the Letter Designer's menu bar and carries out its commands, each a slot on TLetterDesign
// that works on the editor's document through editor_. Every modal dialog runs through
// SurfaceDialogs::runner(), and a false result is taken as cancelled. The three RTF commands share
// chooseRtfFile, which returns an empty path on cancel, and then pass the file to saveRtfFile,
// readRtf or insertRtf. After a load or a paragraph change, showParagraph refreshes the display.
// buildMenus keeps the spell-check, word-wrap and default-font actions in members so their enabled
// state and captions can change later.
QAction* addItem(QMenu* menu, const QString& caption, const char* name,
                 const QKeySequence& shortcut = {}) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(shortcut);
    return action;
}

// Views the array's bytes without copying, so the view is valid only while `bytes` lives
// unchanged; each caller's array outlives the call that reads it.
std::string_view bytesOf(const QByteArray& bytes) {
    return {bytes.constData(), std::size_t(bytes.size())};
}

}  // namespace

// The bar is a child of the designer, so Qt deletes it with the window. Object names on the bar
// and on every action let them be found by name.
QMenuBar* TLetterDesign::buildMenus() {
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("LetterMenu"));

    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    connect(addItem(file, QStringLiteral("&Save as RTF"), "SaveAsRTF"), &QAction::triggered, this,
            &TLetterDesign::saveAsRtf);
    connect(addItem(file, QStringLiteral("&Load RTF"), "LoadRTF"), &QAction::triggered, this,
            &TLetterDesign::loadRtf);
    connect(addItem(file, QStringLiteral("&Insert RTF"), "InsertRTF"), &QAction::triggered, this,
            &TLetterDesign::insertRtfFile);

    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    connect(addItem(edit, QStringLiteral("&Find"), "Find1", QKeySequence(Qt::CTRL | Qt::Key_F)),
            &QAction::triggered, this, &TLetterDesign::find);
    connect(
        addItem(edit, QStringLiteral("&Replace"), "Replace1", QKeySequence(Qt::CTRL | Qt::Key_R)),
        &QAction::triggered, this, &TLetterDesign::replace);
    // Kept in a member so it can be disabled when no dictionary is available; a disabled action's
    // F7 shortcut does not fire either.
    spellCheck_ =
        addItem(edit, QStringLiteral("&Spell Check"), "SpellCheck1", QKeySequence(Qt::Key_F7));
    spellCheck_->setEnabled(input_.canCheckSpelling);
    connect(spellCheck_, &QAction::triggered, this, &TLetterDesign::checkSpelling);
    connect(addItem(edit, QStringLiteral("&Insert Page Break"), "InsertPageBreak1"),
            &QAction::triggered, this, &TLetterDesign::askPageBreak);

    QMenu* settings = bar->addMenu(QStringLiteral("&Settings"));
    connect(addItem(settings, QStringLiteral("&Paragraph Settings"), "ParagraphSettings1"),
            &QAction::triggered, this, &TLetterDesign::editParagraph);
    connect(addItem(settings, QStringLiteral("Pa&ge Settings"), "PageSettings1"),
            &QAction::triggered, this, &TLetterDesign::editPage);
    // The caption reports the current state, and the item is kept in a member so its caption can
    // follow the state; triggering asks for the opposite of wordWrap_.
    wordWrapItem_ = addItem(settings, wordWrapCaption(wordWrap_), "WordWrap1");
    connect(wordWrapItem_, &QAction::triggered, this, [this] { setWordWrap(!wordWrap_); });
    defaultFontItem_ = addItem(settings, defaultFontMenuCaption(defaultFont_), "DefaultFont1");
    connect(defaultFontItem_, &QAction::triggered, this, &TLetterDesign::chooseDefaultFont);
    return bar;
}

// Asks for one RTF file through a non-native dialog and returns its path, or an empty string when
// the dialog is cancelled or nothing is selected; every caller treats empty as cancel. When
// saving, a name typed without a suffix gets .rtf, so letter becomes letter.rtf; when opening,
// only an existing file is accepted.
QString TLetterDesign::chooseRtfFile(bool saving, const QString& caption) {
    QFileDialog dialog(this, caption, QString(),
                       QStringLiteral("RTF files (*.rtf);;All files (*)"));
    dialog.setObjectName(QStringLiteral("RtfFileDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (saving) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("rtf"));
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (!SurfaceDialogs::runner()(dialog) || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

void TLetterDesign::saveAsRtf() {
    const QString path = chooseRtfFile(true, QStringLiteral("Save as RTF"));
    if (path.isEmpty()) return;
    // saveRtfFile returns error text only on failure, so an empty result means the file was
    // written.
    if (const std::optional<QString> error = saveRtfFile(path, *editor_->document(), page_))
        showError(*error, QStringLiteral("Save as RTF"));
}

void TLetterDesign::loadRtf() {
    const QString path = chooseRtfFile(false, QStringLiteral("Load RTF"));
    if (path.isEmpty()) return;
    QString error;
    const std::optional<QByteArray> bytes = readRtfFile(path, error);
    // On a read failure the letter in the editor is left untouched.
    if (!bytes) return showError(error, QStringLiteral("Load RTF"));
    // The file's page comes with its text.
    setPage(readRtf(bytesOf(*bytes), *editor_->document()).page);
    // The caret goes to the start of the loaded text, then the tool bar and the paragraph display
    // are refreshed from the formats found there.
    editor_->moveCursor(QTextCursor::Start);
    toolBar_->showCaretFormat();
    showParagraph();
}

void TLetterDesign::insertRtfFile() {
    const QString path = chooseRtfFile(false, QStringLiteral("Insert RTF"));
    if (path.isEmpty()) return;
    QString error;
    const std::optional<QByteArray> bytes = readRtfFile(path, error);
    if (!bytes) return showError(error, QStringLiteral("Insert RTF"));
    // The caret is copied, moved past the inserted text by insertRtf, and set back so the editor's
    // caret ends after the insertion.
    QTextCursor caret = editor_->textCursor();
    insertRtf(caret, bytesOf(*bytes));
    editor_->setTextCursor(caret);
}

void TLetterDesign::find() {
    TFindReplaceDialog dialog(*editor_, TFindReplaceDialog::Mode::Find, this);
    SurfaceDialogs::runner()(dialog);
}

void TLetterDesign::replace() {
    TFindReplaceDialog dialog(*editor_, TFindReplaceDialog::Mode::Replace, this);
    SurfaceDialogs::runner()(dialog);
}

void TLetterDesign::checkSpelling() {
    // Checked again besides the disabled menu item, so a direct call does nothing without a
    // dictionary.
    if (!input_.canCheckSpelling) return;
    if (!vm::checkSpelling(*editor_, input_.userWordList, this))
        showError(QStringLiteral("The spelling dictionary could not be read."),
                  QStringLiteral("Spell Check"));
}

void TLetterDesign::askPageBreak() {
    if (!ask(QStringLiteral("Insert a page break?"), QStringLiteral("PAGE BREAK"))) return;
    // Only after the user confirms; the break goes in at a copy of the caret that is then set
    // back, and the viewport is repainted so the new paragraph shows at once.
    QTextCursor caret = editor_->textCursor();
    insertPageBreak(caret);
    editor_->setTextCursor(caret);
    editor_->ensureCursorVisible();
    editor_->viewport()->update();
}

void TLetterDesign::editParagraph() {
    // The caret paragraph's settings are captured before the dialog, so applyParagraphSettings
    // receives both what was shown and what was chosen; on cancel nothing changes.
    const ParagraphSettings before = ParagraphSettings::of(editor_->textCursor().blockFormat());
    TParagraphDialog dialog(before, this);
    if (!SurfaceDialogs::runner()(dialog)) return;
    QTextCursor cursor = editor_->textCursor();
    applyParagraphSettings(cursor, before, dialog.settings());
    showParagraph();
}

void TLetterDesign::editPage() {
    TLetterPageDialog dialog(page_, this);
    if (!SurfaceDialogs::runner()(dialog)) return;
    // The runner may skip the dialog's own check: a page without room for
    // text is never taken.
    if (const std::optional<QString> problem = pageSettingsProblem(dialog.page()))
        return inform(*problem);
    setPage(dialog.page());
}

void TLetterDesign::chooseDefaultFont() {
    // The dialog opens on the stored default font.
    QFontDialog dialog(defaultFontFormat(defaultFont_).font(), this);
    dialog.setObjectName(QStringLiteral("DefaultFontDialog"));
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    if (SurfaceDialogs::runner()(dialog)) {
        const QFont chosen = dialog.currentFont();
        defaultFont_.name = chosen.family();
        // pointSize() is -1 for a font sized in pixels, and the old size is kept then.
        if (chosen.pointSize() > 0) defaultFont_.size = chosen.pointSize();
        defaultFont_.bold = chosen.bold();
        defaultFont_.italic = chosen.italic();
        applyDefaultFont(*editor_, defaultFont_);
    }
    // This and the write below run whether or not the dialog was accepted, so the caption and the
    // settings file show the stored font either way.
    defaultFontItem_->setText(defaultFontMenuCaption(defaultFont_));
    // Without a settings file the chosen font lasts only for this session.
    if (input_.settingsFile.isEmpty()) return;
    Settings settings(input_.settingsFile);
    if (!settings.writeLetterFont(defaultFont_))
        showError(settings.errorString(), QStringLiteral("Default Font"));
}

}  // namespace vm
