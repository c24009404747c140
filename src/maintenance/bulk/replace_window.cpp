/*
 * Builds the Search and Replace dialog and drives one run from it. The constructor lays out the
 * field list, the find and replace values and three pairs of choices. Through fieldChosen() it
 * keeps both value boxes no longer than the chosen field. settings() reads the widgets into a
 * ReplaceSettings. replace() asks for confirmation with its text, swaps the options for the
 * running frame, runs SearchReplaceRun with a progress callback and reports the result. It then
 * closes the dialog whatever happened.
 */
#include "maintenance/bulk/replace_window.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "core/dialog_placement.h"
#include "core/help_calls.h"
#include "core/messages.h"
#include "core/named_widget.h"
#include "core/whats_this.h"
#include "design/surface_dialogs.h"
#include "maintenance/bulk/bulk_window_frame.h"

namespace vm {

namespace {

const QString kCaption = QStringLiteral("Search and Replace");

// The radio buttons are created without a parent and given this group; Qt makes auto-exclusive
// radio buttons exclusive among their siblings, so each group is one choice. Checking the first
// gives the defaults of exact match, whole field and all records.
QGroupBox* choiceGroup(const QString& title, QRadioButton* first, QRadioButton* second,
                       QWidget* parent) {
    auto* group = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(group);
    first->setParent(group);
    second->setParent(group);
    layout->addWidget(first);
    layout->addWidget(second);
    first->setChecked(true);
    return group;
}

}  // namespace

TSearchAndReplace::TSearchAndReplace(xbase::Table& table, std::string filterText, QWidget* parent)
    : QDialog(parent), table_(table), filterText_(std::move(filterText)) {
    setObjectName(QStringLiteral("TSearchAndReplace"));
    setWindowTitle(kCaption);
    options_ = new QWidget(this);
    options_->setObjectName(QStringLiteral("OptionPanel"));

    field_ = new QComboBox(options_);
    field_->setObjectName(QStringLiteral("TargetField"));
    // The items are added before currentIndexChanged is connected, so the move to index 0 on the
    // first addItem reaches no slot; the explicit fieldChosen(0) below applies the first field's
    // width.
    for (const ReplaceField& f : replaceFields()) field_->addItem(QLatin1String(f.caption));
    findExact_ = namedWidget<QRadioButton>(
        QStringLiteral("Is exactly equal to  (leave empty for blank)"), "FindExact", nullptr);
    findPartial_ = namedWidget<QRadioButton>(QStringLiteral("Contains"), "FindPartial", nullptr);
    find_ = new QLineEdit(options_);
    find_->setObjectName(QStringLiteral("FindValue"));
    caseSensitive_ =
        namedWidget<QCheckBox>(QStringLiteral("Case sensitive"), "CaseSensitive", options_);
    // Checked to agree with the default in ReplaceSettings.
    caseSensitive_->setChecked(true);
    replaceWhole_ = namedWidget<QRadioButton>(QStringLiteral("Replace the whole field with"),
                                              "ReplaceWhole", nullptr);
    replacePartial_ = namedWidget<QRadioButton>(
        QStringLiteral("Replace only the matching text with"), "ReplacePartial", nullptr);
    with_ = new QLineEdit(options_);
    with_->setObjectName(QStringLiteral("ReplaceValue"));
    all_ = namedWidget<QRadioButton>(QStringLiteral("All Records"), "ReplaceAll", nullptr);
    filtered_ = namedWidget<QRadioButton>(QStringLiteral("Records matching current Filter"),
                                          "ReplaceFilter", nullptr);

    auto* form = new QFormLayout(options_);
    form->addRow(QStringLiteral("Search for field:"), field_);
    form->addRow(
        choiceGroup(QStringLiteral("Where the field value:"), findExact_, findPartial_, options_));
    form->addRow(QStringLiteral("Value:"), find_);
    form->addRow(caseSensitive_);
    form->addRow(choiceGroup(QStringLiteral("And do this action:"), replaceWhole_, replacePartial_,
                             options_));
    form->addRow(QStringLiteral("Value:"), with_);
    form->addRow(choiceGroup(QStringLiteral("Using:"), all_, filtered_, options_));
    // With no filter, the filtered choice cannot be picked; settings() tests the same condition
    // again.
    filtered_->setEnabled(!filterText_.empty());
    connect(field_, &QComboBox::currentIndexChanged, this, &TSearchAndReplace::fieldChosen);
    fieldChosen(0);

    frame_ = buildBulkWindowFrame(this, options_, QStringLiteral("Replacing Records "),
                                  QStringLiteral("Replace "), "ReplaceButton", kHelpTopic);
    connect(frame_.action, &QPushButton::clicked, this, &TSearchAndReplace::replace);
    installWhatsThis(this,
                     {{"TargetField", "Choose the field to search"},
                      {"FindValue", "Type the value to look for"},
                      {"ReplaceValue", "Type the new value"}},
                     kHelpTopic);
}

void TSearchAndReplace::fieldChosen(int index) {
    // Guards the -1 index a combo box reports when emptied; a field the table lacks leaves the
    // limits as they were.
    if (index < 0 || index >= int(replaceFields().size())) return;
    const std::optional<std::size_t> f =
        table_.fieldIndex(replaceFields()[std::size_t(index)].name);
    if (!f) return;
    const int width = table_.layout()[*f].width;
    // Both values are cut to the field width, so a 20-byte City keeps at most 20 characters. A
    // partial replacement can still grow the text past the width, and the run skips those records.
    for (QLineEdit* edit : {find_, with_}) {
        edit->setText(edit->text().left(width));
        edit->setMaxLength(width);
    }
}

ReplaceSettings TSearchAndReplace::settings() const {
    // max(0, ...) keeps a -1 index from reading before the list.
    const ReplaceField& f = replaceFields()[std::size_t(std::max(0, field_->currentIndex()))];
    ReplaceSettings s;
    s.field = f.name;
    s.fieldCaption = QLatin1String(f.caption);
    s.exactMatch = findExact_->isChecked();
    s.find = find_->text();
    s.caseSensitive = caseSensitive_->isChecked();
    s.replaceWhole = replaceWhole_->isChecked();
    s.replaceWith = with_->text();
    // Filtered only when there is a filter to use.
    s.filteredOnly = filtered_->isChecked() && !filterText_.empty();
    return s;
}

void TSearchAndReplace::replace() {
    const ReplaceSettings s = settings();
    // Nothing changes when the user declines.
    if (!ask(replaceConfirmation(s), QStringLiteral("Replace"))) return;
    options_->hide();
    showRunning(frame_);
    try {
        const ReplaceResult result =
            SearchReplaceRun(table_, s, filterText_).run([this](const BulkProgress& p) {
                frame_.progress->setValue(p.percent);
                // Lets the bar repaint while user input is held back, so no button can be pressed
                // during the run.
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            });
        if (result.refusal) {
            showError(*result.refusal, kCaption);
        } else {
            // The counts first, then a plain completion notice.
            inform(result.message);
            inform(QStringLiteral("Replacement done"));
        }
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()), kCaption);
    }
    // The dialog closes after any outcome, so each opening does at most one run.
    accept();
}

void showSearchAndReplace(const DataRoot&, xbase::Table* addressTable,
                          const std::string& filterText, QWidget* mainWindow) {
    // Without an address table nothing opens.
    if (!addressTable) return;
    TSearchAndReplace dialog(*addressTable, filterText, mainWindow);
    centreDialog(&dialog, mainWindow);
    SurfaceDialogs::runner()(dialog);
}

}  // namespace vm
