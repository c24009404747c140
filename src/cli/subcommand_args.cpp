/*
 * Gives the commands with subcommands their shared argument handling. The subcommand is checked
 * against a list of allowed words, the words after it are walked with a callback that can pull an
 * option's value, and every refusal is thrown as std::runtime_error. runReportingErrors turns
 * those throws into one message line and status 1.
 */
#include "cli/subcommand_args.h"

#include <algorithm>
#include <stdexcept>

namespace vm::cli {

namespace {

// "list, stocks or print"
std::string alternatives(const std::vector<std::string>& words) {
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // Separates with ", " and puts " or " before the last word: {list, stocks, print} gives
        // "list, stocks or print", and a single word stands alone.
        if (i > 0) text += i + 1 == words.size() ? " or " : ", ";
        text += words[i];
    }
    return text;
}

}  // namespace

std::string subcommandOf(const std::vector<std::string>& args,
                         const std::vector<std::string>& subcommands) {
    // On empty args, at() throws std::out_of_range; as a std::exception it is also caught by
    // runReportingErrors.
    const std::string& command = args.at(0);
    if (args.size() < 2) throw std::runtime_error(command + " needs " + alternatives(subcommands));
    if (std::find(subcommands.begin(), subcommands.end(), args[1]) == subcommands.end()) {
        throw std::runtime_error(command + " takes " + alternatives(subcommands) + ", not " +
                                 args[1]);
    }
    return args[1];
}

void walkOptions(
    const std::vector<std::string>& args,
    const std::function<bool(const std::string& word, const OptionValue& value)>& take) {
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::string& word = args[i];
        // Calling value advances i, so the loop's own ++i then steps past the value. A take that
        // never calls it leaves the next word to be offered on its own.
        const OptionValue value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::runtime_error(word + " needs a value");
            return args[++i];
        };
        if (!take(word, value)) {
            throw std::runtime_error(args[0] + " " + args[1] + " does not take " + word);
        }
    }
}

bool isPlainArgument(const std::string& word) {
    return !word.empty() && word[0] != '-';
}

int runReportingErrors(std::ostream& err, const std::function<int()>& run) {
    try {
        return run();
    } catch (const std::exception& e) {
        // Any std::exception, parse or I/O alike, becomes this single prefixed line followed by
        // status 1.
        err << "velmontra-cli: " << e.what() << "\n";
    }
    return 1;
}

}  // namespace vm::cli
