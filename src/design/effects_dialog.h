#pragma once

#include <QWidget>
#include <memory>

#include "design/property_dialog.h"
#include "layout/layout_host.h"

class QComboBox;

namespace vm {

class ColorList;
class TGPLabel;

// A fixed-text object "Sample" drawn on its own little panel, the size of
// the panel, so a dialog can show a text's look as it will be drawn.
class LabelSample : public QWidget {
    Q_OBJECT
public:
    explicit LabelSample(QWidget* parent = nullptr);
    ~LabelSample() override;
    TGPLabel& label() { return *label_; }
    const TGPLabel& label() const { return *label_; }
    QSize sizeHint() const override { return {220, 80}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    std::unique_ptr<TGPLabel> label_;
};

// "Text 3D Effects": shadow and highlight (direction, depth, colour) and the
// font colour. Every change shows at once on the sample; Ok hands back what
// the sample shows.
class TGFont3DEffects : public PropertyDialog {
    Q_OBJECT
public:
    explicit TGFont3DEffects(const Text3DEffects& effects, QWidget* parent = nullptr);
    Text3DEffects effects() const;

private:
    void sampleChanged();

    QComboBox* shadowDirection_;
    QComboBox* shadowDepth_;
    ColorList* shadowColor_;
    QComboBox* highlightDirection_;
    QComboBox* highlightDepth_;
    ColorList* highlightColor_;
    ColorList* fontColor_;
    LabelSample* sample_;
};

}  // namespace vm
