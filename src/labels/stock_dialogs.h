#pragma once
// Choosing a label stock: from the template list or typed in.

#include <array>

#include "design/property_dialog.h"
#include "labels/label_setup.h"

class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace vm {

// "Label Layout": a template from the list, or values typed in.
class TChooseLabelLayout : public PropertyDialog {
    Q_OBJECT
public:
    enum class Choice { Template, UserDefined };
    explicit TChooseLabelLayout(QWidget* parent = nullptr);
    Choice choice() const;

private:
    QRadioButton* fromTemplate_;
    QRadioButton* typedIn_;
};

// "User Defined Label Layout": the stock's lengths in inches or millimetres,
// the counts, the paper and the shape. The lengths are kept in inches as
// given and only what the user types is read back, so switching units never
// rounds a value. Ok checks the values and stays open on a bad one.
class TLabelEdit : public PropertyDialog {
    Q_OBJECT
public:
    explicit TLabelEdit(const LabelSetup& setup, QWidget* parent = nullptr);
    // The stock as typed (manufacturer "USER", template fields emptied),
    // lengths rounded to 3 decimals.
    LabelSetup setup() const;
    bool millimetres() const;

    void accept() override;

private:
    enum Length {
        Height,
        Width,
        HorizontalPitch,
        VerticalPitch,
        Top,
        Left,
        PaperWidth,
        PaperHeight
    };
    static constexpr int kLengths = 8;

    void showLengths();
    void readLength(int which);
    void paperChosen(int index);
    void unitsChanged();

    LabelSetup setup_;
    std::array<double, kLengths> inches_{};
    std::array<QLineEdit*, kLengths> edits_{};
    QSpinBox* across_;
    QSpinBox* down_;
    QComboBox* paper_;
    QComboBox* shape_;
    QRadioButton* inchesButton_;
    QRadioButton* millimetresButton_;
};

}  // namespace vm
