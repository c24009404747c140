#pragma once

#include <QDialog>
#include <vector>

#include "core/data_root.h"
#include "core/system_reindex.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace vm {

// File > Rebuild System File indexes: packs every table of sysdata/ and
// builds its one tag anew, showing which table is at work and how far.
class TSystemReindex : public QDialog {
    Q_OBJECT

public:
    static constexpr int kHelpTopic = 1039;

    explicit TSystemReindex(const DataRoot& root, QWidget* mainWindow = nullptr);

    bool isRebuilding() const { return rebuilding_; }
    // What the last rebuild did, table by table.
    const std::vector<SystemReindexResult>& results() const { return results_; }

signals:
    void helpRequested(int topic);

public slots:
    void ReindexButtonClick();
    void HelpButtonClick();
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void showProgress(int percent);
    void showStatus(const QString& text);

    DataRoot root_;
    QWidget* mainWindow_;
    QProgressBar* gauge_;
    QLabel* statusLine_;
    QPushButton* reindexButton_;
    QPushButton* cancelButton_;
    QPushButton* helpButton_;
    QToolButton* whatsThisButton_;
    bool rebuilding_ = false;
    bool placed_ = false;
    std::vector<SystemReindexResult> results_;
};

}  // namespace vm
