/*
 * Builds, merges and downloads the XML server list, keeping no state between calls. What fetch
 * returns is raw text; merge is the step that parses such text and decides whether it is usable,
 * so a successful download can still end as a null tree. portOf reads a single entry of a list and
 * falls back to the default port.
 */
#include "screens/ServerList.h"

#include "platform/HttpClient.h"
#include "util/Debugger.h"

#include <climits>

namespace quarn {

namespace {

XMLNode::Ptr entry(const std::string& name, const std::optional<std::string>& host,
                   const std::optional<std::string>& port) {
    auto server = XMLNode::create("server");
    server->addAttribute("name", name);
    if (host) {
        server->addAttribute("host", host);
    }
    if (port) {
        server->addAttribute("port", port);
    }
    return server;
}

bool isHttps(const std::string& url) {
    static const std::string scheme = "https://";
    if (url.size() <= scheme.size()) {
        return false;
    }
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

std::shared_ptr<XMLTree> ServerList::createDefault(const std::string& publicName,
                                                   const std::string& publicHost) {
    auto root = XMLNode::create("list");
    root->addAttribute("name", std::string("Server list"));
    root->addAttribute("index", std::string("0"));
    const std::string port = std::to_string(DEFAULT_PORT);
    root->addChild(entry("Offline", std::nullopt, std::nullopt));
    root->addChild(entry("Localhost", std::string("127.0.0.1"), port));
    root->addChild(entry(publicName, publicHost, port));
    auto tree = std::make_shared<XMLTree>();
    tree->setRoot(root);
    return tree;
}

bool ServerList::hasEntries(const XMLTree& tree) {
    const auto root = tree.getRoot();
    return root && root->countChildren() > 0;
}

std::shared_ptr<XMLTree> ServerList::merge(const std::string& localText,
                                           const std::string& fetchedText) {
    auto fetched = XMLTree::create(fetchedText);
    if (!hasEntries(*fetched)) {
        return nullptr;
    }
    const XMLTree local(localText);
    const auto localRoot = local.getRoot();
    const auto fetchedRoot = fetched->getRoot();
    // hasEntries has already proved that fetchedRoot exists, so only the local root is tested for
    // null. Without an index on both sides the fetched list is returned as it came.
    if (!localRoot || !localRoot->getAttribute("index") || !fetchedRoot->getAttribute("index")) {
        return fetched;
    }
    // A malformed or negative index takes the last entry, as the list's own lookup does.
    const auto selected = localRoot->getChild(localRoot->getIntAttribute("index"));
    const auto name = selected ? selected->getAttribute("name") : std::nullopt;
    if (!name) {
        return fetched;
    }
    // Positions may differ between the lists, so the name decides: a local selection of
    // "Localhost" turns the index into 4 when the fetched list has that name at position 4. A name
    // the fetched list lacks leaves its index alone.
    if (const auto same = fetchedRoot->findChildByAttribute("name", *name)) {
        fetchedRoot->setAttribute("index", std::to_string(fetchedRoot->indexOf(same)));
    }
    return fetched;
}

int ServerList::portOf(const XMLNode::Ptr& server) {
    if (!server || !server->getAttribute("port")) {
        return DEFAULT_PORT;
    }
    const int port = server->getIntAttribute("port");
    // Port 0 passes, while 70000 or -1 gives DEFAULT_PORT.
    return port >= 0 && port <= 65535 ? port : DEFAULT_PORT;
}

std::optional<std::string> ServerList::fetch(const std::string& url) {
    if (url.empty()) {
        Debugger::println("No public server list is configured; the local one stays.",
                          Debugger::DEBUG);
        return std::nullopt;
    }
    if (!isHttps(url)) {
        Debugger::println("The public server list is only fetched over https; the local one "
                          "stays.",
                          Debugger::ERROR);
        return std::nullopt;
    }
    HttpClient::Request request;
    request.url = url;
    request.maxBodySize = MAX_FETCH_SIZE;
    request.timeoutMillis = FETCH_TIMEOUT_MS;
    request.httpsOnly = true;
    std::string body;
    const HttpResult result =
        HttpClient::get(request, {}, [&body](const char* data, std::size_t n) {
            body.append(data, n);
            return true;
        });
    // The body may already hold part of the response when a transfer fails, so it is handed out
    // only on an ok result.
    if (!result.ok) {
        Debugger::println("The public server list could not be fetched (" + result.error +
                              "); the local one stays.",
                          Debugger::DEBUG);
        return std::nullopt;
    }
    return body;
}

} // namespace quarn
