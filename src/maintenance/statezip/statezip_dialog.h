#pragma once
// The Check State and Zip Codes window.

#include <QDialog>

#include <optional>

#include "core/data_root.h"
#include "xbase/table.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace vm {

class StateZipEditGrid;
class StateZipGridModel;

// Runs the check once over the address table (whose query the caller has
// set), lists the questionable records for repair in place, and edits the
// State/Province file.
class TStateZipCheck : public QDialog {
public:
    static constexpr int kHelpTopic = 1043;
    enum class Stage { Setup, Running, Done };

    TStateZipCheck(const DataRoot& root, xbase::Table& addresses, QWidget* parent = nullptr);
    ~TStateZipCheck() override;

    Stage stage() const { return stage_; }
    StateZipGridModel& results() { return *results_; }
    // While the State/Province file is open for editing, its grid.
    StateZipGridModel* states() { return states_; }

    void performCheck();
    void requestStop();
    void toggleStateEditing();
    void tagCurrent();
    void tagAll();
    void addState();
    void deleteState();

    void reject() override;

private:
    QWidget* makeSetupPanel();
    QWidget* makeResultPanel();
    QWidget* makeStatePanel();
    void showIdleButtons(bool show);
    void reloadStates();
    void setTag(std::uint32_t recNo, bool tagged);

    DataRoot root_;
    xbase::Table& addresses_;
    Stage stage_ = Stage::Setup;
    bool stopRequested_ = false;
    std::optional<xbase::Table> csz_;  // while editing the State/Province file

    QWidget* setupPanel_;
    QWidget* resultPanel_;
    QWidget* statePanel_;
    QCheckBox* includeBlank_;
    QProgressBar* progress_;
    QLabel* found_;
    StateZipEditGrid* resultGrid_;
    StateZipEditGrid* stateGrid_;
    StateZipGridModel* results_;
    StateZipGridModel* states_ = nullptr;
    QPushButton* close_;
    QPushButton* cancel_;
    QPushButton* editStates_;
    QPushButton* help_;
    QToolButton* whatsThis_;
};

}  // namespace vm
