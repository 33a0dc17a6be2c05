/*
 * Reads, writes, copies, lists and deletes files, downloads them over HTTP and unpacks ZIP
 * archives. Most calls turn the caller's path into a full one through Debugger::getFullPath; the
 * `direct` overloads, downloadFile and extractZip take paths as they stand. Whole-file writes,
 * copies and unpacked entries go through an AtomicWriter and are committed as the last step, while
 * appends go straight into the target. In a packed program, reads, sizes and recursive listings of
 * something missing below the base path turn to the application archive, opened on first use. That
 * archive and the hosting settings are shared by the whole process, each under its own mutex.
 */
#include "util/FileManager.h"

#include "platform/HttpClient.h"
#include "platform/ZipArchive.h"
#include "util/AtomicWriter.h"
#include "util/Debugger.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <iostream>
#include <memory>
#include <mutex>
#include <set>
#include <utility>

namespace quarn {

// Progress of downloadFile: zero at its start, then the size already present when resuming, then
// each size the HTTP client reports. There is one counter for the process, so simultaneous
// downloads share it.
std::atomic<std::int64_t> FileManager::bytesDownloaded{0};
// Progress of extractZip: zero at its start, then raised by each block once it is written. Bytes
// of an entry that fails halfway stay counted.
std::atomic<std::int64_t> FileManager::bytesExtracted{0};

namespace {

namespace fs = std::filesystem;

// With `direct` the path is left alone, so a relative one is taken from the working directory
// instead of the base path.
std::string resolve(const std::string& path, bool direct) {
    return direct ? path : Debugger::getFullPath(path);
}

// Closes a descriptor when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now and tells whether the close succeeded (it may report a late write error).
    bool close() {
        // The member becomes -1 before the close, so the destructor cannot close the same number
        // again after another thread has been given it. A second call finds -1 and returns true.
        const int fd = std::exchange(fd_, -1);
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

// Reads a whole regular file, refusing one of MAX_READ_SIZE bytes or more (also when it grows
// past that while being read). Devices and pipes are refused: they could block or never end.
template <typename Buffer>
std::optional<Buffer> readWhole(const std::string& path) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    // fstat looks at the file that was opened, not at the name, so the checks hold for the very
    // file read below even if the name is replaced meanwhile.
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_size >= FileManager::MAX_READ_SIZE) {
        return std::nullopt;
    }
    Buffer buffer;
    // The reported size is only a hint for the allocation. The loop reads until read() returns 0,
    // so a file that grows, or that reports size 0 as those under /proc do, is still read to its
    // end.
    buffer.reserve(static_cast<std::size_t>(info.st_size));
    char block[FileManager::BUFFER_SIZE];
    for (;;) {
        const ssize_t n = ::read(fd.get(), block, sizeof block);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return std::nullopt;
        }
        if (n == 0) {
            return buffer;
        }
        // Tested before the block is added, so the buffer never reaches the limit: MAX_READ_SIZE -
        // 1 bytes pass, one byte more is refused.
        if (static_cast<std::int64_t>(buffer.size()) + n >= FileManager::MAX_READ_SIZE) {
            return std::nullopt;
        }
        buffer.insert(buffer.end(), block, block + n);
    }
}

// Every line followed by "\n"; "\n", "\r" and "\r\n" all end a line, and a last line without
// a line end still gets one.
std::string normaliseLines(const std::string& raw) {
    std::string text;
    text.reserve(raw.size() + 1);
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '\r') {
            // The "\n" of a "\r\n" pair is skipped here so that the pair yields one line end.
            // "a\r\nb\rc" becomes "a\nb\nc", and the step after the loop makes it "a\nb\nc\n".
            if (i + 1 < raw.size() && raw[i + 1] == '\n') {
                ++i;
            }
            text += '\n';
        } else {
            text += c;
        }
    }
    // Empty input stays empty instead of turning into one blank line.
    if (!text.empty() && text.back() != '\n') {
        text += '\n';
    }
    return text;
}

bool replaceFile(const std::string& path, const void* data, std::size_t size,
                 std::optional<mode_t> mode = std::nullopt) {
    AtomicWriter writer(path, mode);
    // A failed write skips the commit, so incomplete data is not put in the target's place.
    return writer.write(data, size) && writer.commit();
}

bool appendTo(const std::string& path, const void* data, std::size_t size) {
    // O_APPEND moves each write to the current end of the file, so two appenders do not overwrite
    // each other. The data goes straight into the target: a failure halfway can leave part of it
    // there, and the result counts the close as well.
    Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666));
    return fd.get() >= 0 && AtomicWriter::writeAll(fd.get(), data, size) && fd.close();
}

