/*
 * Exercises the replacing of files through FileManager and through AtomicWriter itself, inside a
 * temporary directory that serves as the base path for relative names. Shim functions make lock
 * and close calls fail on demand and report the mode a file had when its lock was requested.
 * Besides the content, the tests compare the full directory listing, since a stray temporary or a
 * wrongly swept one is also a failure. Loops that run several cases in one test rebuild the
 * directory themselves, because the fixture prepares it only once per test.
 */
#include "util/AtomicWriter.h"

#include "FileSystemShim.h"
#include "support/TempDir.h"
#include "util/Debugger.h"
#include "util/FileManager.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

namespace quarn {
namespace {

using test::TempDir;

// A fresh base path; locks and closes work as usual again after every test.
class AtomicWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debugger::setBasePath(base.path().string());
        test::modesAtLock();
    }
    void TearDown() override {
        // Zero ends the refusals. Doing it here covers tests that a fatal assertion leaves early,
        // so later saves do not inherit the failure.
        test::refuseLocks(0);
        Debugger::setBasePath("");
    }
    // Lists only the top level. A set is used because directory iteration has no defined order,
    // and comparing whole sets reveals unexpected files as well as absent ones.
    std::set<std::string> everything() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(base.path())) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }
    // The mask strips the file type that st_mode also carries, so a regular file's 0100644
    // compares as 0644. If stat fails, the expectation reports it and the zeroed struct yields 0.
    mode_t modeOf(const std::string& name) const {
        struct stat info {};
        EXPECT_EQ(::stat((base / name).c_str(), &info), 0) << name;
        return info.st_mode & 07777;
    }

    TempDir base;
};

// Gives the symbolic name, such as ENOLCK, for the trace. The GNU function returns null for an
// unknown number, which std::string cannot take, so pass only real errno values.
std::string named(int error) {
    return std::string(::strerrorname_np(error));
}

TEST_F(AtomicWriterTest, SavesGoOnWhereTheFileSystemRefusesLocksAndSweepNothing) {
    // These errors mean that locking is unavailable here, not that another process holds the lock,
    // so each save is expected to go ahead unlocked.
    for (const int error : {ENOLCK, EOPNOTSUPP, EINVAL, ENOSYS}) {
        SCOPED_TRACE(named(error));
        // Removes the previous round's copy.xml and leftover, which would otherwise distort the
        // listings below.
        std::filesystem::remove_all(base.path());
        std::filesystem::create_directories(base.path());
        base.put("save.xml", "old");
        // What a killed writer left: unlocked, so a save with locks removes it.
        const std::string leftover = ".save.xml.41.7.tmp";
        base.put(leftover, "half a save");
        test::refuseLocks(error);

        EXPECT_TRUE(FileManager::writeFile("save.xml", "new"));
        EXPECT_EQ(base.read("save.xml"), "new");
        EXPECT_TRUE(FileManager::copyFile("save.xml", "copy.xml"));
        EXPECT_EQ(base.read("copy.xml"), "new");
        EXPECT_TRUE(FileManager::writeOwnerOnly("save.xml", "newer"));
        EXPECT_EQ(base.read("save.xml"), "newer");
        {
            // This writer is never committed. Its temporary has to vanish when the scope ends, or
            // the listing below would show an extra name.
            AtomicWriter writer(base / "save.xml");
            EXPECT_TRUE(writer.isOpen());
            EXPECT_FALSE(writer.isLocked());
        }
        // Without locks a live writer looks like a dead one: nothing is swept.
        EXPECT_EQ(everything(), (std::set<std::string>{"save.xml", "copy.xml", leftover}));

        test::refuseLocks(0);
        EXPECT_TRUE(FileManager::writeFile("save.xml", "locked again"));
        EXPECT_EQ(everything(), (std::set<std::string>{"save.xml", "copy.xml"}))
            << "with locks back the leftover goes";
    }
}

