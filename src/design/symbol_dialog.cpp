#include "design/symbol_dialog.h"

#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "layout/symbol_font.h"

namespace vm {

namespace {

constexpr int kItemHeight = 30;
constexpr int kListFontPixels = 27;

// The font a character of `font` is drawn in here (symbol fonts of the
// layouts' home platform are drawn through their Unicode symbols).
QFont shownFont(const LayoutFont& font, int pixelSize) {
    QFont f = font.toQFont();
    if (isMappedSymbolFont(font.name)) f.setFamily(symbolFallbackFamily());
    if (pixelSize > 0) f.setPixelSize(pixelSize);
    return f;
}

QString shownCharacter(const LayoutFont& font, int code) {
    return isMappedSymbolFont(font.name) ? symbolText(font.name, code) : QString(QChar(code));
}

}  // namespace

int TGetSymbol::columnsForPointSize(int points) {
    struct Band {
        int from, to, columns;
    };
    constexpr Band kBands[] = {{6, 10, 14}, {11, 20, 10}, {21, 30, 8}, {31, 40, 6},
                               {41, 50, 4}, {51, 60, 3},  {61, 72, 2}};
    for (const Band& b : kBands) {
        if (points >= b.from && points <= b.to) return b.columns;
    }
    return 1;
}

QString TGetSymbol::fontCaption(const LayoutFont& font) {
    QString caption = font.name + QStringLiteral(", ") + QString::number(font.pointSize()) +
                      QStringLiteral("pt ");
    if (font.italic) {
        caption += QStringLiteral("Italic ");
    } else if (font.bold) {
        caption += QStringLiteral("Bold ");
    }
    return caption;
}

TGetSymbol::TGetSymbol(const SymbolChoice& choice, FontChooser chooseFont, QWidget* parent)
    : PropertyDialog(QStringLiteral("TGetSymbol"), QStringLiteral("Symbol Selector"), 40005,
                     parent),
      chooseFont_(std::move(chooseFont)),
      font_(choice.font),
      listFont_(choice.font) {
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("SymbolList"));
    list_->setViewMode(QListView::IconMode);
    list_->setFlow(QListView::LeftToRight);
    list_->setWrapping(true);
    list_->setResizeMode(QListView::Adjust);
    list_->setMovement(QListView::Static);
    list_->setUniformItemSizes(true);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setMinimumSize(420, 8 * kItemHeight);
    for (int code = kFirstCode; code < kFirstCode + kSymbolCount; ++code) {
        auto* item = new QListWidgetItem(list_);
        item->setTextAlignment(Qt::AlignCenter);
    }
    connect(list_, &QListWidget::currentRowChanged, this, &TGetSymbol::showFont);
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    auto* side = new QVBoxLayout;
    auto* fontLabel = new QLabel(QStringLiteral("&Font"), this);
    fontButton_ = new QPushButton(this);
    fontButton_->setObjectName(QStringLiteral("Fontbutton"));
    fontLabel->setBuddy(fontButton_);
    connect(fontButton_, &QPushButton::clicked, this, &TGetSymbol::pickFont);
    selected_ = new QLabel(this);
    selected_->setObjectName(QStringLiteral("SelectedChar"));
    selected_->setAlignment(Qt::AlignCenter);
    selected_->setMinimumSize(64, 64);
    side->addWidget(selected_);
    side->addWidget(fontLabel);
    side->addWidget(fontButton_);
    side->addStretch();

    auto* row = new QHBoxLayout;
    row->addWidget(list_, 1);
    row->addLayout(side);
    body()->addLayout(row);

    listFont_.setHeight(-kListFontPixels);
    list_->setCurrentRow(std::clamp(choice.index, 0, kSymbolCount - 1));
    showFont();
}

SymbolChoice TGetSymbol::choice() const {
    return {font_, std::max(0, list_->currentRow())};
}

void TGetSymbol::pickFont() {
    if (!chooseFont_) return;
    const auto chosen = chooseFont_(font_);
    if (!chosen) return;
    font_ = *chosen;
    // The grid takes the name, colour and style; its size stays its own.
    const int height = listFont_.height();
    listFont_ = *chosen;
    listFont_.setHeight(height);
    showFont();
}

void TGetSymbol::showFont() {
    const QFont listFont = shownFont(listFont_, -listFont_.height());
    list_->setFont(listFont);
    for (int row = 0; row < list_->count(); ++row) {
        list_->item(row)->setText(shownCharacter(listFont_, kFirstCode + row));
    }
    const int row = std::max(0, list_->currentRow());
    selected_->setFont(shownFont(font_, 0));
    selected_->setText(shownCharacter(font_, kFirstCode + row));
    fontButton_->setText(fontCaption(font_));
    layOutGrid();
}

void TGetSymbol::resizeEvent(QResizeEvent* event) {
    PropertyDialog::resizeEvent(event);
    layOutGrid();
}

void TGetSymbol::layOutGrid() {
    const int columns = columnsForPointSize(listFont_.pointSize());
    const int width = std::max(kItemHeight, list_->viewport()->width() / columns);
    list_->setGridSize(QSize(width, kItemHeight));
}

}  // namespace vm
