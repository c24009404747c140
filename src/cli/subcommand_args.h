#pragma once
// What the commands with subcommands (labels, envelopes, reports) share:
// the subcommand word, a walk over the options after it, and the guard that
// turns a refusal into one line on standard error and status 1.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace vm::cli {

// args[1], when it is one of `subcommands`; otherwise throws
// std::runtime_error ("labels needs list, stocks or print", "… takes … not x").
std::string subcommandOf(const std::vector<std::string>& args,
                         const std::vector<std::string>& subcommands);

// The option's value: the next word, or std::runtime_error when there is none.
using OptionValue = std::function<const std::string&()>;

// Offers each word from args[2] on to `take`, which returns whether it took
// it (asking for a value consumes the word after it). A word nothing takes
// ends the walk with "COMMAND SUBCOMMAND does not take WORD".
void walkOptions(
    const std::vector<std::string>& args,
    const std::function<bool(const std::string& word, const OptionValue& value)>& take);

// Whether the word is an argument rather than an option.
bool isPlainArgument(const std::string& word);

// Runs the subcommand; a thrown exception is reported as
// "velmontra-cli: MESSAGE" and gives status 1.
int runReportingErrors(std::ostream& err, const std::function<int()>& run);

}  // namespace vm::cli
