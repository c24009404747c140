// The Letter Designer window, offscreen: merge fields, Ok, Cancel and the
// close box through the letter editor the Print Letters window uses, the
// page a letter keeps, the page and paragraph dialogs, page breaks, word
// wrap, the default font, find and replace, RTF files and Preview.
#include "letters/designer/letter_design.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>

#include "core/data_root.h"
#include "core/messages.h"
#include "core/topic_recorder.h"
#include "core/widget_probe.h"
#include "design/scripted_runner.h"
#include "letters/designer/find_replace_dialog.h"
#include "letters/designer/letter_default_font.h"
#include "letters/designer/letter_ruler.h"
#include "letters/designer/page_settings_dialog.h"
#include "letters/designer/paragraph_dialog.h"
#include "letters/letter_editor.h"
#include "letters/rtf_test_support.h"

namespace vm {
namespace {

using test::formatOf;
using test::paragraphs;

// A4 paper in twips with left and right margins of 1134, the two values the wrap-width checks
// below subtract from the paper width; the stored letters and the page dialog test start from it.
const LetterPage kA4{11906, 16838, 1134, 1134, 1418, 1418};

// Serialises the document and its page with writeRtf and copies the bytes into a QByteArray using
// the string's explicit size, so the result is the RTF text as written and can serve as a Letter's
// stored body.
QByteArray rtfOf(const QTextDocument& document, const LetterPage& page) {
    const std::string rtf = writeRtf(document, page);
    return QByteArray(rtf.data(), qsizetype(rtf.size()));
}

// A stored letter: "Dear friend," in Times New Roman 11 pt with "friend"
// bold, then a centred paragraph in 14 pt italic.
Letter storedLetter(const LetterPage& page) {
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat times;
    times.setFontFamilies(QStringList{"Times New Roman"});
    times.setFontPointSize(11);
    cursor.insertText(QStringLiteral("Dear "), times);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("friend"), bold);
    // The comma is inserted with an empty char format, so it takes no bold from "friend"; the
    // tests look for bold only on that word.
    cursor.insertText(QStringLiteral(","), QTextCharFormat());
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    QTextCharFormat large;
    large.setFontPointSize(14);
    large.setFontItalic(true);
    // insertBlock with both formats starts the second paragraph centred and in 14 pt italic, which
    // the round-trip checks in the leaving tests read back.
    cursor.insertBlock(centred, large);
    cursor.insertText(QStringLiteral("Kind regards"), large);
    return {QStringLiteral("Thank you"), rtfOf(document, page)};
}

// Parses the RTF bytes into the caller's document through readRtf; when page is given it also
// receives the page the RTF carried. Returns the same document, so calls can be chained.
QTextDocument* read(const QByteArray& rtf, QTextDocument& into, LetterPage* page = nullptr) {
    const RtfReadResult result = readRtf(std::string_view(rtf.constData(), rtf.size()), into);
    if (page) *page = result.page;
    return &into;
}

// Looks up one of the window's actions by its object name through test::child.
QAction* item(QWidget& window, const char* name) {
    return test::child<QAction>(window, name);
}

// The designer shown without a modal loop, over a data root of its own.
class LetterDesignTest : public ::testing::Test {
protected:
    // root_ is built from home_'s path, which works because home_ is declared before root_ and so
    // is constructed first; each test gets a fresh temporary directory and settings file.
    LetterDesignTest() : root_(home_.path()) {}

    // Replaces any designer already open, so after a second call designer_ and editor() refer to
    // the new window. The letter is loaded before show, and the window must be exposed before key
    // clicks reach the editor.
    TLetterDesign& open(const Letter& letter, bool isNew, LetterPreviewCall preview = {},
                        bool canCheckSpelling = false) {
        designer_ = std::make_unique<TLetterDesign>(
            LetterDesignInput{root_.settingsFile(), home_.filePath("userwords.txt"),
                              std::move(preview), canCheckSpelling});
        designer_->load(letter, isNew);
        designer_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(designer_.get()));
        return *designer_;
    }
    // An empty Letter with isNew true, the case in which the designer gives the caret the default
    // font.
    TLetterDesign& openNew() { return open(Letter{}, true); }
    QTextEdit& editor() { return designer_->editor(); }
    // Sends real key presses to the editor, so the typed characters take the caret's current
    // format as a user's would.
    void type(const QString& text) { QTest::keyClicks(&editor(), text); }

