#pragma once
// "Letter Designer": a form letter's description and rich text, with the
// merge fields to insert, a tool bar and ruler over the text, and the menus
// for RTF files, find and replace, spell check, page breaks, the paragraph
// and page settings, word wrap and the default font.
//
// The Print Letters window edits a letter through makeLetterDesigner
// (letters/letter_editor.h); the window itself:
//   TLetterDesign designer({settingsFile, userWordList, preview}, parent);
//   designer.load(letter, isNew);
//   if (designer.exec() == QDialog::Accepted) letter = designer.letter();

#include <QDialog>
#include <functional>
#include <memory>

#include "core/settings.h"
#include "letters/letter_store.h"
#include "letters/rtf_document.h"

class QAction;
class QComboBox;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QTextDocument;
class QTextEdit;

namespace vm {

class DataRoot;
class LetterEditor;

class TLetterRuler;
class TLetterToolBar;

// Shows the letter as it will print: a copy of the editor's text and its
// page, which the call may keep or change as it likes.
using LetterPreviewCall = std::function<void(QTextDocument& copy, const LetterPage& page)>;

struct LetterDesignInput {
    // Keeps the default font and the window's placement; empty: neither.
    QString settingsFile;
    // The spell check's user word list.
    QString userWordList;
    // Preview; empty: the button is hidden.
    LetterPreviewCall preview;
    // Whether the spell check's dictionary is there.
    bool canCheckSpelling = false;
};

class TLetterDesign : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 1085;

    explicit TLetterDesign(LetterDesignInput input, QWidget* parent = nullptr);
    ~TLetterDesign() override;

    // The letter's description and body; a new letter starts empty on a
    // US Letter page with 1-inch margins and takes the default font when
    // first shown, a stored one keeps the page its body names.
    void load(const Letter& letter, bool isNew);
    // The description as typed and the body as RTF with the page.
    Letter letter() const;
    QString description() const;

    const LetterPage& page() const { return page_; }
    // The text laid out again on the page, and the ruler showing it.
    void setPage(const LetterPage& page);

    QTextEdit& editor() const { return *editor_; }
    TLetterRuler& ruler() const { return *ruler_; }

    // "[" + name + "]" at the caret, in the caret's format.
    void insertField(const QString& name);
    void preview();

    // The menu commands.
    void saveAsRtf();
    void loadRtf();
    void insertRtfFile();
    void find();
    void replace();
    void checkSpelling();
    void askPageBreak();
    void editParagraph();
    void editPage();
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool on);
    void chooseDefaultFont();
    const FontPreference& defaultFont() const { return defaultFont_; }

protected:
    void showEvent(QShowEvent* event) override;
    // The close box keeps the letter, as Ok does.
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // However the window closes, its placement is kept.
    void done(int result) override;

private:
    QWidget* buildFieldBar();
    QWidget* buildButtonBar();
    QMenuBar* buildMenus();
    void firstActivation();
    void showParagraph();
    void showTextOrigin();
    // A file name from the file dialog; empty when cancelled.
    QString chooseRtfFile(bool saving, const QString& caption);

    LetterDesignInput input_;
    LetterPage page_;
    FontPreference defaultFont_;
    bool isNew_ = false;
    bool activated_ = false;
    bool wordWrap_ = false;
    QLineEdit* description_ = nullptr;
    QComboBox* fields_ = nullptr;
    QTextEdit* editor_ = nullptr;
    TLetterToolBar* toolBar_ = nullptr;
    TLetterRuler* ruler_ = nullptr;
    QAction* spellCheck_ = nullptr;
    QAction* wordWrapItem_ = nullptr;
    QAction* defaultFontItem_ = nullptr;
};

// The letter designer of makeLetterDesigner (letters/letter_editor.h) with
// a Preview button that calls `preview`.
std::unique_ptr<LetterEditor> makeLetterDesigner(const DataRoot& root, QWidget* parent,
                                                 LetterPreviewCall preview);

}  // namespace vm
