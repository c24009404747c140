/*
 * A dialog that lists the stored letters in a grid whose rows match entries_ one for one. It
 * creates and changes letters through the LetterEditor and prints or previews the letter chosen.
 * Every change to the store ends in reload, which reads the entries again, refills the grid, keeps
 * the selection by record number where it can, and updates the buttons. Print and Preview both
 * read the chosen row afresh through loadCurrent into a new QTextDocument, so they use the body as
 * stored, not the one the list was built from.
 */
#include "letters/letters_window.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextDocument>
#include <QToolButton>

#include "core/help_calls.h"
#include "core/messages.h"
#include "core/named_widget.h"
#include "core/shortdate.h"
#include "core/whats_this.h"
#include "design/description_grid.h"
#include "design/preview_records.h"
#include "design/printer_device.h"
#include "design/record_choice_box.h"
#include "letters/letter_editor.h"
#include "letters/letter_preview_form.h"
#include "letters/letter_print.h"
#include "letters/rtf_reader.h"

namespace vm {

namespace {

const QString kCaption = QStringLiteral("Print Letters");

// The date and the system's short date pattern are taken when Print is pressed and used for the
// merge fields.
MergeDates todaysDates() {
    return {QDate::currentDate(), systemShortDatePattern()};
}

}  // namespace

// Owns the read document, which Print and Preview use only while the loaded letter lives, along
// with the page read from the same RTF.
struct TvLLetters::LoadedLetter {
    std::unique_ptr<QTextDocument> document = std::make_unique<QTextDocument>();
    LetterPage page;
};

TvLLetters::TvLLetters(LetterStore& store, LetterEditor& editor, const PrintTableContext& records,
                       const QString& settingsFile, QWidget* parent)
    : QDialog(parent),
      store_(store),
      editor_(editor),
      context_(records),
      settingsFile_(settingsFile),
      printer_(std::make_unique<PrinterDevice>(QStringLiteral("letters"))) {
    setObjectName(QStringLiteral("TvLLetters"));
    setWindowTitle(kCaption);

    auto* ok = namedWidget<QPushButton>("Ok", "OkButton", this);
    print_ = namedWidget<QPushButton>("Print", "PrintButton", this);
    preview_ = namedWidget<QPushButton>("Preview", "PreviewButton", this);
    auto* setup = namedWidget<QPushButton>("Printer Setup", "PrinterSetupButton", this);
    auto* help = namedWidget<QPushButton>("Help", "HelpButton", this);
    printerLabel_ = new QLabel(printer_->printerName(), this);
    printerLabel_->setObjectName(QStringLiteral("PrinterLabel"));
    printerLabel_->setWordWrap(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(print_, &QPushButton::clicked, this, &TvLLetters::print);
    connect(preview_, &QPushButton::clicked, this, &TvLLetters::preview);
    connect(setup, &QPushButton::clicked, this, &TvLLetters::printerSetup);
    connect(help, &QPushButton::clicked, this, [] { showHelpTopic(kHelpTopic); });
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {ok, print_, preview_, setup}) buttons->addWidget(b);
    buttons->addWidget(printerLabel_);
    buttons->addWidget(help);
    buttons->addWidget(makeWhatsThisButton(this));
    buttons->addStretch();

    auto* left = new QVBoxLayout;
    left->addWidget(buildLetterPanel(), 1);
    left->addWidget(buildPrintPanel());
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    resize(560, 480);

    installWhatsThis(
        this,
        {{QStringLiteral("LetterGrid"), QStringLiteral("Your letters. Pick the one to print, "
                                                       "preview, change, clone or delete.")},
         {QStringLiteral("NewButton"),
          QStringLiteral("Writes a new letter in the Letter Designer.")},
         {QStringLiteral("ModifyButton"),
          QStringLiteral("Opens the letter chosen in the Letter Designer.")},
         {QStringLiteral("DeleteButton"),
          QStringLiteral("Deletes the letter chosen, after asking.")},
         {QStringLiteral("CloneButton"),
          QStringLiteral("Makes a copy of the letter chosen, named \"Clone of\" and its name.")},
         {QStringLiteral("rbQAll"),
          QStringLiteral("Prints a letter for every record, whatever the filter.")},
         {QStringLiteral("rbQFilter"),
          QStringLiteral("Prints a letter for each record of the filter set in the main window.")},
         {QStringLiteral("rbOnlyThis"),
          QStringLiteral("Prints one letter, for the record shown in the main window.")},
         {QStringLiteral("StartCurrentCheck"),
          QStringLiteral("Starts with the record shown instead of the first one.")},
         {QStringLiteral("CopiesSpin"), QStringLiteral("How many copies of each record's letter.")},
         {QStringLiteral("OkButton"), QStringLiteral("Closes this window.")},
         {QStringLiteral("PrintButton"),
          QStringLiteral("Prints the letter, merged with each record chosen.")},
         {QStringLiteral("PreviewButton"),
          QStringLiteral("Shows the letter merged with the current record, page by page.")},
         {QStringLiteral("PrinterSetupButton"), QStringLiteral("Chooses the printer to print on.")},
         {QStringLiteral("PrinterLabel"), QStringLiteral("The printer the letters go to.")},
         {QStringLiteral("HelpButton"), QStringLiteral("Click to bring up help for this screen.")}},
        kHelpTopic);
    // The first fill selects the first row, since nothing is current yet.
    reload();
}

TvLLetters::~TvLLetters() = default;

QWidget* TvLLetters::buildLetterPanel() {
    auto* panel = new QGroupBox(QStringLiteral("Select Letter"), this);
    panel->setObjectName(QStringLiteral("SelectLetterPanel"));
    grid_ = makeDescriptionGrid("LetterGrid", panel);
    grid_->setHorizontalHeaderLabels({QStringLiteral("Letter Description")});
    connect(grid_, &QTableWidget::cellDoubleClicked, this, &TvLLetters::modify);
    auto* add = namedWidget<QPushButton>("New", "NewButton", panel);
    modify_ = namedWidget<QPushButton>("Modify", "ModifyButton", panel);
    delete_ = namedWidget<QPushButton>("Delete", "DeleteButton", panel);
    clone_ = namedWidget<QPushButton>("Clone", "CloneButton", panel);
    connect(add, &QPushButton::clicked, this, &TvLLetters::addNew);
    connect(modify_, &QPushButton::clicked, this, &TvLLetters::modify);
    connect(delete_, &QPushButton::clicked, this, &TvLLetters::removeCurrent);
    connect(clone_, &QPushButton::clicked, this, &TvLLetters::cloneCurrent);
    auto* row = new QHBoxLayout;
    for (QPushButton* b : {add, modify_, delete_, clone_}) row->addWidget(b);
    auto* layout = new QVBoxLayout(panel);
    layout->addWidget(grid_, 1);
    layout->addLayout(row);
    return panel;
}

QWidget* TvLLetters::buildPrintPanel() {
    auto* panel = new QWidget(this);
    // What to print starts at only this record. `mainFiltered` decides whether the filter choice
    // is offered.
    what_ = new RecordChoiceBox(RecordChoice::OnlyThis, context_.mainFiltered, panel);
    copies_ = new QSpinBox(panel);
    copies_->setObjectName(QStringLiteral("CopiesSpin"));
    // From 1 to 999 copies, so a request never carries zero.
    copies_->setRange(1, 999);
    copies_->setValue(1);
    auto* copiesLabel = new QLabel(QStringLiteral("# copies of each letter"), panel);
    copiesLabel->setBuddy(copies_);
    auto* copiesRow = new QHBoxLayout;
    copiesRow->addWidget(copiesLabel);
    copiesRow->addWidget(copies_);
    copiesRow->addStretch();
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(what_);
    layout->addLayout(copiesRow);
    return panel;
}

void TvLLetters::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The buttons are set again when the window shows, to match the list as it is then.
    updateButtons();
}