// True for a relative path that stays inside the folder it is read from.
bool staysInside(const std::string& name) {
    if (name.empty() || name.front() == '/') {
        return false;
    }
    // Parts are compared whole: "a..b" passes, while "a/../b" is refused although it would end up
    // inside the folder again.
    for (const auto& part : fs::path(name)) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

// The application archive, opened once and shared by every thread under one lock. It is a ZIP
// file ("<program>.zip" beside the program, or the configured one), or, when that is a folder or
// no such ZIP lies beside the program, the program's own folder: the game's folder as the build
// assembles it and the launcher installs it.
struct ApplicationArchive {
    // Guards every field below. It is held through a whole read, because all threads use the same
    // ZipArchive object and setApplicationArchive may drop it.
    std::mutex mutex;
    std::string configured; // empty: beside the program
    bool opened = false;
    std::unique_ptr<ZipArchive> zip;
    std::string folder; // set when the archive is a folder

    static fs::path program() {
        std::error_code error;
        fs::path path = fs::read_symlink("/proc/self/exe", error);
        return error ? fs::path() : path;
    }

    // The caller must hold the mutex. At most one of `zip` and `folder` is set afterwards; when
    // neither is, reads return nothing.
    void openOnce() {
        if (opened) {
            return;
        }
        // Set before the attempt, so a failure is remembered too: later reads do not try again
        // until setApplicationArchive clears the flag.
        opened = true;
        std::error_code error;
        if (!configured.empty()) {
            if (fs::is_directory(configured, error)) {
                folder = configured;
            } else {
                zip = ZipArchive::open(configured);
            }
            return;
        }
        const fs::path self = program();
        if (self.empty()) {
            return;
        }
        // For a program "/opt/game/run" this looks for "/opt/game/run.zip" and otherwise takes the
        // folder "/opt/game". A ZIP that exists but cannot be opened does not lead to the folder;
        // the archive then stays unavailable.
        const std::string beside = self.string() + ".zip";
        if (fs::exists(beside, error)) {
            zip = ZipArchive::open(beside);
        } else {
            folder = self.parent_path().string();
        }
    }

    // The archive's folder, when the archive is one.
    std::optional<std::string> getFolder() {
        std::lock_guard<std::mutex> guard(mutex);
        openOnce();
        if (folder.empty()) {
            return std::nullopt;
        }
        return folder;
    }

    template <typename Buffer>
    std::optional<Buffer> read(const std::string& name) {
        std::lock_guard<std::mutex> guard(mutex);
        openOnce();
        if (!folder.empty()) {
            // The name is appended to the folder, so it has to stay below it; in a ZIP it only
            // serves to look up an entry.
            return staysInside(name) ? readWhole<Buffer>(folder + "/" + name) : std::nullopt;
        }
        if (!zip) {
            return std::nullopt;
        }
        const auto index = zip->find(name);
        if (!index) {
            return std::nullopt;
        }
        // One below MAX_READ_SIZE, the largest size readWhole accepts, so that a file meets the
        // same limit in a ZIP as in a folder.
        auto bytes = zip->read(*index, FileManager::MAX_READ_SIZE - 1);
        if (!bytes) {
            return std::nullopt;
        }
        return Buffer(bytes->begin(), bytes->end());
    }
};

ApplicationArchive& applicationArchive() {
    // Created on the first call; the language makes that initialisation safe when several threads
    // arrive at once.
    static ApplicationArchive archive;
    return archive;
}

// Settings of the file-hosting service.
struct HostedService {
    std::mutex mutex;
    std::string site;
    std::string server;
};

HostedService& hostedService() {
    static HostedService service;
    return service;
}

// Anything at the full path counts as existing, folders included. A file below the base path
// therefore takes precedence over the shipped one of the same name, and a folder of that name
// makes the read fail without asking the archive.
bool fallsBackToArchive(const std::string& path) {
    return Debugger::isPacked() && !FileManager::fileExists(path);
}

bool isDirectory(const std::string& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

// Returns nothing when the path is no folder or the walk fails, and an empty list for an empty
// folder. File names come back sorted; folder names keep the order the file system gives.
std::optional<FileManager::Names> listEntries(const std::string& path, bool directories) {
    std::error_code error;
    if (!fs::is_directory(path, error)) {
        return std::nullopt;
    }
    FileManager::Names names;
    fs::directory_iterator it(path, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        std::error_code ignored;
        // status() follows symbolic links, so a link to a file is listed as a file. A link that
        // leads nowhere is neither kind and is left out without failing the listing.
        const fs::file_status status = it->status(ignored);
        if (directories ? fs::is_directory(status) : fs::is_regular_file(status)) {
            names.push_back(it->path().filename().string());
        }
    }
    if (error) {
        return std::nullopt;
    }
    if (!directories) {
        std::sort(names.begin(), names.end());
    }
    return names;
}

// Removes everything below the directory, depth first, without following symbolic links (a
// link is removed, never what it points to).
bool removeBelow(const fs::path& directory) {
    std::error_code error;
    // The entries are collected before the first removal, since a directory iterator gives no firm
    // promise about entries that change while it walks.
    std::vector<fs::path> children;
    fs::directory_iterator it(directory, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        children.push_back(it->path());
    }
    if (error) {
        return false;
    }
    for (const fs::path& child : children) {
        const fs::file_status status = fs::symlink_status(child, error);
        if (error) {
            return false;
        }
        if (fs::is_directory(status) && !removeBelow(child)) {
            return false;
        }
        // remove() returns false without an error when the entry has already gone; that counts as
        // a failure too. The first failure ends the whole removal, and what was deleted before it
        // stays deleted.
        if (!fs::remove(child, error) || error) {
            return false;
        }
    }
    return true;
}

void reportDownloadError(const std::string& text) {
    std::cerr << "FileManager.downloadFile: " << text << std::endl;
}

std::string percentEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string encoded;
    // The bytes must be unsigned: a negative char would be invalid for isalnum and would index
    // outside the digits. A space, 0x20, gives the digits 2 and 0, so "%20"; a slash, 0x2F, gives
    // "%2F" and cannot add a path level.
    for (const unsigned char c : text) {
        if (std::isalnum(c) != 0 || c == '-' || c == '.' || c == '_' || c == '~') {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += hex[c >> 4];
            encoded += hex[c & 15];
        }
    }
    return encoded;
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a replacement that contains `from` is not
    // replaced again: "a" to "aa" in "ba" gives "baa" and stops. `from` must not be empty, since
    // an empty string is found at each position and the loop would not end.
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// Refuses names that could leave the target folder: absolute names, drive names, any ".."
// part between slashes or backslashes, and empty names.
bool isConfinedEntryName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\') {
        return false;
    }
    if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) {
        return false;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = name.find_first_of("/\\", start);
        // Compares the whole part between two separators. For "a/../b" the parts are "a" (0 to 1)
        // and ".." (2 to 4), which is refused; "a..b" passes. Backslashes separate only in this
        // check: extractEntry splits at slashes, so "a\b" becomes a single file name.
        if (name.compare(start, end == std::string::npos ? std::string::npos : end - start, "..") ==
            0) {
            return false;
        }
        if (end == std::string::npos) {
            return true;
        }
        start = end + 1;
    }
}

