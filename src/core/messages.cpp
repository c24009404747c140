#include "messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QStringList>

namespace vm {

namespace {

MessageScript* activeScript = nullptr;

QWidget* owner() {
    return QApplication::activeWindow();
}

bool question(MessageKind kind, const QString& text, const QString& caption) {
    if (activeScript) return activeScript->take(kind, text, caption);
    const auto defaultButton = kind == MessageKind::Ask ? QMessageBox::Yes : QMessageBox::No;
    return QMessageBox::question(owner(), caption, text, QMessageBox::Yes | QMessageBox::No,
                                 defaultButton) == QMessageBox::Yes;
}

}  // namespace

void inform(const QString& text) {
    if (activeScript) {
        activeScript->take(MessageKind::Inform, text, QStringLiteral("Information"));
        return;
    }
    QMessageBox::information(owner(), QStringLiteral("Information"), text);
}

bool ask(const QString& text, const QString& caption) {
    return question(MessageKind::Ask, text, caption);
}

bool askNoDefault(const QString& text, const QString& caption) {
    return question(MessageKind::AskNoDefault, text, caption);
}

MessageScript::MessageScript(bool fallback) : fallback_(fallback), previous_(activeScript) {
    activeScript = this;
}

MessageScript::~MessageScript() {
    activeScript = previous_;
}

MessageScript& MessageScript::answer(bool yes) {
    answers_.push_back(yes);
    return *this;
}

QStringList MessageScript::texts() const {
    QStringList out;
    for (const ShownMessage& m : shown_) out << m.text;
    return out;
}

bool MessageScript::take(MessageKind kind, const QString& text, const QString& caption) {
    shown_.push_back({kind, text, caption});
    if (kind == MessageKind::Inform) return true;
    if (answers_.empty()) return fallback_;
    const bool yes = answers_.front();
    answers_.pop_front();
    return yes;
}

}  // namespace vm
