#pragma once

#include <string>
#include <vector>

namespace quarn {

// The game's command line as the launcher's settings make it. The program path is one item even
// when it holds blanks; everything else is a list of separate arguments, so no value can be
// re-split by a shell. The password never appears among them: it travels in the environment
// variable PASSWORD_VARIABLE, which other users cannot read the way they read a command line.
class LaunchCommand {
public:
    static constexpr const char* PASSWORD_VARIABLE = "QUARN_PASSWORD";

    // What the command is made of; the geometry is the stored, already clamped one.
    struct Settings {
        int displayMode = 0;
        int framelessX = 0;
        int framelessY = 0;
        int framelessW = 960;
        int framelessH = 600;
        int windowedW = 960;
        int windowedH = 600;
        bool autologin = false;
        std::string username;
        std::string password;
        std::string commandLine;
        bool windows = false;
    };

    // `program` is the absolute path of the game program.
    static LaunchCommand build(const std::string& program, const Settings& settings);

    // Splits at blanks, tabs and line breaks; runs of them count as one, none gives no piece.
    static std::vector<std::string> splitWords(const std::string& text);

    const std::string& program() const { return program_; }
    const std::vector<std::string>& arguments() const { return arguments_; }
    // Empty when no password is handed over.
    const std::string& password() const { return password_; }
    // The program and its arguments joined by blanks, for messages; holds no password.
    std::string toString() const;

private:
    std::string program_;
    std::vector<std::string> arguments_;
    std::string password_;
};

} // namespace quarn
