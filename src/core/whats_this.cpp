#include "whats_this.h"

#include <QCursor>
#include <QEvent>
#include <QKeySequence>
#include <QMenu>
#include <QShortcut>
#include <QToolButton>
#include <QUrl>
#include <QWhatsThis>
#include <QWhatsThisClickedEvent>
#include <QWidget>

#include "core/help_calls.h"

namespace vm {

namespace {

const QString kTopicScheme = QStringLiteral("topic");

// Opens the help topic named by the link under a pop-up text.
class WhatsThisLinkFollower : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WhatsThisClicked) {
            const QUrl link(static_cast<QWhatsThisClickedEvent*>(event)->href());
            bool ok = false;
            const int topic = link.path().toInt(&ok);
            if (link.scheme() == kTopicScheme && ok) {
                showHelpTopic(topic);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

// One follower per control, made on first use.
void followLinks(QWidget* control) {
    const QString name = QStringLiteral("WhatsThisLinkFollower");
    if (control->findChild<QObject*>(name, Qt::FindDirectChildrenOnly)) return;
    auto* follower = new WhatsThisLinkFollower(control);
    follower->setObjectName(name);
    control->installEventFilter(follower);
}

}  // namespace

QString whatsThisText(const QString& text, int helpTopic) {
    QString html =
        QStringLiteral("<p>") + text.toHtmlEscaped().replace('\n', "<br>") + QStringLiteral("</p>");
    if (helpTopic > 0) {
        html += QStringLiteral("<p><a href=\"%1:%2\">%3</a></p>")
                    .arg(kTopicScheme)
                    .arg(helpTopic)
                    .arg(QString::fromUtf8(kWhatsThisLinkText));
    }
    return html;
}

QMenu* makeWhatsThisMenu(QWidget* control) {
    auto* menu = new QMenu(control);
    QAction* item = menu->addAction(QString::fromUtf8(kWhatsThisMenuText));
    QObject::connect(item, &QAction::triggered, control, [control, menu] {
        // Where the menu was opened, so the text appears by the mouse.
        const QPoint at = menu->pos().isNull() ? QCursor::pos() : menu->pos();
        QWhatsThis::showText(at, control->whatsThis(), control);
    });
    return menu;
}

void offerWhatsThis(QWidget* control, const QString& text, int helpTopic) {
    control->setWhatsThis(whatsThisText(text, helpTopic));
    followLinks(control);
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(control, &QWidget::customContextMenuRequested, control,
                     [control](const QPoint& at) {
                         QMenu* menu = makeWhatsThisMenu(control);
                         menu->setAttribute(Qt::WA_DeleteOnClose);
                         menu->popup(control->mapToGlobal(at));
                     });
}

void installWhatsThis(QWidget* window, const std::map<QString, QString>& textsByObjectName,
                      int helpTopic) {
    for (const auto& [name, text] : textsByObjectName) {
        if (auto* control = window->findChild<QWidget*>(name)) {
            offerWhatsThis(control, text, helpTopic);
        }
    }
    if (helpTopic > 0) {
        auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), window);
        QObject::connect(f1, &QShortcut::activated, window,
                         [helpTopic] { showHelpTopic(helpTopic); });
    }
}

QToolButton* makeWhatsThisButton(QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("WhatsThisButton"));
    button->setText(QStringLiteral("?"));
    button->setToolTip(QString::fromUtf8(kWhatsThisMenuText));
    QObject::connect(button, &QToolButton::clicked, button,
                     [] { QWhatsThis::enterWhatsThisMode(); });
    return button;
}

}  // namespace vm
