/*
 * Checks how a Settings value becomes the program path, the argument list and the separate
 * password of a launch command. Each test fills a Settings, passes it to LaunchCommand::build and
 * compares the results, so no process is started. The expected order is geometry, log-in options,
 * user name, expert text and finally -windows. The last two tests guard what must stay out of the
 * arguments: the password, and options smuggled in through the user name.
 */
#include "launcher/LaunchCommand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarn {
namespace {

using Args = std::vector<std::string>;

LaunchCommand::Settings frameless(int x, int y, int w, int h) {
    LaunchCommand::Settings s;
    s.displayMode = 1;
    s.framelessX = x;
    s.framelessY = y;
    s.framelessW = w;
    s.framelessH = h;
    return s;
}

TEST(LaunchCommandTest, ArgumentsFollowTheSettingsInTheirOrder) {
    // The path holds a blank on purpose: program() must return it whole, since only the expert
    // text is split at blanks.
    const std::string program = "/games/my client/client/quarn";
    struct Case {
        const char* name;
        LaunchCommand::Settings settings;
        Args expected;
        std::string password;
    };
    std::vector<Case> cases;

    cases.push_back({"fullscreen without anything else is the program alone", {}, {}, ""});

    LaunchCommand::Settings everything = frameless(100, 50, 1280, 720);
    everything.autologin = true;
    everything.username = "ann";
    everything.commandLine = "-sleep 10";
    everything.windows = true;
    cases.push_back({"frameless with log-in, expert text and -windows",
                     everything,
                     {"-fs", "-x", "100", "-y", "50", "-w", "1280", "-h", "720", "-login", "-user",
                      "ann", "-sleep", "10", "-windows"},
                     ""});

    LaunchCommand::Settings windowed;
    windowed.displayMode = 2;
    windowed.windowedW = 1024;
    windowed.windowedH = 768;
    windowed.password = "s3cret word";
    cases.push_back({"windowed with a password and no user name",
                     windowed,
                     {"-w", "1024", "-h", "768"},
                     "s3cret word"});

    // The geometry is filled in, so the empty result comes from the mode alone: 7 must not fall
    // back to frameless or windowed.
    LaunchCommand::Settings unknownMode = frameless(1, 2, 3, 4);
    unknownMode.displayMode = 7;
    cases.push_back({"an unknown display mode gives no geometry", unknownMode, {}, ""});

    LaunchCommand::Settings blanks;
    blanks.username = "   ";
    blanks.commandLine = "  -debug\t -uselocal  ";
    cases.push_back({"blank runs split the expert text; a blank user name is none",
                     blanks,
                     {"-debug", "-uselocal"},
                     ""});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LaunchCommand command = LaunchCommand::build(program, c.settings);
        EXPECT_EQ(command.program(), program);
        EXPECT_EQ(command.arguments(), c.expected);
        EXPECT_EQ(command.password(), c.password);
    }
}

TEST(LaunchCommandTest, PasswordNeverAppearsOnTheCommandLine) {
    LaunchCommand::Settings s;
    s.username = "ann";
    s.password = "hunter2";
    const LaunchCommand command = LaunchCommand::build("/c/quarn", s);
    // The parentheses around Args{...} keep the macro from reading the comma between the two
    // strings as a separator of its own arguments.
    EXPECT_EQ(command.arguments(), (Args{"-user", "ann"}));
    EXPECT_EQ(command.toString(), "/c/quarn -user ann");
    for (const std::string& argument : command.arguments()) {
        EXPECT_EQ(argument.find("hunter2"), std::string::npos);
        EXPECT_NE(argument, "-pass");
    }
}

TEST(LaunchCommandTest, UserNameCannotAddOptions) {
    struct Case {
        const char* username;
        Args expected;
    };
    // The first word decides: "ann -windows -debug" gives "-user ann", while " -debug ann" drops
    // the name entirely, as its first word after the blank starts with a dash.
    const Case cases[] = {
        // The game takes only the first word as the account name anyway.
        {"ann smith", {"-user", "ann"}},
        {"ann -windows -debug", {"-user", "ann"}},
        // A name that looks like an option would switch it on in the game.
        {"-login", {}},
        {" -debug ann", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.username);
        LaunchCommand::Settings s;
        s.username = c.username;
        EXPECT_EQ(LaunchCommand::build("/c/quarn", s).arguments(), c.expected);
    }
}

} // namespace
} // namespace quarn
