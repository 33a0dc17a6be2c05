/*
 * Exercises FileManager on real files below a temporary base path: reading, writing, appending,
 * copying, renaming, deleting, listing, sizes and change times, and then the fallback to a zip
 * archive in the packed program. Files are prepared and inspected through the TempDir helper, so a
 * fault in FileManager cannot hide itself. Failing calls are also checked for what they leave
 * behind, and for that the folder listing includes hidden temporaries. One test forks child
 * processes and kills them in the middle of saving, to show that a save is seen either whole or
 * not at all. The packed tests build on the same fixture and add an archive in a second folder.
 */
#include "util/FileManager.h"

#include "util/AtomicWriter.h"

#include "support/TempDir.h"
#include "support/ZipWriter.h"
#include "util/Debugger.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace quarn {
namespace {

using test::TempDir;
using test::ZipWriter;
using Names = FileManager::Names;

// Every test works below a fresh base path and leaves the process-wide settings as it found them.
class FileManagerTest : public ::testing::Test {
protected:
    void SetUp() override { Debugger::setBasePath(base.path().string()); }
    // Also undoes the packed flag and the archive path, which the derived packed fixture sets; it
    // can therefore do without a TearDown of its own.
    void TearDown() override {
        Debugger::setBasePath("");
        Debugger::setPacked(false);
        FileManager::setApplicationArchive("");
    }