    QTemporaryDir home_;
    DataRoot root_;
    // Answers the dialogs the designer runs, in the order the steps are pushed; each step returns
    // whether that dialog counts as accepted.
    test::ScriptedRunner runner_;
    // Records the messages the designer shows and gives the scripted answers to its questions.
    MessageScript messages_;
    std::unique_ptr<TLetterDesign> designer_;
};

TEST_F(LetterDesignTest, ChoosingAFieldInsertsItInTheCaretsFormat) {
    TLetterDesign& designer = openNew();
    auto* fields = test::child<QComboBox>(designer, "InsertFieldCombo");
    // Created with "Full Name" chosen and nothing inserted.
    EXPECT_EQ(QStringLiteral("Full Name"), fields->currentText());
    EXPECT_TRUE(editor().document()->isEmpty());

    // The tab is typed as well, to show that the field lands right after it at the caret.
    type(QStringLiteral("Dear\t"));
    // Bold is switched on only after "Dear", so only the inserted field can come out bold.
    test::child<QAction>(designer, "BoldButton")->trigger();
    EXPECT_TRUE(test::child<QAction>(designer, "BoldButton")->isChecked());
    // The index is set from code one entry above the wanted field; the Down key then moves onto it
    // the way a user's choice would, and that choice is what inserts the bracketed token.
    fields->setCurrentIndex(fields->findText(QStringLiteral("City+State+Zip")) - 1);
    fields->setFocus();
    QTest::keyClick(fields, Qt::Key_Down);  // the user's choice: one down
    EXPECT_EQ(QStringLiteral("Dear\t[City+State+Zip]"), paragraphs(*editor().document()));
    EXPECT_EQ(QFont::Bold,
              formatOf(*editor().document(), QStringLiteral("[City+State+Zip]")).fontWeight());
    EXPECT_NE(QFont::Bold, formatOf(*editor().document(), QStringLiteral("Dear")).fontWeight());
    // After the insert, focus is back in the editor, so typing can go on.
    EXPECT_TRUE(editor().hasFocus());
}

TEST_F(LetterDesignTest, ANewLetterIsUsLetterWithInchMarginsInTheDefaultFont) {
    // Written before the designer opens, so the new letter picks up Times New Roman 12 pt bold
    // from the settings file.
    Settings(root_.settingsFile()).writeLetterFont({"Times New Roman", 12, true, false});
    TLetterDesign& designer = openNew();
    // At 1440 twips an inch, 12240 by 15840 is 8.5 by 11 inches, with one-inch margins on every
    // side.
    EXPECT_EQ((LetterPage{12240, 15840, 1440, 1440, 1440, 1440}), designer.page());
    EXPECT_EQ(QStringLiteral("{untitled}"),
              test::child<QLineEdit>(designer, "Description")->text());
    EXPECT_EQ(QStringLiteral("&Default Font: Times New Roman, 12 pt , bold"),
              item(designer, "DefaultFont1")->text());
    // The font holds past blank lines.
    type(QStringLiteral("Hello"));
    // Three Returns leave two empty paragraphs between the words; the second word must still come
    // out in the default font.
    for (int i = 0; i < 3; ++i) QTest::keyClick(&editor(), Qt::Key_Return);
    type(QStringLiteral("World"));
    EXPECT_EQ(QStringLiteral("Hello\n\n\nWorld"), paragraphs(*editor().document()));
    for (const char* text : {"Hello", "World"}) {
        const QTextCharFormat typed = formatOf(*editor().document(), QLatin1String(text));
        EXPECT_EQ(QStringList{"Times New Roman"}, typed.fontFamilies().toStringList()) << text;
        EXPECT_EQ(12, typed.fontPointSize()) << text;
        EXPECT_EQ(QFont::Bold, typed.fontWeight()) << text;
    }
    // The spell check needs its dictionary; Preview needs someone to show it.
    EXPECT_FALSE(item(designer, "SpellCheck1")->isEnabled());
    EXPECT_FALSE(test::child<QPushButton>(designer, "Previewbutton")->isVisible());
}

