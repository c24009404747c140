#pragma once

#include <QDialog>
#include <functional>
#include <optional>

#include "design/record_scope.h"
#include "labels/label_setup_store.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace vm {

class LabelPrintPanel;

// Where Modify and New draw the layout: the label design window, or a
// stand-in in tests.
class LabelDesigner {
public:
    virtual ~LabelDesigner() = default;
    // Opens the design window for the setup: a new one starts with an
    // address block, an existing one with the layout at `layoutPath` when
    // that file exists. True on Save, with `setup` holding what was chosen.
    virtual bool design(LabelSetup& setup, bool isNew,
                        const std::optional<QString>& layoutPath) = 0;
    // Writes the layout last designed to `path`.
    virtual StoreOutcome saveLayout(const QString& path) = 0;
};

// "Print Labels": the label setups with New, Modify, Delete and Clone, and
// the labels of the current setup printed or previewed for the address
// records of `records` (Print and Preview need a table with records).
class TLabelSetupScreen : public QDialog {
    Q_OBJECT
public:
    TLabelSetupScreen(LabelSetupStore& store, LabelDesigner& designer,
                      const PrintTableContext& records = {}, const QString& settingsFile = {},
                      QWidget* parent = nullptr);

    LabelPrintPanel& printPanel() { return *printPanel_; }

    // The setup shown; the defaults when there is none.
    LabelSetup current() const;
    void modify();
    void addNew();
    void removeCurrent();
    void cloneCurrent();

private:
    void reload(std::optional<std::uint32_t> select = std::nullopt);
    void showCurrent();
    std::optional<LabelSetupStore::Entry> currentEntry() const;
    void edit(std::optional<LabelSetupStore::Entry> entry);

    LabelSetupStore& store_;
    LabelDesigner& designer_;
    std::vector<LabelSetupStore::Entry> entries_;
    QTableWidget* grid_;
    QLabel* details_;
    QPushButton* modify_;
    QPushButton* delete_;
    QPushButton* clone_;
    LabelPrintPanel* printPanel_;
};

}  // namespace vm
