#include "util/FileManager.h"

#include "support/TempDir.h"
#include "support/ZipWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::TempDir;
using test::ZipWriter;

// The target folder lies one level below `outside`, so an escape lands somewhere we can see.
class FileManagerZipTest : public ::testing::Test {
protected:
    std::string target() const { return outside / "client"; }
    std::string archive() const { return work / "update.zip"; }

    TempDir outside;
    TempDir work;
};

TEST_F(FileManagerZipTest, UnpacksFilesAndFoldersAndCountsTheBytes) {
    std::string big;
    for (int i = 0; i < 40000; ++i) {
        big += std::to_string(i) + ";";
    }
    ASSERT_TRUE(ZipWriter()
                    .file("quarn", "program")
                    .directory("images/")
                    .directory("sounds/music/")
                    .file("data/dungeons/level1.map", "map")
                    .file("data/big.txt", big)
                    .file("./dot.txt", "dot")
                    .write(archive()));

    ASSERT_TRUE(FileManager::extractZip(archive(), target()));

    EXPECT_EQ(outside.read("client/quarn"), "program");
    EXPECT_EQ(outside.read("client/data/dungeons/level1.map"), "map");
    EXPECT_EQ(outside.read("client/data/big.txt"), big);
    EXPECT_EQ(outside.read("client/dot.txt"), "dot");
    EXPECT_TRUE(std::filesystem::is_directory(outside.path() / "client/images"));
    EXPECT_TRUE(std::filesystem::is_directory(outside.path() / "client/sounds/music"));
    EXPECT_EQ(FileManager::bytesExtracted.load(),
              static_cast<std::int64_t>(7 + 3 + big.size() + 3));
}

TEST_F(FileManagerZipTest, ReplacesExistingFilesWithTheirNewContent) {
    outside.put("client/data/items.xml", "an old and longer list of items");
    ASSERT_TRUE(ZipWriter().file("data/items.xml", "new").write(archive()));

    ASSERT_TRUE(FileManager::extractZip(archive(), target()));
    EXPECT_EQ(outside.read("client/data/items.xml"), "new");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(outside.path() / "client/data"),
                            std::filesystem::directory_iterator()),
              1);
}

// An archive cannot unpack to more than its caller allows, however well it compresses.
TEST_F(FileManagerZipTest, UnpackingStopsOnceTheBytesWrittenPassTheGivenLimit) {
    const std::string zeros(1 << 20, '\0'); // a megabyte that packs into a few hundred bytes
    ASSERT_TRUE(ZipWriter()
                    .file("a.txt", "12345")
                    .file("zeros.bin", zeros)
                    .file("z.txt", "never written")
                    .write(archive()));
    const std::int64_t total = 5 + static_cast<std::int64_t>(zeros.size()) + 13;
    using Names = std::vector<std::string>;
    const struct {
        std::int64_t limit;
        bool unpacked;
        Names left; // what stays in the folder after a refusal
    } cases[] = {
        {total, true, {}},
        {total - 1, false, {"a.txt", "zeros.bin"}},
        {5 + 65536, false, {"a.txt"}}, // the limit passes inside the big entry
        {0, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        std::filesystem::remove_all(target());
        EXPECT_EQ(FileManager::extractZip(archive(), target(), c.limit), c.unpacked);
        EXPECT_LE(FileManager::bytesExtracted.load(), c.limit);
        EXPECT_EQ(outside.exists("client/z.txt"), c.unpacked);
        if (!c.unpacked) {
            // The entry that passed the limit leaves neither itself nor a temporary file.
            Names left;
            for (const auto& entry : std::filesystem::directory_iterator(target())) {
                left.push_back(entry.path().filename().string());
            }
            std::sort(left.begin(), left.end());
            EXPECT_EQ(left, c.left);
        }
    }
}

TEST_F(FileManagerZipTest, EntriesThatWouldLeaveTheFolderStopTheUnpacking) {
    const std::string absolute = outside / "abs.txt";
    const struct {
        std::string name;
        std::string escape; // where the entry would land, relative to `outside`
    } cases[] = {
        {"../x", "x"}, {"data/../../x", "x"}, {"..\\x", "x"},        {"data\\..\\..\\x", "x"},
        {"..", ""},    {"data/..", ""},       {absolute, "abs.txt"}, {"\\x", ""},
        {"C:/x", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(target());
        ASSERT_TRUE(ZipWriter()
                        .file("before.txt", "kept")
                        .file(c.name, "escaped")
                        .file("after.txt", "never written")
                        .write(archive()));

        EXPECT_FALSE(FileManager::extractZip(archive(), target()));
        if (!c.escape.empty()) {
            EXPECT_FALSE(outside.exists(c.escape));
        }
        EXPECT_EQ(outside.read("client/before.txt"), "kept");
        EXPECT_FALSE(outside.exists("client/after.txt"));
    }
    // Nothing but the target folder appeared beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(outside.path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(FileManagerZipTest, LinksCannotLeadTheUnpackingOutside) {
    TempDir elsewhere;
    outside.put("client/keep.txt", "x");
    std::filesystem::create_directory_symlink(elsewhere.path(), outside.path() / "client/link");

    ASSERT_TRUE(ZipWriter().file("link/evil.txt", "escaped").write(archive()));
    EXPECT_FALSE(FileManager::extractZip(archive(), target()));
    EXPECT_FALSE(elsewhere.exists("evil.txt"));

    ASSERT_TRUE(ZipWriter().symlink("data", elsewhere.path().string()).write(archive()));
    EXPECT_FALSE(FileManager::extractZip(archive(), target()));
    EXPECT_FALSE(outside.exists("client/data"));

    // A link standing where a file is unpacked is replaced, not written through.
    std::filesystem::create_symlink(elsewhere / "victim.txt", outside.path() / "client/f.txt");
    elsewhere.put("victim.txt", "untouched");
    ASSERT_TRUE(ZipWriter().file("f.txt", "unpacked").write(archive()));
    EXPECT_TRUE(FileManager::extractZip(archive(), target()));
    EXPECT_EQ(elsewhere.read("victim.txt"), "untouched");
    EXPECT_EQ(outside.read("client/f.txt"), "unpacked");
}

TEST_F(FileManagerZipTest, FailsOnMissingOrDamagedArchivesAndUnusableFolders) {
    work.put("text.zip", "not an archive");
    work.put("plain", "a file where the folder should be");
    ASSERT_TRUE(ZipWriter().file("a.txt", "a").write(archive()));

    EXPECT_FALSE(FileManager::extractZip(work / "missing.zip", target()));
    EXPECT_FALSE(FileManager::extractZip(work / "text.zip", target()));
    EXPECT_FALSE(FileManager::extractZip(archive(), work / "plain"));
    EXPECT_FALSE(FileManager::extractZip("", target()));
    EXPECT_FALSE(FileManager::extractZip(archive(), ""));
    EXPECT_EQ(work.read("plain"), "a file where the folder should be");
}

} // namespace
} // namespace quarn
