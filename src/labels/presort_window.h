#pragma once

#include <QDialog>
#include <optional>

#include "labels/presort.h"

class QLabel;

namespace xbase {
class Table;
}

namespace vm {

// "Bulk Mail Presorting": reads the ZIP codes of the records the table's
// query lets through, groups them and writes PRESORT.PSL, showing its
// progress; closes by itself with Ok when done. Cancel (confirmed) stops the
// reading and writes nothing.
class TSortBulkMail : public QDialog {
    Q_OBJECT
public:
    // `psl` is the file the presort is written to (none: not written).
    TSortBulkMail(xbase::Table& table, QString psl, QWidget* parent = nullptr);
    // The plan, once the presort completed.
    const std::optional<PresortPlan>& plan() const { return plan_; }
    QString progressText() const;

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void run();
    void setProgress(const QString& text);

    xbase::Table& table_;
    QString psl_;
    QLabel* progress_;
    bool started_ = false;
    bool running_ = false;
    bool stop_ = false;
    std::optional<PresortPlan> plan_;
};

}  // namespace vm
