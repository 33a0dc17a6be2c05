/*
 * Tests the process-wide log: filtering by level, switching between standard output and a file,
 * joining paths to the base path, and writing from several threads. The fixture swaps the buffer
 * of std::cout for a string stream, so a test sets a level, writes and compares the captured text.
 * Tests that use log files close or replace the log before reading a file back. Since the settings
 * are static, tear-down resets them for the tests that follow.
 */
#include "util/Debugger.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace quarn {
namespace {

// Returns the whole content. A file that cannot be opened also reads as empty text, with no error
// raised.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Captures the standard output and restores the log's process-wide state afterwards.
class DebuggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = std::cout.rdbuf(captured_.rdbuf());
        // Closing any log file left open sends messages to std::cout, which is captured from here
        // on.
        Debugger::closeOutputStream();
        // The test's name is part of the path, so different tests of this fixture do not share a
        // directory.
        dir_ =
            std::filesystem::temp_directory_path() /
            ("quarn_debugger_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    // The log is closed before its directory is removed. std::cout must get its own buffer back
    // here, because captured_ is destroyed with the fixture and the stream would then point at a
    // dead buffer.
    void TearDown() override {
        Debugger::closeOutputStream();
        Debugger::setDebugLevel(Debugger::SILENT);
        Debugger::setBasePath("");
        Debugger::setPacked(false);
        std::cout.rdbuf(saved_);
        std::filesystem::remove_all(dir_);
    }
    std::string output() const { return captured_.str(); }

    std::stringstream captured_;
    std::streambuf* saved_ = nullptr;
    std::filesystem::path dir_;
};

TEST_F(DebuggerTest, LevelOutsideRangeIsIgnored) {
    Debugger::setDebugLevel(Debugger::DEBUG);
    for (int bad : {4, -1, 100}) {
        Debugger::setDebugLevel(bad);
        EXPECT_EQ(Debugger::getDebugLevel(), Debugger::DEBUG) << bad;
    }
    Debugger::setDebugLevel(Debugger::SILENT);
    EXPECT_EQ(Debugger::getDebugLevel(), Debugger::SILENT);
}

TEST_F(DebuggerTest, MessagesAreFilteredByLevel) {
    struct Case {
        int current;
        int message; // -1: the level-less form
        bool written;
    };
    // A message passes if the current level is not SILENT and the message's level is at least the
    // current one: at DEBUG, 1 is dropped while 2 and 3 are written. Level 0 is dropped even at
    // FLOOD, and 7, above the settable range, still passes at ERROR. The form without a level
    // writes only at ERROR.
    const Case cases[] = {
        {Debugger::SILENT, 3, false}, {Debugger::SILENT, 0, false}, {Debugger::SILENT, -1, false},
        {Debugger::FLOOD, 1, true},   {Debugger::FLOOD, 3, true},   {Debugger::FLOOD, 0, false},
        {Debugger::FLOOD, -1, false}, {Debugger::DEBUG, 1, false},  {Debugger::DEBUG, 2, true},
        {Debugger::DEBUG, 3, true},   {Debugger::DEBUG, -1, false}, {Debugger::ERROR, 2, false},
        {Debugger::ERROR, 3, true},   {Debugger::ERROR, 7, true},   {Debugger::ERROR, -1, true},
    };
    for (const Case& c : cases) {
        // The stream keeps everything written so far, so it is emptied to give each row only its
        // own output.
        captured_.str("");
        Debugger::setDebugLevel(c.current);
        if (c.message < 0) {
            Debugger::println(std::string("line"));
            Debugger::print("part");
        } else {
            Debugger::println(std::string("line"), c.message);
            Debugger::print("part", c.message);
        }
        EXPECT_EQ(output(), c.written ? "line\npart" : "")
            << "level " << c.current << ", message " << c.message;
    }
}

TEST_F(DebuggerTest, NullMessageIsWrittenAsNull) {
    Debugger::setDebugLevel(Debugger::ERROR);
    // A typed variable makes the call use the const char* form with a null value.
    const char* none = nullptr;
    Debugger::println(none, Debugger::ERROR);
    Debugger::print(none);
    EXPECT_EQ(output(), "null\nnull");
}

TEST_F(DebuggerTest, StackTraceGivesKindAndMessage) {
    Debugger::setDebugLevel(Debugger::DEBUG);
    Debugger::printStackTrace(std::runtime_error("disk on fire"), Debugger::DEBUG);
    EXPECT_EQ(output(), "std::runtime_error: disk on fire\n");

    captured_.str("");
    Debugger::printStackTrace(std::runtime_error("hidden"));
    EXPECT_EQ(output(), "") << "the level-less form writes only at ERROR";

    Debugger::setDebugLevel(Debugger::ERROR);
    Debugger::printStackTrace(std::out_of_range("index 9"));
    // The form without a level ends with an additional blank line, unlike the form above that
    // takes one.
    EXPECT_EQ(output(), "std::out_of_range: index 9\n\n");
}

TEST_F(DebuggerTest, LogFileReplacesStandardOutputAndIsEmptiedOnOpen) {
    const auto first = dir_ / "debug.xml";
    const auto second = dir_ / "other.log";
    {
        // The inner scope closes this stream, so the old text is on disk before the log opens the
        // same file and empties it.
        std::ofstream old(first);
        old << "left over from last run\n";
    }
    Debugger::setDebugLevel(Debugger::DEBUG);
    Debugger::setOutputStream(first.string());
    Debugger::println("into the file", Debugger::ERROR);
    // Switches while the first log is still open. The first file must keep its line and receive
    // nothing more.
    Debugger::setOutputStream(second.string());
    Debugger::println("into the second", Debugger::ERROR);
    Debugger::closeOutputStream();
    Debugger::println("back on stdout", Debugger::ERROR);

    EXPECT_EQ(readFile(first), "into the file\n");
    EXPECT_EQ(readFile(second), "into the second\n");
    EXPECT_EQ(output(), "back on stdout\n");
}

TEST_F(DebuggerTest, UncreatableLogFileLeavesStandardOutput) {
    Debugger::setDebugLevel(Debugger::ERROR);
    // Opens a working log first, so that the failed switch below shows where output goes
    // afterwards: to standard output, not back to this file.
    Debugger::setOutputStream((dir_ / "log.txt").string());
    Debugger::setOutputStream((dir_ / "missing" / "dir" / "log.txt").string());
    Debugger::println("still visible");
    // The cast selects the const char* form; a null path also leads to standard output.
    Debugger::setOutputStream(static_cast<const char*>(nullptr));
    Debugger::println("and here");
    EXPECT_EQ(output(), "still visible\nand here\n");
    EXPECT_EQ(&Debugger::getOutputStream(), &std::cout);
    EXPECT_EQ(readFile(dir_ / "log.txt"), "") << "the first log file was closed, not written";
}

TEST_F(DebuggerTest, BasePathRules) {
    struct Case {
        const char* path;
        const char* stored;
        const char* full; // getFullPath("data/x.xml")
    };
    // Only a forward slash at the end counts as a separator. A path ending in a backslash still
    // gets one appended, and relative paths are kept relative.
    const Case cases[] = {
        {"", "", "data/x.xml"},
        {nullptr, "", "data/x.xml"},
        {"/home/me/quarn", "/home/me/quarn/", "/home/me/quarn/data/x.xml"},
        {"/home/me/quarn/", "/home/me/quarn/", "/home/me/quarn/data/x.xml"},
        {"C:\\Users\\me\\", "C:\\Users\\me\\/", "C:\\Users\\me\\/data/x.xml"},
        {"rel", "rel/", "rel/data/x.xml"},
    };
    for (const Case& c : cases) {
        // Sets a different path first, so a call that silently did nothing would leave this one
        // behind and fail the row.
        Debugger::setBasePath("/somewhere/before");
        Debugger::setBasePath(c.path);
        EXPECT_EQ(Debugger::getBasePath(), c.stored) << (c.path ? c.path : "(null)");
        EXPECT_EQ(Debugger::getFullPath("data/x.xml"), c.full) << (c.path ? c.path : "(null)");
    }
    Debugger::setBasePath("base");
    EXPECT_EQ(Debugger::getFullPath("/abs"), "base//abs") << "plain joining, nothing examined";
}

TEST_F(DebuggerTest, PackedFlag) {
    EXPECT_FALSE(Debugger::isPacked());
    Debugger::setPacked(true);
    EXPECT_TRUE(Debugger::isPacked());
}

TEST_F(DebuggerTest, LinesOfThreadsNeverInterleave) {
    Debugger::setDebugLevel(Debugger::FLOOD);
    constexpr int threads = 4;
    constexpr int lines = 200;
    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t) {
        writers.emplace_back([t] {
            // Each thread repeats one letter of its own, 'a' for thread 0, so a line mixed from
            // two threads would contain two different letters.
            const std::string line(40, static_cast<char>('a' + t));
            for (int i = 0; i < lines; ++i) {
                Debugger::println(line, Debugger::DEBUG);
            }
        });
    }
    // All writers must have ended before the captured text is read, as output() takes no lock.
    for (auto& w : writers) {
        w.join();
    }
    std::istringstream in(output());
    std::string line;
    int count = 0;
    while (std::getline(in, line)) {
        // A blank line fails here too, since it is shorter than 40 characters. The total of 4 *
        // 200 = 800 then shows that no line was lost.
        ASSERT_EQ(line, std::string(40, line[0]));
        ++count;
    }
    EXPECT_EQ(count, threads * lines);
}

} // namespace
} // namespace quarn
