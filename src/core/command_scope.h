#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <string>

namespace xbase {
class Table;
}

namespace vm {

// What a window lends to a command that opens another part of the program,
// and how to get it back afterwards.
struct CommandHooks {
    std::function<void()> suspendDisplay, resumeDisplay;  // the window's updates
    std::function<void(bool on)> setTableEvents;          // the window's reactions to posts
    std::function<QString()> currentPrinter;
    std::function<void(const QString&)> selectPrinter;
};

// For the life of a command: remembers the table's record, query and order
// and the printer, suspends the window's display and turns its table events
// off; gives everything back when it ends, also when the command throws.
// A command runs its dialog inside one of these, in one line:
//     CommandScope scope(table, hooks);  dialog.exec();
class CommandScope {
public:
    CommandScope(xbase::Table* table, CommandHooks hooks);
    ~CommandScope();
    CommandScope(const CommandScope&) = delete;
    CommandScope& operator=(const CommandScope&) = delete;

private:
    xbase::Table* table_;
    CommandHooks hooks_;
    std::uint32_t recNo_ = 0;
    bool hadRecord_ = false;
    std::string query_;
    int order_ = 0;
    QString printer_;
};

}  // namespace vm
