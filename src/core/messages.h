#pragma once

#include <QString>
#include <deque>
#include <vector>

class QWidget;

namespace vm {

// The program's message boxes: modal, owned by the application. Every window
// asks and informs through these, so tests can answer in the user's place.
void inform(const QString& text);
// Yes and No, Yes the default; true for Yes.
bool ask(const QString& text, const QString& caption);
// Yes and No with No the default, for questions whose Yes loses something.
bool askNoDefault(const QString& text, const QString& caption);

// Yes, No and Cancel, Yes the default; for leaving with unsaved work.
enum class Answer { Yes, No, Cancel };
Answer askYesNoCancel(const QString& text, const QString& caption);

enum class MessageKind { Inform, Ask, AskNoDefault, AskYesNoCancel };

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
    const std::vector<ShownMessage>& shown() const { return shown_; }
    // The texts shown, in order.
    QStringList texts() const;
    void clear() { shown_.clear(); }

    // Used by the message routines.
    Answer take(MessageKind kind, const QString& text, const QString& caption);

private:
    std::deque<Answer> answers_;
    bool fallback_;
    std::vector<ShownMessage> shown_;
    MessageScript* previous_;
};

}  // namespace vm
