/*
 * Unpacks archives through FileManager::extractZip into a folder of its own and checks what lies
 * on disk afterwards. The archives come from ZipWriter, from tools run through the shell, or from
 * a finished archive whose bytes are then changed. One TempDir holds the archive, another the
 * target in its `client` subfolder. Table-driven tests remove the target before each case, since
 * files of an earlier case would change what is found. Tests that compare permissions fix the
 * process umask first.
 */
#include "util/FileManager.h"

#include "support/TempDir.h"
#include "support/ZipWriter.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::TempDir;
using test::ZipWriter;

// The permission bits of a file, or -1 when it is missing.
int permissions(const std::filesystem::path& path) {
    // stat follows links, so the bits are those of the file a link points to. No real mode can
    // equal -1.
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
}

// Sets the umask for the life of the object.
class Umask {
public:
    // umask applies to the whole process, and setting it returns the former value, which is kept
    // for the destructor.
    explicit Umask(mode_t mask) : previous_(::umask(mask)) {}
    ~Umask() { ::umask(previous_); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t previous_;
};

// The shell's `command -v` exits with 0 when it finds the tool. The name goes into the command
// unquoted, so it has to be a plain word.
bool installed(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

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
    // Only file contents count, not folders: 7 for `program`, 3 for `map`, 228890 for the big text
    // and 3 for `dot` give 228903.
    EXPECT_EQ(FileManager::bytesExtracted.load(),
              static_cast<std::int64_t>(7 + 3 + big.size() + 3));
}

TEST_F(FileManagerZipTest, ReplacesExistingFilesWithTheirNewContent) {
    // The old text is longer than the new one, so writing over it without cutting the file would
    // leave its tail behind.
    outside.put("client/data/items.xml", "an old and longer list of items");
    ASSERT_TRUE(ZipWriter().file("data/items.xml", "new").write(archive()));

    ASSERT_TRUE(FileManager::extractZip(archive(), target()));
    EXPECT_EQ(outside.read("client/data/items.xml"), "new");
    // One name in the folder means that no temporary or backup file stayed beside the new one.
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
    // 5 + 1048576 + 13 = 1048594 bytes, the exact size of the three contents. A limit equal to it
    // must pass, and one byte less must fail on z.txt, after the first two entries have taken
    // 1048581.
    const std::int64_t total = 5 + static_cast<std::int64_t>(zeros.size()) + 13;
    using Names = std::vector<std::string>;
    // A limit of 65541 lets a.txt in and runs out within zeros.bin; a limit of 0 is already passed
    // by the five bytes of a.txt, so nothing stays.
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
            // The iterator throws when the folder is missing, so even the refusal at limit 0 has
            // to leave the target folder in place.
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
    // From `outside/client`, `../x` leads to `outside/x`, and so does `data/../../x`; backslashes
    // are tried as separators too. An empty `escape` means there is no file below `outside` to
    // look for, and then only the refusal and the neighbouring entries are checked.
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
    // The link is in the target before unpacking starts, so the entry name `link/evil.txt` has no
    // `..` in it and only the folder on disk leads out.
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

    // In turn: no such archive, a file that is not a zip, a regular file in place of the folder,
    // an empty archive path and an empty folder path.
    EXPECT_FALSE(FileManager::extractZip(work / "missing.zip", target()));
    EXPECT_FALSE(FileManager::extractZip(work / "text.zip", target()));
    EXPECT_FALSE(FileManager::extractZip(archive(), work / "plain"));
    EXPECT_FALSE(FileManager::extractZip("", target()));
    EXPECT_FALSE(FileManager::extractZip(archive(), ""));
    EXPECT_EQ(work.read("plain"), "a file where the folder should be");
}

// The archives that the ordinary tools write: sizes in data descriptors after the data (a zip
// tool writing to a pipe, bsdtar), zip64 headers, "./" in front of every name, stored and
// deflated entries. Each unpacks whole, with its program still a program.
TEST_F(FileManagerZipTest, ArchivesOfTheCommonToolsUnpackWithTheirModes) {
    const Umask mask(022);
    TempDir game;
    std::string list;
    for (int i = 0; i < 30000; ++i) {
        list += std::to_string(i) + "\n";
    }
    game.put("quarn", "#!/bin/sh\necho the game\n");
    game.put("data/list.txt", list);
    game.put("data/marked.txt", "marked");
    ASSERT_EQ(::chmod((game / "quarn").c_str(), 0755), 0);
    ASSERT_EQ(::chmod((game / "data/list.txt").c_str(), 0644), 0);
    ASSERT_EQ(::chmod((game / "data/marked.txt").c_str(), 06777), 0);

    // The script sits between single quotes for the shell and so uses double quotes alone inside.
    // Its arguments are the archive and the compression method, 0 for stored and 8 for deflated.
    const std::string python = "python3 -c 'import os, sys, zipfile\n"
                               "with zipfile.ZipFile(sys.argv[1], \"w\", int(sys.argv[2])) as z:\n"
                               "    for name in (\"quarn\", \"data/list.txt\", "
                               "\"data/marked.txt\"): z.write(name)' ";
    const struct {
        const char* tool;
        std::string command; // run in the game folder; ARCHIVE is appended or piped to
    } cases[] = {
        {"zip", "zip -q -r " + archive() + " ."},
        {"zip", "zip -q -r -fd " + archive() + " ."},
        {"zip", "zip -q -r -fz " + archive() + " ."},
        {"zip", "zip -q -r - . | cat > " + archive()},
        {"zip", "zip -q -0 -r - . | cat > " + archive()},
        {"bsdtar", "bsdtar --format zip -cf " + archive() + " ."},
        {"python3", python + archive() + " 0"},
        {"python3", python + archive() + " 8"},
    };
    // Absent tools are collected rather than ending the test, so the cases of the installed ones
    // still run before it reports itself skipped.
    std::vector<std::string> missing;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        if (!installed(c.tool)) {
            missing.push_back(c.tool);
            continue;
        }
        std::filesystem::remove_all(target());
        // zip adds to an archive that already exists, so the one from the previous case has to go
        // first.
        std::filesystem::remove(archive());
        // For the piped commands the status is that of `cat`, the last in the pipe; a failure of
        // zip itself would show only in the extraction below.
        ASSERT_EQ(std::system(("cd " + game.path().string() + " && " + c.command).c_str()), 0);

        ASSERT_TRUE(FileManager::extractZip(archive(), target()));
        EXPECT_EQ(outside.read("client/quarn"), game.read("quarn"));
        EXPECT_EQ(outside.read("client/data/list.txt"), list);
        EXPECT_EQ(outside.read("client/data/marked.txt"), "marked");
        EXPECT_EQ(FileManager::bytesExtracted.load(),
                  static_cast<std::int64_t>(game.read("quarn").size() + list.size() + 6));
        EXPECT_EQ(permissions(outside.path() / "client/quarn"), 0755);
        EXPECT_EQ(permissions(outside.path() / "client/data/list.txt"), 0644);
        EXPECT_EQ(permissions(outside.path() / "client/data/marked.txt"), 0755);
        // The redirection is part of the string joined to the folder, and the shell splits it off
        // again. A status of 0 shows that the script can be executed.
        EXPECT_EQ(std::system((outside / "client/quarn >/dev/null").c_str()), 0);
    }
    if (!missing.empty()) {
        GTEST_SKIP() << "not installed (scripts/setup adds them): " << missing.front();
    }
}