// Creates the folders of `parts` one by one below `root`. A part that exists as a symbolic
// link (or as anything but a folder) stops it, so nothing can be led outside the root.
bool makeConfinedFolders(const fs::path& root, const std::vector<std::string>& parts,
                         fs::path& made) {
    made = root;
    for (const std::string& part : parts) {
        made /= part;
        struct stat info {};
        // lstat shows a link as a link, where stat would show the folder behind it and let it pass
        // the test below.
        if (::lstat(made.c_str(), &info) != 0) {
            // EEXIST is accepted because another thread or process may have made the folder since
            // the first lstat. The second lstat then fills `info` for whatever is there now, so it
            // goes through the same folder test.
            if (errno != ENOENT || (::mkdir(made.c_str(), 0777) != 0 && errno != EEXIST) ||
                ::lstat(made.c_str(), &info) != 0) {
                return false;
            }
        }
        if (!S_ISDIR(info.st_mode)) {
            return false;
        }
    }
    return true;
}

bool refuseEntry(const std::string& name, const std::string& why) {
    Debugger::println("FileManager.extractZip: refused entry \"" + name + "\": " + why,
                      Debugger::ERROR);
    return false;
}

// The process's file mode creation mask, as the kernel reports it; reading it this way leaves it
// untouched for other threads (umask() can only be read by setting it).
mode_t currentUmask() {
    FILE* status = std::fopen("/proc/self/status", "re");
    // The value used when the status file cannot be opened or has no "Umask:" line; a failed
    // sscanf leaves it untouched. %o reads octal, so "0022" gives 022.
    unsigned mask = 022;
    if (status != nullptr) {
        char line[256];
        while (std::fgets(line, sizeof line, status) != nullptr) {
            if (std::sscanf(line, "Umask: %o", &mask) == 1) {
                break;
            }
        }
        std::fclose(status);
    }
    return static_cast<mode_t>(mask & 0777);
}

