#pragma once

#include <QGroupBox>

#include "design/record_scope.h"

class QCheckBox;
class QRadioButton;

namespace vm {

// "What to Print": all records, the main window's filter or the current
// record, and whether to start from the current one. Without a filter set
// in the main window its choice is disabled (and never the one checked).
class RecordChoiceBox : public QGroupBox {
    Q_OBJECT
public:
    RecordChoiceBox(RecordChoice initial, bool mainFiltered, QWidget* parent = nullptr);

    RecordRequest request() const;
    bool onlyCurrent() const;
    // Room below the choices for a subsystem's own options.
    void addOption(QWidget* option);

signals:
    // Any change of the choice or of the start.
    void changed();

private:
    QRadioButton* all_;
    QRadioButton* filter_;
    QRadioButton* onlyThis_;
    QCheckBox* startCurrent_;
};

}  // namespace vm
