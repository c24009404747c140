/*
 * An import window for choosing a text or vCard file, setting its encoding and header-line option,
 * matching columns to fields and starting the import. The CsvImportChoice member holds the file
 * and its options; each handler changes it and then calls showOptions, which sets the controls
 * from it. The matched_ flag records whether the user has confirmed the field matching for a text
 * file; it is cleared whenever the file or the header option changes, and a text file can be
 * imported only while it is set.
 */
#include "exchange/windows/ascii_import.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/messages.h"
#include "core/named_widget.h"
#include "design/surface_dialogs.h"
#include "exchange/windows/exchange_dialogs.h"
#include "exchange/windows/match_window.h"

namespace vm {

TAsciiImport::TAsciiImport(xbase::Table& destination, QString shortDatePattern,
                           QString settingsFile, QWidget* parent)
    : ImportWindow(destination, "AsciiFileName", QStringLiteral("Select ASCII File"), 1023,
                   std::move(shortDatePattern), parent),
      choice_(destination),
      settingsFile_(std::move(settingsFile)) {
    setObjectName(QStringLiteral("TAsciiImport"));
    setWindowTitle(QStringLiteral("ASCII File Import"));

    detected_ = namedWidget<QLabel>(QString(), "DetectedEncoding", this);
    encoding_ = new QComboBox(this);
    encoding_->setObjectName(QStringLiteral("EncodingBox"));
    // Each entry stores its TextEncoding as item data, which the activated handler reads back and
    // showOptions uses to select the current entry.
    encoding_->addItem(CsvImportChoice::encodingName(TextEncoding::Utf8), int(TextEncoding::Utf8));
    encoding_->addItem(CsvImportChoice::encodingName(TextEncoding::Windows1252),
                       int(TextEncoding::Windows1252));
    firstRowNames_ = namedWidget<QCheckBox>(QStringLiteral("&First line holds the field names"),
                                            "FirstLineNames", this);
    auto* encodingRow = new QHBoxLayout;
    auto* encodingLabel = new QLabel(QStringLiteral("&Encoding:"), this);
    encodingLabel->setBuddy(encoding_);
    encodingRow->addWidget(encodingLabel);
    encodingRow->addWidget(encoding_);
    encodingRow->addWidget(detected_, 1);
    optionsArea()->addLayout(encodingRow);
    optionsArea()->addWidget(firstRowNames_);

    // activated fires only on a user's choice, not on the setCurrentIndex in showOptions, so
    // refreshing the box does not re-enter this handler.
    connect(encoding_, &QComboBox::activated, this, [this] {
        choice_.setEncoding(TextEncoding(encoding_->currentData().toInt()));
        showOptions();
    });
    connect(firstRowNames_, &QCheckBox::clicked, this, [this](bool names) {
        choice_.setFirstRow(names ? FirstRow::Names : FirstRow::Data);
        matched_ = false;  // new columns, a new proposal to confirm
        showOptions();
    });
    // Sets the controls once before any file is chosen.
    showOptions();
}

void TAsciiImport::showOptions() {
    const bool csv = choice_.kind() == CsvImportChoice::Kind::Csv;
    // Encoding and header options apply only to CSV text; for any other kind they are disabled and
    // the box left unchecked.
    encoding_->setEnabled(csv);
    firstRowNames_->setEnabled(csv);
    encoding_->setCurrentIndex(encoding_->findData(int(choice_.encoding())));
    firstRowNames_->setChecked(csv && choice_.firstRow() == FirstRow::Names);
    const DetectedEncoding found = choice_.detectedEncoding();
    detected_->setText(
        csv ? QStringLiteral("(found: ") +
                  CsvImportChoice::encodingName(found.encoding, found.bomLength > 0) + u')'
        : choice_.kind() == CsvImportChoice::Kind::VCard
            ? QStringLiteral("vCard file: its fields go to the address fields of the same kind")
            : QString());
    // A text file's proposal is only a start: the user confirms it first.
    const bool confirmed = choice_.kind() == CsvImportChoice::Kind::VCard || matched_;
    // A text file is offered for import only after its matching was confirmed, while a vCard file
    // needs no matching.
    showChoice(choice_.path(), csv, confirmed && choice_.canImport());
}

void TAsciiImport::selectFile() {
    const QString path =
        chooseFileToOpen(this, {QStringLiteral("Select ASCII File"),
                                QStringLiteral("Text files, CSV Files (*.txt *.TXT *.csv *.CSV);;"
                                               "vCard files (*.vcf *.VCF);;All files (*)"),
                                QStringLiteral("prn"), lastDirectory_});
    // Cancelled: the file chosen before is read again, its matches lost.
    const QString file = path.isEmpty() ? choice_.path() : path;
    // With no earlier file and the dialog cancelled there is nothing to read; the controls are
    // just refreshed.
    if (file.isEmpty()) return showOptions();
    lastDirectory_ = QFileInfo(file).absolutePath();
    matched_ = false;
    // A file that cannot be chosen is reported through inform, and showOptions still runs to show
    // the resulting state.
    if (!choice_.choose(file)) inform(choice_.why());
    showOptions();
}

void TAsciiImport::matchFields() {
    // Only text files have columns to match.
    if (choice_.kind() != CsvImportChoice::Kind::Csv) return;
    TAsciiMatch match(FieldMatching(choice_.fields(), choice_.matches()),
                      QFileInfo(choice_.path()).fileName(), choice_.sampleRows(), settingsFile_,
                      this);
    // Matches are taken only when the dialog run reports acceptance; otherwise the earlier matches
    // and matched_ stay as they were.
    if (SurfaceDialogs::runner()(match)) {
        choice_.setMatches(match.matches());
        matched_ = true;
    }
    showOptions();
}

void TAsciiImport::startImport() {
    if (!choice_.canImport()) return;
    std::unique_ptr<ImportSource> source;
    // Opening the source may throw; the message goes to the user and nothing is imported.
    try {
        source = choice_.openSource();
    } catch (const std::exception& e) {
        inform(QStringLiteral("Unable to import from this file: ") + QString::fromUtf8(e.what()));
        return;
    }
    runImport(*source, choice_.matches());
}

}  // namespace vm
