#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct zip;
struct zip_file;

namespace quarn {

// A ZIP archive opened read-only over libzip. One object must not be used by two threads at
// once; callers that share one guard it themselves.
class ZipArchive {
public:
    struct Entry {
        std::string name; // as stored, "/" between the parts
        std::uint64_t size = 0;
        bool directory = false; // the name ends with "/"
        bool symlink = false;   // stored with the mode of a symbolic link
        // The Unix file mode (type and permission bits) when the archive was made on a Unix
        // system and records one.
        std::optional<std::uint32_t> unixMode;
    };

private:
    // Lets only this class construct, while std::make_unique can still reach the constructors.
    struct Token {
        explicit Token() = default;
    };

public:
    // Reads one entry's uncompressed bytes block by block. It must not outlive its archive.
    class Reader {
    public:
        Reader(Token, zip_file* file) : file_(file) {}
        ~Reader();
        Reader(const Reader&) = delete;
        Reader& operator=(const Reader&) = delete;
        // Up to `size` bytes into the buffer; 0 at the end of the entry, -1 on a failure (a
        // damaged entry or a checksum mismatch; see error()).
        std::int64_t read(void* buffer, std::size_t size);
        const std::string& error() const { return error_; }

    private:
        zip_file* file_;
        std::string error_;
    };

    // None when the file is missing, not a readable archive, or holds one name twice; the reason
    // goes to *error. The local headers are not compared with the central directory, so archives
    // written to a stream (sizes and checksums in data descriptors after the data) open too;
    // every entry's checksum is still checked when it is read to its end.
    static std::unique_ptr<ZipArchive> open(const std::string& path, std::string* error = nullptr);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    std::size_t entryCount() const { return count_; }
    std::optional<Entry> entry(std::size_t index) const;
    // The index of the entry with exactly this name.
    std::optional<std::size_t> find(const std::string& name) const;
    // The whole entry; none when it cannot be read or is larger than maxBytes.
    std::optional<std::vector<std::uint8_t>> read(std::size_t index, std::uint64_t maxBytes,
                                                  std::string* error = nullptr) const;
    std::unique_ptr<Reader> openEntry(std::size_t index, std::string* error = nullptr) const;

    ZipArchive(Token, zip* archive, std::size_t count) : archive_(archive), count_(count) {}

private:
    zip* archive_;
    std::size_t count_;
};

} // namespace quarn
