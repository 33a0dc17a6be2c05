#include "application/AccountFile.h"

#include "defines/KeyConfig.h"
#include "defines/Singletons.h"
#include "support/FullDisk.h"
#include "support/TempDir.h"
#include "util/AtomicWriter.h"
#include "util/Debugger.h"
#include "util/FileManager.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <thread>
#include <vector>

namespace quarn {
namespace {

using test::TempDir;
using Outcome = AccountFile::Outcome;

std::string stamped(XMLTree tree) {
    Singletons::createChecksum(tree);
    return tree.toString();
}

std::string profileText() {
    KeyConfig profile;
    profile.setTermsOfUse(std::string("1.06"));
    profile.addHighscore(std::string("Conan"), 500, false);
    return stamped(XMLTree(*profile.toXMLTree()));
}

// A hero of many items, so that its read takes long enough for kills to land all over it.
std::string heroText() {
    std::string text = "<hero name=\"Conan\" health=\"30\">\n";
    for (int i = 0; i < 500; ++i) {
        text += "  <item id=\"" + std::to_string(i) + "\" name=\"Ring of the Wolf\"/>\n";
    }
    return stamped(XMLTree(text + "</hero>\n"));
}

// One value changed: the checksum no longer holds.
std::string damagedFrom(const std::string& good) {
    std::string text = good;
    const auto at = text.find("=\"") + 2;
    text[at] = text[at] == 'x' ? 'y' : 'x';
    return text;
}

struct Kind {
    const char* what;
    const char* path;
    bool unreadableIsDamage;
    std::string (*good)();
};
const Kind KINDS[] = {
    {"profile", "users/ann.confdata", true, profileText},
    {"hero", "users/ann.herodata", false, heroText},
};

// A kind's contents and the names of its companions.
struct Files {
    explicit Files(const Kind& kind)
        : good(kind.good()), bad(damagedFrom(good)),
          copy(std::string(kind.path) + AccountFile::COPY_SUFFIX),
          aside(std::string(kind.path) + AccountFile::DAMAGED_SUFFIX) {}
    std::string good;
    std::string bad;
    std::string copy;
    std::string aside;
};

class AccountFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debugger::setBasePath(base.path().string());
        level = Debugger::getDebugLevel();
        Debugger::setDebugLevel(Debugger::SILENT);
    }
    void TearDown() override {
        Debugger::setDebugLevel(level);
        Debugger::setBasePath("");
    }
    // The account as a log-in finds it after a damage: the file damaged, its last good copy
    // beside it, no damaged file kept from before.
    void damaged(const Kind& kind, const std::string& good) {
        std::filesystem::remove_all(base / "users");
        base.put(std::string(kind.path) + AccountFile::COPY_SUFFIX, good);
        base.put(kind.path, damagedFrom(good));
    }
    std::vector<std::string> temporaries() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(base / "users")) {
            const std::string name = entry.path().filename().string();
            if (name.ends_with(".tmp")) {
                found.push_back(name);
            }
        }
        return found;
    }

    TempDir base;
    int level = 0;
};

