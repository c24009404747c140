#pragma once

#include <vector>

#include "design/property_dialog.h"
#include "labels/label_setup.h"
#include "labels/stock_query.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QTableWidget;

namespace xbase {
class Table;
}

namespace vm {

// "Select Label Template": the stock templates of one maker and product kind
// (European papers only when ticked), in description order, with the chosen
// one's size beside the list. Ok only while something matches.
class TSelectLabel : public PropertyDialog {
    Q_OBJECT
public:
    // `templates` is the open template table, ordered by description.
    TSelectLabel(xbase::Table& templates, const LabelSetup& setup, QWidget* parent = nullptr);
    // The template chosen; nothing when none matches.
    std::optional<LabelSetup> chosen() const;
    const std::vector<LabelSetup>& shown() const { return shown_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void requery();
    void showCurrent();

    xbase::Table& templates_;
    QString preselected_;
    std::vector<LabelSetup> shown_;
    QComboBox* maker_;
    QComboBox* product_;
    QCheckBox* european_;
    QTableWidget* grid_;
    QLabel* details_;
};

}  // namespace vm
