#include "launcher/LaunchCommand.h"

#include "util/Debugger.h"

namespace quarn {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

} // namespace

std::vector<std::string> LaunchCommand::splitWords(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : text) {
        if (isBlank(c)) {
            if (!word.empty()) {
                words.push_back(std::move(word));
                word.clear();
            }
        } else {
            word.push_back(c);
        }
    }
    if (!word.empty()) {
        words.push_back(std::move(word));
    }
    return words;
}

LaunchCommand LaunchCommand::build(const std::string& program, const Settings& s) {
    LaunchCommand command;
    command.program_ = program;
    auto& args = command.arguments_;
    if (s.displayMode == 1) {
        args.insert(args.end(),
                    {"-fs", "-x", std::to_string(s.framelessX), "-y", std::to_string(s.framelessY),
                     "-w", std::to_string(s.framelessW), "-h", std::to_string(s.framelessH)});
    } else if (s.displayMode == 2) {
        args.insert(args.end(),
                    {"-w", std::to_string(s.windowedW), "-h", std::to_string(s.windowedH)});
    }
    if (s.autologin) {
        args.emplace_back("-login");
    }
    // The game takes the first word after "-user" as the account name and reads every further
    // word as a possible option, so only that first word goes, and not when it looks like an
    // option itself: what is typed as a user name can never switch anything on.
    const std::vector<std::string> userWords = splitWords(s.username);
    if (!userWords.empty()) {
        if (userWords.front().front() == '-') {
            Debugger::println("LaunchCommand: user name left out, it begins with \"-\"",
                              Debugger::ERROR);
        } else {
            args.emplace_back("-user");
            args.push_back(userWords.front());
        }
        if (userWords.size() > 1) {
            Debugger::println("LaunchCommand: only the first word of the user name is passed",
                              Debugger::ERROR);
        }
    }
    command.password_ = s.password;
    // The expert options are the player's own, several of them separated by blanks.
    for (std::string& word : splitWords(s.commandLine)) {
        args.push_back(std::move(word));
    }
    if (s.windows) {
        args.emplace_back("-windows");
    }
    return command;
}

std::string LaunchCommand::toString() const {
    std::string text = program_;
    for (const std::string& argument : arguments_) {
        text += ' ';
        text += argument;
    }
    return text;
}

} // namespace quarn
