#pragma once

#include <QDialog>

class QListWidget;

namespace vm {

// "Envelope Size": the sixteen envelope sizes; takes and gives back a
// paper-size number.
class TChooseEnvelopeLayout : public QDialog {
    Q_OBJECT
public:
    explicit TChooseEnvelopeLayout(int paperNumber, QWidget* parent = nullptr);

    // The chosen size after Ok; the given one when no row is selected.
    int paperNumber() const { return paperNumber_; }

protected:
    void accept() override;

private:
    int paperNumber_;
    QListWidget* sizes_;
};

}  // namespace vm
