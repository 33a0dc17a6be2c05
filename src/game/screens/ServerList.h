#pragma once

#include "xml/XMLTree.h"

#include <memory>
#include <optional>
#include <string>

namespace quarn {

// The server list "servers.xml": a root "list" whose "index" names the selected entry and one
// "server" child per entry ("name", an optional "host", an optional "port"). An entry without
// host is an offline profile. These are the list's rules as plain functions of texts, so the
// login screen only decides when to read, fetch and write.
class ServerList {
public:
    ServerList() = delete;

    static constexpr const char* FILE_NAME = "servers.xml";
    static constexpr int DEFAULT_PORT = 45678;
    // The whole fetch of the public list, connecting included, so start-up cannot hang on it.
    static constexpr long FETCH_TIMEOUT_MS = 3000;
    // A public list longer than this is not a server list.
    static constexpr std::int64_t MAX_FETCH_SIZE = 1 << 20;

    // The built-in list: "Offline" (no host), "Localhost" and the public server, index 0.
    static std::shared_ptr<XMLTree> createDefault(const std::string& publicName,
                                                  const std::string& publicHost);
    // A list worth using: a root with at least one entry.
    static bool hasEntries(const XMLTree& tree);
    // The fetched list, carrying over the entry selected in the local list by name: when both
    // roots have an "index" and the fetched list holds an entry of the locally selected name,
    // the fetched index moves to it. None when the fetched text is not a list with entries.
    static std::shared_ptr<XMLTree> merge(const std::string& localText,
                                          const std::string& fetchedText);
    // The port of an entry: its "port" when it is a number from 0 to 65535, else DEFAULT_PORT.
    static int portOf(const XMLNode::Ptr& entry);
    // Fetches the public list. Only https addresses are asked (their certificate is verified),
    // and the whole request ends within FETCH_TIMEOUT_MS; none on any failure, which is logged.
    static std::optional<std::string> fetch(const std::string& url);
};

} // namespace quarn