TEST_F(LetterDesignTest, AStoredLetterKeepsItsFontsAndPage) {
    TLetterDesign& designer = open(storedLetter(kA4), false);
    EXPECT_EQ(kA4, designer.page());
    EXPECT_EQ(kA4, designer.ruler().page());
    // Not a new letter: the caret has the text's font, not the default one.
    EXPECT_EQ(QStringList{"Times New Roman"},
              editor().currentCharFormat().fontFamilies().toStringList());
    EXPECT_EQ(11, editor().currentCharFormat().fontPointSize());
    // Lines break where the page's margins are.
    EXPECT_EQ(QTextEdit::FixedPixelWidth, editor().lineWrapMode());
    EXPECT_EQ(QStringLiteral("&Word Wrap is OFF"), item(designer, "WordWrap1")->text());
    // 11906 less 2 × 1134 leaves 9638 twips of text width; the wrap width in document units may
    // differ from that by up to 20, to allow for rounding.
    const int textWidth = int(documentUnitsFromTwips(kA4.paperWidth - 2 * 1134));
    EXPECT_NEAR(textWidth, editor().lineWrapColumnOrWidth(), 20);
    // The ruler's span from the left margin to the right margin is the same text width, rounded to
    // whole units.
    EXPECT_EQ(designer.ruler().xOfTwips(kA4.paperWidth - kA4.marginRight) -
                  designer.ruler().xOfTwips(kA4.marginLeft),
              int(std::lround(documentUnitsFromTwips(kA4.paperWidth - 2 * 1134))));
}

TEST_F(LetterDesignTest, WordWrapFollowsTheMenuAndSaysTheNewState) {
    TLetterDesign& designer = openNew();
    QAction* wrap = item(designer, "WordWrap1");
    // ON wraps at the widget's width; OFF wraps at the page's text width, the mode a stored letter
    // opens in.
    wrap->trigger();
    EXPECT_EQ(QStringLiteral("&Word Wrap is ON"), wrap->text());
    EXPECT_EQ(QTextEdit::WidgetWidth, editor().lineWrapMode());
    wrap->trigger();
    EXPECT_EQ(QStringLiteral("&Word Wrap is OFF"), wrap->text());
    EXPECT_EQ(QTextEdit::FixedPixelWidth, editor().lineWrapMode());
}

TEST_F(LetterDesignTest, PageSettingsLayTheTextOutOnTheNewPage) {
    TLetterDesign& designer = openNew();
    // The width before the change: US letter with inch margins leaves 12240 − 2880 = 9360 twips of
    // text.
    const int letterWidth = editor().lineWrapColumnOrWidth();
    // The step switches to centimetres before setting values: 21.0 cm is 21 / 2.54 × 1440 =
    // 11905.5, stored as 11906, and 29.7 cm is 16837.8, stored as 16838. The margins stay at 1440.
    runner_.steps.push_back([](QDialog& dialog) {
        auto& page = dynamic_cast<TLetterPageDialog&>(dialog);
        page.setUnit(LengthUnit::Centimetre);
        test::child<QDoubleSpinBox>(page, "PaperWidth")->setValue(21.0);
        test::child<QDoubleSpinBox>(page, "PaperHeight")->setValue(29.7);
        return true;
    });
    item(designer, "PageSettings1")->trigger();
    EXPECT_EQ((LetterPage{11906, 16838, 1440, 1440, 1440, 1440}), designer.page());
    EXPECT_EQ(designer.page(), designer.ruler().page());
    // A4 with inch margins leaves 11906 − 2880 = 9026 twips of text, narrower than 9360, so the
    // wrap width shrinks.
    EXPECT_LT(editor().lineWrapColumnOrWidth(), letterWidth);

    // Cancel, and a page without room for text, change nothing.
    runner_.steps.push_back([](QDialog&) { return false; });
    item(designer, "PageSettings1")->trigger();
    // A left margin of 8 in the dialog's unit is too wide for the paper, so the message is shown
    // and the page keeps its width and margin.
    runner_.steps.push_back([](QDialog& dialog) {
        test::child<QDoubleSpinBox>(dynamic_cast<QWidget&>(dialog), "MarginLeft")->setValue(8);
        return true;
    });
    item(designer, "PageSettings1")->trigger();
    EXPECT_EQ(11906, designer.page().paperWidth);
    EXPECT_EQ(1440, designer.page().marginLeft);
    EXPECT_EQ(QStringList{"The margins leave no room for text on the paper."}, messages_.texts());
}

