/*
 * The Convert Case dialog gathers the ticked fields, a CaseMode and a CaseScope from its widgets
 * and asks for confirmation. It then runs one CaseConversion synchronously inside convert(),
 * pumping events from the progress callback so the bar moves and Cancel stays reachable. running_
 * is non-null only during that run, and reject() uses it to turn Cancel into a cancel request
 * instead of closing. When convert() runs a conversion, the dialog is accepted afterwards whatever
 * the outcome.
 */
#include "maintenance/bulk/case_convert_window.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "core/data_root.h"
#include "core/dialog_placement.h"
#include "core/help_calls.h"
#include "core/keep_record.h"
#include "core/messages.h"
#include "core/named_widget.h"
#include "core/whats_this.h"
#include "design/surface_dialogs.h"
#include "maintenance/bulk/bulk_window_frame.h"

namespace vm {

TConvertToUpper::TConvertToUpper(xbase::Table& table, bool mainFiltered, QWidget* parent)
    : QDialog(parent), table_(table) {
    setObjectName(QStringLiteral("TConvertToUpper"));
    setWindowTitle(QStringLiteral("Convert Case"));

    options_ = new QWidget(this);
    options_->setObjectName(QStringLiteral("OptionPanel"));
    auto* fields = new QGroupBox(QStringLiteral("Fields"), options_);
    auto* grid = new QGridLayout(fields);
    all_ = namedWidget<QCheckBox>(QStringLiteral("All"), "All", fields);
    all_->setChecked(true);
    grid->addWidget(all_, 0, 0);
    int i = 1;
    for (const CaseField& f : caseFields()) {
        auto* box = namedWidget<QCheckBox>(QLatin1String(f.caption), f.name, fields);
        box->setChecked(true);
        // Two columns of eight: All takes row 0 of column 0, and fields 1 to 7 fill the rest of
        // it. The eighth field (i = 8) starts column 1 at row 0, up to i = 15 at row 7.
        grid->addWidget(box, i % 8, i / 8);
        fieldBoxes_.push_back(box);
        ++i;
    }
    // All only pushes its state onto the field boxes; ticking a field box by hand does not update
    // All.
    connect(all_, &QCheckBox::clicked, this, [this](bool on) {
        for (QCheckBox* box : fieldBoxes_) box->setChecked(on);
    });

    auto* conversion = new QGroupBox(QStringLiteral("Conversion"), options_);
    auto* conversionLayout = new QVBoxLayout(conversion);
    upper_ = namedWidget<QRadioButton>(QStringLiteral("Uppercase"), "Uppercase", conversion);
    capitalized_ = namedWidget<QRadioButton>(QStringLiteral("First letter capitalized"),
                                             "Capitalized", conversion);
    lower_ = namedWidget<QRadioButton>(QStringLiteral("Lowercase"), "Lowercase", conversion);
    upper_->setChecked(true);
    for (QRadioButton* b : {upper_, capitalized_, lower_}) conversionLayout->addWidget(b);

    auto* records = new QGroupBox(QStringLiteral("Records"), options_);
    auto* recordsLayout = new QVBoxLayout(records);
    current_ =
        namedWidget<QRadioButton>(QStringLiteral("Current Record Only"), "CurrentRecord", records);
    allRecords_ = namedWidget<QRadioButton>(QStringLiteral("All Records"), "AllRecords", records);
    filtered_ = namedWidget<QRadioButton>(QStringLiteral("All Records Matching Filter"),
                                          "FilteredRecords", records);
    current_->setChecked(true);
    // Without a main-window filter, the matching-filter scope is not offered.
    filtered_->setEnabled(mainFiltered);
    for (QRadioButton* b : {current_, allRecords_, filtered_}) recordsLayout->addWidget(b);

    auto* optionsLayout = new QHBoxLayout(options_);
    optionsLayout->setContentsMargins(0, 0, 0, 0);
    optionsLayout->addWidget(fields);
    auto* right = new QVBoxLayout;
    right->addWidget(conversion);
    right->addWidget(records);
    optionsLayout->addLayout(right);

    frame_ = buildBulkWindowFrame(this, options_, QString(), QStringLiteral("Convert"),
                                  "ConvertButton", kHelpTopic);
    connect(frame_.action, &QPushButton::clicked, this, &TConvertToUpper::convert);
    installWhatsThis(this,
                     {{"ConvertButton", "Click here to convert the checked fields now"},
                      {"CancelButton", "Click here to close without converting"},
                      {"All", "Check here to select/unselect all fields"}},
                     kHelpTopic);
}

TConvertToUpper::~TConvertToUpper() = default;

std::vector<std::string> TConvertToUpper::tickedFields() const {
    std::vector<std::string> names;
    for (QCheckBox* box : fieldBoxes_) {
        // The name each box was made with is its caseFields name, which CaseConversion matches
        // ignoring case. All is not in fieldBoxes_, so it never appears here.
        if (box->isChecked()) names.push_back(box->objectName().toStdString());
    }
    return names;
}

CaseMode TConvertToUpper::mode() const {
    if (capitalized_->isChecked()) return CaseMode::Capitalized;
    // Upper is the fallback when neither of the other two is checked.
    return lower_->isChecked() ? CaseMode::Lower : CaseMode::Upper;
}

CaseScope TConvertToUpper::scope() const {
    if (allRecords_->isChecked()) return CaseScope::AllRecords;
    return filtered_->isChecked() ? CaseScope::MatchingFilter : CaseScope::CurrentRecord;
}

void TConvertToUpper::convert() {
    // The progress callback pumps events without excluding user input, so a second Convert click
    // could arrive mid-run; this guard drops it.
    if (running_) return;
    const std::vector<std::string> fields = tickedFields();
    if (fields.empty()) {
        inform(QStringLiteral("No fields checked for conversion"));
        return;
    }
    if (!askNoDefault(QStringLiteral("Convert now? This process cannot be undone.."),
                      QStringLiteral("Convert"))) {
        return;
    }
    frame_.help->hide();
    frame_.whatsThis->hide();
    options_->hide();
    frame_.action->setEnabled(false);
    // A single current record needs no progress bar.
    if (scope() != CaseScope::CurrentRecord) frame_.progress->show();
    running_ = std::make_unique<CaseConversion>(table_, fields, mode(), scope());
    try {
        // Runs here, on the GUI thread; processEvents in the callback is what lets the bar repaint
        // and reject() run during the conversion.
        result_ = running_->run([this](const BulkProgress& p) {
            frame_.progress->setValue(p.percent);
            QCoreApplication::processEvents();
        });
    } catch (const std::exception& e) {
        // On an error result_ keeps its earlier value, and records committed before the error stay
        // converted.
        showError(QString::fromUtf8(e.what()), QStringLiteral("Convert Case"));
    }
    // Cleared so that a later reject() closes the dialog instead of asking.
    running_.reset();
    frame_.progress->hide();
    accept();
}

void TConvertToUpper::reject() {
    if (!running_) {
        QDialog::reject();
        return;
    }
    // The cancel flag is read after each record, so the record being converted still finishes.
    if (ask(QStringLiteral("Cancel case conversion?"), QStringLiteral("Convert Case"))) {
        running_->requestCancel();
    }
}

void showConvertCase(const DataRoot&, xbase::Table* addressTable, bool mainFiltered,
                     QWidget* mainWindow) {
    if (!addressTable) return;
    // Held for the whole dialog, so the table's current record is restored when the command
    // returns.
    KeepRecord keep(*addressTable);
    TConvertToUpper dialog(*addressTable, mainFiltered, mainWindow);
    centreDialog(&dialog, mainWindow);
    SurfaceDialogs::runner()(dialog);
}

}  // namespace vm
