/*
 * Stores, loads and deletes one password, in the desktop keyring or in a private file. The
 * constructor asks the session bus once whether the keyring can be used, and that answer holds for
 * the life of the object. load turns to the file when the keyring fails or has no entry, and save
 * does so when the keyring write fails. A successful keyring write deletes the file, so that load
 * can't later come upon an outdated copy.
 */
#include "launcher/CredentialStore.h"

#include "util/Debugger.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#ifdef QUARN_HAVE_LIBSECRET
#include <gio/gio.h>
#include <libsecret/secret.h>
#endif

namespace quarn {

namespace {

#ifdef QUARN_HAVE_LIBSECRET
// Time-out of each question to the bus; a healthy bus answers in a few milliseconds.
constexpr int BUS_TIMEOUT_MS = 1000;
constexpr const char* SERVICE_NAME = "org.freedesktop.secrets";

// Built on the first call and shared by later ones. The zeroed remainder ends the attribute list,
// which libsecret reads up to a null name. Without flags a lookup matches the schema name too, so
// after a change of name existing entries would no longer be found.
const SecretSchema* schema() {
    static const SecretSchema value = [] {
        SecretSchema s{};
        s.name = CredentialStore::SCHEMA_NAME;
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0].name = CredentialStore::ENTRY_ATTRIBUTE;
        s.attributes[0].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
        return s;
    }();
    return &value;
}

// Takes over the error and frees it, so callers must not touch it afterwards; null is allowed.
void logError(const char* what, GError* error) {
    Debugger::println(std::string("CredentialStore: ") + what + ": " +
                          (error != nullptr ? error->message : "unknown error"),
                      Debugger::ERROR);
    if (error != nullptr) {
        g_error_free(error);
    }
}

// Calls a method of the bus itself that takes the service name and returns one boolean.
bool askBus(GDBusConnection* bus, const char* method) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", method,
        g_variant_new("(s)", SERVICE_NAME), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE,
        BUS_TIMEOUT_MS, nullptr, &error);
    if (reply == nullptr) {
        g_clear_error(&error);
        return false;
    }
    // GVariant writes a gboolean, which is an int; a C++ bool would be too small for it.
    gboolean answer = FALSE;
    g_variant_get(reply, "(b)", &answer);
    g_variant_unref(reply);
    return answer != FALSE;
}

// Tells whether the bus could start the service on demand, which NameHasOwner doesn't show for a
// daemon that isn't running yet.
bool activatable(GDBusConnection* bus) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "ListActivatableNames", nullptr, G_VARIANT_TYPE("(as)"), G_DBUS_CALL_FLAGS_NONE,
        BUS_TIMEOUT_MS, nullptr, &error);
    if (reply == nullptr) {
        g_clear_error(&error);
        return false;
    }
    bool found = false;
    GVariantIter* names = nullptr;
    g_variant_get(reply, "(as)", &names);
    const gchar* name = nullptr;
    while (g_variant_iter_loop(names, "&s", &name)) {
        if (std::strcmp(name, SERVICE_NAME) == 0) {
            found = true;
        }
    }
    g_variant_iter_free(names);
    g_variant_unref(reply);
    return found;
}
#endif

} // namespace

// Folder and name are joined as they stand: "user/" gives "user/autologin.secret", while "user"
// would give "userautologin.secret".
CredentialStore::CredentialStore(std::string folder, bool trySecretService)
    : filePath_(std::move(folder) + FILE_NAME) {
    secretService_ = trySecretService && secretServiceAvailable();
}

bool CredentialStore::secretServiceAvailable() {
#ifdef QUARN_HAVE_LIBSECRET
    // Without an address GDBus would try to start a bus of its own; we only use one that runs.
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address == nullptr || *address == '\0') {
        return false;
    }
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (bus == nullptr) {
        g_clear_error(&error);
        return false;
    }
    // A running service is enough; the list of startable ones is fetched only when the first
    // question gives false.
    const bool available = askBus(bus, "NameHasOwner") || activatable(bus);
    g_object_unref(bus);
    return available;
#else
    return false;
#endif
}

