#pragma once
// The Delete Records command of the main window.

#include <QDialog>
#include <string>

#include "maintenance/bulk/bulk_window_frame.h"
#include "maintenance/bulk/delete_records.h"

class QPushButton;
class QRadioButton;

namespace vm {

class DataRoot;

// The Delete Records window: the scope, then Delete Now asks and deletes.
class TDeleteRecords : public QDialog {
public:
    static constexpr int kHelpTopic = 1046;
    // `filterText`: the user's filter expression without the exclusion of
    // ISDEL records; empty when there is no filter.
    TDeleteRecords(xbase::Table& table, std::string filterText, QWidget* parent = nullptr);

    // Reached from Delete Now.
    void deleteNow();

private:
    DeleteScope scope() const;

    xbase::Table& table_;
    std::string filterText_;
    QRadioButton *all_, *matching_, *notMatching_;
    QWidget* options_;
    BulkWindowFrame frame_;
};

// The command's entry; the caller runs it inside a command scope and
// re-applies the user's filter afterwards.
void showDeleteRecords(const DataRoot& root, xbase::Table* addressTable,
                       const std::string& filterText, QWidget* mainWindow);

}  // namespace vm
