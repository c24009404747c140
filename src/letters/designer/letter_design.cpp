/*
 * Builds and runs the letter designer. The constructor makes the editor, tool bar and ruler and
 * lays them out; load puts a letter's RTF into the editor's document and its page into page_, and
 * letter writes both back as RTF. page_ is shared by the ruler, the fixed wrap width and the RTF
 * writer, so setPage refreshes all of them. Some setup waits for the first show (firstActivation):
 * turning word wrap off, giving a new letter the default font and restoring the placement. done
 * saves the placement only after that has run.
 */
#include "letters/designer/letter_design.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "core/help_calls.h"
#include "core/window_placement.h"
#include "letters/designer/letter_default_font.h"
#include "letters/designer/letter_ruler.h"
#include "letters/designer/letter_text_editor.h"
#include "letters/designer/letter_text_edits.h"
#include "letters/designer/letter_tool_bar.h"
#include "letters/letter_merge.h"
#include "letters/rtf_reader.h"
#include "letters/rtf_writer.h"

namespace vm {

namespace {

// Space around the text in the editor; the letter's own margins are its page's.
constexpr int kEditorMargin = 8;

QPushButton* addButton(QHBoxLayout* row, const QString& caption, const char* name,
                       QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    row->addWidget(button);
    return button;
}

}  // namespace

TLetterDesign::TLetterDesign(LetterDesignInput input, QWidget* parent)
    : QDialog(parent), input_(std::move(input)) {
    setObjectName(QStringLiteral("TLetterDesign"));
    setWindowTitle(QStringLiteral("Letter Designer"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    resize(760, 560);
    // With no settings file the default font stays the FontPreference default.
    if (!input_.settingsFile.isEmpty()) defaultFont_ = Settings(input_.settingsFile).letterFont();

    editor_ = new TLetterTextEdit(this);
    editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    editor_->setTabChangesFocus(false);  // Tab types a tab
    editor_->setAcceptRichText(true);
    // The same constant is added to the wrap width in setWordWrap and to the ruler origin in
    // showTextOrigin, so the ruler's zero lines up with the text's left edge.
    editor_->document()->setDocumentMargin(kEditorMargin);
    toolBar_ = new TLetterToolBar(*editor_, this);
    ruler_ = new TLetterRuler(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setMenuBar(buildMenus());
    layout->addWidget(buildFieldBar());
    layout->addWidget(toolBar_);
    layout->addWidget(ruler_);
    layout->addWidget(editor_, 1);
    layout->addWidget(buildButtonBar());

    // Caret moves refresh the ruler's paragraph; scroll position and range changes refresh its
    // origin.
    connect(editor_, &QTextEdit::cursorPositionChanged, this, &TLetterDesign::showParagraph);
    connect(editor_->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &TLetterDesign::showTextOrigin);
    connect(editor_->horizontalScrollBar(), &QScrollBar::rangeChanged, this,
            &TLetterDesign::showTextOrigin);
    // Applies the default page so the ruler and wrap width are set before any load.
    setPage(page_);
}

TLetterDesign::~TLetterDesign() = default;

QWidget* TLetterDesign::buildFieldBar() {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    description_ = new QLineEdit(bar);
    description_->setObjectName(QStringLiteral("Description"));
    description_->setMaxLength(kLetterDescriptionLength);
    auto* label = new QLabel(QStringLiteral("Description"), bar);
    label->setBuddy(description_);
    row->addWidget(label);
    row->addWidget(description_, 2);

    fields_ = new QComboBox(bar);
    fields_->setObjectName(QStringLiteral("InsertFieldCombo"));
    fields_->addItems(offeredMergeFieldNames());
    fields_->setCurrentIndex(0);  // "Full Name", shown, not inserted
    label = new QLabel(QStringLiteral("Insert field"), bar);
    label->setBuddy(fields_);
    row->addWidget(label);
    row->addWidget(fields_, 1);
    // textActivated fires on every pick, even a repeat of the same field, so each pick inserts
    // again.
    connect(fields_, &QComboBox::textActivated, this, &TLetterDesign::insertField);
    return bar;
}

QWidget* TLetterDesign::buildButtonBar() {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    QPushButton* ok = addButton(row, QStringLiteral("Ok"), "OKButton", bar);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(addButton(row, QStringLiteral("Cancel"), "Cancelbutton", bar), &QPushButton::clicked,
            this, &QDialog::reject);
    QPushButton* preview = addButton(row, QStringLiteral("Preview"), "Previewbutton", bar);
    // Hidden when there is no preview call; preview itself also returns early then.
    preview->setVisible(bool(input_.preview));
    connect(preview, &QPushButton::clicked, this, &TLetterDesign::preview);
    connect(addButton(row, QStringLiteral("Help"), "Helpbutton", bar), &QPushButton::clicked, this,
            [] { showHelpTopic(kHelpTopic); });
    // Enter in the text is a new paragraph, never Ok.
    for (QPushButton* button : bar->findChildren<QPushButton*>())
        if (button != ok) button->setAutoDefault(false);
    return bar;
}

void TLetterDesign::load(const Letter& letter, bool isNew) {
    isNew_ = isNew;
    description_->setText(letter.description);
    QTextDocument& document = *editor_->document();
    if (isNew) {
        // A new letter starts with an empty document and a default LetterPage; otherwise readRtf
        // fills the document and returns the page stored in the body.
        document.clear();
        setPage(LetterPage{});
    } else {
        const QByteArray& body = letter.rtf;
        setPage(
            readRtf(std::string_view(body.constData(), std::size_t(body.size())), document).page);
    }
    // Clearing the undo stacks keeps the load itself from being undone, and the document starts
    // unmodified.
    document.clearUndoRedoStacks();
    document.setModified(false);
    // Putting the caret at the start makes the tool bar and ruler show the first paragraph's
    // format.
    editor_->moveCursor(QTextCursor::Start);
    toolBar_->showCaretFormat();
    showParagraph();
}

QString TLetterDesign::description() const {
    return description_->text();
}

Letter TLetterDesign::letter() const {
    const std::string rtf = writeRtf(*editor_->document(), page_);
    return {description(), QByteArray(rtf.data(), qsizetype(rtf.size()))};
}

void TLetterDesign::setPage(const LetterPage& page) {
    page_ = page;
    // Reapplied because the fixed wrap width depends on the page's width and margins.
    setWordWrap(wordWrap_);
    ruler_->setPage(page_);
    showTextOrigin();
}

void TLetterDesign::setWordWrap(bool on) {
    wordWrap_ = on;
    if (on) {
        editor_->setLineWrapMode(QTextEdit::WidgetWidth);
    } else {
        // Lines break where they will on paper: at the width between the margins.
        const double text =
            documentUnitsFromTwips(page_.paperWidth - page_.marginLeft - page_.marginRight);
        // FixedPixelWidth counts the document margin on both sides; for example, text of 600
        // document units gives 616. The width is at least 1 even when the margins exceed the
        // paper.
        editor_->setLineWrapMode(QTextEdit::FixedPixelWidth);
        editor_->setLineWrapColumnOrWidth(int(std::max(1.0, text)) + 2 * kEditorMargin);
    }
    // Skipped while the menu item does not exist yet.
    if (wordWrapItem_) wordWrapItem_->setText(wordWrapCaption(on));
}

void TLetterDesign::insertField(const QString& name) {
    QTextCursor caret = editor_->textCursor();
    insertMergeField(caret, name);
    editor_->setTextCursor(caret);
    editor_->setFocus();
}

void TLetterDesign::preview() {
    if (!input_.preview) return;
    // A copy as the letter will be stored, so the preview shows what prints.
    QTextDocument copy;
    // The round trip through RTF means the preview sees only what the writer keeps.
    const std::string rtf = writeRtf(*editor_->document(), page_);
    const LetterPage page = readRtf(rtf, copy).page;
    input_.preview(copy, page);
}

void TLetterDesign::showParagraph() {
    ruler_->setParagraph(ParagraphSettings::of(editor_->textCursor().blockFormat()));
}

void TLetterDesign::showTextOrigin() {
    // The ruler origin is the viewport's left edge relative to the ruler, plus the document
    // margin, less the horizontal scroll; for example, viewport at 10, ruler at 6 and no scroll
    // give 12.
    const int viewport = editor_->viewport()->mapTo(this, QPoint(0, 0)).x();
    const int ruler = ruler_->mapTo(this, QPoint(0, 0)).x();
    ruler_->setTextOrigin(viewport - ruler + kEditorMargin -
                          editor_->horizontalScrollBar()->value());
}

void TLetterDesign::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // showEvent runs on every show; activated_ limits the setup to the first, and done checks it
    // too.
    if (activated_) return;
    activated_ = true;
    firstActivation();
}

void TLetterDesign::firstActivation() {
    // setPage runs again after word wrap is switched off so the wrap width and ruler are set with
    // the shown layout.
    setWordWrap(false);
    setPage(page_);
    // Only a new letter takes the default font, as the caret's format before any text is typed.
    if (isNew_) applyDefaultFont(*editor_, defaultFont_);
    toolBar_->showCaretFormat();
    showParagraph();
    // The saved placement is restored once the layout exists.
    if (!input_.settingsFile.isEmpty()) restorePlacement(input_.settingsFile, this, parentWidget());
    showTextOrigin();
    editor_->setFocus();
}

void TLetterDesign::closeEvent(QCloseEvent* event) {
    // Accepting when visible makes the close box keep the letter, as Ok does.
    if (isVisible()) accept();
    event->accept();
}

void TLetterDesign::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    showTextOrigin();
}

void TLetterDesign::done(int result) {
    // A dialog that was never shown saves no placement.
    if (!input_.settingsFile.isEmpty() && activated_) savePlacement(input_.settingsFile, this);
    QDialog::done(result);
}

}  // namespace vm
