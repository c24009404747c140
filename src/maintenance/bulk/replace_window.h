#pragma once
// The Search & Replace Field Values command of the main window.

#include <QDialog>
#include <string>

#include "maintenance/bulk/bulk_window_frame.h"
#include "maintenance/bulk/replace_values.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vm {

class DataRoot;

// The Search and Replace window: field, condition, action and records;
// Replace asks with the three-line confirmation, then replaces.
class TSearchAndReplace : public QDialog {
public:
    static constexpr int kHelpTopic = 1003;
    // `filterText`: the user's filter expression without the exclusion of
    // ISDEL records; empty when there is no filter.
    TSearchAndReplace(xbase::Table& table, std::string filterText, QWidget* parent = nullptr);

    ReplaceSettings settings() const;
    // Reached from the Replace button.
    void replace();

private:
    void fieldChosen(int index);

    xbase::Table& table_;
    std::string filterText_;
    QComboBox* field_;
    QRadioButton *findExact_, *findPartial_, *replaceWhole_, *replacePartial_;
    QRadioButton *all_, *filtered_;
    QLineEdit *find_, *with_;
    QCheckBox* caseSensitive_;
    QWidget* options_;
    BulkWindowFrame frame_;
};

void showSearchAndReplace(const DataRoot& root, xbase::Table* addressTable,
                          const std::string& filterText, QWidget* mainWindow);

}  // namespace vm