    // The names in the base folder, temporary files included.
    std::set<std::string> everythingIn(const std::string& relative = "") const {
        // A directory iterator gives names in no fixed order, so they go into a set that can be
        // compared as a whole.
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(base.path() / relative)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    TempDir base;
};

FileManager::Bytes bytesOf(const std::string& text) {
    return FileManager::Bytes(text.begin(), text.end());
}

// --- reading and writing ---

TEST_F(FileManagerTest, ReadFileEndsEveryLineWithTheSeparator) {
    // A line ends at \r\n, at a lone \r or at a lone \n, and each end becomes one \n. A last line
    // without an end gets one, but an empty file has no line and stays empty. In "\r\r\n" the
    // first \r ends one line and the \r\n pair a second, which gives two separators, not three.
    const struct {
        std::string content;
        std::string expected;
    } cases[] = {
        {"", ""},
        {"one line", "one line\n"},
        {"one line\n", "one line\n"},
        {"a\r\nb\rc\nd", "a\nb\nc\nd\n"},
        {"\n", "\n"},
        {"a\n\n", "a\n\n"},
        {"\r\r\n", "\n\n"},
    };
    for (const auto& c : cases) {
        base.put("f.txt", c.content);
        const auto text = FileManager::readFile("f.txt");
        ASSERT_TRUE(text.has_value()) << c.content;
        EXPECT_EQ(*text, c.expected) << "content: " << c.content;
    }
}

TEST_F(FileManagerTest, ReadersGiveNoneForWhatCannotBeRead) {
    base.put("folder/inside.txt", "x");
    // The three paths fail for different reasons: nothing there, a folder instead of a file, and a
    // parent that does not exist.
    for (const std::string path : {"missing.txt", "folder", "folder/missing/deeper.txt"}) {
        EXPECT_FALSE(FileManager::readFile(path).has_value()) << path;
        EXPECT_FALSE(FileManager::readBinaryFile(path).has_value()) << path;
    }
}

TEST_F(FileManagerTest, ReadBinaryFileGivesEveryByteAndAnEmptyArrayForAnEmptyFile) {
    std::string all;
    for (int i = 0; i < 256; ++i) {
        all += static_cast<char>(i);
    }
    // The \r\n at the end would change if the binary reader treated line ends as the text reader
    // does.
    base.put("all.bin", all + "\r\n");
    base.put("empty.bin", "");

    EXPECT_EQ(FileManager::readBinaryFile("all.bin"), bytesOf(all + "\r\n"));
    const auto empty = FileManager::readBinaryFile("empty.bin");
    // An empty file must give an empty array, which callers can tell apart from none, the answer
    // for a file that cannot be read.
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
}

TEST_F(FileManagerTest, FilesOfTwoGibibytesOrMoreAreNotRead) {
    const std::string path = base / "huge.bin";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    // The file is exactly MAX_READ_SIZE bytes long, so the limit itself is already too much.
    ASSERT_EQ(::ftruncate(fd, FileManager::MAX_READ_SIZE), 0); // sparse: costs no disk
    ::close(fd);

    EXPECT_FALSE(FileManager::readBinaryFile("huge.bin").has_value());
    EXPECT_FALSE(FileManager::readFile("huge.bin").has_value());
}

TEST_F(FileManagerTest, WriteReplacesTheContentUnchanged) {
    base.put("save.xml", "an older and much longer content");

    EXPECT_TRUE(FileManager::writeFile("save.xml", "new\r\ntext"));
    EXPECT_EQ(base.read("save.xml"), "new\r\ntext");
    // The length is passed explicitly because the text starts with a zero byte and would otherwise
    // be taken as empty.
    EXPECT_TRUE(FileManager::writeBinaryFile("data.bin", bytesOf(std::string("\0\1\2", 3))));
    EXPECT_EQ(base.read("data.bin"), std::string("\0\1\2", 3));
    EXPECT_TRUE(FileManager::writeFile("empty.txt", ""));
    EXPECT_TRUE(base.exists("empty.txt"));
    // The listing includes hidden names, so a temporary left over by one of the three saves would
    // show here.
    EXPECT_EQ(everythingIn(), (std::set<std::string>{"save.xml", "data.bin", "empty.txt"}));
}

TEST_F(FileManagerTest, WriteSwapsInANewFileSoAnOpenReaderKeepsTheWholeOldOne) {
    base.put("profile.xml", "old complete content");
    ::chmod((base / "profile.xml").c_str(), 0640);
    // Opened before the save, this descriptor stays tied to the old file. Had the save truncated
    // and rewritten that file in place, the read below would return the new text or a part of it.
    const int reader = ::open((base / "profile.xml").c_str(), O_RDONLY);
    ASSERT_GE(reader, 0);

    ASSERT_TRUE(FileManager::writeFile("profile.xml", "new"));

    char old[64] = {};
    const ssize_t n = ::read(reader, old, sizeof old - 1);
    ::close(reader);
    EXPECT_EQ(std::string(old, n > 0 ? static_cast<std::size_t>(n) : 0), "old complete content");
    EXPECT_EQ(base.read("profile.xml"), "new");
    struct stat info {};
    ASSERT_EQ(::stat((base / "profile.xml").c_str(), &info), 0);
    // The save creates a new file, so the permissions of the old one have to be carried over;
    // otherwise a file kept at 0640 would change its access rights with each save.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(FileManagerTest, WriteFailsWithoutLeavingAnythingBehind) {
    std::filesystem::create_directory(base.path() / "folder");

    EXPECT_FALSE(FileManager::writeFile("missing/file.txt", "x"));
    EXPECT_FALSE(FileManager::writeBinaryFile("missing/file.bin", bytesOf("x")));
    // A file cannot take the place of a folder, so this save fails, and the listing below shows
    // that no temporary stays beside the folder.
    EXPECT_FALSE(FileManager::writeFile("folder", "x"));
    EXPECT_FALSE(base.exists("missing"));
    EXPECT_TRUE(std::filesystem::is_directory(base.path() / "folder"));
    EXPECT_EQ(everythingIn(), (std::set<std::string>{"folder"}));
}

TEST_F(FileManagerTest, TheNextSaveSweepsWhatKilledWritersOfTheSameFileLeft) {
    // Saves of two complete contents, each large enough that a kill often lands inside one.
    const std::string first(1 << 18, 'a');
    // The two contents differ in each byte, so a file mixed from both, or cut short, equals
    // neither of them.
    const std::string second(1 << 18, 'b');
    const std::string target = base / "users/ann.herodata";
    base.put("users/ann.herodata", first);
    // Temporaries of other files, and of a writer of the same file that is still at work.
    const std::set<std::string> foreign = {".ann.confdata.41.7.tmp", ".ann.herodata.bak.41.7.tmp",
                                           ".ann.herodata.tmp", "ann.herodata.41.7.tmp"};
    // Each name misses the pattern in one way: another file's name, a longer name with .bak, no
    // numbers, or no leading dot. The sweep must leave them all, so a loose match on the name
    // would fail here.
    for (const auto& name : foreign) {
        base.put("users/" + name, "someone else's");
    }
    // This writer belongs to the test process and stays open through all the kills, so its
    // temporary has to be told apart from those of dead processes.
    AtomicWriter alive(target);
    ASSERT_TRUE(alive.isOpen());

    // The seed is printed on failure so that the same delays can be tried again, though the exact
    // moment of a kill still depends on scheduling.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Lists the temporaries of ann.herodata. The open writer above accounts for one of them, so a
    // count of two means that at least one killed child left its own.
    const auto ours = [&] {
        std::set<std::string> names;
        for (const auto& name : everythingIn("users")) {
            if (AtomicWriter::isTemporaryOf(name, "ann.herodata")) {
                names.insert(name);
            }
        }
        return names;
    };
    // Many kills, until at least one has left a temporary behind beside the live writer's (the
    // child's own finished saves sweep what the earlier ones left).
    int round = 0;
    // Runs at least 30 rounds, then goes on only while no leftover has been seen, and gives up
    // after 400 so that the test ends.
    for (; round < 30 || (ours().size() < 2 && round < 400); ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child never leaves this loop, so it cannot return into the test framework and
            // run the remaining tests a second time. It starts with the second content and
            // alternates, so the file keeps changing.
            for (int i = 0;; ++i) {
                FileManager::writeFile(target, i % 2 ? first : second, true);
            }
        }
        // A delay of 0 to 9999 microseconds lets the kill land at different stages: before the
        // first save, within one, or between two.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 10000));
        ::kill(child, SIGKILL);
        int status = 0;
        // Waiting makes sure that the child has ended before the file is read, and clears its
        // process entry.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const std::string now = base.read("users/ann.herodata");
        // Whatever the moment of the kill, the target must hold one complete content. The new one
        // is written beside it and swapped in at the end, so an unfinished save touches only the
        // temporary.
        ASSERT_TRUE(now == first || now == second) << "round " << round;
    }
    // Without a leftover the kills never met a save and the sweep below proved nothing.
    ASSERT_GE(ours().size(), 2u) << round << " kills";

