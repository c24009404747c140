#pragma once

#include <QDialog>
#include <memory>
#include <optional>

#include "design/record_scope.h"
#include "letters/letter_store.h"

class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace vm {

class LetterEditor;
class PrinterDevice;
class RecordChoiceBox;

// "Print Letters": the user's letters with New, Modify, Delete and Clone,
// the printer, what to print and how many copies of each letter, and Print
// and Preview of the letter chosen.
class TvLLetters : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 1083;

    TvLLetters(LetterStore& store, LetterEditor& editor, const PrintTableContext& records = {},
               const QString& settingsFile = {}, QWidget* parent = nullptr);
    ~TvLLetters() override;

    // The letter the list shows, if any.
    std::optional<LetterStore::Entry> currentLetter() const;
    PrinterDevice& printer() { return *printer_; }
    RecordRequest recordRequest() const;
    int copies() const;

    void addNew();
    void modify();
    void removeCurrent();
    void cloneCurrent();
    void printerSetup();
    void print();
    void preview();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildLetterPanel();
    QWidget* buildPrintPanel();
    void reload(std::optional<std::uint32_t> select = std::nullopt);
    void updateButtons();
    void edit(std::optional<std::uint32_t> recNo, Letter working);
    // The current letter's body read for printing; nothing (and the user
    // told) when the row is gone.
    struct LoadedLetter;
    std::optional<LoadedLetter> loadCurrent();

    LetterStore& store_;
    LetterEditor& editor_;
    PrintTableContext context_;
    QString settingsFile_;
    std::unique_ptr<PrinterDevice> printer_;
    std::vector<LetterStore::Entry> entries_;
    QTableWidget* grid_ = nullptr;
    QPushButton* modify_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* clone_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* preview_ = nullptr;
    QLabel* printerLabel_ = nullptr;
    RecordChoiceBox* what_ = nullptr;
    QSpinBox* copies_ = nullptr;
};

}  // namespace vm
