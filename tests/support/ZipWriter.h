#pragma once

// Builds ZIP fixtures for tests with libzip. Entry names are stored exactly as given (libzip does
// not clean them), so hostile names such as "../x" can be written on purpose.
//
//     ZipWriter zip;
//     zip.file("data/a.txt", "hello").directory("empty/").symlink("link", "/etc");
//     ASSERT_TRUE(zip.write(path));

#include <zip.h>

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quarn::test {

class ZipWriter {
public:
    ZipWriter& file(std::string name, std::string content, bool stored = false) {
        entries_.push_back(
            {std::move(name), std::move(content), Kind::File, stored, std::nullopt, 0});
        return *this;
    }
    ZipWriter& directory(std::string name) {
        entries_.push_back({std::move(name), {}, Kind::Directory, false, std::nullopt, 0});
        return *this;
    }
    // An entry with the mode of a symbolic link whose content is the link's target.
    ZipWriter& symlink(std::string name, std::string target) {
        entries_.push_back(
            {std::move(name), std::move(target), Kind::Symlink, true, std::nullopt, 0});
        return *this;
    }

    // The external attributes of the entry added last: the system it was made on and, for
    // ZIP_OPSYS_UNIX, the file mode in the upper 16 bits.
    ZipWriter& attributes(std::uint8_t system, std::uint32_t external) {
        entries_.back().system = system;
        entries_.back().external = external;
        return *this;
    }
    // The Unix file mode of the entry added last, such as S_IFREG | 0755.
    ZipWriter& mode(std::uint32_t unixMode) { return attributes(ZIP_OPSYS_UNIX, unixMode << 16); }

    // Writes the archive (replacing the file); false when libzip refuses anything.
    bool write(const std::string& path) const {
        int code = 0;
        zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        if (archive == nullptr) {
            return false;
        }
        for (const Entry& entry : entries_) {
            if (!add(archive, entry)) {
                zip_discard(archive);
                return false;
            }
        }
        return zip_close(archive) == 0;
    }

private:
    enum class Kind { File, Directory, Symlink };
    struct Entry {
        std::string name;
        std::string content;
        Kind kind;
        bool stored;
        std::optional<std::uint8_t> system = std::nullopt;
        std::uint32_t external = 0;
    };

    static bool add(zip_t* archive, const Entry& entry) {
        if (entry.kind == Kind::Directory) {
            return zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_UTF_8) >= 0;
        }
        // libzip copies nothing until zip_close, so the buffer must live as long as the
        // archive: the fixture keeps its entries until write() returns.
        zip_source_t* source =
            zip_source_buffer(archive, entry.content.data(), entry.content.size(), 0);
        if (source == nullptr) {
            return false;
        }
        const zip_int64_t index =
            zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            return false;
        }
        if (entry.stored && zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                                     ZIP_CM_STORE, 0) != 0) {
            return false;
        }
        if (entry.system) {
            return zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0,
                                                    *entry.system, entry.external) == 0;
        }
        if (entry.kind == Kind::Symlink) {
            const zip_uint32_t mode = S_IFLNK | 0777;
            return zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0,
                                                    ZIP_OPSYS_UNIX, mode << 16) == 0;
        }
        return true;
    }

    std::vector<Entry> entries_;
};

} // namespace quarn::test
