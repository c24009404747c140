#pragma once

#include <QWidget>
#include <vector>

namespace vm {

// One tick of the ruler: where it is, how long it is (from the foot up),
// and the inch number written beside it (0 for none).
struct RulerMark {
    int x = 0;
    int length = 0;
    int inch = 0;
    bool operator==(const RulerMark&) const = default;
};

// The ticks of a ruler `width` by `height` whose left edge stands for
// `startInch`: one every sixteenth of an inch, half-inch ticks half as high
// as the ruler and whole-inch ticks as high, numbered except the 0.
std::vector<RulerMark> rulerMarks(double startInch, int width, int height);

// The designer's horizontal ruler in inches, over the bands.
class THRuler : public QWidget {
    Q_OBJECT
public:
    explicit THRuler(QWidget* parent = nullptr);

    double startInch() const { return startInch_; }
    void setStartInch(double inch);
    int alignHRuler() const { return align_; }
    // 0 to 2; any other value is not taken.
    void setAlignHRuler(int align);
    QColor color() const { return color_; }
    void setColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double startInch_ = 0;
    int align_ = 0;
    QColor color_;
};

}  // namespace vm