// The permissions of a file unpacked from an entry with this Unix mode: its read, write and
// execute bits under the umask, so that a program stays a program. Set-user-id, set-group-id and
// sticky bits are dropped and nobody but the owner and the group may write; the owner can always
// read and replace the file, so the next update can too.
mode_t unpackedMode(std::uint32_t entryMode, mode_t umask) {
    // With a umask of 022, an entry mode of 04775 loses its set-user-id bit to become 0775 and
    // ends as 0755, and 0444 gains owner write and ends as 0644. With a umask of 0, 0777 still
    // ends as 0775.
    return static_cast<mode_t>(((entryMode & 0777) | 0600) & ~umask & ~mode_t{0002});
}

bool setUnpackedMode(const fs::path& file, std::uint32_t entryMode, mode_t umask) {
    // The mode is set through a descriptor opened with O_NOFOLLOW, so a link that has taken the
    // file's name makes this fail instead of changing the link's target. fchmod ignores the umask,
    // which is why unpackedMode applies it.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool set = ::fchmod(fd, unpackedMode(entryMode, umask)) == 0;
    ::close(fd);
    return set;
}

// Unpacks one entry below `root`. `room` is what the archive may still unpack; it is lowered here
// and carried from entry to entry by extractZip. False ends the whole extraction.
bool extractEntry(const ZipArchive& zip, std::size_t index, const fs::path& root, mode_t umask,
                  std::int64_t& room) {
    const auto entry = zip.entry(index);
    if (!entry) {
        return false;
    }
    if (!isConfinedEntryName(entry->name)) {
        return refuseEntry(entry->name, "it leads outside the target folder");
    }
    if (entry->symlink) {
        return refuseEntry(entry->name, "symbolic links are not unpacked");
    }
    std::vector<std::string> parts;
    for (std::size_t start = 0; start <= entry->name.size();) {
        // Without a further slash the end becomes the name's size, so the last part is taken and
        // the next start lies past the end. "a//b/" gives "a", "", "b" and "", of which "a" and
        // "b" are kept.
        const std::size_t end = std::min(entry->name.find('/', start), entry->name.size());
        const std::string part = entry->name.substr(start, end - start);
        if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    if (parts.empty()) {
        return true; // "./" or similar: the target folder itself
    }
    // In a file entry the last part is the file's name and is taken off, so that only the parts
    // before it are made as folders. In a folder entry all parts are folders.
    const std::string fileName = entry->directory ? std::string() : parts.back();
    if (!entry->directory) {
        parts.pop_back();
    }
    fs::path folder;
    if (!makeConfinedFolders(root, parts, folder)) {
        return refuseEntry(entry->name, "its folder cannot be made inside the target folder");
    }
    if (entry->directory) {
        return true;
    }
    auto reader = zip.openEntry(index);
    AtomicWriter writer((folder / fileName).string());
    if (!reader || !writer.isOpen()) {
        return false;
    }
    char block[FileManager::BUFFER_SIZE];
    for (;;) {
        const std::int64_t n = reader->read(block, sizeof block);
        if (n < 0) {
            return false;
        }
        if (n == 0) {
            // The commit comes first because setUnpackedMode opens the file by its final name. If
            // setting the mode fails, the file stays in place and the extraction still ends with
            // false. An entry without a Unix mode keeps the permissions the writer gave it.
            if (!writer.commit()) {
                return false;
            }
            return !entry->unixMode || setUnpackedMode(folder / fileName, *entry->unixMode, umask);
        }
        // Counts the bytes that really come out, not a size the archive states, and does so before
        // writing them. With 100 left, a block of 60 leaves 40 and a second block of 60 is
        // refused; filling the room exactly is allowed.
        if (n > room) {
            // The writer's temporary file goes with it; nothing of this entry is left.
            return refuseEntry(entry->name, "the archive unpacks to more than it may");
        }
        room -= n;
        if (!writer.write(block, static_cast<std::size_t>(n))) {
            return false;
        }
        FileManager::bytesExtracted += n;
    }
}

} // namespace

std::optional<std::string> FileManager::readFile(const std::string& path) {
    return readFile(path, false);
}

std::optional<std::string> FileManager::readFile(const std::string& path, bool direct) {
    // Only the form without `direct` may fall back to the archive. Text from either source then
    // gets the same line ends, so the result can differ from the bytes on disk; readBinaryFile
    // returns them unchanged.
    const auto raw = !direct && fallsBackToArchive(path)
                         ? applicationArchive().read<std::string>(path)
                         : readWhole<std::string>(resolve(path, direct));
    if (!raw) {
        return std::nullopt;
    }
    return normaliseLines(*raw);
}

