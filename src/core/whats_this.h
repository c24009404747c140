#pragma once

#include <QString>
#include <map>

class QMenu;
class QToolButton;
class QWidget;

namespace vm {

// The link under every pop-up help text; following it opens the window's
// help topic.
inline constexpr const char* kWhatsThisLinkText = "Click here or press F1 for more...";
inline constexpr const char* kWhatsThisMenuText = "What's this?";

// Gives one control its pop-up help text and a right-click menu with the
// single item "What's this?" that shows it. With a help topic above 0 the
// text carries a link to that topic.
void offerWhatsThis(QWidget* control, const QString& text, int helpTopic = 0);

// The same for every child of the window named in the map; names that find
// no control are skipped. F1 in the window opens its help topic.
void installWhatsThis(QWidget* window, const std::map<QString, QString>& textsByObjectName,
                      int helpTopic = 0);

// The right-click menu of a control that offers its text; the caller owns
// it. Used by the context-menu handler, kept apart so it can be examined.
QMenu* makeWhatsThisMenu(QWidget* control);

// The mouse-help button (objectName WhatsThisButton): the next click on a
// control shows its text.
QToolButton* makeWhatsThisButton(QWidget* parent);

// The rich text a control carries: the text itself, then the link.
QString whatsThisText(const QString& text, int helpTopic);

}  // namespace vm
