#pragma once

#include <QDialog>
#include <functional>
#include <optional>

#include "design/record_scope.h"
#include "envelopes/envelope_store.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace vm {

class EnvelopePrintPanel;
class PreviewRecords;
class TEnvelopePanel;

// Where New and Modify draw the layout: the envelope design window, or a
// stand-in in tests.
class EnvelopeDesigner {
public:
    virtual ~EnvelopeDesigner() = default;
    // Opens the design window on the layout (its objects from `layoutPath`
    // when that file exists). True on Save, with `layout` holding the
    // description and size chosen.
    virtual bool design(EnvelopeLayout& layout, bool isNew,
                        const std::optional<QString>& layoutPath) = 0;
    // Writes the layout last designed to `path`.
    virtual StoreOutcome saveLayout(const QString& path) = 0;
};

// "Print Envelope": the envelope layouts with New, Modify, Delete and Clone,
// a miniature of the current one at 30 % showing the current address
// record, and the print half (what to print, Print, Preview, Printer Setup).
class TVLEnvelopes : public QDialog {
    Q_OBJECT
public:
    // Asked for the size of a new layout; nothing on Cancel.
    using ChooseSize = std::function<std::optional<int>(int current)>;

    TVLEnvelopes(EnvelopeStore& store, EnvelopeDesigner& designer, ChooseSize chooseSize,
                 const PrintTableContext& records = {}, PreviewRecords* preview = nullptr,
                 const QString& settingsFile = {}, QWidget* parent = nullptr);
    ~TVLEnvelopes() override;

    EnvelopePrintPanel& printPanel() { return *printPanel_; }
    TEnvelopePanel& miniature() { return *miniature_; }

    // The layout shown; a #10 envelope when there is none.
    EnvelopeLayout current() const;
    void modify();
    void addNew();
    void removeCurrent();
    void cloneCurrent();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void reload(std::optional<std::uint32_t> select = std::nullopt);
    void showCurrent();
    void showRecord();
    std::optional<EnvelopeStore::Entry> currentEntry() const;
    void edit(std::optional<EnvelopeStore::Entry> entry, EnvelopeLayout working);
    QWidget* buildRecordPanel();

    EnvelopeStore& store_;
    EnvelopeDesigner& designer_;
    ChooseSize chooseSize_;
    PreviewRecords* preview_;
    bool activated_ = false;
    std::vector<EnvelopeStore::Entry> entries_;
    QTableWidget* grid_;
    QWidget* miniatureHolder_;
    TEnvelopePanel* miniature_;
    QLabel* recordCaptions_;
    QPushButton* modify_;
    QPushButton* delete_;
    QPushButton* clone_;
    EnvelopePrintPanel* printPanel_;
};

}  // namespace vm
