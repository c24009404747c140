#pragma once

#include <QComboBox>

namespace vm {

// A drop-down of the sixteen standard colours, each shown as a swatch and
// its name. A colour that is none of them (read from a layout) is listed
// first as "Custom", so opening the list never changes the value.
class ColorList : public QComboBox {
    Q_OBJECT
public:
    explicit ColorList(const QString& objectName, QWidget* parent = nullptr);
    // Colours are stored values (0x00BBGGRR).
    int color() const;
    void setColor(int stored);

signals:
    void colorChosen(int stored);
};

}  // namespace vm
