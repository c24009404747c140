#include "design/design_window_parts.h"

#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include "design/design_session.h"

namespace vm::design {

std::vector<DesignTool> designTools(std::initializer_list<TLPanelState> states) {
    static constexpr DesignTool kAll[] = {
        {TLPanelState::psPointing, "Pointerbutton", "\u2196", "Selection tool"},
        {TLPanelState::psLabel, "DrawLabelButton", "A", "Text tool"},
        {TLPanelState::psMultiLineLabel, "DrawMLTextButton", "\u2261", "Multi-line text tool"},
        {TLPanelState::psCounterLabel, "DrawCounterbutton", "123", "Counter tool"},
        {TLPanelState::psSymbolLabel, "DrawSymbolButton", "\u03A9", "Symbol tool"},
        {TLPanelState::psRectangle, "DrawRectanglebutton", "\u25AD", "Rectangle tool"},
        {TLPanelState::psEllipse, "DrawEllipseButton", "\u25EF", "Ellipse tool"},
        {TLPanelState::psRoundRectangle, "DrawRoundrectbutton", "\u25A2", "Round Rectangle tool"},
        {TLPanelState::psLine, "DrawLinebutton", "\u2502", "Line Tool"},
        {TLPanelState::psImage, "DrawImageButton", "Art", "Clip Art Tool"},
        {TLPanelState::psPostNetBarCode, "DrawPostNetBarCodeButton", "|||", "Postnet Barcode tool"},
        {TLPanelState::psFIMBarCode, "DrawFIMBarcodeButton", "FIM", "FIM Barcode tool"},
        {TLPanelState::psIMBarCode, "DrawIMBarCodeButton", "IMb", "Intelligent Mail Barcode tool"},
        {TLPanelState::psDataLabel, "DrawFieldButton", "[F]", "Database Field tool"},
        {TLPanelState::psMultiLineDataLabel, "DrawMemoFieldButton", "[M]",
         "Database Memo Field tool"},
        {TLPanelState::psAddressLabel, "DrawAddressButton", "[@]", "Database Mailing Address tool"},
    };
    std::vector<DesignTool> tools;
    for (const TLPanelState state : states) {
        for (const DesignTool& tool : kAll) {
            if (tool.state == state) tools.push_back(tool);
        }
    }
    return tools;
}

QWidget* newToolBar(QWidget* parent) {
    auto* bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("ToolPanel"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    return bar;
}

QToolButton* addToggle(QWidget* bar, const QString& text, const char* name, const QString& hint,
                       const std::function<void(bool down)>& apply) {
    QToolButton* button = addToolButton(bar, text, name, hint);
    button->setCheckable(true);
    QObject::connect(button, &QToolButton::toggled, bar, apply);
    return button;
}

QButtonGroup* addTools(QWidget* bar, std::span<const DesignTool> tools,
                       const std::function<void(TLPanelState)>& picked) {
    auto* group = new QButtonGroup(bar);
    group->setExclusive(true);
    for (const DesignTool& tool : tools) {
        QToolButton* button = addToolButton(bar, QString::fromUtf8(tool.text), tool.name,
                                            QString::fromLatin1(tool.hint));
        button->setCheckable(true);
        group->addButton(button, static_cast<int>(tool.state));
    }
    group->button(static_cast<int>(TLPanelState::psPointing))->setChecked(true);
    QObject::connect(group, &QButtonGroup::idClicked, bar,
                     [picked](int id) { picked(static_cast<TLPanelState>(id)); });
    return group;
}

QToolButton* addToolButton(QWidget* bar, const QString& text, const char* name,
                           const QString& hint) {
    auto* button = new QToolButton(bar);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    bar->layout()->addWidget(button);
    return button;
}

QPushButton* addPushButton(QWidget* bar, const QString& text, const char* name) {
    auto* button = new QPushButton(text, bar);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    bar->layout()->addWidget(button);
    return button;
}

QLabel* addLabel(QWidget* bar, const QString& text, const char* name) {
    auto* label = new QLabel(text, bar);
    if (name) label->setObjectName(QLatin1String(name));
    bar->layout()->addWidget(label);
    return label;
}

QWidget* addZoomSpinner(QWidget* bar, const std::function<void(bool in)>& zoom) {
    auto* spinner = new QWidget(bar);
    spinner->setObjectName(QStringLiteral("ZoomSpinner"));
    spinner->setToolTip(QStringLiteral(
        "Press plus (+) or minus (-) to \nincrease or decrease the zoom percentage"));
    auto* spin = new QHBoxLayout(spinner);
    spin->setContentsMargins(0, 0, 0, 0);
    spin->setSpacing(0);
    QObject::connect(addToolButton(spinner, QStringLiteral("\u2212"), "ZoomSpinnerDown", {}),
                     &QToolButton::clicked, spinner, [zoom] { zoom(false); });
    QObject::connect(addToolButton(spinner, QStringLiteral("+"), "ZoomSpinnerUp", {}),
                     &QToolButton::clicked, spinner, [zoom] { zoom(true); });
    bar->layout()->addWidget(spinner);
    return spinner;
}

void addRecordButtons(QWidget* bar, DesignSession& session, bool haveRecords) {
    const struct {
        const char* name;
        const char* text;
        RecordMove move;
    } moves[] = {{"RecordFirst", "|<", RecordMove::First},
                 {"RecordPrev", "<", RecordMove::Prior},
                 {"RecordNext", ">", RecordMove::Next},
                 {"RecordLast", ">|", RecordMove::Last}};
    for (const auto& move : moves) {
        QToolButton* button = addToolButton(bar, QLatin1String(move.text), move.name, {});
        button->setEnabled(haveRecords);
        QObject::connect(button, &QToolButton::clicked, bar,
                         [&session, m = move.move] { session.moveRecord(m); });
    }
}

DesignWindowInput::DesignWindowInput(QWidget* window, Parts parts)
    : QObject(window), parts_(std::move(parts)) {
    window->installEventFilter(this);
    for (QWidget* child : window->findChildren<QWidget*>()) child->installEventFilter(this);
}

bool DesignWindowInput::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parts_.surface && event->type() == QEvent::MouseMove) {
        const auto [left, top] =
            parts_.session->positionTexts(static_cast<QMouseEvent*>(event)->position().toPoint());
        parts_.left->setText(left);
        parts_.top->setText(top);
    }
    if (event->type() == QEvent::KeyPress) {
        return designWindowKey(watched, static_cast<QKeyEvent*>(event), parts_.surface,
                               parts_.scroll, parts_.description, parts_.zoom);
    }
    return false;
}

