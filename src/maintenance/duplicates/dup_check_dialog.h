#pragma once

#include <QDialog>
#include <QString>
#include <memory>

#include "maintenance/duplicates/dup_check.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableView;
class QWidget;

namespace xbase {
class Table;
}

namespace vm {

class DupGridModel;

// Check and Repair Duplicates: the setup (what to compare), the run with
// its progress, then the records found in an editable grid where they can
// be edited, deleted and tagged. Works directly on the address table.
class TDupCheck : public QDialog {
public:
    // `nicknames` may be null (the similar check then matches no short
    // forms); `globalTagId` empty leaves tagging off.
    TDupCheck(xbase::Table& table, const NicknameTable* nicknames, QString globalTagId,
              QWidget* parent = nullptr);
    ~TDupCheck() override;

    enum class State { Setup, Running, Done };
    State state() const { return state_; }
    const DupResult& result() const { return result_; }
    DupGridModel* model() const { return model_.get(); }

    void runCheck();

protected:
    void reject() override;

private:
    void buildSetupPanel();
    void buildGridPanel();
    void showKindControls();
    DupKind chosenKind() const;
    bool progressed(int percent);
    void askToStop();
    void showResult();
    int currentRow() const;
    void moveTo(int row);
    void deleteCurrent();
    void tagCurrent();
    void tagAll();
    void save();

    xbase::Table& table_;
    const NicknameTable* nicknames_;
    QString globalTagId_;
    State state_ = State::Setup;
    bool stopRequested_ = false;
    DupResult result_;
    std::unique_ptr<DupGridModel> model_;

    QGroupBox* setupPanel_;
    QButtonGroup* kinds_;
    QLabel* charsLabel_;
    QSpinBox* addressChars_;
    QWidget* gridPanel_;
    QTableView* grid_;
    QLabel* count_;
    QProgressBar* progress_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QPushButton* help_;
};

}  // namespace vm
