/*
 * Checks how FileManager falls back to a program folder, set in place of an archive, when a file
 * is missing below the user's base path. Two temporary folders play the two roles, and the tests
 * compare what reading, listing and size queries return. The base path, the packed flag and the
 * archive path are process-wide settings, so the fixture sets them before each test and clears
 * them afterwards.
 */
#include "util/Debugger.h"
#include "util/FileManager.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace quarn {
namespace {

using test::TempDir;

// The game's folder stands in for the archive: shipped files missing below the user's folder
// come from there, and only in the packed program.
class FileManagerProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        program.put("data/list.xml", "<list/>\n");
        program.put("images/32x32/a.png", "12345");
        program.put("images/32x32/sub/b.png", "123");
        // This file exists for the test that tries to reach it by paths leading out of the folder
        // and back.
        program.put("secret.txt", "outside");
        Debugger::setBasePath(user.path().string());
        FileManager::setApplicationArchive(program.path().string());
        Debugger::setPacked(true);
    }
    void TearDown() override {
        Debugger::setPacked(false);
        FileManager::setApplicationArchive("");
        Debugger::setBasePath("");
    }

    TempDir program;
    TempDir user;
};

TEST_F(FileManagerProgramFolderTest, MissingFilesAndFoldersComeFromTheProgramFolder) {
    EXPECT_EQ(FileManager::readFile("data/list.xml"), "<list/>\n");
    EXPECT_EQ(FileManager::getFileSize("images/32x32/a.png"), 5);
    // The order is not part of this check, so the names are sorted before they are compared.
    auto files = FileManager::listAllFiles("images/32x32");
    ASSERT_TRUE(files);
    std::sort(files->begin(), files->end());
    EXPECT_EQ(*files, (FileManager::Names{"a.png", "sub/b.png"}));
    EXPECT_FALSE(FileManager::fileExists("data/list.xml")); // existence never looks there
}

TEST_F(FileManagerProgramFolderTest, TheUsersOwnFilesWinAndNothingLeavesTheFolder) {
    user.put("data/list.xml", "<mine/>\n");
    user.put("images/32x32/own.png", "1");
    EXPECT_EQ(FileManager::readFile("data/list.xml"), "<mine/>\n");
    // Folders are not merged: as soon as the user has this folder, its listing alone counts and
    // the shipped a.png does not appear.
    EXPECT_EQ(FileManager::listAllFiles("images/32x32"), (FileManager::Names{"own.png"}));

    const std::string escape = "../" + program.path().filename().string() + "/secret.txt";
    EXPECT_FALSE(FileManager::readFile("data/../../" + escape));
    EXPECT_FALSE(FileManager::readFile(program / "secret.txt"));
    // Once none and the first .. cancel out, the path climbs above the program folder and comes
    // back in by name. It must be refused although it ends at an existing folder.
    EXPECT_FALSE(FileManager::listAllFiles("none/../../" + program.path().filename().string()));
    EXPECT_EQ(FileManager::getFileSize("none/../../" + program.path().filename().string() +
                                       "/secret.txt"),
              0);
}

TEST_F(FileManagerProgramFolderTest, UnpackedProgramReadsOnlyBelowTheBasePath) {
    Debugger::setPacked(false);
    EXPECT_FALSE(FileManager::readFile("data/list.xml"));
    // A size query has no way to say none, so a file that is not found counts as 0.
    EXPECT_EQ(FileManager::getFileSize("images/32x32/a.png"), 0);
    EXPECT_FALSE(FileManager::listAllFiles("images/32x32"));
}

} // namespace
} // namespace quarn