TEST(TLetterPageDialog, ChangingTheUnitLosesNoTwipsAndOkWantsRoomForText) {
    MessageScript messages;
    TLetterPageDialog dialog(kA4);
    // Each switch converts the shown values; going through inch and centimetre and back to twips
    // must give the same twips, so the page reads back unchanged.
    for (const LengthUnit unit : {LengthUnit::Inch, LengthUnit::Centimetre, LengthUnit::Twips})
        dialog.setUnit(unit);
    EXPECT_EQ(kA4, dialog.page());
    EXPECT_EQ(11906, test::child<QDoubleSpinBox>(dialog, "PaperWidth")->value());
    // 9000 + 9000 = 18000 twips of top and bottom margin is more than the 16838 twip paper height,
    // so accept is refused and the result is not Accepted.
    test::child<QDoubleSpinBox>(dialog, "MarginTop")->setValue(9000);
    test::child<QDoubleSpinBox>(dialog, "MarginBottom")->setValue(9000);
    dialog.accept();
    EXPECT_NE(QDialog::Accepted, dialog.result());
    EXPECT_EQ(QStringList{"The margins leave no room for text on the paper."}, messages.texts());
}

TEST_F(LetterDesignTest, ParagraphSettingsReachTheParagraphAndTheRuler) {
    TLetterDesign& designer = openNew();
    type(QStringLiteral("A paragraph"));
    runner_.steps.push_back([](QDialog& dialog) {
        auto& paragraph = dynamic_cast<TParagraphDialog&>(dialog);
        // The first-line indent stays disabled until a mode other than the first is chosen; index
        // 1 is "Indented by".
        EXPECT_FALSE(test::child<QDoubleSpinBox>(paragraph, "FirstIndent")->isEnabled());
        paragraph.setIndentUnit(LengthUnit::Centimetre);
        // 2.54 cm is 1440 twips and 1.27 cm is 720; the space before is 6 pt, which at 20 twips a
        // point is 120.
        test::child<QDoubleSpinBox>(paragraph, "LeftIndent")->setValue(2.54);
        test::child<QComboBox>(paragraph, "FirstIndentMode")->setCurrentIndex(1);  // Indented by
        test::child<QDoubleSpinBox>(paragraph, "FirstIndent")->setValue(1.27);
        test::child<QDoubleSpinBox>(paragraph, "SpaceBefore")->setValue(6);
        return true;
    });
    item(designer, "ParagraphSettings1")->trigger();
    const ParagraphSettings now = ParagraphSettings::of(editor().textCursor().blockFormat());
    EXPECT_EQ(1440, now.leftIndent);
    EXPECT_EQ(720, now.firstIndent);
    EXPECT_EQ(120, now.spaceBefore);
    // Ruler positions count from the paper's edge: the left indent sits at the 1440 margin plus
    // 1440, and the first line a further 720 in, so the first indent is measured from the left
    // indent.
    EXPECT_EQ(designer.ruler().xOfTwips(1440 + 1440), designer.ruler().leftIndentX());
    EXPECT_EQ(designer.ruler().xOfTwips(1440 + 1440 + 720), designer.ruler().firstIndentX());
}

TEST_F(LetterDesignTest, APageBreakIsAskedForFirst) {
    TLetterDesign& designer = openNew();
    type(QStringLiteral("One"));
    // The first question is answered No and the second Yes, so only the second trigger adds a
    // paragraph.
    messages_.answer(false).answer(true);
    item(designer, "InsertPageBreak1")->trigger();
    EXPECT_EQ(1, editor().document()->blockCount());
    item(designer, "InsertPageBreak1")->trigger();
    ASSERT_EQ(2, editor().document()->blockCount());
    // The break is a property of the new paragraph, set to always break before it, not a character
    // in the text.
    EXPECT_TRUE(editor().document()->lastBlock().blockFormat().pageBreakPolicy() &
                QTextFormat::PageBreak_AlwaysBefore);
    ASSERT_EQ(2u, messages_.shown().size());
    for (const ShownMessage& shown : messages_.shown()) {
        EXPECT_EQ(MessageKind::Ask, shown.kind);
        EXPECT_EQ(QStringLiteral("Insert a page break?"), shown.text);
        EXPECT_EQ(QStringLiteral("PAGE BREAK"), shown.caption);
    }
}