std::optional<FileManager::Bytes> FileManager::readBinaryFile(const std::string& path) {
    return readBinaryFile(path, false);
}

std::optional<FileManager::Bytes> FileManager::readBinaryFile(const std::string& path,
                                                              bool direct) {
    if (!direct && fallsBackToArchive(path)) {
        return applicationArchive().read<Bytes>(path);
    }
    return readWhole<Bytes>(resolve(path, direct));
}

bool FileManager::writeFile(const std::string& path, const std::string& text) {
    return writeFile(path, text, false);
}

bool FileManager::writeFile(const std::string& path, const std::string& text, bool direct) {
    return replaceFile(resolve(path, direct), text.data(), text.size());
}

bool FileManager::writeOwnerOnly(const std::string& path, const std::string& text) {
    // Mode 0600, handed to the writer before any text is written.
    return replaceFile(resolve(path, false), text.data(), text.size(), S_IRUSR | S_IWUSR);
}

bool FileManager::writeBinaryFile(const std::string& path, const Bytes& bytes) {
    return writeBinaryFile(path, bytes, false);
}

bool FileManager::writeBinaryFile(const std::string& path, const Bytes& bytes, bool direct) {
    return replaceFile(resolve(path, direct), bytes.data(), bytes.size());
}

bool FileManager::appendFile(const std::string& path, const std::string& text) {
    return appendFile(path, text, false);
}

// Does not consult the archive: appending to a file that exists only there creates a new file
// holding just this text, and readFile then finds that one instead of the shipped one.
bool FileManager::appendFile(const std::string& path, const std::string& text, bool direct) {
    return appendTo(resolve(path, direct), text.data(), text.size());
}

bool FileManager::appendBinaryFile(const std::string& path, const Bytes& bytes) {
    return appendBinaryFile(path, bytes, false);
}

bool FileManager::appendBinaryFile(const std::string& path, const Bytes& bytes, bool direct) {
    return appendTo(resolve(path, direct), bytes.data(), bytes.size());
}

bool FileManager::copyFile(const std::string& from, const std::string& to) {
    return copyFile(from, to, false);
}

