#pragma once

#include <optional>
#include <vector>

#include "design/property_dialog.h"
#include "layout/layout_host.h"

class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace vm {

// "Intelligent Mail Barcode": the tracking fields, where each piece's serial
// number comes from (a counter and its first value, or a field of the
// record), and the fields that give the ZIP and the street. Ok keeps the
// dialog open, with a message, while an entry cannot make a code.
class TGIMBarCodeDialog : public PropertyDialog {
    Q_OBJECT
public:
    // `fields` are offered by their labels; a field the settings name that
    // is not among them is offered by its name, so it is kept.
    TGIMBarCodeDialog(const IMBarCodeSettings& settings, const std::vector<RecordField>& fields,
                      QWidget* parent = nullptr);
    IMBarCodeSettings settings() const;
    // What keeps the entries from making a code, or nothing.
    std::optional<QString> problem() const;

    void accept() override;

private:
    QComboBox* fieldChoice(const char* name, const std::vector<RecordField>& fields,
                           const QString& current);
    void sourceChosen();

    QLineEdit* barcodeId_;
    QLineEdit* serviceType_;
    QLineEdit* mailerId_;
    QRadioButton* fromCounter_;
    QRadioButton* fromField_;
    QSpinBox* serialStart_;
    QComboBox* serialField_;
    QComboBox* zipField_;
    QComboBox* addressField_;
};

}  // namespace vm
