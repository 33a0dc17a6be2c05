/*
 * Makes the log of the static Debugger readable for a test: the constructor points its output at a
 * file, the readers flush that output and load the file afresh at each call, and the destructor
 * closes it.
 */
#pragma once

#include "util/Debugger.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace quarn::test {

// Sends the debug log to a file for the lifetime of the object, at the given level, and reads
// back what was written.
class LogCapture {
public:
    explicit LogCapture(const std::filesystem::path& file, int level = Debugger::FLOOD)
        : file_(file), previousLevel_(Debugger::getDebugLevel()) {
        Debugger::setOutputStream(file_.string());
        Debugger::setDebugLevel(level);
    }
    ~LogCapture() {
        Debugger::closeOutputStream();
        Debugger::setDebugLevel(previousLevel_);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string text() const {
        // Logged text may still sit in the output stream's buffer, where the second stream opened
        // below would miss it.
        Debugger::getOutputStream().flush();
        std::ifstream in(file_);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    // Empty lines are left out, so an index here need not match the line number in the file.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        std::stringstream all(text());
        for (std::string line; std::getline(all, line);) {
            if (!line.empty()) {
                out.push_back(line);
            }
        }
        return out;
    }
    bool contains(const std::string& part) const { return text().find(part) != std::string::npos; }

private:
    std::filesystem::path file_;
    int previousLevel_;
};

} // namespace quarn::test
