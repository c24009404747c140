#include "design/color_list.h"

#include <QPixmap>

#include "layout/layout_units.h"

namespace vm {

namespace {

struct NamedColor {
    const char* name;
    int stored;
};

constexpr NamedColor kStandardColors[] = {
    {"Black", 0x000000},  {"Maroon", 0x000080},  {"Green", 0x008000}, {"Olive", 0x008080},
    {"Navy", 0x800000},   {"Purple", 0x800080},  {"Teal", 0x808000},  {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0x0000FF},     {"Lime", 0x00FF00},  {"Yellow", 0x00FFFF},
    {"Blue", 0xFF0000},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00},  {"White", 0xFFFFFF},
};

QIcon swatch(int stored) {
    QPixmap pixmap(16, 12);
    pixmap.fill(colorFromStored(stored));
    return QIcon(pixmap);
}

}  // namespace

ColorList::ColorList(const QString& objectName, QWidget* parent) : QComboBox(parent) {
    setObjectName(objectName);
    for (const NamedColor& c : kStandardColors) {
        addItem(swatch(c.stored), QLatin1String(c.name), c.stored);
    }
    connect(this, &QComboBox::activated, this, [this] { emit colorChosen(color()); });
}

int ColorList::color() const {
    return currentData().toInt();
}

void ColorList::setColor(int stored) {
    stored &= 0xFFFFFF;
    int at = findData(stored);
    if (at < 0) {
        if (itemText(0) == QStringLiteral("Custom")) removeItem(0);
        insertItem(0, swatch(stored), QStringLiteral("Custom"), stored);
        at = 0;
    }
    setCurrentIndex(at);
}

}  // namespace vm
