#pragma once

#include <optional>
#include <string>

namespace quarn {

// Keeps the password of the launcher's automatic log-in out of "settings.xml". It goes into the
// desktop's Secret Service when one answers on the session bus; without one (no session bus, no
// keyring daemon, a build without libsecret) it goes into a file of its own in the launcher's
// user folder that only the user may read (mode 0600).
class CredentialStore {
public:
    // The fallback file in the user folder.
    static constexpr const char* FILE_NAME = "autologin.secret";
    // The Secret Service entry: schema name and the one attribute that tells our entry apart.
    static constexpr const char* SCHEMA_NAME = "org.quarnhall.Launcher";
    static constexpr const char* ENTRY_ATTRIBUTE = "entry";
    static constexpr const char* ENTRY_VALUE = "autologin";
    // A longer fallback file is not a password of ours; it is refused as damaged.
    static constexpr long MAX_FILE_SIZE = 4096;

    // `folder` is the user folder: empty for the working folder, otherwise ending in "/".
    // With `trySecretService` false only the file is used (the build without libsecret acts so).
    explicit CredentialStore(std::string folder, bool trySecretService = true);

    // The stored password; none when there is no entry or it cannot be read.
    std::optional<std::string> load() const;
    // Stores the password, replacing the entry; an empty password removes the entry from both
    // places. False when it could not be stored anywhere.
    bool save(const std::string& password) const;

    // Whether the Secret Service answered when the store was made.
    bool usesSecretService() const { return secretService_; }
    const std::string& filePath() const { return filePath_; }

    // True when a session bus is reachable and a Secret Service owns or can start its name; asks
    // with short time-outs and never starts a bus, so a machine without one gives false at once.
    static bool secretServiceAvailable();

private:
    std::optional<std::string> loadFile() const;
    bool saveFile(const std::string& password) const;
    void removeFile() const;

    std::string filePath_;
    bool secretService_ = false;
};

} // namespace quarn
