#pragma once
// "Paragraph Settings": the indents of the paragraph at the caret in inches
// or centimetres, how its first line starts, and its spacing and line
// height in points.

#include <QDialog>
#include <array>

#include "letters/designer/length_units.h"
#include "letters/designer/paragraph_settings.h"

class QComboBox;
class QDoubleSpinBox;

namespace vm {

class TParagraphDialog : public QDialog {
    Q_OBJECT
public:
    explicit TParagraphDialog(const ParagraphSettings& settings, QWidget* parent = nullptr);

    // The settings as edited; a length not touched keeps its twips exactly.
    const ParagraphSettings& settings() const { return settings_; }
    LengthUnit indentUnit() const { return indentUnit_; }
    void setIndentUnit(LengthUnit unit);

private:
    struct Length {
        const char* name;
        const char* caption;
        int ParagraphSettings::*twips;
        bool isIndent;  // else in points
    };
    static const std::array<Length, 6> kLengths;

    QDoubleSpinBox* addLength(std::size_t index);
    void showLengths();
    void showFirstIndentMode();

    ParagraphSettings settings_;
    LengthUnit indentUnit_ = LengthUnit::Inch;
    QComboBox* unitBox_;
    QComboBox* firstMode_;
    std::array<QDoubleSpinBox*, 6> boxes_{};
};

}  // namespace vm