TEST_F(LetterDesignTest, TheDefaultFontIsChosenAppliedAndKept) {
    TLetterDesign& designer = openNew();
    // The step sets the font the dialog returns; only size, italic and bold are checked below.
    runner_.steps.push_back([](QDialog& dialog) {
        QFont font(QStringLiteral("Liberation Serif"), 14);
        font.setItalic(true);
        dynamic_cast<QFontDialog&>(dialog).setCurrentFont(font);
        return true;
    });
    item(designer, "DefaultFont1")->trigger();
    // Read through a fresh Settings on the same file, so the choice must have been written to disk
    // and not just held by the designer.
    const FontPreference chosen = Settings(root_.settingsFile()).letterFont();
    EXPECT_EQ(14, chosen.size);
    EXPECT_TRUE(chosen.italic);
    EXPECT_FALSE(chosen.bold);
    EXPECT_EQ(chosen, designer.defaultFont());
    EXPECT_EQ(defaultFontMenuCaption(chosen), item(designer, "DefaultFont1")->text());
    type(QStringLiteral("typed"));
    const QTextCharFormat typed = formatOf(*editor().document(), QStringLiteral("typed"));
    EXPECT_EQ(14, typed.fontPointSize());
    EXPECT_TRUE(typed.fontItalic());

    // Cancelled: the font stays, and is written all the same.
    QFile::remove(root_.settingsFile());
    runner_.steps.push_back([](QDialog&) { return false; });
    item(designer, "DefaultFont1")->trigger();
    EXPECT_EQ(chosen, Settings(root_.settingsFile()).letterFont());
    EXPECT_TRUE(QFile::exists(root_.settingsFile()));
}

TEST_F(LetterDesignTest, ReplaceAllThroughTheReplaceDialog) {
    TLetterDesign& designer = openNew();
    // Both "cat" and "Cat" get replaced below, so the replace-all match ignores case here.
    type(QStringLiteral("cat and Cat and dog"));
    runner_.steps.push_back([](QDialog& dialog) {
        auto& replace = dynamic_cast<TFindReplaceDialog&>(dialog);
        test::child<QLineEdit>(replace, "FindText")->setText(QStringLiteral("cat"));
        test::child<QLineEdit>(replace, "ReplaceText")->setText(QStringLiteral("bird"));
        test::clickButton(replace, "ReplaceAllButton");
        return true;
    });
    item(designer, "Replace1")->trigger();
    EXPECT_EQ(QStringLiteral("bird and bird and dog"), paragraphs(*editor().document()));
    EXPECT_EQ(QStringList{"2 occurrences were replaced."}, messages_.texts());

    // Find selects the next one from the caret on, and says when there is none.
    editor().moveCursor(QTextCursor::Start);
    runner_.steps.push_back([](QDialog& dialog) {
        auto& find = dynamic_cast<TFindReplaceDialog&>(dialog);
        // The Find form of the dialog has no replace field.
        EXPECT_EQ(nullptr, find.findChild<QLineEdit*>(QStringLiteral("ReplaceText")));
        test::child<QLineEdit>(find, "FindText")->setText(QStringLiteral("dog"));
        test::clickButton(find, "FindNextButton");
        return true;
    });
    item(designer, "Find1")->trigger();
    EXPECT_EQ(QStringLiteral("dog"), editor().textCursor().selectedText());
    EXPECT_EQ(QKeySequence(Qt::CTRL | Qt::Key_F), item(designer, "Find1")->shortcut());
    EXPECT_EQ(QKeySequence(Qt::CTRL | Qt::Key_R), item(designer, "Replace1")->shortcut());
}