TEST_F(AccountFileTest, AKillAnywhereInTheReadOfADamagedFileLeavesTheFileAndItsGoodCopy) {
    constexpr int KILLS = 60;
    for (const Kind& kind : KINDS) {
        SCOPED_TRACE(kind.what);
        const Files files(kind);
        const std::string& good = files.good;
        const std::string& bad = files.bad;
        const std::string& copy = files.copy;
        const std::string& aside = files.aside;
        // How long a whole read takes here (the middle of five: the machine may be busy), so
        // that the kills spread over all of it.
        std::vector<std::chrono::nanoseconds> reads;
        for (int i = 0; i < 5; ++i) {
            damaged(kind, good);
            const auto began = std::chrono::steady_clock::now();
            ASSERT_EQ(AccountFile::read(kind.path, kind.unreadableIsDamage).outcome,
                      Outcome::RESTORED);
            reads.push_back(std::chrono::steady_clock::now() - began);
        }
        std::sort(reads.begin(), reads.end());
        const auto typical = reads[2];
        // Kills spread from the start to past the end, round after round, until enough of them
        // have met the read. A busy machine can make the read in the child quicker than the one
        // measured here, so each kill that came too late narrows the spread.
        auto spread = typical * 3 / 2;
        int inside = 0;
        int round = 0;
        for (; round < KILLS || (inside < KILLS / 3 && round < 5 * KILLS); ++round) {
            SCOPED_TRACE("kill " + std::to_string(round));
            damaged(kind, good);
            int ready[2];
            ASSERT_EQ(::pipe(ready), 0);
            std::cout.flush(); // the child must not write what the parent has yet to write
            std::fflush(nullptr);
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                ::close(ready[0]);
                const char go = 1;
                if (::write(ready[1], &go, 1) == 1) {
                    AccountFile::read(kind.path, kind.unreadableIsDamage);
                }
                ::_exit(0);
            }
            ::close(ready[1]);
            char go = 0;
            ASSERT_EQ(::read(ready[0], &go, 1), 1);
            ::close(ready[0]);
            std::this_thread::sleep_for(spread * (round % KILLS) / KILLS);
            ::kill(child, SIGKILL);
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            if (WIFSIGNALED(status)) {
                ++inside;
            } else {
                spread = spread * 9 / 10;
            }

            // Whenever the end came, the player's file is there, damaged or restored, and the
            // good copy is untouched.
            ASSERT_TRUE(base.exists(kind.path));
            const std::string now = base.read(kind.path);
            ASSERT_TRUE(now == bad || now == good);
            ASSERT_EQ(base.read(copy), good);
            // The next log-in finds what the player has, and nothing is left lying about.
            const auto next = AccountFile::read(kind.path, kind.unreadableIsDamage);
            ASSERT_TRUE(next.outcome == Outcome::RESTORED || next.outcome == Outcome::READ);
            ASSERT_TRUE(next.tree);
            EXPECT_EQ(next.tree->toString(), good);
            EXPECT_EQ(base.read(kind.path), good);
            EXPECT_EQ(base.read(copy), good);
            EXPECT_EQ(base.read(aside), bad);
            EXPECT_EQ(temporaries(), std::vector<std::string>{});
        }
        std::cout << kind.what << ": " << round << " kills over a read of "
                  << std::chrono::duration_cast<std::chrono::microseconds>(typical).count()
                  << " us, " << inside
                  << " of them before its end; the file was missing after none\n";
        ASSERT_GE(inside, KILLS / 3) << "the kills did not meet the read";
    }
}

TEST_F(AccountFileTest, AGoodCopyThatCannotBeWrittenBackIsUsedAndKept) {
    for (const Kind& kind : KINDS) {
        SCOPED_TRACE(kind.what);
        const Files files(kind);
        const std::string& good = files.good;
        const std::string& bad = files.bad;
        const std::string& copy = files.copy;
        const std::string& aside = files.aside;
        damaged(kind, good);
        AccountFile::Result found;
        {
            test::FullDisk full;
            found = AccountFile::read(kind.path, kind.unreadableIsDamage);
        }
        ASSERT_EQ(found.outcome, Outcome::COPY_IN_USE);
        ASSERT_TRUE(found.tree);
        EXPECT_EQ(found.tree->toString(), good) << "the player has the good copy for now";
        EXPECT_EQ(found.copyAt, (base.path() / copy).lexically_normal().string());
        EXPECT_EQ(found.keptAs, (base.path() / aside).lexically_normal().string());
        // Both stay: the damaged file where it was, and kept aside; the copy as it was.
        EXPECT_EQ(base.read(kind.path), bad);
        EXPECT_EQ(base.read(aside), bad);
        EXPECT_EQ(base.read(copy), good);
        EXPECT_EQ(temporaries(), std::vector<std::string>{});

        // With room again the next read puts the copy in place.
        const auto later = AccountFile::read(kind.path, kind.unreadableIsDamage);
        EXPECT_EQ(later.outcome, Outcome::RESTORED);
        EXPECT_EQ(base.read(kind.path), good);
        EXPECT_EQ(base.read(copy), good);
    }
}

