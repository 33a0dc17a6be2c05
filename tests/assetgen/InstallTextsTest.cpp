#include "InstallTexts.h"
#include "AssetTestSupport.h"
#include "application/Client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace quarn {
namespace {

struct DocumentedOption {
    std::string name;
    bool takesValue = false;
    std::string description; // the option's lines run together
};

// The options of the readme's table: a line "  -name [VALUE]  text", then lines of more text.
std::vector<DocumentedOption> documentedOptions(const std::string& readme) {
    std::vector<DocumentedOption> options;
    const std::regex head(R"(^  (-[a-z]+)( [A-Z]+)? +(.*)$)");
    const std::regex more(R"(^ {6,}(.*)$)");
    std::istringstream lines(readme);
    std::string line;
    std::smatch match;
    while (std::getline(lines, line)) {
        if (std::regex_match(line, match, head)) {
            options.push_back({match[1], match[2].matched, match[3]});
        } else if (!options.empty() && std::regex_match(line, match, more)) {
            options.back().description += " " + match[1].str();
        }
    }
    return options;
}

bool sameOptions(const Client::Options& a, const Client::Options& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height &&
           a.frameless == b.frameless && a.user == b.user && a.autoLogin == b.autoLogin &&
           a.sleepTime == b.sleepTime && a.debug == b.debug && a.dynamic == b.dynamic &&
           a.useLocal == b.useLocal;
}

// Every option the readme names is one the game acts on: it changes what the game starts with,
// or the game answers it (the options that are refused or have no effect here).
TEST(InstallTexts, TheReadmeNamesOnlyOptionsTheGameReads) {
    const auto options = documentedOptions(InstallTexts::readme());
    ASSERT_GE(options.size(), 10u);
    const Client::Options defaults;
    for (const DocumentedOption& option : options) {
        SCOPED_TRACE(option.name);
        std::vector<std::string> arguments = {option.name};
        if (option.takesValue) {
            arguments.push_back("1234");
        }
        std::ostringstream errors;
        const Client::Options read = Client::readCommandLine(arguments, errors);
        const bool answered = errors.str().find(option.name) != std::string::npos;
        EXPECT_TRUE(!sameOptions(read, defaults) || answered) << "the game ignores it";
        EXPECT_TRUE(answered == (option.description.find("no effect") != std::string::npos ||
                                 option.description.find("Ignored") != std::string::npos))
            << errors.str();
        if (option.takesValue && !answered) {
            // It reads the word after it: alone it changes nothing.
            std::ostringstream missing;
            EXPECT_TRUE(sameOptions(Client::readCommandLine({option.name}, missing), defaults))
                << "it takes no value";
        }
    }
    // The launcher builds its command line from these; each must be explained.
    for (const char* launched :
         {"-fs", "-x", "-y", "-w", "-h", "-login", "-user", "-pass", "-windows"}) {
        EXPECT_TRUE(std::any_of(options.begin(), options.end(), [&](const DocumentedOption& o) {
            return o.name == launched;
        })) << launched;
    }
    const auto sleep = std::find_if(options.begin(), options.end(),
                                    [](const DocumentedOption& o) { return o.name == "-sleep"; });
    ASSERT_NE(sleep, options.end());
    EXPECT_NE(
        sleep->description.find("Default: " + std::to_string(Client::DEFAULT_SLEEP_TIME) + "."),
        std::string::npos);
}

// The build writes both texts into the game folder, where the launcher shows the one and its
// settings tab points to the other; both name the version of the game beside them.
TEST(InstallTexts, TheGameFolderHoldsTheTextsOfThisVersion) {
    EXPECT_EQ(test::readText(test::clientDir() / "readme.txt"), InstallTexts::readme());
    EXPECT_EQ(test::readText(test::clientDir() / "changes.html"), InstallTexts::changes());
    EXPECT_NE(InstallTexts::readme().find(Client::VERSION), std::string::npos);
    EXPECT_NE(InstallTexts::changes().find(Client::VERSION), std::string::npos);
}

} // namespace
} // namespace quarn