    // A plain save of the same file, with no separate cleanup call, has to remove what the dead
    // children left.
    ASSERT_TRUE(FileManager::writeFile("users/ann.herodata", "clean"));
    EXPECT_EQ(base.read("users/ann.herodata"), "clean");
    const auto left = ours();
    ASSERT_EQ(left.size(), 1u) << "only the live writer's temporary stays";
    for (const auto& name : foreign) {
        EXPECT_EQ(base.read("users/" + name), "someone else's") << name;
    }
    // The live writer still finishes its save, and takes its temporary with it.
    ASSERT_TRUE(alive.write("late", 4));
    // The commit replaces the text saved a moment ago, so of two writers of one file the last to
    // commit wins. Its temporary becomes the target, which leaves none behind.
    ASSERT_TRUE(alive.commit());
    EXPECT_EQ(base.read("users/ann.herodata"), "late");
    EXPECT_TRUE(ours().empty());
}

TEST_F(FileManagerTest, DirectFormsTakeThePathAsPassed) {
    TempDir elsewhere;
    const std::string outside = elsewhere / "f.txt";

    EXPECT_TRUE(FileManager::writeFile(outside, "direct", true));
    EXPECT_TRUE(FileManager::fileExists(outside, true));
    // Without the direct flag the name is looked up below the base path, where no such file exists
    // yet.
    EXPECT_FALSE(FileManager::fileExists("f.txt"));
    EXPECT_EQ(FileManager::readFile(outside, true), "direct\n");
    EXPECT_TRUE(FileManager::appendFile(outside, "+", true));
    EXPECT_TRUE(FileManager::copyFile(outside, elsewhere / "g.txt", true));
    EXPECT_TRUE(FileManager::renameFile(elsewhere / "g.txt", elsewhere / "h.txt", true));
    // The file holds no line end: the one seen in the read above was added by readFile and never
    // written.
    EXPECT_EQ(elsewhere.read("h.txt"), "direct+");
    EXPECT_TRUE(FileManager::deleteFile(elsewhere / "h.txt", true));
    EXPECT_FALSE(elsewhere.exists("h.txt"));

    EXPECT_TRUE(FileManager::writeFile("f.txt", "relative", false));
    // The same name now exists in both folders with different contents, which shows that the
    // relative form did not touch the outside file.
    EXPECT_EQ(base.read("f.txt"), "relative");
    EXPECT_EQ(elsewhere.read("f.txt"), "direct+");
}

TEST_F(FileManagerTest, AppendAddsAtTheEndAndCreatesAMissingFile) {
    EXPECT_TRUE(FileManager::appendFile("log.txt", "one\n"));
    EXPECT_TRUE(FileManager::appendFile("log.txt", "two\n"));
    EXPECT_TRUE(FileManager::appendBinaryFile("log.txt", bytesOf(std::string("\0", 1))));
    // The length 9 counts the eight characters of the two lines and the zero byte appended last,
    // which a plain literal would lose.
    EXPECT_EQ(base.read("log.txt"), std::string("one\ntwo\n\0", 9));
    // Appending creates a missing file, but not a missing folder.
    EXPECT_FALSE(FileManager::appendFile("missing/log.txt", "x"));
    EXPECT_FALSE(FileManager::appendBinaryFile("missing/log.bin", bytesOf("x")));
}

TEST_F(FileManagerTest, CopyFileCopiesManyBlocksAndReplacesTheTarget) {
    std::string big;
    // Three full buffers and five bytes more, so the copy has to end on a short block. The pattern
    // repeats every 251 bytes, so swapped blocks show up unless the buffer size is a multiple of
    // 251.
    for (std::size_t i = 0; i < 3 * FileManager::BUFFER_SIZE + 5; ++i) {
        big += static_cast<char>(i * 31 % 251);
    }
    base.put("big.bin", big);
    base.put("copy.bin", "old");

    EXPECT_TRUE(FileManager::copyFile("big.bin", "copy.bin"));
    EXPECT_EQ(base.read("copy.bin"), big);
    base.put("empty", "");
    EXPECT_TRUE(FileManager::copyFile("empty", "empty-copy"));
    EXPECT_TRUE(base.exists("empty-copy"));
}

TEST_F(FileManagerTest, CopyFileFailsAndKeepsTheTargetWhenTheSourceCannotBeRead) {
    base.put("target", "kept");
    std::filesystem::create_directory(base.path() / "folder");

    // The source has to be opened and read before the target is replaced. With the opposite order
    // a missing source would already have cost the old content.
    EXPECT_FALSE(FileManager::copyFile("missing", "target"));
    EXPECT_FALSE(FileManager::copyFile("folder", "target"));
    base.put("source", "x");
    EXPECT_FALSE(FileManager::copyFile("source", "missing/target"));
    EXPECT_EQ(base.read("target"), "kept");
    EXPECT_EQ(everythingIn(), (std::set<std::string>{"target", "folder", "source"}));
}

TEST_F(FileManagerTest, RenameDeleteAndExistence) {
    base.put("a.txt", "a");
    base.put("b.txt", "b");
    base.put("full/inside.txt", "x");
    std::filesystem::create_directory(base.path() / "empty");

    EXPECT_TRUE(FileManager::fileExists("a.txt"));
    // Existence covers folders too, so a true answer does not mean that the path can be read as a
    // file.
    EXPECT_TRUE(FileManager::fileExists("empty"));
    EXPECT_FALSE(FileManager::fileExists("missing"));

    EXPECT_TRUE(FileManager::renameFile("a.txt", "full/moved.txt"));
    EXPECT_EQ(base.read("full/moved.txt"), "a");
    EXPECT_FALSE(base.exists("a.txt"));
    EXPECT_TRUE(FileManager::renameFile("b.txt", "full/moved.txt")); // replaces
    EXPECT_EQ(base.read("full/moved.txt"), "b");
    EXPECT_FALSE(FileManager::renameFile("missing", "other"));

    EXPECT_TRUE(FileManager::deleteFile("full/moved.txt"));
    // An empty folder can be deleted like a file. One with content is refused, and deleteDirectory
    // is the call for that.
    EXPECT_TRUE(FileManager::deleteFile("empty"));
    EXPECT_FALSE(FileManager::deleteFile("full")); // not empty
    EXPECT_FALSE(FileManager::deleteFile("missing"));
    EXPECT_EQ(everythingIn(), (std::set<std::string>{"full"}));
}

// --- directories, listings and sizes ---

TEST_F(FileManagerTest, TheTimeOfAFilesLastChangeIsReadAndSet) {
    EXPECT_FALSE(FileManager::getLastModified("missing"));
    EXPECT_FALSE(FileManager::setLastModified("missing", 1000));
    std::filesystem::create_directories(base.path() / "folder");
    EXPECT_FALSE(FileManager::getLastModified("folder")) << "a folder is no file";
    EXPECT_FALSE(FileManager::setLastModified("folder", 1000));
    ASSERT_TRUE(FileManager::writeFile("a.txt", "a"));
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    const auto written = FileManager::getLastModified("a.txt");
    ASSERT_TRUE(written);
    // A minute of tolerance allows for a file system clock that is coarser than the system clock
    // or slightly apart from it.
    EXPECT_LE(std::abs(*written - now), 60000) << "a file just written was changed just now";
    // The values cover a time with a fraction of a second, the epoch itself, which must not be
    // mistaken for none, and a time before the epoch.
    for (const std::int64_t millis :
         {std::int64_t{1389549900123}, std::int64_t{0}, std::int64_t{-1500}}) {
        SCOPED_TRACE(millis);
        ASSERT_TRUE(FileManager::setLastModified("a.txt", millis));
        EXPECT_EQ(FileManager::getLastModified("a.txt"), millis);
        struct stat info {};
        ASSERT_EQ(::stat((base.path() / "a.txt").c_str(), &info), 0);
        // Seconds are rounded down and the nanoseconds stay positive: -1500 is stored as -2
        // seconds and 500000000 nanoseconds, and -2000 + 500 gives -1500 again. Cutting towards
        // zero would leave -1 second and a negative rest, which a file time cannot hold.
        EXPECT_EQ(std::int64_t{info.st_mtim.tv_sec} * 1000 + info.st_mtim.tv_nsec / 1000000,
                  millis);
    }
    EXPECT_EQ(FileManager::readFile("a.txt"), std::string("a\n")) << "the content stays";
}

TEST_F(FileManagerTest, CreateDirectoryTellsWhetherThisCallMadeIt) {
    base.put("file", "x");

    // Missing parents are made along the way. The result is true only when this call created the
    // folder, so false can mean that it was there already and is not by itself an error.
    EXPECT_TRUE(FileManager::createDirectory("users/maps/deep"));
    EXPECT_TRUE(std::filesystem::is_directory(base.path() / "users/maps/deep"));
    EXPECT_FALSE(FileManager::createDirectory("users/maps/deep"));
    EXPECT_FALSE(FileManager::createDirectory("users"));
    EXPECT_TRUE(FileManager::createDirectory("temp/"));
    EXPECT_TRUE(std::filesystem::is_directory(base.path() / "temp"));
    // A file of that name blocks the folder, and false is returned here as well; a caller that
    // needs the folder has to check for it.
    EXPECT_FALSE(FileManager::createDirectory("file"));
    EXPECT_FALSE(FileManager::createDirectory("file/below"));
}

TEST_F(FileManagerTest, DeleteDirectoryRemovesTheWholeTree) {
    base.put("tree/a.txt", "a");
    base.put("tree/sub/b.txt", "b");
    base.put("tree/sub/deeper/c.txt", "c");
    std::filesystem::create_directories(base.path() / "tree/empty");
    base.put("kept/a.txt", "a");
    base.put("kept/sub/b.txt", "b");

    EXPECT_TRUE(FileManager::deleteDirectory("tree"));
    EXPECT_FALSE(base.exists("tree"));
    // With false the folder itself stays and just its content goes, sub-folders included.
    EXPECT_TRUE(FileManager::deleteDirectory("kept", false));
    EXPECT_TRUE(std::filesystem::is_directory(base.path() / "kept"));
    EXPECT_TRUE(std::filesystem::is_empty(base.path() / "kept"));
    EXPECT_FALSE(FileManager::deleteDirectory("missing"));
    base.put("plain", "x");
    // A plain file is refused and left in place, so a mistaken path does not delete it.
    EXPECT_FALSE(FileManager::deleteDirectory("plain"));
    EXPECT_TRUE(base.exists("plain"));
}

TEST_F(FileManagerTest, DeleteDirectoryRemovesLinksButNotWhatTheyPointTo) {
    TempDir outside;
    outside.put("precious.txt", "keep me");
    base.put("tree/a.txt", "a");
    // The link has to be removed as an entry of the tree. Following it as if it were a sub-folder
    // would empty the folder outside.
    std::filesystem::create_directory_symlink(outside.path(), base.path() / "tree/link");

    EXPECT_TRUE(FileManager::deleteDirectory("tree"));
    EXPECT_FALSE(base.exists("tree"));
    EXPECT_EQ(outside.read("precious.txt"), "keep me");
}

TEST_F(FileManagerTest, ListFilesGivesSortedNamesOfPlainFilesOnly) {
    // The expected order goes by character code, not by language rules: capitals come first, then
    // the underscore, then small letters. So Z stands before _x, and B.txt well before b.txt.
    for (const std::string name : {"b.txt", "B.txt", "a.txt", "_x", "Z"}) {
        base.put("maps/" + name, "x");
    }
    base.put("maps/sub/inside.txt", "x");
    std::filesystem::create_directory(base.path() / "empty");
    base.put("plain", "x");

    EXPECT_EQ(FileManager::listFiles("maps"), (Names{"B.txt", "Z", "_x", "a.txt", "b.txt"}));
    // An empty folder gives an empty list, while a plain file or a missing path gives none.
    EXPECT_EQ(FileManager::listFiles("empty"), Names{});
    EXPECT_FALSE(FileManager::listFiles("plain").has_value());
    EXPECT_FALSE(FileManager::listFiles("missing").has_value());
}

TEST_F(FileManagerTest, ListDirectoriesGivesSubFoldersOnly) {
    base.put("users/one/f", "x");
    base.put("users/two/f", "x");
    base.put("users/file.txt", "x");
    std::filesystem::create_directory(base.path() / "users/three");

    const auto folders = FileManager::listDirectories("users");
    ASSERT_TRUE(folders.has_value());
    // No order is promised for folders, so they are compared as a set. The size is checked
    // separately because a set would hide a name listed twice.
    EXPECT_EQ(std::set<std::string>(folders->begin(), folders->end()),
              (std::set<std::string>{"one", "two", "three"}));
    EXPECT_EQ(folders->size(), 3u);
    EXPECT_FALSE(FileManager::listDirectories("users/file.txt").has_value());
    EXPECT_FALSE(FileManager::listDirectories("missing").has_value());
}

TEST_F(FileManagerTest, ListAllFilesGoesBreadthFirstWithRelativePaths) {
    base.put("root/z.txt", "x");
    base.put("root/a.txt", "x");
    base.put("root/one/b.txt", "x");
    base.put("root/one/a.txt", "x");
    base.put("root/one/deep/c.txt", "x");
    base.put("root/two/d.txt", "x");

    const auto all = FileManager::listAllFiles("root");
    ASSERT_TRUE(all.has_value());
    ASSERT_EQ(all->size(), 6u);
    EXPECT_EQ((*all)[0], "a.txt");
    EXPECT_EQ((*all)[1], "z.txt");
    // Gives the position of a path in the list. A path that is not there gives 6, the size of the
    // list, which is why the last comparison with 6 proves that two/d.txt was found.
    const auto at = [&](const std::string& path) {
        return std::find(all->begin(), all->end(), path) - all->begin();
    };
    // Within one folder the names are sorted, and files of a folder come before those of its
    // sub-folders. Which of one and two is visited first is left open.
    EXPECT_LT(at("one/a.txt"), at("one/b.txt"));
    EXPECT_LT(at("one/b.txt"), at("one/deep/c.txt"));
    EXPECT_LT(at("two/d.txt"), at("one/deep/c.txt")); // both second-level folders come first
    EXPECT_LT(at("two/d.txt"), 6);
    EXPECT_FALSE(FileManager::listAllFiles("missing").has_value());
    EXPECT_FALSE(FileManager::listAllFiles("root/a.txt").has_value());
}

TEST_F(FileManagerTest, ListAllFilesEndsOnAFolderThatLinksToItsParent) {
    base.put("root/a.txt", "x");
    base.put("root/sub/b.txt", "x");
    // Following this link would lead from root/sub/up back to root and on without end, so the walk
    // must not enter it. The expected list names each file once, under its shortest path.
    std::filesystem::create_directory_symlink(base.path() / "root", base.path() / "root/sub/up");

    const auto all = FileManager::listAllFiles("root");
    ASSERT_TRUE(all.has_value());
    EXPECT_EQ(*all, (Names{"a.txt", "sub/b.txt"}));
}

TEST_F(FileManagerTest, SizesOfFilesAndOfNamedFilesInAFolder) {
    base.put("maps/a.map", std::string(100, 'a'));
    base.put("maps/b.map", std::string(23, 'b'));
    base.put("maps/empty.map", "");

    EXPECT_EQ(FileManager::getFileSize("maps/a.map"), 100);
    EXPECT_EQ(FileManager::getFileSize("maps/empty.map"), 0);
    EXPECT_EQ(FileManager::getFileSize("maps/missing.map"), 0);
    // 100 + 23 gives 123, and the missing file adds 0 instead of making the whole sum fail.
    EXPECT_EQ(FileManager::getCombinedSize("maps", Names{"a.map", "b.map", "missing.map"}), 123);
    // The result of listFiles can be passed on unchecked: none, as for a folder that cannot be
    // listed, adds up to 0.
    EXPECT_EQ(FileManager::getCombinedSize("maps", FileManager::listFiles("maps")), 123);
    EXPECT_EQ(FileManager::getCombinedSize("maps", std::nullopt), 0);
}

// --- the application archive of the packed program ---

class FileManagerPackedTest : public FileManagerTest {
protected:
    // The base fixture runs first to set the base path. The archive is kept in a folder of its
    // own, so its entries can be reached only through the fallback and not as files below the base
    // path.
    void SetUp() override {
        FileManagerTest::SetUp();
        ASSERT_TRUE(ZipWriter()
                        .file("data/resources.xml", "<resources>\r\n</resources>")
                        .file("images/tile.png", std::string("\x89PNG\0\1", 6))
                        .file("data/shadowed.xml", "shipped")
                        .write(shipped / "quarn.zip"));
        FileManager::setApplicationArchive(shipped / "quarn.zip");
        Debugger::setPacked(true);
    }
    TempDir shipped;
};

TEST_F(FileManagerPackedTest, MissingFilesAreReadFromTheArchive) {
    // Text from the archive goes through the same line rules as text from disk: the \r\n becomes
    // \n and the last line gets an end.
    EXPECT_EQ(FileManager::readFile("data/resources.xml"), "<resources>\n</resources>\n");
    EXPECT_EQ(FileManager::readBinaryFile("images/tile.png"),
              bytesOf(std::string("\x89PNG\0\1", 6)));
    // Existence looks at the disk alone, so a shipped file can be readable although fileExists
    // says no. Code that checks first and reads afterwards would miss it.
    EXPECT_FALSE(FileManager::fileExists("data/resources.xml"));
    EXPECT_FALSE(FileManager::readFile("data/missing.xml").has_value());
    EXPECT_FALSE(FileManager::readBinaryFile("data/missing.xml").has_value());
}

TEST_F(FileManagerPackedTest, AFileBelowTheBasePathTakesThePlaceOfTheShippedOne) {
    // The archive holds an entry of the same name with the text "shipped", so the result shows
    // which of the two was read.
    base.put("data/shadowed.xml", "user's own");
    EXPECT_EQ(FileManager::readFile("data/shadowed.xml"), "user's own\n");
}

TEST_F(FileManagerPackedTest, TheArchiveIsNotConsultedByDirectFormsOrWhenNotPacked) {
    // The relative form is checked first to show that the entry can be found; the failures that
    // follow then come from the direct flag and not from a missing entry.
    EXPECT_TRUE(FileManager::readFile("data/resources.xml", false).has_value());
    EXPECT_FALSE(FileManager::readFile("data/resources.xml", true).has_value());
    EXPECT_FALSE(FileManager::readBinaryFile("images/tile.png", true).has_value());
    // The archive path stays set here, so the packed flag alone is enough to switch the fallback
    // off.
    Debugger::setPacked(false);
    EXPECT_FALSE(FileManager::readFile("data/resources.xml").has_value());
    EXPECT_FALSE(FileManager::readBinaryFile("images/tile.png").has_value());
}

TEST_F(FileManagerPackedTest, AMissingArchiveGivesNone) {
    // Setting the path of an absent archive is accepted. The problem shows at the read, which
    // gives none as for any missing file.
    FileManager::setApplicationArchive(shipped / "absent.zip");
    EXPECT_FALSE(FileManager::readFile("data/resources.xml").has_value());
}

} // namespace
} // namespace quarn
