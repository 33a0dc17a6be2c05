#include "platform/ZipArchive.h"

#include <zip.h>

#include <sys/stat.h>

#include <unordered_set>

namespace quarn {

namespace {

void setError(std::string* error, std::string text) {
    if (error != nullptr) {
        *error = std::move(text);
    }
}

} // namespace

ZipArchive::Reader::~Reader() {
    if (file_ != nullptr) {
        zip_fclose(file_);
    }
}

std::int64_t ZipArchive::Reader::read(void* buffer, std::size_t size) {
    const zip_int64_t n = zip_fread(file_, buffer, size);
    if (n < 0) {
        error_ = zip_file_strerror(file_);
        return -1;
    }
    return n;
}

std::unique_ptr<ZipArchive> ZipArchive::open(const std::string& path, std::string* error) {
    int code = 0;
    // libzip's consistency check (ZIP_CHECKCONS) would refuse every archive whose local headers
    // leave the sizes to a data descriptor, as a zip tool writing to a pipe makes them.
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (archive == nullptr) {
        zip_error_t reason;
        zip_error_init_with_code(&reason, code);
        setError(error, "ZipArchive: cannot open " + path + ": " + zip_error_strerror(&reason));
        zip_error_fini(&reason);
        return nullptr;
    }
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    // Without the consistency check libzip takes a name stored twice; which of the two entries
    // a reader got would depend on how it looked.
    std::unordered_set<std::string> names;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
        if (name != nullptr && !names.insert(name).second) {
            setError(error, "ZipArchive: " + path + " holds the entry " + name + " twice");
            zip_discard(archive);
            return nullptr;
        }
    }
    return std::make_unique<ZipArchive>(Token{}, archive,
                                        count > 0 ? static_cast<std::size_t>(count) : 0);
}

ZipArchive::~ZipArchive() {
    zip_discard(archive_);
}

std::optional<ZipArchive::Entry> ZipArchive::entry(std::size_t index) const {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (index >= count_ || zip_stat_index(archive_, index, 0, &stat) != 0 ||
        (stat.valid & ZIP_STAT_NAME) == 0) {
        return std::nullopt;
    }
    Entry entry;
    entry.name = stat.name;
    entry.size = (stat.valid & ZIP_STAT_SIZE) != 0 ? stat.size : 0;
    entry.directory = !entry.name.empty() && entry.name.back() == '/';
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive_, index, 0, &system, &attributes) == 0 &&
        system == ZIP_OPSYS_UNIX) {
        const zip_uint32_t mode = attributes >> 16;
        if (mode != 0) { // some writers mark the system but leave the mode out
            entry.unixMode = mode;
        }
        entry.symlink = S_ISLNK(static_cast<mode_t>(mode));
    }
    return entry;
}

std::optional<std::size_t> ZipArchive::find(const std::string& name) const {
    const zip_int64_t index = zip_name_locate(archive_, name.c_str(), ZIP_FL_ENC_GUESS);
    if (index < 0) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(index);
}

std::optional<std::vector<std::uint8_t>> ZipArchive::read(std::size_t index, std::uint64_t maxBytes,
                                                          std::string* error) const {
    const auto info = entry(index);
    if (!info) {
        setError(error, "ZipArchive: no entry " + std::to_string(index));
        return std::nullopt;
    }
    if (info->size > maxBytes) {
        setError(error, "ZipArchive: entry " + info->name + " is too large");
        return std::nullopt;
    }
    auto reader = openEntry(index, error);
    if (!reader) {
        return std::nullopt;
    }
    // The stored size bounds the buffer; libzip stops at it and checks the CRC at the end.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info->size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::int64_t n = reader->read(bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            setError(error, "ZipArchive: cannot read " + info->name + ": " +
                                (n < 0 ? reader->error() : std::string("entry is short")));
            return std::nullopt;
        }
        done += static_cast<std::size_t>(n);
    }
    // A read at the end lets libzip verify the checksum of the whole entry.
    std::uint8_t probe = 0;
    if (reader->read(&probe, 1) != 0) {
        setError(error, "ZipArchive: cannot read " + info->name + ": " + reader->error());
        return std::nullopt;
    }
    return bytes;
}

std::unique_ptr<ZipArchive::Reader> ZipArchive::openEntry(std::size_t index,
                                                          std::string* error) const {
    zip_file_t* file = index < count_ ? zip_fopen_index(archive_, index, 0) : nullptr;
    if (file == nullptr) {
        setError(error, "ZipArchive: cannot open entry " + std::to_string(index) + ": " +
                            zip_strerror(archive_));
        return nullptr;
    }
    return std::make_unique<Reader>(Token{}, file);
}

} // namespace quarn