std::optional<LetterStore::Entry> TvLLetters::currentLetter() const {
    const int row = grid_->currentRow();
    // currentRow() is -1 with no current row, and the bound check keeps a stale grid row from
    // indexing past entries_.
    if (row < 0 || row >= int(entries_.size())) return std::nullopt;
    return entries_[std::size_t(row)];
}

RecordRequest TvLLetters::recordRequest() const {
    return what_->request();
}

int TvLLetters::copies() const {
    return copies_->value();
}

void TvLLetters::reload(std::optional<std::uint32_t> select) {
    // Without a row to select, the current letter's record number is kept. For example, after a
    // delete that letter is gone, so the loop finds no match and row 0 is selected.
    if (!select) {
        if (const auto current = currentLetter()) select = current->recNo;
    }
    entries_ = store_.entries();
    // Grid signals are blocked while the rows are replaced.
    QSignalBlocker quiet(grid_);
    grid_->setRowCount(int(entries_.size()));
    int row = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        grid_->setItem(int(i), 0, new QTableWidgetItem(entries_[i].description));
        if (select && entries_[i].recNo == *select) row = int(i);
    }
    // An empty list leaves no current cell, so updateButtons disables the grid and every letter
    // button.
    if (!entries_.empty()) grid_->setCurrentCell(row, 0);
    updateButtons();
}