TEST_F(LetterDesignTest, RtfFilesAreSavedLoadedAndInserted) {
    TLetterDesign& designer = open(storedLetter(kA4), false);
    const QString path = home_.filePath("letter.rtf");
    // Every file dialog in this test gets the same path, so the saved file is the one that is then
    // inserted and loaded.
    auto answerFile = [&path](QDialog& dialog) {
        dynamic_cast<QFileDialog&>(dialog).selectFile(path);
        return true;
    };
    runner_.steps.push_back(answerFile);
    item(designer, "SaveAsRTF")->trigger();
    ASSERT_TRUE(QFile::exists(path));

    // Loaded into a new letter: the text and its page.
    TLetterDesign& other = openNew();
    // Inserting at the caret joins the file's first paragraph to the typed text, as the expected
    // "Before Dear friend," shows.
    type(QStringLiteral("Before "));
    runner_.steps.push_back(answerFile);
    item(other, "InsertRTF")->trigger();
    EXPECT_EQ(QStringLiteral("Before Dear friend,\nKind regards"),
              paragraphs(*editor().document()));
    // LetterPage{} is the page a new letter gets, the US letter page checked in the test of new
    // letters.
    EXPECT_EQ(LetterPage{}, other.page());  // inserting takes no page
    runner_.steps.push_back(answerFile);
    // Loading replaces the whole text and takes the page stored in the file.
    item(other, "LoadRTF")->trigger();
    EXPECT_EQ(QStringLiteral("Dear friend,\nKind regards"), paragraphs(*editor().document()));
    EXPECT_EQ(kA4, other.page());
    EXPECT_EQ(QFont::Bold, formatOf(*editor().document(), QStringLiteral("friend")).fontWeight());

    // A file that cannot be read is said so; the letter stays.
    runner_.steps.push_back([&](QDialog& dialog) {
        dynamic_cast<QFileDialog&>(dialog).selectFile(home_.filePath("missing.rtf"));
        return true;
    });
    item(other, "LoadRTF")->trigger();
    EXPECT_EQ(1u, messages_.shown().size());
    EXPECT_EQ(MessageKind::Error, messages_.shown().front().kind);
    EXPECT_EQ(QStringLiteral("Dear friend,\nKind regards"), paragraphs(*editor().document()));
}