bool designWindowKey(QObject* receiver, QKeyEvent* event, QWidget* surface, QScrollArea* scroll,
                     QLineEdit* description, const std::function<void(bool in)>& zoom) {
    if (receiver == description || description->hasFocus()) return false;
    const int key = event->key();
    if (event->modifiers() & Qt::KeypadModifier && (key == Qt::Key_Plus || key == Qt::Key_Minus)) {
        zoom(key == Qt::Key_Plus);
        return true;
    }
    QScrollBar* bar = scroll->verticalScrollBar();
    switch (key) {
        case Qt::Key_PageUp:
            bar->setValue(bar->value() - bar->singleStep());
            return true;
        case Qt::Key_PageDown:
            bar->setValue(bar->value() + bar->singleStep());
            return true;
        case Qt::Key_Home:
            bar->setValue(bar->minimum());
            return true;
        case Qt::Key_End:
            bar->setValue(bar->maximum());
            return true;
        // Moving between controls, pressing one and closing stay the window's.
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            return false;
        default:
            break;
    }
    // The surface itself, or a key it left that now passes up to its parents.
    auto* widget = qobject_cast<QWidget*>(receiver);
    if (!widget || widget == surface || widget->isAncestorOf(surface)) return false;
    QApplication::sendEvent(surface, event);
    return true;
}

}  // namespace vm::design
