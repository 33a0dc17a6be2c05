#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quarn {

// The one place where both programs touch files. Relative paths start at the base path of
// Debugger (unset: the working directory); the forms with a trailing `direct` flag take the
// path as passed when the flag is true. Every operation reports failure by its result (none,
// false or 0) and never throws.
//
// Operations that replace a file's content (writeFile, writeOwnerOnly, writeBinaryFile, copyFile
// and the files unpacked by extractZip) write a temporary file beside the target and rename it
// over the old one, so an interrupted write never leaves half a file behind.
//
// In the packed program the two whole-file readers fall back to the application archive, a
// read-only ZIP of the shipped files beside the program ("<program>.zip"), when a relative file
// is missing below the base path.
class FileManager {
public:
    using Bytes = std::vector<std::uint8_t>;
    using Names = std::vector<std::string>;

    // The block size of copying, downloading and unpacking.
    static constexpr std::size_t BUFFER_SIZE = 65536;
    // Files read whole must be smaller than this (2^31 bytes).
    static constexpr std::int64_t MAX_READ_SIZE = std::int64_t{1} << 31;
    // A text fetched by readFileFromURL must not be longer than this.
    static constexpr std::size_t MAX_URL_TEXT_SIZE = std::size_t{16} << 20;
    // A downloaded file (resumed part included) must be smaller than this.
    static constexpr std::int64_t MAX_DOWNLOAD_SIZE = std::int64_t{1} << 31;
    // What an archive may unpack to when its caller knows no size of its own (2^32 bytes).
    static constexpr std::int64_t MAX_EXTRACT_SIZE = std::int64_t{1} << 32;
    // The download path on the file-hosting service's servers; "{id}" and "{name}" are replaced
    // by the file's id and name from the hosted page.
    static constexpr const char* HOSTED_DOWNLOAD_PATH = "/download/{id}/{name}";

    // Progress of the current download and unpacking, written by the thread doing it and read
    // by anyone (the launcher's progress bar).
    static std::atomic<std::int64_t> bytesDownloaded;
    static std::atomic<std::int64_t> bytesExtracted;

    FileManager() = delete;

    // Reading and writing.
    static std::optional<std::string> readFile(const std::string& path);
    static std::optional<std::string> readFile(const std::string& path, bool direct);
    static std::optional<Bytes> readBinaryFile(const std::string& path);
    static std::optional<Bytes> readBinaryFile(const std::string& path, bool direct);
    static bool writeFile(const std::string& path, const std::string& text);
    static bool writeFile(const std::string& path, const std::string& text, bool direct);
    // writeFile for a file that only its owner may read and write (rw-------), whatever the
    // replaced file's permissions were; the file has them from its creation on.
    static bool writeOwnerOnly(const std::string& path, const std::string& text);
    static bool writeBinaryFile(const std::string& path, const Bytes& bytes);
    static bool writeBinaryFile(const std::string& path, const Bytes& bytes, bool direct);
    static bool appendFile(const std::string& path, const std::string& text);
    static bool appendFile(const std::string& path, const std::string& text, bool direct);
    static bool appendBinaryFile(const std::string& path, const Bytes& bytes);
    static bool appendBinaryFile(const std::string& path, const Bytes& bytes, bool direct);
    static bool copyFile(const std::string& from, const std::string& to);
    static bool copyFile(const std::string& from, const std::string& to, bool direct);
    static bool renameFile(const std::string& from, const std::string& to);
    static bool renameFile(const std::string& from, const std::string& to, bool direct);
    // Gives the file a second name, in place of whatever had that name, in one step, while it
    // keeps its first one; false where the file system has no hard links.
    static bool linkFile(const std::string& from, const std::string& to);
    static bool deleteFile(const std::string& path);
    static bool deleteFile(const std::string& path, bool direct);
    static bool fileExists(const std::string& path);
    static bool fileExists(const std::string& path, bool direct);
    // The time of a regular file's last change, in milliseconds since 1970 (UTC); none when
    // there is no such file.
    static std::optional<std::int64_t> getLastModified(const std::string& path);
    // Gives a regular file that time of its last change; false when it cannot.
    static bool setLastModified(const std::string& path, std::int64_t millis);

    // Directories and sizes (relative paths only).
    static bool createDirectory(const std::string& path);
    static bool deleteDirectory(const std::string& path);
    static bool deleteDirectory(const std::string& path, bool deleteSelf);
    static std::optional<Names> listFiles(const std::string& path);
    static std::optional<Names> listDirectories(const std::string& path);
    static std::optional<Names> listAllFiles(const std::string& path);
    static std::int64_t getFileSize(const std::string& path);
    static std::int64_t getCombinedSize(const std::string& directory,
                                        const std::optional<Names>& names);

    // Network and archive. The download target, the archive and the unpacking folder are used
    // as passed (no base path).
    static std::optional<std::string> readFileFromURL(const std::string& url);
    static bool downloadFile(const std::string& url, const std::string& target, bool resume);
    // Unpacks every entry of the archive below the folder; fails, leaving what was unpacked so
    // far, at the first entry that is damaged or would land outside the folder, or once the bytes
    // written would pass `limit` (MAX_EXTRACT_SIZE without one). A file whose entry records a
    // Unix mode keeps its permission bits under the umask (a program stays executable), never
    // set-user-id, set-group-id or writable by others.
    static bool extractZip(const std::string& archive, const std::string& directory);
    static bool extractZip(const std::string& archive, const std::string& directory,
                           std::int64_t limit);

    // The file-hosting service whose links downloadFile resolves: addresses beginning with
    // `site` are hosted pages; `server` is the download server's address with "{server}" in
    // place of the server number. An empty site (the default) turns the resolution off.
    static void setHostedService(const std::string& site, const std::string& server);
    // The direct download address behind a hosted page; none when it cannot be found.
    static std::optional<std::string> resolveHostedLink(const std::string& link);

    // Replaces the application archive's location (empty: "<program>.zip" beside the program).
    static void setApplicationArchive(const std::string& path);
};

} // namespace quarn
