/*
 * Writes small archives into a temporary directory with ZipWriter, opens them with ZipArchive, and
 * checks listing, lookup, whole reads and streamed reads. Entries are addressed by their index in
 * stored order, which find() translates from a name. Failures come back as a null pointer or an
 * empty optional, with the reason in an error string that the caller may supply.
 */
#include "platform/ZipArchive.h"

#include "support/TempDir.h"
#include "support/ZipWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace quarn {
namespace {

using test::TempDir;
using test::ZipWriter;

std::string asText(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

TEST(ZipArchiveTest, ListsEntriesInStoredOrderAndReadsThem) {
    TempDir dir;
    ASSERT_TRUE(ZipWriter()
                    .file("data/items.xml", "<items/>")
                    .directory("images/")
                    .file("empty.txt", "")
                    .symlink("link", "/etc")
                    .write(dir / "a.zip"));

    std::string error;
    const auto zip = ZipArchive::open(dir / "a.zip", &error);
    ASSERT_NE(zip, nullptr) << error;
    ASSERT_EQ(zip->entryCount(), 4u);

    struct Expected {
        std::string name;
        std::uint64_t size;
        bool directory;
        bool symlink;
    };
    // A symlink's target is stored as its content, so "/etc" gives a size of 4.
    const Expected expected[] = {{"data/items.xml", 8, false, false},
                                 {"images/", 0, true, false},
                                 {"empty.txt", 0, false, false},
                                 {"link", 4, false, true}};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto entry = zip->entry(i);
        ASSERT_TRUE(entry.has_value()) << i;
        EXPECT_EQ(entry->name, expected[i].name);
        EXPECT_EQ(entry->size, expected[i].size) << expected[i].name;
        EXPECT_EQ(entry->directory, expected[i].directory) << expected[i].name;
        EXPECT_EQ(entry->symlink, expected[i].symlink) << expected[i].name;
    }
    // Four is one past the last index and must give no entry.
    EXPECT_FALSE(zip->entry(4).has_value());

    EXPECT_EQ(zip->find("empty.txt"), 2u);
    EXPECT_FALSE(zip->find("missing").has_value());
    EXPECT_EQ(asText(zip->read(0, 100).value()), "<items/>");
    // An empty entry is a successful read of no bytes, distinct from the empty optional of a
    // failed one.
    EXPECT_TRUE(zip->read(2, 100).value().empty());
}

TEST(ZipArchiveTest, ReaderStreamsALargeEntryInBlocks) {
    std::string content;
    // The text comes to 288890 bytes, so with a 65536-byte block at least five reads are needed.
    for (int i = 0; i < 50000; ++i) {
        content += std::to_string(i) + ",";
    }
    TempDir dir;
    ASSERT_TRUE(ZipWriter().file("big.csv", content).write(dir / "big.zip"));
    const auto zip = ZipArchive::open(dir / "big.zip");
    ASSERT_NE(zip, nullptr);

    auto reader = zip->openEntry(0);
    ASSERT_NE(reader, nullptr);
    std::string streamed;
    char block[65536];
    std::int64_t n = 0;
    while ((n = reader->read(block, sizeof block)) > 0) {
        EXPECT_LE(n, static_cast<std::int64_t>(sizeof block));
        streamed.append(block, static_cast<std::size_t>(n));
    }
    // The loop stops on any result that is not positive; 0 is the regular end, and a negative one
    // would be a failure.
    EXPECT_EQ(n, 0) << reader->error();
    EXPECT_EQ(streamed, content);
}

TEST(ZipArchiveTest, ReadRefusesAnEntryLargerThanTheLimit) {
    TempDir dir;
    ASSERT_TRUE(ZipWriter().file("f", std::string(1000, 'x')).write(dir / "a.zip"));
    const auto zip = ZipArchive::open(dir / "a.zip");
    ASSERT_NE(zip, nullptr);

    std::string error;
    // The limit is inclusive: 999 refuses the 1000-byte entry, 1000 accepts it.
    EXPECT_FALSE(zip->read(0, 999, &error).has_value());
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
    EXPECT_TRUE(zip->read(0, 1000).has_value());
}

TEST(ZipArchiveTest, OpenFailsWithAReasonForMissingAndForeignFiles) {
    TempDir dir;
    dir.put("not.zip", "this is plain text, not an archive");

    for (const std::string name : {"missing.zip", "not.zip"}) {
        std::string error;
        EXPECT_EQ(ZipArchive::open(dir / name, &error), nullptr) << name;
        // The reason must name the file, for a missing one as much as for one in another format.
        EXPECT_NE(error.find(name), std::string::npos) << error;
    }
}

TEST(ZipArchiveTest, DamagedEntryDataFailsTheChecksum) {
    TempDir dir;
    const std::string content = "MARKER-the-stored-content-of-this-entry";
    // The last argument stores the content uncompressed; otherwise the marker could not be found
    // in the raw archive.
    ASSERT_TRUE(ZipWriter().file("f.txt", content, true).write(dir / "a.zip"));
    std::string bytes = dir.read("a.zip");
    const auto at = bytes.find("MARKER");
    ASSERT_NE(at, std::string::npos);
    // Overwriting one byte leaves every size and offset as it was, so the archive still opens and
    // only the checksum can reveal the damage on reading.
    bytes[at] = 'X';
    dir.put("a.zip", bytes);

    const auto zip = ZipArchive::open(dir / "a.zip");
    ASSERT_NE(zip, nullptr);
    std::string error;
    // The limit of 1000 is well above the 39 bytes of content, so the refusal cannot come from the
    // size check.
    EXPECT_FALSE(zip->read(0, 1000, &error).has_value());
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace quarn
