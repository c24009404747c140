#pragma once

#include <QString>
#include <deque>
#include <optional>
#include <vector>

class QWidget;

namespace vm {

// The program's message boxes: modal, owned by the application. Every window
// asks and informs through these, so tests can answer in the user's place.
void inform(const QString& text);
// The standard error box (critical icon) for an error that ended a command,
// captioned with the command's name.
void showError(const QString& text, const QString& caption);
// Yes and No, Yes the default; true for Yes.
bool ask(const QString& text, const QString& caption);
// Yes and No with No the default, for questions whose Yes loses something.
bool askNoDefault(const QString& text, const QString& caption);

// Yes, No and Cancel, Yes the default; for leaving with unsaved work.
enum class Answer { Yes, No, Cancel };
Answer askYesNoCancel(const QString& text, const QString& caption);

// A one-line text input box; nothing when the user cancels.
std::optional<QString> askText(const QString& prompt, const QString& caption,
                               const QString& initial = {});

enum class MessageKind { Inform, Error, Ask, AskNoDefault, AskYesNoCancel, AskText };

struct ShownMessage {
    MessageKind kind;
    QString text;
    QString caption;
};

// While one exists, no message box opens: questions take the queued answers
// (then `fallback`) and every message is recorded. For tests.
class MessageScript {
public:
    explicit MessageScript(bool fallback = false);
    ~MessageScript();
    MessageScript(const MessageScript&) = delete;
    MessageScript& operator=(const MessageScript&) = delete;

    MessageScript& answer(bool yes);
    // For a Yes/No/Cancel question; a Yes/No question takes Cancel as No.
    MessageScript& answer(Answer answer);
    // For a text input box: the text typed, or nothing for Cancel.
    MessageScript& answerText(std::optional<QString> text);
    const std::vector<ShownMessage>& shown() const { return shown_; }
    // The texts shown, in order.
    QStringList texts() const;
    void clear() { shown_.clear(); }

    // Used by the message routines.
    Answer take(MessageKind kind, const QString& text, const QString& caption);
    std::optional<QString> takeText(const QString& prompt, const QString& caption);

private:
    std::deque<Answer> answers_;
    std::deque<std::optional<QString>> textAnswers_;
    bool fallback_;
    std::vector<ShownMessage> shown_;
    MessageScript* previous_;
};

}  // namespace vm
