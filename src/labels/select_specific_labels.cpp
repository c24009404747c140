#include "labels/select_specific_labels.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>

#include "core/messages.h"
#include "labels/label_print_run.h"
#include "labels/sheet_miniature.h"

namespace vm {

// The sheet at one fifth of its size; red positions print.
class SheetDrawing : public QWidget {
public:
    SheetDrawing(const LabelSetup& setup, PositionMask& mask, QWidget* parent)
        : QWidget(parent), setup_(setup), mask_(mask) {
        setObjectName(QStringLiteral("SheetDrawing"));
        setFixedSize(miniature().boxSize());
    }
    // Measured on the screen the drawing is on, as the user sees it.
    SheetMiniature miniature() const { return SheetMiniature(setup_, logicalDpiX()); }

protected:
    void paintEvent(QPaintEvent*) override {
        const SheetMiniature m = miniature();
        QPainter painter(this);
        painter.setPen(Qt::black);
        painter.setBrush(Qt::white);
        painter.drawRect(m.sheetRect());
        for (int p = 0; p < m.positions(); ++p) {
            painter.setBrush(mask_.selected(p) ? Qt::red : Qt::white);
            painter.drawRect(m.positionRect(p));
        }
    }
    void mousePressEvent(QMouseEvent* event) override {
        const int position = miniature().positionAt(event->position().toPoint());
        if (position < 0) return;
        mask_.toggle(position);
        update();
    }

private:
    LabelSetup setup_;
    PositionMask& mask_;
};

namespace {

QPushButton* button(const QString& caption, const char* name, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

}  // namespace

TSelectSpecificLabels::TSelectSpecificLabels(const LabelSetup& setup, const Choice& choice,
                                             const QStringList& printers, bool presort,
                                             QWidget* parent)
    : QDialog(parent), mask_(choice.mask) {
    setObjectName(QStringLiteral("TSelectSpecificLabels"));
    setWindowTitle(QStringLiteral("Labels Print"));
    mask_.resize(LabelSheet(setup).positions());

    auto* box = new QGroupBox(QStringLiteral(" Select Labels To Print"), this);
    drawing_ = new SheetDrawing(setup, mask_, box);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(drawing_);

    auto* all = button(QStringLiteral("&All"), "AllButton", this);
    auto* none = button(QStringLiteral("&None"), "NoneButton", this);
    connect(all, &QPushButton::clicked, this, [this] {
        mask_.setAll(true);
        drawing_->update();
    });
    connect(none, &QPushButton::clicked, this, [this] {
        mask_.setAll(false);
        drawing_->update();
    });

    printer_ = new QComboBox(this);
    printer_->setObjectName(QStringLiteral("PrinterCombo"));
    printer_->addItems(printers);
    printer_->setCurrentIndex(std::max(0, int(printers.indexOf(choice.printer))));
    auto* printerLabel = new QLabel(QStringLiteral("Printer"), this);

    copies_ = new QSpinBox(this);
    copies_->setObjectName(QStringLiteral("CopiesSpin"));
    copies_->setRange(1, 99);
    copies_->setValue(std::clamp(choice.copies, 1, 99));
    auto* copiesLabel = new QLabel(QStringLiteral("Number of each label to print"), this);
    copiesLabel->setObjectName(QStringLiteral("CopiesLabel"));
    copiesLabel->setBuddy(copies_);
    // Presorted runs print each record once.
    copies_->setVisible(!presort);
    copiesLabel->setVisible(!presort);

    auto* ok = button(QStringLiteral("Ok"), "OkButton", this);
    auto* cancel = button(QStringLiteral("Cancel"), "CancelButton", this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &TSelectSpecificLabels::accept);
    connect(cancel, &QPushButton::clicked, this, &TSelectSpecificLabels::reject);

    auto* side = new QVBoxLayout;
    side->addWidget(all);
    side->addWidget(none);
    side->addSpacing(12);
    side->addWidget(printerLabel);
    side->addWidget(printer_);
    side->addSpacing(12);
    side->addWidget(copiesLabel);
    side->addWidget(copies_);
    side->addStretch();
    side->addWidget(ok);
    side->addWidget(cancel);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(box);
    layout->addLayout(side);
}

TSelectSpecificLabels::Choice TSelectSpecificLabels::choice() const {
    return {mask_, copies_->value(), printer_->currentText()};
}

void TSelectSpecificLabels::accept() {
    if (!mask_.any()) return inform(LabelPrintRun::noPositionMessage());
    QDialog::accept();
}

}  // namespace vm
