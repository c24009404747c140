#include "design/effects_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>

#include "design/color_list.h"
#include "layout/single_labels.h"

namespace vm {

LabelSample::LabelSample(QWidget* parent) : QWidget(parent), label_(std::make_unique<TGPLabel>()) {
    setObjectName(QStringLiteral("Sample"));
    label_->setCaption(QStringLiteral("Sample"));
    setMinimumSize(sizeHint());
}

LabelSample::~LabelSample() = default;

void LabelSample::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    label_->paintAt(painter);
}

void LabelSample::resizeEvent(QResizeEvent*) {
    label_->setBounds(0, 0, width(), height());
}

namespace {

QComboBox* choices(const char* name, const QStringList& items, int current, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->addItems(items);
    box->setCurrentIndex(std::clamp(current, 0, int(items.size()) - 1));
    return box;
}

QStringList depths() {
    QStringList items;
    for (int d = 0; d <= 10; ++d) items << QString::number(d);
    return items;
}

}  // namespace

TGFont3DEffects::TGFont3DEffects(const Text3DEffects& e, QWidget* parent)
    : PropertyDialog(QStringLiteral("TGFont3DEffects"), QStringLiteral("Text 3D Effects"), 40008,
                     parent) {
    shadowDirection_ =
        choices("ShadowDirection", {"None", "Right", "Left", "Lower Right", "Lower Left", "Down"},
                e.directionShadow, this);
    shadowDepth_ = choices("ShadowDepth", depths(), e.depthShadow, this);
    shadowColor_ = new ColorList(QStringLiteral("ShadowColor"), this);
    shadowColor_->setColor(e.colorShadow);
    highlightDirection_ =
        choices("HighlightDirection", {"None", "Right", "Left", "Upper Right", "Upper Left", "Up"},
                e.directionHighlight, this);
    highlightDepth_ = choices("HighlightDepth", depths(), e.depthHighlight, this);
    highlightColor_ = new ColorList(QStringLiteral("HighlightColor"), this);
    highlightColor_->setColor(e.colorHighlight);
    fontColor_ = new ColorList(QStringLiteral("FontColor"), this);
    fontColor_->setColor(e.font.color);

    auto* shadow = new QFormLayout;
    shadow->addRow(QStringLiteral("Shadow Direction"), shadowDirection_);
    shadow->addRow(QStringLiteral("Shadow Depth"), shadowDepth_);
    shadow->addRow(QStringLiteral("Shadow Color"), shadowColor_);
    auto* highlight = new QFormLayout;
    highlight->addRow(QStringLiteral("Highlight Direction"), highlightDirection_);
    highlight->addRow(QStringLiteral("Highlight Depth"), highlightDepth_);
    highlight->addRow(QStringLiteral("Highlight Color"), highlightColor_);
    auto* columns = new QHBoxLayout;
    columns->addLayout(shadow);
    columns->addLayout(highlight);
    body()->addLayout(columns);
    auto* fontRow = new QFormLayout;
    fontRow->addRow(QStringLiteral("Font Color"), fontColor_);
    body()->addLayout(fontRow);

    sample_ = new LabelSample(this);
    sample_->label().setEffects(e);
    sample_->label().setCaption(QStringLiteral("Sample"));
    body()->addWidget(sample_, 1);

    for (QComboBox* list : {shadowDirection_, shadowDepth_, highlightDirection_, highlightDepth_}) {
        connect(list, &QComboBox::currentIndexChanged, this, &TGFont3DEffects::sampleChanged);
    }
    for (ColorList* list : {shadowColor_, highlightColor_, fontColor_}) {
        connect(list, &QComboBox::currentIndexChanged, this, &TGFont3DEffects::sampleChanged);
    }
}

void TGFont3DEffects::sampleChanged() {
    Text3DEffects e = sample_->label().effects();
    e.directionShadow = shadowDirection_->currentIndex();
    e.depthShadow = shadowDepth_->currentIndex();
    e.colorShadow = shadowColor_->color();
    e.directionHighlight = highlightDirection_->currentIndex();
    e.depthHighlight = highlightDepth_->currentIndex();
    e.colorHighlight = highlightColor_->color();
    e.font.color = fontColor_->color();
    sample_->label().setEffects(e);
    sample_->update();
}

Text3DEffects TGFont3DEffects::effects() const {
    return sample_->label().effects();
}

}  // namespace vm