TEST_F(LetterDesignTest, PreviewGetsACopyOfTheTextAndPage) {
    int previews = 0;
    TLetterDesign& designer =
        open(storedLetter(kA4), false, [&](QTextDocument& copy, const LetterPage& page) {
            ++previews;
            EXPECT_EQ(QStringLiteral("Dear friend,\nKind regards"), paragraphs(copy));
            EXPECT_EQ(kA4, page);
            QTextCursor(&copy).insertText(QStringLiteral("changed "));
        });
    auto* button = test::child<QPushButton>(designer, "Previewbutton");
    // Visible only because a preview call was passed to open.
    ASSERT_TRUE(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(1, previews);
    EXPECT_EQ(QStringLiteral("Dear friend,\nKind regards"), paragraphs(*editor().document()));

    // The recorder catches help requests while it lives; the Help button asks for one topic only.
    test::TopicRecorder help;
    test::clickButton(designer, "Helpbutton");
    EXPECT_EQ(std::vector<int>{1085}, help.topics);
}

// How the designer is left, and whether the letter is kept.
struct Leaving {
    // The name given to the test case.
    const char* how;
    // Run inside the designer's modal loop to leave it.
    std::function<void(TLetterDesign&)> leave;
    // Whether edit reports the letter as kept and hands back the changed letter.
    bool kept;
};

class LetterEditorLeaving : public ::testing::TestWithParam<Leaving> {};

TEST_P(LetterEditorLeaving, OkAndTheCloseBoxKeepCancelAndEscapeDiscard) {
    QTemporaryDir home;
    test::ScriptedRunner runner;
    // Copied out of GetParam so that the lambdas hold their own copy while the dialog runs.
    const std::function<void(TLetterDesign&)> leave = GetParam().leave;
    // The runner is handed the designer as the dialog to run; the step runs it modally and reports
    // whether it was accepted.
    runner.steps.push_back([leave](QDialog& dialog) {
        auto& designer = dynamic_cast<TLetterDesign&>(dialog);
        // Queued before exec, the timer fires inside the modal loop once the window is up: it
        // changes the description and the text, then leaves the designer the chosen way.
        QTimer::singleShot(0, &designer, [&designer, leave] {
            auto* description = test::child<QLineEdit>(designer, "Description");
            description->setText(QStringLiteral("Renewal"));
            QTest::keyClicks(&designer.editor(), QStringLiteral("Added. "));
            leave(designer);
        });
        return designer.exec() == QDialog::Accepted;
    });
    // The editor builds its own designer over a fresh data root and runs it through the runner, as
    // the Print Letters window does.
    const std::unique_ptr<LetterEditor> editor = makeLetterDesigner(DataRoot(home.path()), nullptr);
    const Letter before = storedLetter(kA4);
    Letter letter = before;
    EXPECT_EQ(GetParam().kept, editor->edit(letter, false));
    // Cancel and Escape leave the letter exactly as it was passed in, description and RTF alike.
    if (!GetParam().kept) {
        EXPECT_EQ(before, letter);
        return;
    }
    EXPECT_EQ(QStringLiteral("Renewal"), letter.description);
    QTextDocument body;
    LetterPage page;
    // The stored RTF is read back to check that the page, text and formats survived the round
    // trip.
    read(letter.rtf, body, &page);
    EXPECT_EQ(kA4, page);
    // The caret starts at the beginning of a stored letter, so the typed text comes before "Dear".
    EXPECT_EQ(QStringLiteral("Added. Dear friend,\nKind regards"), paragraphs(body));
    EXPECT_EQ(QFont::Bold, formatOf(body, QStringLiteral("friend")).fontWeight());
    const QTextCharFormat regards = formatOf(body, QStringLiteral("Kind regards"));
    EXPECT_EQ(14, regards.fontPointSize());
    EXPECT_TRUE(regards.fontItalic());
    EXPECT_EQ(Qt::AlignHCenter, body.lastBlock().blockFormat().alignment() & Qt::AlignHCenter);
}

// Names the cases Ok, CloseBox, Cancel and Escape; close() on the designer stands for the window's
// close box.
INSTANTIATE_TEST_SUITE_P(
    LetterDesign, LetterEditorLeaving,
    ::testing::Values(
        Leaving{"Ok", [](TLetterDesign& d) { test::clickButton(d, "OKButton"); }, true},
        Leaving{"CloseBox", [](TLetterDesign& d) { d.close(); }, true},
        Leaving{"Cancel", [](TLetterDesign& d) { test::clickButton(d, "Cancelbutton"); }, false},
        Leaving{"Escape", [](TLetterDesign& d) { QTest::keyClick(&d.editor(), Qt::Key_Escape); },
                false}),
    [](const ::testing::TestParamInfo<Leaving>& info) { return std::string(info.param.how); });

TEST(LetterEditor, ANewLetterLeftWithTheCloseBoxIsStoredUntitled) {
    QTemporaryDir home;
    test::ScriptedRunner runner;
    runner.steps.push_back([](QDialog& dialog) {
        // Types and then closes the designer from inside its own modal loop.
        QTimer::singleShot(0, &dialog, [&dialog] {
            QTest::keyClicks(&dynamic_cast<TLetterDesign&>(dialog).editor(), QStringLiteral("Hi"));
            dialog.close();
        });
        return dialog.exec() == QDialog::Accepted;
    });
    Letter letter;
    // The close box counts as keeping the letter, and a new letter keeps its untitled description.
    ASSERT_TRUE(makeLetterDesigner(DataRoot(home.path()), nullptr)->edit(letter, true));
    EXPECT_EQ(QStringLiteral("{untitled}"), letter.description);
    QTextDocument body;
    LetterPage page;
    read(letter.rtf, body, &page);
    EXPECT_EQ(QStringLiteral("Hi"), paragraphs(body));
    // No page was set, so the stored page is the default one.
    EXPECT_EQ(LetterPage{}, page);
    // With no font stored in the fresh data root, the default font is Arial 10 pt.
    EXPECT_EQ(QStringList{"Arial"},
              formatOf(body, QStringLiteral("Hi")).fontFamilies().toStringList());
    EXPECT_EQ(10, formatOf(body, QStringLiteral("Hi")).fontPointSize());
}

}  // namespace
}  // namespace vm
