#pragma once

#include <functional>

#include "design/property_dialog.h"
#include "layout/layout_host.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace vm {

// "Symbol Selector": the 224 characters (codes 32 to 255) of a symbol font
// in a grid; the font button picks another font. Ok hands back the font of
// the selected character and its place in the list (code - 32).
class TGetSymbol : public PropertyDialog {
    Q_OBJECT
public:
    using FontChooser = std::function<std::optional<LayoutFont>(const LayoutFont&)>;
    static constexpr int kFirstCode = 32;
    static constexpr int kSymbolCount = 224;

    TGetSymbol(const SymbolChoice& choice, FontChooser chooseFont, QWidget* parent = nullptr);
    SymbolChoice choice() const;

    // Columns of the grid for the list's font size in points.
    static int columnsForPointSize(int points);
    // The font button's caption: "Wingdings, 10pt Bold ".
    static QString fontCaption(const LayoutFont& font);

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void pickFont();
    void showFont();
    void layOutGrid();

    FontChooser chooseFont_;
    LayoutFont font_;      // the selected character's font
    LayoutFont listFont_;  // the grid's: the font's name and style at its own size
    QListWidget* list_;
    QLabel* selected_;
    QPushButton* fontButton_;
};

}  // namespace vm
