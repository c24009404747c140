#pragma once
// "Page Settings": the letter's paper size and margins, shown in inches,
// centimetres or twips.

#include <QDialog>
#include <array>
#include <optional>

#include "letters/designer/length_units.h"
#include "letters/rtf_document.h"

class QComboBox;
class QDoubleSpinBox;

namespace vm {

// The paper a letter may have: from 1 to 22 inches either way.
inline constexpr int kLeastPaperTwips = 1440;
inline constexpr int kMostPaperTwips = 31680;

// Why the page cannot be taken, or nothing when it can.
std::optional<QString> pageSettingsProblem(const LetterPage& page);

class TLetterPageDialog : public QDialog {
    Q_OBJECT
public:
    explicit TLetterPageDialog(const LetterPage& page, QWidget* parent = nullptr);

    // The page as edited; a length not touched keeps its twips exactly,
    // whatever unit it was shown in.
    const LetterPage& page() const { return page_; }
    LengthUnit unit() const { return unit_; }
    void setUnit(LengthUnit unit);

    // Ok is taken only for a page with room for text.
    void accept() override;

private:
    struct Length {
        const char* name;
        const char* caption;
        int LetterPage::*twips;
        bool isPaper;
    };
    static const std::array<Length, 6> kLengths;

    void showLengths();

    LetterPage page_;
    LengthUnit unit_ = LengthUnit::Inch;
    QComboBox* unitBox_;
    std::array<QDoubleSpinBox*, 6> boxes_{};
};

}  // namespace vm