// The rows add up to one rule: set-IDs, sticky and write for others are dropped, write for the
// owner is added, and the umask is taken off. So 07777 under 000 gives 0775, 0444 under 022 gives
// 0644, and 0755 under 077 gives 0700. Without a mode the result is 0644 under 022 and 0600 under
// 077.
TEST_F(FileManagerZipTest, UnpackedFilesTakeTheEntrysPermissionsUnderTheUmask) {
    const struct {
        const char* name;
        std::optional<std::uint32_t> mode; // none: made on a system without Unix modes
        mode_t umask;
        int expected;
    } cases[] = {
        {"program", S_IFREG | 0755, 022, 0755},
        {"private-program", S_IFREG | 0700, 022, 0700},
        {"masked-program", S_IFREG | 0755, 077, 0700},
        {"data", S_IFREG | 0644, 022, 0644},
        {"group-writable", S_IFREG | 0664, 002, 0664},
        {"world-writable", S_IFREG | 0666, 000, 0664},
        {"set-ids", S_IFREG | 06755, 000, 0755},
        {"sticky-everything", S_IFREG | 07777, 000, 0775},
        {"read-only", S_IFREG | 0444, 022, 0644},
        {"permissions-only", 0750, 022, 0750},
        {"no-mode", std::nullopt, 022, 0644},
        {"no-mode-masked", std::nullopt, 077, 0600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Umask mask(c.umask);
        std::filesystem::remove_all(target());
        ZipWriter zip;
        zip.file(c.name, "content");
        if (c.mode) {
            zip.mode(*c.mode);
        } else {
            zip.attributes(ZIP_OPSYS_DOS, 0x20);
        }
        ASSERT_TRUE(zip.write(archive()));

        ASSERT_TRUE(FileManager::extractZip(archive(), target()));
        EXPECT_EQ(permissions(outside.path() / "client" / c.name), c.expected);
    }
}

// A replaced program is a program again, whatever the file it replaces was.
TEST_F(FileManagerZipTest, AReplacedFileTakesTheModeOfItsEntry) {
    const Umask mask(022);
    outside.put("client/quarn", "old program");
    ASSERT_EQ(::chmod((outside / "client/quarn").c_str(), 0600), 0);
    outside.put("client/notes.txt", "old notes");
    // 0640 differs from the 0644 that a new file without a mode gets under this umask, so finding
    // it afterwards shows that it came from the old file.
    ASSERT_EQ(::chmod((outside / "client/notes.txt").c_str(), 0640), 0);
    ASSERT_TRUE(ZipWriter()
                    .file("quarn", "new program")
                    .mode(S_IFREG | 0755)
                    .file("notes.txt", "new notes")
                    .attributes(ZIP_OPSYS_DOS, 0x20)
                    .write(archive()));

    ASSERT_TRUE(FileManager::extractZip(archive(), target()));
    EXPECT_EQ(outside.read("client/quarn"), "new program");
    EXPECT_EQ(permissions(outside.path() / "client/quarn"), 0755);
    // An entry without a mode leaves the permissions the file had.
    EXPECT_EQ(permissions(outside.path() / "client/notes.txt"), 0640);
}

// An archive written to a stream carries each entry's checksum only after its data; it is still
// checked, and a damaged entry is not left behind.
TEST_F(FileManagerZipTest, ADamagedEntryOfAStreamedArchiveFailsItsChecksum) {
    if (!installed("zip")) {
        GTEST_SKIP() << "zip is not installed (scripts/setup adds it)";
    }
    TempDir source;
    source.put("a.txt", "first");
    source.put("b.txt", "MARKER-the-stored-content-of-this-entry");
    // `-0` stores the text uncompressed, so the marker can be found in the archive, and the pipe
    // makes zip write to a stream it cannot seek in.
    ASSERT_EQ(std::system(("cd " + source.path().string() + " && zip -q -0 - a.txt b.txt | cat > " +
                           archive())
                              .c_str()),
              0);
    std::string bytes = work.read("update.zip");
    const auto at = bytes.find("MARKER");
    ASSERT_NE(at, std::string::npos);
    // Unpacking the unchanged archive first ties the later failure to the changed byte.
    ASSERT_TRUE(FileManager::extractZip(archive(), target())) << "the whole archive unpacks";
    std::filesystem::remove_all(target());
    // One letter replaces another, so lengths and offsets stay right and only the checksum
    // disagrees.
    bytes[at] = 'X';
    work.put("update.zip", bytes);

    EXPECT_FALSE(FileManager::extractZip(archive(), target()));
    EXPECT_EQ(outside.read("client/a.txt"), "first");
    EXPECT_FALSE(outside.exists("client/b.txt"));
}

// Two entries of one name would leave whichever came last; such an archive is refused whole.
TEST_F(FileManagerZipTest, AnArchiveHoldingANameTwiceIsRefused) {
    ASSERT_TRUE(ZipWriter()
                    .file("a.txt", "first")
                    .file("b.txt", "second")
                    .file("data/c.txt", "third")
                    .write(archive()));
    // The second name becomes the first in its local header and in the central directory.
    std::string bytes = work.read("update.zip");
    // A replaced name no longer matches, so searching again from the same place moves on and the
    // loop ends. Names of equal length keep the offsets in the archive valid.
    for (std::size_t at = bytes.find("b.txt"); at != std::string::npos;
         at = bytes.find("b.txt", at)) {
        bytes[at] = 'a';
    }
    work.put("update.zip", bytes);

    EXPECT_FALSE(FileManager::extractZip(archive(), target()));
    // Not even the first entry or the unrelated one in `data` is written, so the name check comes
    // before any unpacking.
    EXPECT_FALSE(outside.exists("client/a.txt"));
    EXPECT_FALSE(outside.exists("client/data"));
}

} // namespace
} // namespace quarn