TEST_F(AtomicWriterTest, AWriterThatCannotLockLeavesNoTemporaryBehind) {
    // A lock held by someone else on every fresh name, and a descriptor the kernel refuses.
    for (const int error : {EWOULDBLOCK, EBADF}) {
        SCOPED_TRACE(named(error));
        std::filesystem::remove_all(base.path());
        std::filesystem::create_directories(base.path());
        base.put("save.xml", "old");
        base.put("source.xml", "source");
        test::refuseLocks(error);

        EXPECT_FALSE(FileManager::writeFile("save.xml", "new"));
        EXPECT_FALSE(FileManager::writeOwnerOnly("save.xml", "new"));
        EXPECT_FALSE(FileManager::copyFile("source.xml", "save.xml"));
        // There is no fresh.xml yet, so this failed save must not create one; the final listing
        // would reveal it.
        EXPECT_FALSE(FileManager::writeFile("fresh.xml", "new"));
        {
            AtomicWriter writer(base / "save.xml");
            EXPECT_FALSE(writer.isOpen());
            // Committing a writer that never opened must report failure and leave the old target
            // in place.
            EXPECT_FALSE(writer.commit());
        }
        EXPECT_EQ(base.read("save.xml"), "old");
        EXPECT_EQ(everything(), (std::set<std::string>{"save.xml", "source.xml"}));
    }
}

TEST_F(AtomicWriterTest, TheNewFileIsNeverReadableByMoreThanTheFinishedOne) {
    const struct {
        const char* what;
        mode_t umask;
        int before; // the replaced file's permissions; -1: there is none
        bool ownerOnly;
        mode_t finished;
    } cases[] = {
        {"an owner-only file made", 022, -1, true, 0600},
        {"an owner-only file over a readable one", 022, 0644, true, 0600},
        {"an owner-only file under a narrow umask", 077, 0644, true, 0600},
        {"a plain file over a group-readable one", 022, 0640, false, 0640},
        {"a plain file over a group-readable one, narrow umask", 077, 0640, false, 0640},
        {"a plain file over an owner-only one", 022, 0600, false, 0600},
        {"a plain file made", 022, -1, false, 0644},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(base.path());
        std::filesystem::create_directories(base.path());
        if (c.before >= 0) {
            base.put("f.xml", "old");
            // The mode is set explicitly because the one given at creation depends on the umask in
            // force.
            ASSERT_EQ(::chmod((base / "f.xml").c_str(), static_cast<mode_t>(c.before)), 0);
        }
        test::modesAtLock();
        // The umask belongs to the whole process. It is restored straight after the save and
        // before the fatal assertion, which would otherwise leave the test with the narrowed value
        // still active.
        const mode_t previous = ::umask(c.umask);
        const bool written = c.ownerOnly ? FileManager::writeOwnerOnly("f.xml", "new")
                                         : FileManager::writeFile("f.xml", "new");
        ::umask(previous);
        ASSERT_TRUE(written);
        EXPECT_EQ(base.read("f.xml"), "new");
        EXPECT_EQ(modeOf("f.xml"), c.finished);
        // The writer asks for its lock right after it made the file: as it was created.
        const auto seen = test::modesAtLock();
        ASSERT_FALSE(seen.empty());
        // What remains after the mask are permissions the new file had beyond the finished one.
        // With a finished mode of 0600, a file created as 0644 leaves 0044 and fails, while one
        // created as 0600 leaves 0.
        EXPECT_EQ(seen.front() & ~c.finished, 0u) << std::oct << "the new file was " << seen.front()
                                                  << " before it became " << c.finished;
    }
}

TEST_F(AtomicWriterTest, ACloseThatFailsAfterTheRenameIsNoFailedSave) {
    base.put("save.xml", "old");
    test::failNextCloseOfLocked();
    EXPECT_TRUE(FileManager::writeFile("save.xml", "new"));
    EXPECT_EQ(base.read("save.xml"), "new");

    // The writer stays in scope until the test ends, so the last listing shows that commit itself
    // disposes of the temporary, without help from the destructor.
    AtomicWriter writer(base / "save.xml");
    ASSERT_TRUE(writer.write("newer", 5));
    test::failNextCloseOfLocked();
    EXPECT_TRUE(writer.commit()) << "the target was replaced";
    EXPECT_EQ(base.read("save.xml"), "newer");
    EXPECT_EQ(everything(), (std::set<std::string>{"save.xml"}));
}

} // namespace
} // namespace quarn