TEST_F(AccountFileTest, WhatTheReadWritesIsTheOwnersAlone) {
    for (const Kind& kind : KINDS) {
        SCOPED_TRACE(kind.what);
        const std::string good = kind.good();
        const std::string copy = std::string(kind.path) + AccountFile::COPY_SUFFIX;
        std::filesystem::remove_all(base / "users");
        base.put(kind.path, good);
        ::chmod((base / kind.path).c_str(), 0644);
        ASSERT_EQ(AccountFile::read(kind.path, kind.unreadableIsDamage).outcome, Outcome::READ);
        base.put(kind.path, damagedFrom(good));
        ASSERT_EQ(AccountFile::read(kind.path, kind.unreadableIsDamage).outcome, Outcome::RESTORED);
        for (const std::string& name : {std::string(kind.path), copy}) {
            struct stat info {};
            ASSERT_EQ(::stat((base / name).c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 0777, 0600u) << name;
        }
    }
}

// A day before the tests run, whole milliseconds: the time of a save made then.
constexpr std::int64_t YESTERDAY_SAVE = 1389549900000; // 2014-01-12 18:05 UTC

TEST_F(AccountFileTest, OnlyASaveThatReadsBackWholeBecomesTheGoodCopy) {
    struct Case {
        const char* what;
        bool fullDisk;
        bool verifies;    // the text's checksum holds
        bool written;     // the file then holds the new text
        const char* name; // of an attribute the save adds
    };
    const Case cases[] = {
        {"a save", false, true, true, "later"},
        // Values are entity-coded, but a name is written as it is: its letters beyond ASCII are
        // bytes above 127 on the disk, and must compare as the text that was saved.
        {"a save with a name beyond ASCII", false, true, true, "l\xc3\xa4ter"},
        // What would not read at the next log-in never replaces the copy.
        {"a text that does not verify", false, false, true, "later"},
        {"a full disk", true, true, false, "later"},
    };
    for (const Kind& kind : KINDS) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind.what) + ", " + c.what);
            const Files files(kind);
            std::filesystem::remove_all(base / "users");
            base.put(kind.path, files.good);
            ASSERT_EQ(AccountFile::read(kind.path, kind.unreadableIsDamage).outcome, Outcome::READ);
            ASSERT_EQ(base.read(files.copy), files.good);
            XMLTree next(files.good);
            next.getRoot()->addAttribute(c.name, "1");
            const std::string later = c.verifies ? stamped(next) : damagedFrom(stamped(next));
            bool saved = false;
            {
                std::optional<test::FullDisk> full;
                if (c.fullDisk) {
                    full.emplace();
                }
                saved = AccountFile::write(kind.path, later);
            }
            EXPECT_EQ(saved, c.verifies && c.written);
            EXPECT_EQ(base.read(kind.path), c.written ? later : files.good);
            EXPECT_EQ(base.read(files.copy), saved ? later : files.good);
            if (saved) {
                EXPECT_EQ(FileManager::getLastModified(files.copy),
                          FileManager::getLastModified(kind.path))
                    << "the copy tells when its save was made";
            }
            EXPECT_EQ(temporaries(), std::vector<std::string>{});
            // Whatever the save did, a damage now costs nothing that read back whole.
            base.put(kind.path, damagedFrom(base.read(kind.path)));
            const auto found = AccountFile::read(kind.path, kind.unreadableIsDamage);
            ASSERT_EQ(found.outcome, Outcome::RESTORED);
            EXPECT_EQ(found.tree->toString(), saved ? later : files.good);
        }
    }
}

// Save, log in, save again, restore, save again: the copy always holds the last save that
// read back whole, with the time of that save and not of a later log-in or restore.
TEST_F(AccountFileTest, TheCopyFollowsEverySaveAndKeepsItsTime) {
    for (const Kind& kind : KINDS) {
        SCOPED_TRACE(kind.what);
        const Files files(kind);
        std::filesystem::remove_all(base / "users");
        std::filesystem::create_directories(base / "users");
        const auto version = [&](const char* value) {
            XMLTree tree(files.good);
            tree.getRoot()->addAttribute("version", value);
            return stamped(tree);
        };
        ASSERT_TRUE(AccountFile::write(kind.path, version("1")));
        // The save was made yesterday; today's log-in reads it and leaves its copy alone.
        ASSERT_TRUE(FileManager::setLastModified(kind.path, YESTERDAY_SAVE));
        ASSERT_TRUE(FileManager::setLastModified(files.copy, YESTERDAY_SAVE));
        ASSERT_EQ(AccountFile::read(kind.path, kind.unreadableIsDamage).outcome, Outcome::READ);
        EXPECT_EQ(FileManager::getLastModified(files.copy), YESTERDAY_SAVE);
        base.put(kind.path, damagedFrom(version("1")));
        auto found = AccountFile::read(kind.path, kind.unreadableIsDamage);
        ASSERT_EQ(found.outcome, Outcome::RESTORED);
        EXPECT_FALSE(found.missing);
        EXPECT_EQ(found.savedAt, YESTERDAY_SAVE) << "the restore names the save the copy holds";
        EXPECT_EQ(found.tree->toString(), version("1"));

        // The next save after the restore is the next copy.
        ASSERT_TRUE(AccountFile::write(kind.path, version("2")));
        const auto savedAt = FileManager::getLastModified(kind.path);
        ASSERT_TRUE(savedAt);
        EXPECT_NE(*savedAt, YESTERDAY_SAVE);
        EXPECT_EQ(base.read(files.copy), version("2"));
        EXPECT_EQ(FileManager::getLastModified(files.copy), savedAt);
        base.put(kind.path, damagedFrom(version("2")));
        found = AccountFile::read(kind.path, kind.unreadableIsDamage);
        ASSERT_EQ(found.outcome, Outcome::RESTORED);
        EXPECT_EQ(found.tree->toString(), version("2"));
        EXPECT_EQ(found.savedAt, savedAt);

        // A copy left behind (its save's copy was never written) catches up at the log-in and
        // takes the time of the file's save.
        base.put(kind.path, version("3"));
        ASSERT_TRUE(FileManager::setLastModified(kind.path, YESTERDAY_SAVE + 60000));
        ASSERT_EQ(AccountFile::read(kind.path, kind.unreadableIsDamage).outcome, Outcome::READ);
        EXPECT_EQ(base.read(files.copy), version("3"));
        EXPECT_EQ(FileManager::getLastModified(files.copy), YESTERDAY_SAVE + 60000);
    }
}

