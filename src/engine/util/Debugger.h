#pragma once

#include <exception>
#include <ostream>
#include <string>

namespace quarn {

// The process-wide diagnostics log, and the two settings all file access rests on: the base path
// that relative paths start from and the packed flag. Only class operations; never instantiated.
//
// A message of level L is written when 0 < debugLevel <= L. The level-less forms write only while
// the level is ERROR. Each message is written as one unit under one lock, so lines of different
// threads never interleave. Logging never fails towards its caller.
class Debugger {
public:
    static constexpr int SILENT = 0;
    static constexpr int FLOOD = 1;
    static constexpr int DEBUG = 2;
    static constexpr int ERROR = 3;
    static constexpr int FIRST = SILENT;
    static constexpr int LAST = ERROR;

    Debugger() = delete;

    // Sets the level when it lies in FIRST..LAST; any other value leaves it unchanged.
    static void setDebugLevel(int level);
    static int getDebugLevel();

    // A null message is written as "null".
    static void println(const std::string& message, int level);
    static void println(const char* message, int level);
    static void print(const std::string& message, int level);
    static void print(const char* message, int level);
    static void println(const std::string& message);
    static void println(const char* message);
    static void print(const std::string& message);
    static void print(const char* message);

    // Writes the error's kind and message as one ended line (a C++ exception carries no frames).
    static void printStackTrace(const std::exception& error, int level);
    static void printStackTrace(const std::exception& error);

    // Sends the log to a new, emptied file; an empty name or a file that cannot be created leaves
    // the log on the standard output (without a report). The previous log file is closed first.
    static void setOutputStream(const std::string& fileName);
    static void setOutputStream(const char* fileName);
    // Returns the log to the standard output and closes the previous log file, if any.
    static void closeOutputStream();
    static std::ostream& getOutputStream();

    // Stores the path with "/" appended unless it is empty or already ends with "/"; an empty
    // path unsets the base path.
    static void setBasePath(const std::string& path);
    static void setBasePath(const char* path);
    // The base path, or the empty text when none is set.
    static std::string getBasePath();
    // getBasePath() joined directly with the relative path, which is not examined.
    static std::string getFullPath(const std::string& relativePath);

    static void setPacked(bool packed);
    static bool isPacked();

private:
    static bool shows(int level);
    static void write(const char* text, bool lineEnd);
    static std::string report(const std::exception& error);
};

} // namespace quarn