// Holds one block at a time, so MAX_READ_SIZE does not apply here. The source must be a regular
// file on disk, with no fallback to the archive, and its permissions are not passed on to the
// writer.
bool FileManager::copyFile(const std::string& from, const std::string& to, bool direct) {
    Fd source(::open(resolve(from, direct).c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (source.get() < 0 || ::fstat(source.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    AtomicWriter writer(resolve(to, direct));
    char block[BUFFER_SIZE];
    for (;;) {
        const ssize_t n = ::read(source.get(), block, sizeof block);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return false;
        }
        if (n == 0) {
            // Reached only at the end of the source; a read or write error returns earlier,
            // without a commit.
            return writer.commit();
        }
        if (!writer.write(block, static_cast<std::size_t>(n))) {
            return false;
        }
    }
}

bool FileManager::renameFile(const std::string& from, const std::string& to) {
    return renameFile(from, to, false);
}

bool FileManager::renameFile(const std::string& from, const std::string& to, bool direct) {
    // Replaces an existing target file in one step. rename() cannot move between file systems, and
    // no copy is tried in that case.
    return ::rename(resolve(from, direct).c_str(), resolve(to, direct).c_str()) == 0;
}

// Makes a hard link, so both names share one content afterwards: an appendFile through either name
// shows up under both. Both names must lie on the same file system.
bool FileManager::linkFile(const std::string& from, const std::string& to) {
    const std::string target = resolve(to, false);
    // Linked under a writer's temporary name first (a link cannot replace a file), then renamed
    // over the target; a leftover of a kill in between is swept like any writer's.
    const std::string temporary = AtomicWriter::temporaryFor(target);
    if (::link(resolve(from, false).c_str(), temporary.c_str()) != 0) {
        return false;
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    AtomicWriter::sweep(target);
    return true;
}

bool FileManager::deleteFile(const std::string& path) {
    return deleteFile(path, false);
}

bool FileManager::deleteFile(const std::string& path, bool direct) {
    // std::remove also deletes an empty folder, and of a symbolic link it deletes the link, not
    // what it points to.
    return std::remove(resolve(path, direct).c_str()) == 0;
}

bool FileManager::fileExists(const std::string& path) {
    return fileExists(path, false);
}

bool FileManager::fileExists(const std::string& path, bool direct) {
    struct stat info {};
    // True for folders and devices as well; a symbolic link that leads nowhere counts as missing.
    return ::stat(resolve(path, direct).c_str(), &info) == 0;
}

std::optional<std::int64_t> FileManager::getLastModified(const std::string& path) {
    struct stat info {};
    if (::stat(resolve(path, false).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    // Milliseconds since 1970, with finer parts cut off: 1 s and 234567890 ns give 1234. A time
    // before 1970 has negative seconds and positive nanoseconds, so -2 s and 500000000 ns give
    // -1500.
    return static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000;
}

bool FileManager::setLastModified(const std::string& path, std::int64_t millis) {
    const std::string full = resolve(path, false);
    struct stat info {};
    if (::stat(full.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    // Whole seconds rounded down, before 1970 too, so that the nanoseconds are never negative.
    const std::int64_t seconds = millis >= 0 ? millis / 1000 : -((-millis + 999) / 1000);
    timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT; // the time of the last read stays
    times[1].tv_sec = static_cast<time_t>(seconds);
    // For -1500 the seconds are -((1500 + 999) / 1000) = -2, which leaves -1500 + 2000 = 500 ms,
    // or 500000000 ns. For -1000 they are -1, with nothing left over.
    times[1].tv_nsec = static_cast<long>((millis - seconds * 1000) * 1000000);
    return ::utimensat(AT_FDCWD, full.c_str(), times, 0) == 0;
}

bool FileManager::createDirectory(const std::string& path) {
    std::string full = Debugger::getFullPath(path);
    // A trailing separator would make the library report an existing folder after creating it.
    while (full.size() > 1 && full.back() == '/') {
        full.pop_back();
    }
    std::error_code error;
    // True only when a folder was really created, missing parents included; for a folder that
    // already exists create_directories returns false without an error.
    return !full.empty() && fs::create_directories(full, error) && !error;
}

bool FileManager::deleteDirectory(const std::string& path) {
    return deleteDirectory(path, true);
}

bool FileManager::deleteDirectory(const std::string& path, bool deleteSelf) {
    const std::string full = Debugger::getFullPath(path);
    if (!isDirectory(full) || !removeBelow(full)) {
        return false;
    }
    // Works only because removeBelow has emptied the folder: std::remove refuses one that still
    // has entries.
    return !deleteSelf || std::remove(full.c_str()) == 0;
}

std::optional<FileManager::Names> FileManager::listFiles(const std::string& path) {
    return listEntries(Debugger::getFullPath(path), false);
}

std::optional<FileManager::Names> FileManager::listDirectories(const std::string& path) {
    return listEntries(Debugger::getFullPath(path), true);
}

namespace {

// The shipped files of a folder missing below the base path are listed in the program's folder.
std::string listedRoot(const std::string& path) {
    const std::string root = Debugger::getFullPath(path);
    // The path is going to be appended to the program's folder, so it must stay inside it. With
    // "/opt/game" and "maps" the result is "/opt/game/maps". When the archive is a ZIP, getFolder
    // returns nothing and the missing root is kept, so the listing fails.
    if (Debugger::isPacked() && !isDirectory(root) && staysInside(path)) {
        if (const auto folder = applicationArchive().getFolder()) {
            return *folder + "/" + path;
        }
    }
    return root;
}

// The size of a shipped file missing below the base path, from the program's folder.
std::string sizedFile(const std::string& path) {
    const std::string full = Debugger::getFullPath(path);
    // A file that exists only in a ZIP archive keeps its missing full path here, so getFileSize
    // returns 0 for it although readFile can read it.
    if (fallsBackToArchive(path) && staysInside(path)) {
        if (const auto folder = applicationArchive().getFolder()) {
            return *folder + "/" + path;
        }
    }
    return full;
}

} // namespace

std::optional<FileManager::Names> FileManager::listAllFiles(const std::string& path) {
    const std::string root = listedRoot(path);
    auto files = listEntries(root, false);
    const auto top = listEntries(root, true);
    // Only a root that cannot be listed fails the call; a folder further down that cannot be
    // listed is passed over in the loop.
    if (!files || !top) {
        return std::nullopt;
    }
    // Folders already walked, by device and inode, so that linked folders cannot loop.
    std::set<std::pair<dev_t, ino_t>> seen;
    const auto firstVisit = [&seen](const std::string& folder) {
        struct stat info {};
        // False when the folder was seen before and also when stat fails, so a folder that has
        // vanished since it was listed is skipped.
        return ::stat(folder.c_str(), &info) == 0 && seen.emplace(info.st_dev, info.st_ino).second;
    };
    // Records the root itself, so a link further down that points back to it is not walked again.
    firstVisit(root);
    // The queue makes the walk go level by level: the root's files come first, then those of each
    // folder. Names are relative to `path`, so file "x" in folder "a" is listed as "a/x".
    std::deque<std::string> queue(top->begin(), top->end());
    while (!queue.empty()) {
        const std::string relative = std::move(queue.front());
        queue.pop_front();
        const std::string folder = root + "/" + relative;
        if (!firstVisit(folder)) {
            continue;
        }
        if (const auto names = listEntries(folder, false)) {
            for (const std::string& name : *names) {
                files->push_back(relative + "/" + name);
            }
        }
        if (const auto folders = listEntries(folder, true)) {
            for (const std::string& name : *folders) {
                queue.push_back(relative + "/" + name);
            }
        }
    }
    return files;
}

std::int64_t FileManager::getFileSize(const std::string& path) {
    struct stat info {};
    const std::string full = sizedFile(path);
    if (::stat(full.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        // A missing file, a folder and an empty file all give 0, so the result cannot tell them
        // apart.
        return 0;
    }
    return static_cast<std::int64_t>(info.st_size);
}

std::int64_t FileManager::getCombinedSize(const std::string& directory,
                                          const std::optional<Names>& names) {
    std::int64_t total = 0;
    if (names) {
        for (const std::string& name : *names) {
            // Takes names relative to `directory`, as listFiles and listAllFiles return them for
            // that folder. A name that is missing adds 0.
            total += getFileSize(directory + "/" + name);
        }
    }
    return total;
}

std::optional<std::string> FileManager::readFileFromURL(const std::string& url) {
    if (url.empty()) {
        return std::nullopt;
    }
    auto text = HttpClient::getText(url, MAX_URL_TEXT_SIZE);
    if (text) {
        // Joins all lines into one: "a\r\nb" becomes "ab". resolveHostedLink searches this text,
        // so an assignment broken over two lines is still found there.
        std::erase_if(*text, [](char c) { return c == '\r' || c == '\n'; });
    }
    return text;
}

bool FileManager::downloadFile(const std::string& url, const std::string& target, bool resume) {
    bytesDownloaded = 0;
    std::optional<std::string> address = url;
    {
        auto& service = hostedService();
        std::unique_lock<std::mutex> guard(service.mutex);
        const bool hosted = !service.site.empty() && url.rfind(service.site, 0) == 0;
        // Released before resolveHostedLink, which locks the same mutex again; std::mutex is not
        // recursive, so keeping it would block this thread for good. It also keeps the lock from
        // being held during a network request.
        guard.unlock();
        if (hosted) {
            address = resolveHostedLink(url);
        }
    }
    if (!address || address->empty() || target.empty()) {
        reportDownloadError("no address or no target for " + url);
        return false;
    }

    HttpClient::Request request;
    request.url = *address;
    request.maxBodySize = MAX_DOWNLOAD_SIZE;
    if (resume) {
        struct stat info {};
        if (::stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            // The size already there is where the rest has to start: with 1000 bytes present,
            // bytes 0 to 999 are kept and the request begins at 1000.
            request.rangeFrom = static_cast<std::int64_t>(info.st_size);
        }
        bytesDownloaded = request.rangeFrom;
    }

    std::string refusal;
    const auto check = [&](const HttpReply& reply) {
        // Status 206 means the server sends only the requested rest; with other statuses the
        // length is taken as that of the whole file. With 1000 bytes present and a stated length
        // of 500, a 206 is checked as 1500 and a 200 as 500.
        const std::int64_t start = reply.status == 206 ? request.rangeFrom : 0;
        if (reply.contentType.empty() || reply.contentType.rfind("text/", 0) == 0) {
            refusal = "the reply is not a file (content type \"" + reply.contentType + "\")";
        } else if (reply.contentLength < 0) {
            refusal = "the reply does not state its length";
        } else if (start + reply.contentLength >= MAX_DOWNLOAD_SIZE) {
            refusal = "the file would be larger than " + std::to_string(MAX_DOWNLOAD_SIZE);
        }
        return refusal.empty();
    };
    const HttpResult result = HttpClient::getToFile(
        request, target, check, [](std::int64_t size) { bytesDownloaded = size; });
    if (!result.ok) {
        // `refusal` is filled only by the check above, so when it is empty the failure came from
        // the HTTP client and its own text is reported.
        reportDownloadError(refusal.empty() ? result.error : *address + ": " + refusal);
    }
    return result.ok;
}

bool FileManager::extractZip(const std::string& archive, const std::string& directory) {
    return extractZip(archive, directory, MAX_EXTRACT_SIZE);
}

// Entries are unpacked in archive order and the first one that fails ends the call; files and
// folders made before it stay in the target folder.
bool FileManager::extractZip(const std::string& archive, const std::string& directory,
                             std::int64_t limit) {
    bytesExtracted = 0;
    if (archive.empty() || directory.empty()) {
        return false;
    }
    std::error_code error;
    if (!isDirectory(directory)) {
        fs::create_directories(directory, error);
    }
    // Asks again instead of looking at `error`, so a folder made by someone else in the meantime
    // is accepted.
    if (!isDirectory(directory)) {
        return false;
    }
    const auto zip = ZipArchive::open(archive);
    if (!zip) {
        return false;
    }
    const fs::path root(directory);
    // A negative limit counts as 0, which still lets folders and empty files through.
    std::int64_t room = std::max<std::int64_t>(limit, 0);
    const mode_t umask = currentUmask();
    for (std::size_t i = 0; i < zip->entryCount(); ++i) {
        if (!extractEntry(*zip, i, root, umask, room)) {
            return false;
        }
    }
    return true;
}

// An empty site turns the lookup in downloadFile off; an empty server makes resolveHostedLink
// return nothing.
void FileManager::setHostedService(const std::string& site, const std::string& server) {
    auto& service = hostedService();
    std::lock_guard<std::mutex> guard(service.mutex);
    service.site = site;
    service.server = server;
}

std::optional<std::string> FileManager::resolveHostedLink(const std::string& link) {
    const std::string name = "FileManager.resolveHostedLink: ";
    Debugger::println(name + link, Debugger::DEBUG);
    const auto page = readFileFromURL(link);
    if (!page) {
        return std::nullopt;
    }
    const std::string opening = "location=\"";
    const std::size_t start = page->find(opening);
    // A missing opening is passed on as npos, so the one test below covers both a missing start
    // and a missing end.
    const std::size_t end =
        start == std::string::npos ? start : page->find("\";", start + opening.size());
    if (end == std::string::npos) {
        return std::nullopt;
    }
    const std::string location = page->substr(start + opening.size(), end - start - opening.size());
    Debugger::println(name + location, Debugger::DEBUG);

    std::vector<std::string> fields;
    for (std::size_t from = 0;;) {
        const std::size_t bar = location.find('|', from);
        // Without a further bar, the length npos takes the rest of the text. Empty fields in the
        // middle are kept, so the positions hold: "x|12|id|name|a|b|c" gives seven fields, with
        // "12" at index 1, "id" at 2 and "name" at 3.
        fields.push_back(location.substr(from, bar == std::string::npos ? bar : bar - from));
        if (bar == std::string::npos) {
            break;
        }
        from = bar + 1;
    }
    while (!fields.empty() && fields.back().empty()) {
        fields.pop_back(); // trailing empty fields do not count
    }
    // The server number becomes part of a host name: digits only.
    if (fields.size() != 7 || fields[1].empty() || fields[1].size() > 6 ||
        !std::all_of(fields[1].begin(), fields[1].end(),
                     [](unsigned char c) { return std::isdigit(c) != 0; })) {
        return std::nullopt;
    }
    std::string server;
    {
        auto& service = hostedService();
        std::lock_guard<std::mutex> guard(service.mutex);
        // A copy, so the placeholder is filled in locally and the stored setting keeps it for the
        // next link.
        server = service.server;
    }
    if (server.empty()) {
        return std::nullopt;
    }
    std::string path = HOSTED_DOWNLOAD_PATH;
    replaceAll(server, "{server}", fields[1]);
    // percentEncode turns braces into "%7B" and "%7D", so an id that contains "{name}" is not
    // mistaken for the placeholder replaced next.
    replaceAll(path, "{id}", percentEncode(fields[2]));
    replaceAll(path, "{name}", percentEncode(fields[3]));
    const std::string address = server + path;
    Debugger::println(name + address, Debugger::DEBUG);
    return address;
}

void FileManager::setApplicationArchive(const std::string& path) {
    auto& archive = applicationArchive();
    std::lock_guard<std::mutex> guard(archive.mutex);
    archive.configured = path;
    // Clearing the flag and both results makes the next read open the archive anew from
    // `configured`; an empty path goes back to looking beside the program. The lock makes this
    // wait for a read in progress.
    archive.opened = false;
    archive.zip.reset();
    archive.folder.clear();
}

} // namespace quarn