TEST_F(AccountFileTest, AMissingFileComesBackFromAGoodCopyOnly) {
    enum Copy { NONE, GOOD, DAMAGED };
    struct Case {
        const char* what;
        Copy copy;
        bool fullDisk;
        Outcome outcome;
    };
    const Case cases[] = {
        {"a good copy", GOOD, false, Outcome::RESTORED},
        {"a good copy on a full disk", GOOD, true, Outcome::COPY_IN_USE},
        {"a damaged copy", DAMAGED, false, Outcome::ABSENT},
        {"no copy", NONE, false, Outcome::ABSENT},
    };
    for (const Kind& kind : KINDS) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind.what) + ", " + c.what);
            const Files files(kind);
            std::filesystem::remove_all(base / "users");
            std::filesystem::create_directories(base / "users");
            if (c.copy != NONE) {
                base.put(files.copy, c.copy == GOOD ? files.good : files.bad);
                ASSERT_TRUE(FileManager::setLastModified(files.copy, YESTERDAY_SAVE));
            }
            AccountFile::Result found;
            {
                std::optional<test::FullDisk> full;
                if (c.fullDisk) {
                    full.emplace();
                }
                found = AccountFile::read(kind.path, kind.unreadableIsDamage);
            }
            ASSERT_EQ(found.outcome, c.outcome);
            EXPECT_EQ(AccountFile::exists(kind.path), c.copy != NONE);
            EXPECT_FALSE(base.exists(files.aside)) << "nothing was damaged";
            EXPECT_EQ(found.keptAs, "");
            if (c.copy == NONE) {
                EXPECT_FALSE(base.exists(kind.path));
                EXPECT_FALSE(base.exists(files.copy));
            } else {
                EXPECT_EQ(base.read(files.copy), c.copy == GOOD ? files.good : files.bad)
                    << "the copy stays as it was";
            }
            if (c.copy != GOOD) {
                EXPECT_FALSE(found.tree);
                EXPECT_FALSE(base.exists(kind.path)) << "nothing is made in its place here";
                continue;
            }
            ASSERT_TRUE(found.tree);
            EXPECT_EQ(found.tree->toString(), files.good);
            EXPECT_TRUE(found.missing);
            EXPECT_EQ(found.savedAt, YESTERDAY_SAVE);
            if (c.fullDisk) {
                EXPECT_FALSE(base.exists(kind.path));
                EXPECT_EQ(found.copyAt, (base.path() / files.copy).lexically_normal().string());
            } else {
                EXPECT_EQ(base.read(kind.path), files.good);
                EXPECT_EQ(found.copyAt, "");
            }
            EXPECT_EQ(temporaries(), std::vector<std::string>{});
        }
    }
}

TEST_F(AccountFileTest, ForgettingTakesTheCopyAndTheDamagedFileButNotTheFile) {
    for (const Kind& kind : KINDS) {
        SCOPED_TRACE(kind.what);
        const Files files(kind);
        std::filesystem::remove_all(base / "users");
        base.put(kind.path, files.good);
        base.put(files.copy, files.good);
        base.put(files.aside, files.bad);
        EXPECT_TRUE(AccountFile::forget(kind.path));
        EXPECT_FALSE(base.exists(files.copy));
        EXPECT_FALSE(base.exists(files.aside));
        EXPECT_EQ(base.read(kind.path), files.good);
        EXPECT_TRUE(AccountFile::forget(kind.path)) << "nothing left to forget";
        // A companion that cannot go is reported.
        std::filesystem::create_directories(base.path() / files.copy / "inside");
        EXPECT_FALSE(AccountFile::forget(kind.path));
        std::filesystem::remove_all(base.path() / files.copy);
    }
}

} // namespace
} // namespace quarn
