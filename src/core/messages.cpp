#include "messages.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QStringList>

namespace vm {

namespace {

MessageScript* activeScript = nullptr;

QWidget* owner() {
    return QApplication::activeWindow();
}

bool question(MessageKind kind, const QString& text, const QString& caption) {
    if (activeScript) return activeScript->take(kind, text, caption) == Answer::Yes;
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

void showError(const QString& text, const QString& caption) {
    if (activeScript) {
        activeScript->take(MessageKind::Error, text, caption);
        return;
    }
    QMessageBox::critical(owner(), caption, text);
}

bool ask(const QString& text, const QString& caption) {
    return question(MessageKind::Ask, text, caption);
}

bool askNoDefault(const QString& text, const QString& caption) {
    return question(MessageKind::AskNoDefault, text, caption);
}

Answer askYesNoCancel(const QString& text, const QString& caption) {
    if (activeScript) return activeScript->take(MessageKind::AskYesNoCancel, text, caption);
    const auto button = QMessageBox::question(
        owner(), caption, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
        QMessageBox::Yes);
    if (button == QMessageBox::Yes) return Answer::Yes;
    return button == QMessageBox::No ? Answer::No : Answer::Cancel;
}

std::optional<QString> askText(const QString& prompt, const QString& caption,
                               const QString& initial) {
    if (activeScript) return activeScript->takeText(prompt, caption);
    bool ok = false;
    const QString text =
        QInputDialog::getText(owner(), caption, prompt, QLineEdit::Normal, initial, &ok);
    if (!ok) return std::nullopt;
    return text;
}

MessageScript::MessageScript(bool fallback) : fallback_(fallback), previous_(activeScript) {
    activeScript = this;
}

MessageScript::~MessageScript() {
    activeScript = previous_;
}

MessageScript& MessageScript::answer(bool yes) {
    return answer(yes ? Answer::Yes : Answer::No);
}

MessageScript& MessageScript::answer(Answer answer) {
    answers_.push_back(answer);
    return *this;
}

MessageScript& MessageScript::answerText(std::optional<QString> text) {
    textAnswers_.push_back(std::move(text));
    return *this;
}

std::optional<QString> MessageScript::takeText(const QString& prompt, const QString& caption) {
    shown_.push_back({MessageKind::AskText, prompt, caption});
    if (textAnswers_.empty()) return std::nullopt;
    std::optional<QString> text = textAnswers_.front();
    textAnswers_.pop_front();
    return text;
}

QStringList MessageScript::texts() const {
    QStringList out;
    for (const ShownMessage& m : shown_) out << m.text;
    return out;
}

Answer MessageScript::take(MessageKind kind, const QString& text, const QString& caption) {
    shown_.push_back({kind, text, caption});
    if (kind == MessageKind::Inform || kind == MessageKind::Error) return Answer::Yes;
    if (answers_.empty()) return fallback_ ? Answer::Yes : Answer::No;
    const Answer answer = answers_.front();
    answers_.pop_front();
    return answer;
}

}  // namespace vm
