/*
 * Saves and loads a password through a store placed in a temporary folder, then inspects the file
 * itself: its bytes, its mode and the absence of a ".tmp" sibling. The first test lets the
 * constructor meet a missing or dead session bus. The other tests pass false as its second
 * argument, so they do not depend on the bus of the machine they run on.
 */
#include "launcher/CredentialStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

namespace quarn {
namespace {

using test::TempDir;

// Puts DBUS_SESSION_BUS_ADDRESS to a value (none: unset) for one test.
class BusAddress {
public:
    explicit BusAddress(const char* value) {
        // The value is copied into a string before the change, because setenv and unsetenv may
        // invalidate the pointer getenv returned.
        if (const char* old = std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
            saved_ = old;
        }
        if (value == nullptr) {
            ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        } else {
            ::setenv("DBUS_SESSION_BUS_ADDRESS", value, 1);
        }
    }
    ~BusAddress() {
        // An empty optional means the variable did not exist before, so it is removed again
        // instead of being left as empty text.
        if (saved_) {
            ::setenv("DBUS_SESSION_BUS_ADDRESS", saved_->c_str(), 1);
        } else {
            ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        }
    }

private:
    std::optional<std::string> saved_;
};

mode_t modeOf(const std::string& path) {
    struct stat info {};
    // ASSERT_EQ cannot be used in a function that returns a value. If stat fails, the zeroed
    // struct yields mode 0, which no caller expects.
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
}

TEST(CredentialStoreTest, WithoutABusThePrivateFileIsUsedAtOnce) {
    TempDir dir;
    const std::string folder = dir.path().string() + "/";
    // No bus at all, and an address where nothing listens: both answer at once.
    for (const char* address : {static_cast<const char*>(nullptr), "unix:path=/nonexistent/bus"}) {
        SCOPED_TRACE(address == nullptr ? "unset" : address);
        BusAddress bus(address);
        const auto begin = std::chrono::steady_clock::now();
        CredentialStore store(folder);
        EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(3));
        EXPECT_FALSE(store.usesSecretService());
        EXPECT_EQ(store.filePath(), folder + CredentialStore::FILE_NAME);

        ASSERT_TRUE(store.save("pa\"ss &word"));
        EXPECT_EQ(dir.read(CredentialStore::FILE_NAME), "pa\"ss &word");
        EXPECT_EQ(modeOf(store.filePath()), 0600u);
        // A second store reads the password back, so it must have come from the disk and not from
        // the first object's memory.
        EXPECT_EQ(CredentialStore(folder, false).load(), "pa\"ss &word");
        EXPECT_FALSE(dir.exists(std::string(CredentialStore::FILE_NAME) + ".tmp"));
    }
}

TEST(CredentialStoreTest, EmptyPasswordRemovesTheEntry) {
    TempDir dir;
    CredentialStore store(dir.path().string() + "/", false);
    EXPECT_EQ(store.load(), std::nullopt);
    ASSERT_TRUE(store.save("first"));
    ASSERT_TRUE(store.save("second"));
    EXPECT_EQ(store.load(), "second");
    ASSERT_TRUE(store.save(""));
    EXPECT_FALSE(dir.exists(CredentialStore::FILE_NAME));
    EXPECT_EQ(store.load(), std::nullopt);
}

TEST(CredentialStoreTest, WidenedRightsAreTakenBackAndDamagedFilesIgnored) {
    TempDir dir;
    CredentialStore store(dir.path().string() + "/", false);
    ASSERT_TRUE(store.save("pw"));
    ASSERT_EQ(::chmod(store.filePath().c_str(), 0644), 0);
    EXPECT_EQ(store.load(), "pw");
    EXPECT_EQ(modeOf(store.filePath()), 0600u);

    // One byte over the limit must give no password at all, not a shortened one.
    dir.put(CredentialStore::FILE_NAME, std::string(CredentialStore::MAX_FILE_SIZE + 1, 'x'));
    EXPECT_EQ(store.load(), std::nullopt);
}

TEST(CredentialStoreTest, UnwritableFolderReportsFailure) {
    CredentialStore store("/nonexistent-folder/", false);
    EXPECT_FALSE(store.save("pw"));
    EXPECT_EQ(store.load(), std::nullopt);
}

} // namespace
} // namespace quarn
