/*
 * Filters messages by level and writes them to standard output or a log file, and keeps the base
 * path and packed flag. All of this lives in one LogState reached through state(): the level and
 * flag are atomics, while the stream and the path have a mutex each. The print forms test the
 * level without a lock, then write() holds the output mutex for the whole message, so a change of
 * stream waits for a message in progress.
 */
#include "util/Debugger.h"

#include <atomic>
#include <cxxabi.h>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <typeinfo>

namespace quarn {

namespace {

struct LogState {
    std::atomic<int> level{Debugger::SILENT};
    std::atomic<bool> packed{false};
    // Guards the output and every write to it.
    std::mutex outputMutex;
    // Owns the stream that out points to while a log file is set; both change together under
    // outputMutex.
    std::unique_ptr<std::ofstream> file;
    std::ostream* out = &std::cout;
    std::mutex pathMutex;
    std::string basePath;
};

// Built on first use, so logging also works during the static initialisation of other files.
LogState& state() {
    static LogState s;
    return s;
}

std::string demangle(const char* name) {
    int status = 0;
    // The demangled text is allocated with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    if (status == 0 && readable) {
        return readable.get();
    }
    return name;
}

} // namespace

void Debugger::setDebugLevel(int level) {
    if (level >= FIRST && level <= LAST) {
        state().level.store(level);
    }
}

int Debugger::getDebugLevel() {
    return state().level.load();
}

bool Debugger::shows(int level) {
    // Read once, so both comparisons see the same level even if another thread changes it. At
    // DEBUG (2), messages of level 2 and 3 pass and level 1 does not.
    const int current = state().level.load();
    return current > SILENT && current <= level;
}

void Debugger::write(const char* text, bool lineEnd) {
    LogState& s = state();
    std::lock_guard lock(s.outputMutex);
    try {
        std::ostream& out = *s.out;
        out << (text != nullptr ? text : "null");
        if (lineEnd) {
            out << '\n';
        }
        // Flushed per message, so lines already written are not lost in the buffer if the process
        // dies.
        out.flush();
        // A failed write must not silence every later line.
        out.clear();
    } catch (...) {
        // Logging never fails towards its caller.
    }
}

void Debugger::println(const std::string& message, int level) {
    if (shows(level)) {
        write(message.c_str(), true);
    }
}

void Debugger::println(const char* message, int level) {
    if (shows(level)) {
        write(message, true);
    }
}

void Debugger::print(const std::string& message, int level) {
    if (shows(level)) {
        write(message.c_str(), false);
    }
}

void Debugger::print(const char* message, int level) {
    if (shows(level)) {
        write(message, false);
    }
}

// Narrower than passing ERROR as the level, which would also write while the level is FLOOD or
// DEBUG.
void Debugger::println(const std::string& message) {
    if (getDebugLevel() == ERROR) {
        write(message.c_str(), true);
    }
}

void Debugger::println(const char* message) {
    if (getDebugLevel() == ERROR) {
        write(message, true);
    }
}

void Debugger::print(const std::string& message) {
    if (getDebugLevel() == ERROR) {
        write(message.c_str(), false);
    }
}

void Debugger::print(const char* message) {
    if (getDebugLevel() == ERROR) {
        write(message, false);
    }
}

std::string Debugger::report(const std::exception& error) {
    // typeid on the reference gives the thrown object's own class, not std::exception.
    return demangle(typeid(error).name()) + ": " + error.what() + "\n";
}

void Debugger::printStackTrace(const std::exception& error, int level) {
    try {
        print(report(error), level);
    } catch (...) {
        // A failure while building the report is ignored.
    }
}

void Debugger::printStackTrace(const std::exception& error) {
    try {
        println(report(error));
    } catch (...) {
        // A failure while building the report is ignored.
    }
}

void Debugger::setOutputStream(const std::string& fileName) {
    closeOutputStream();
    if (fileName.empty()) {
        return;
    }
    // Opened before the lock is taken, so a slow open does not hold up other threads; their
    // messages go to standard output meanwhile.
    auto file = std::make_unique<std::ofstream>(fileName, std::ios::out | std::ios::trunc);
    if (!file->is_open()) {
        return;
    }
    LogState& s = state();
    std::lock_guard lock(s.outputMutex);
    s.file = std::move(file);
    s.out = s.file.get();
}

void Debugger::setOutputStream(const char* fileName) {
    setOutputStream(fileName != nullptr ? std::string(fileName) : std::string());
}

void Debugger::closeOutputStream() {
    LogState& s = state();
    // Takes the old file out of the shared state, so it is closed after the lock is released, when
    // no write() can still reach it.
    std::unique_ptr<std::ofstream> previous;
    {
        std::lock_guard lock(s.outputMutex);
        s.out = &std::cout;
        previous = std::move(s.file);
    }
    if (previous) {
        previous->close();
    }
}

// The lock covers only the lookup. A reference to a log file's stream is valid until the next
// setOutputStream or closeOutputStream.
std::ostream& Debugger::getOutputStream() {
    LogState& s = state();
    std::lock_guard lock(s.outputMutex);
    return *s.out;
}

void Debugger::setBasePath(const std::string& path) {
    LogState& s = state();
    std::lock_guard lock(s.pathMutex);
    s.basePath = path;
    if (!path.empty() && path.back() != '/') {
        s.basePath += '/';
    }
}

void Debugger::setBasePath(const char* path) {
    setBasePath(path != nullptr ? std::string(path) : std::string());
}

std::string Debugger::getBasePath() {
    LogState& s = state();
    std::lock_guard lock(s.pathMutex);
    return s.basePath;
}

// Plain concatenation: with base "data/", "/x" becomes "data//x".
std::string Debugger::getFullPath(const std::string& relativePath) {
    return getBasePath() + relativePath;
}

void Debugger::setPacked(bool packed) {
    state().packed.store(packed);
}

bool Debugger::isPacked() {
    return state().packed.load();
}

} // namespace quarn