void TvLLetters::updateButtons() {
    const bool hasLetter = currentLetter().has_value();
    for (QWidget* w :
         std::initializer_list<QWidget*>{grid_, modify_, delete_, clone_, print_, preview_}) {
        w->setEnabled(hasLetter);
    }
}

// A cancelled edit changes nothing. A saved description is cut to kLetterDescriptionLength (50)
// characters, and a failed save is shown and the list reloaded.
void TvLLetters::edit(std::optional<std::uint32_t> recNo, Letter working) {
    const bool isNew = !recNo;
    if (!editor_.edit(working, isNew)) return updateButtons();
    working.description = working.description.left(kLetterDescriptionLength);
    const StoreOutcome saved = store_.save(recNo, working);
    if (!saved.ok) {
        showError(saved.message, kCaption);
        return reload();
    }
    if (isNew) {
        // An appended row has the highest record number.
        for (const LetterStore::Entry& e : store_.entries()) {
            // The highest record number among the live rows is taken as the new letter. For
            // example, rows 3, 5 and 9 give 9.
            if (!recNo || e.recNo > *recNo) recNo = e.recNo;
        }
    }
    reload(recNo);
}

void TvLLetters::addNew() {
    edit(std::nullopt, Letter{});
}

void TvLLetters::modify() {
    const auto entry = currentLetter();
    if (!entry) return;
    // The row is read again, so the editor gets the stored body. A row that has gone is told to
    // the user, and the list is reloaded.
    std::optional<Letter> letter = store_.letter(entry->recNo);
    if (!letter) {
        inform(QStringLiteral("The letter \"%1\" is no longer there.").arg(entry->description));
        return reload();
    }
    edit(entry->recNo, std::move(*letter));
}

void TvLLetters::removeCurrent() {
    const auto entry = currentLetter();
    if (!entry) return;
    if (!ask(QStringLiteral("Delete \"%1\"?").arg(entry->description), QStringLiteral("DELETE"))) {
        return;
    }
    const StoreOutcome removed = store_.remove(entry->recNo);
    // The list is reloaded even after a failed delete, so it shows the table as it is.
    if (!removed.ok) showError(removed.message, kCaption);
    reload();
}

void TvLLetters::cloneCurrent() {
    const auto entry = currentLetter();
    if (!entry) return;
    if (!ask(QStringLiteral("Clone \"%1\"?").arg(entry->description), QStringLiteral("CLONE"))) {
        return;
    }
    // This stays 0 unless the clone succeeds, and the grid then selects the new row.
    std::uint32_t cloned = 0;
    const StoreOutcome outcome = store_.clone(entry->recNo, &cloned);
    if (!outcome.ok) {
        showError(outcome.message, kCaption);
        return reload();
    }
    reload(cloned);
}

void TvLLetters::printerSetup() {
    printer_->setup(this);
    // The label shows the printer setup chose.
    printerLabel_->setText(printer_->printerName());
}

std::optional<TvLLetters::LoadedLetter> TvLLetters::loadCurrent() {
    const auto entry = currentLetter();
    if (!entry) return std::nullopt;
    const std::optional<Letter> letter = store_.letter(entry->recNo);
    if (!letter) {
        inform(QStringLiteral("The letter \"%1\" is no longer there.").arg(entry->description));
        reload();
        return std::nullopt;
    }
    LoadedLetter loaded;
    // readRtf fills the loaded document and gives back the letter's page size.
    loaded.page =
        readRtf(std::string_view(letter->rtf.constData(), std::size_t(letter->rtf.size())),
                *loaded.document)
            .page;
    return loaded;
}

void TvLLetters::print() {
    const auto loaded = loadCurrent();
    if (!loaded) return;
    // The request points at the loaded document, which lives until printLetters returns.
    const LetterPrintRequest request{loaded->document.get(), loaded->page, what_->request(),
                                     copies(), todaysDates()};
    printLetters(*printer_, request, context_, this);
}

void TvLLetters::preview() {
    const auto loaded = loadCurrent();
    if (!loaded) return;
    // With no records, the preview gets no record source and shows the letter unmerged.
    if (!context_.hasRecords()) {
        return previewLetter(*loaded->document, loaded->page, nullptr, settingsFile_, this);
    }
    // The preview's record buttons move the table; this window's current
    // record stays the one it was opened on.
    PrintRecordScope scope(*context_.table);
    TablePreviewRecords records(*context_.table);
    previewLetter(*loaded->document, loaded->page, &records, settingsFile_, this);
}

}  // namespace vm