std::optional<std::string> CredentialStore::load() const {
#ifdef QUARN_HAVE_LIBSECRET
    if (secretService_) {
        GError* error = nullptr;
        gchar* secret = secret_password_lookup_sync(schema(), nullptr, &error, ENTRY_ATTRIBUTE,
                                                    ENTRY_VALUE, nullptr);
        // The lookup gives null both for a missing entry and for a failure. Only a failure sets
        // the error and is logged; both go on to the file.
        if (secret != nullptr) {
            std::string password(secret);
            secret_password_free(secret);
            return password;
        }
        if (error != nullptr) {
            logError("reading the keyring failed", error);
        }
        // An entry left in the file by a run without the service still counts.
    }
#endif
    return loadFile();
}

bool CredentialStore::save(const std::string& password) const {
#ifdef QUARN_HAVE_LIBSECRET
    if (secretService_) {
        GError* error = nullptr;
        bool stored = false;
        if (password.empty()) {
            secret_password_clear_sync(schema(), nullptr, &error, ENTRY_ATTRIBUTE, ENTRY_VALUE,
                                       nullptr);
            // The call returns FALSE also when there was no entry to remove, so the error decides
            // instead.
            stored = error == nullptr;
        } else {
            stored = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT,
                                                "Quarnhall Launcher automatic login",
                                                password.c_str(), nullptr, &error, ENTRY_ATTRIBUTE,
                                                ENTRY_VALUE, nullptr) != FALSE;
        }
        if (stored) {
            // The keyring now holds the one copy; a file from an earlier run must not linger.
            removeFile();
            return true;
        }
        logError("writing the keyring failed, using the private file", error);
    }
#endif
    if (password.empty()) {
        removeFile();
        return true;
    }
    return saveFile(password);
}

std::optional<std::string> CredentialStore::loadFile() const {
    const int fd = ::open(filePath_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat info {};
    std::optional<std::string> result;
    // Type and size are taken from the open descriptor, so they describe the very file that is
    // read. A size of 4096 bytes passes, 4097 does not.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= MAX_FILE_SIZE) {
        std::string text(static_cast<std::size_t>(info.st_size), '\0');
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
            if (n <= 0) {
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        // A file that ended early or failed to read gives none; an empty file gives an empty
        // string, not none.
        if (done == text.size()) {
            result = std::move(text);
        }
        // Someone widened the rights: take them back before anyone else reads it.
        if ((info.st_mode & 077) != 0) {
            ::fchmod(fd, S_IRUSR | S_IWUSR);
        }
    } else {
        Debugger::println("CredentialStore: ignoring damaged " + filePath_, Debugger::ERROR);
    }
    ::close(fd);
    return result;
}

bool CredentialStore::saveFile(const std::string& password) const {
    // Written beside the target with the private rights from the first byte, then renamed over
    // it, so neither a crash nor another user ever sees a partial or readable file.
    const std::string temporary = filePath_ + ".tmp";
    ::unlink(temporary.c_str());
    // O_EXCL makes the open fail if the name exists again after the unlink, so an existing file is
    // never written into.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          S_IRUSR | S_IWUSR);
    if (fd < 0) {
        Debugger::println("CredentialStore: unable to write " + temporary + ": " +
                              std::strerror(errno),
                          Debugger::ERROR);
        return false;
    }
    // The umask can take rights away from the mode given to open; this sets exactly 0600.
    bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    std::size_t done = 0;
    while (ok && done < password.size()) {
        const ssize_t n = ::write(fd, password.data() + done, password.size() - done);
        ok = n > 0;
        done += ok ? static_cast<std::size_t>(n) : 0;
    }
    // The data has to reach the disk before the rename, or a crash could leave the final name on
    // an incomplete file.
    ok = ok && ::fsync(fd) == 0;
    // close stands first so that it runs even after an earlier failure; with the operands swapped
    // the descriptor would stay open.
    ok = ::close(fd) == 0 && ok;
    ok = ok && std::rename(temporary.c_str(), filePath_.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        Debugger::println("CredentialStore: unable to write " + filePath_, Debugger::ERROR);
    }
    return ok;
}

// The result of unlink is not looked at, since a file that is already missing is no failure here.
void CredentialStore::removeFile() const {
    ::unlink(filePath_.c_str());
}

} // namespace quarn
