/*
 * Builds the login form and keeps the server list behind it. The constructor creates the widgets,
 * loads the list and applies the stored choice; later, actionPerformed either turns an activation
 * into a command code or moves along the focus ring. The "index" attribute on the list's root is
 * the single record of the chosen server: setServerIndex changes it, and getHost and getPort read
 * it through selectedEntry. An entry without a host is an offline one, which also changes the
 * form's wording.
 */
#include "screens/LoginScreen.h"

#include "animations/LogoAnimation.h"
#include "defines/ButtonDefines.h"
#include "defines/ImageDefines.h"
#include "defines/Singletons.h"
#include "gfx/animations/ButtonAnimation.h"
#include "gfx/animations/CheckBoxAnimation.h"
#include "gfx/animations/LabelAnimation.h"
#include "gfx/animations/SelectionFieldAnimation.h"
#include "gfx/animations/TextFieldAnimation.h"
#include "interfaces/ClientInterface.h"
#include "screens/ServerList.h"
#include "util/Debugger.h"
#include "util/FileManager.h"
#include "xml/XMLTree.h"

#include <algorithm>
#include <cctype>

namespace quarn {

const std::string LoginScreen::PUBLIC_SERVER_LIST_URL;
const std::string LoginScreen::PUBLIC_SERVER_NAME = "Public server";
const std::string LoginScreen::PUBLIC_SERVER_HOST = "localhost";
const std::string LoginScreen::BLANK_PASSWORD = "EmptyKeyphrase987";

namespace {

// Empty text counts as blank too, since all_of is true for an empty range. The cast is needed
// because isspace is undefined for negative char values.
bool isBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
}

} // namespace

LoginScreen::LoginScreen(int w, int h, const std::optional<std::string>& user,
                         const std::optional<std::string>& pass)
    : ScreenBase(w, h, "LoginScreen") {
    // The form comes first because setServerIndex rewrites the account label and the title of the
    // new-account box, which must exist by then.
    buildForm(user, pass);
    serverField = ButtonDefines::createDefaultSelectionField(
        PUBLIC_SERVER_NAME, 0, h - pick(75, 105), pick(200, 300), this);
    // The list is not loaded yet, so getServerIndex gives 0 here; the stored choice is applied
    // once the list is there.
    serverField->setIndex(getServerIndex());
    setServerIndex(getServerIndex());
    add(ButtonDefines::createDefaultLabel("Game Server", 0, h - pick(90, 128), pick(200, 300)));
    serverList = createServerList();
    if (serverList->getRoot()) {
        // The field learns how many entries there are before one of them is selected. Applying the
        // stored index again equals no change, so starting up does not write the file from
        // setServerIndex.
        serverField->setSelections(serverList->getRoot()->countChildren());
        setServerIndex(getServerIndex());
        reportUnusableIndex();
    }
    add(serverField);
    exitButton = add(
        ButtonDefines::createDefaultButton("Exit game", 0, h - pick(40, 52), pick(200, 300), this));
    creditsButton = add(ButtonDefines::createDefaultButton("Credits", w - pick(200, 300),
                                                           h - pick(40, 52), pick(200, 300), this));
    addNoticeLine(ImageDefines::COPYRIGHT_STRING);
    logoAnimation = addLogo();
    // The order here is the order in which the focus travels; actionPerformed relies on the login
    // button standing between the password field and the new-account box.
    ring = FocusRing{usernameField, passwordField, loginButton,  newAccountBox,
                     serverField,   exitButton,    creditsButton};
}

void LoginScreen::buildForm(const std::optional<std::string>& user,
                            const std::optional<std::string>& pass) {
    // The form is laid out for a height of pick(600, 900) and shifted to stay centred in a taller
    // window. At height 768 off is 84 and the account field lies at 768 - 400 - 84 = 284, which is
    // its place at height 600, 200, plus 84. The controls along the lower edge ignore off.
    const int off = (height - pick(600, 900)) / 2;
    const int mid = width / 2;
    const int labelWidth = pick(200, 300);
    usernameLabel = add(ButtonDefines::createDefaultLabel(
        "Account Name", mid - pick(100, 150), height - pick(415, 623) - off, labelWidth));
    usernameField = add(
        ButtonDefines::createDefaultTextField(user.value_or(""), mid - pick(105, 160),
                                              height - pick(400, 600) - off, pick(210, 320), this));
    usernameField->setLimited(true);
    add(ButtonDefines::createDefaultLabel("Password", mid - pick(100, 150),
                                          height - pick(345, 518) - off, labelWidth));
    passwordField = ButtonDefines::createDefaultTextField(
        "", mid - pick(105, 160), height - pick(330, 495) - off, pick(210, 320), this);
    // The echo character is set before the preset password goes in, so the field never holds it
    // unmasked.
    passwordField->setEchoChar(U'*');
    passwordField->setText(pass.value_or(""));
    add(passwordField);
    loginButton = add(ButtonDefines::createDefaultButton(
        "Login", mid - pick(100, 150), height - pick(265, 398) - off, labelWidth, this));
    newAccountBox = add(
        ButtonDefines::createDefaultCheckBox("Create new account", mid - pick(95, 130),
                                             height - pick(225, 338) - off, pick(190, 260), this));
}

std::optional<std::string> LoginScreen::getUsername() {
    auto text = usernameField->getText();
    return text && !text->empty() ? text : std::nullopt;
}

std::string LoginScreen::getPassword() {
    const auto text = passwordField->getText();
    return text && !text->empty() ? *text : BLANK_PASSWORD;
}

bool LoginScreen::newAccountBoxChecked() {
    return newAccountBox->isChecked();
}

std::optional<std::string> LoginScreen::getHost() {
    const auto entry = selectedEntry();
    // Two cases must stay apart: no selected entry gives the public host, while a selected entry
    // without a host gives none, which callers read as offline.
    return entry ? entry->getAttribute("host") : std::optional<std::string>(PUBLIC_SERVER_HOST);
}

int LoginScreen::getPort() {
    return ServerList::portOf(selectedEntry());
}

std::shared_ptr<Animation> LoginScreen::getFocusTarget() {
    return usernameField;
}

// Typed text and the chosen server survive a new showing; only the glow and the new-account tick
// are cleared.
void LoginScreen::resetOnShow() {
    logoAnimation->hideBloom();
    newAccountBox->setChecked(false);
}

// An activation is handled first and ends the call, so it never moves the focus as well.
void LoginScreen::actionPerformed(ActionEvent& event) {
    const Animation* source = event.getSource();
    if (isActivation(event)) {
        activate(source);
        return;
    }
    const auto target = traverse(ring, event);
    // The logo blooms when the login button is reached from either neighbour in the ring: forward
    // from the password field or backward from the new-account box.
    const bool forwardToLogin = source == passwordField.get() && target == loginButton;
    const bool backToLogin = source == newAccountBox.get() && target == loginButton;
    if (forwardToLogin || backToLogin) {
        logoAnimation->showBloom();
    }
}

// Activating either text field logs in just as the button does. The new-account box has no branch,
// because its state is asked for through newAccountBoxChecked.
void LoginScreen::activate(const Animation* source) {
    if (source == usernameField.get() || source == passwordField.get() ||
        source == loginButton.get()) {
        send(ButtonDefines::LOGIN_BUTTON);
    } else if (source == serverField.get()) {
        setServerIndex(serverField->getIndex());
    } else if (source == exitButton.get()) {
        send(ButtonDefines::EXIT_BUTTON);
    } else if (source == creditsButton.get()) {
        send(ButtonDefines::CREDITS_BUTTON);
    }
}

// Falls back step by step. A file that is missing, blank, unparsable or without entries is
// replaced by the built-in list, and the public list is not fetched then. Only a usable local list
// goes on to be merged, and it remains the result if that fails.
std::shared_ptr<XMLTree> LoginScreen::createServerList() {
    const auto text = FileManager::readFile(ServerList::FILE_NAME);
    if (!text) {
        return createDefaultList();
    }
    if (isBlank(*text)) {
        Debugger::println("servers.xml is empty; the built-in server list replaces it.",
                          Debugger::DEBUG);
        return createDefaultList();
    }
    auto local = XMLTree::create(*text);
    // A parse failure shows as a tree without a root, so this check must come before the entries
    // are looked at.
    if (!local->getRoot()) {
        Debugger::println("Unable to parse servers.xml.", Debugger::ERROR);
        return createDefaultList();
    }
    if (!ServerList::hasEntries(*local)) {
        Debugger::println("servers.xml lists no server; the built-in server list replaces it.",
                          Debugger::DEBUG);
        return createDefaultList();
    }
    const auto client = Singletons::client;
    // Without a client object the public list is tried as well; only a client that asks for the
    // local list prevents it.
    if (client && client->useLocalServerList()) {
        return local;
    }
    auto fetched = localOrPublicList(*text);
    return fetched ? fetched : local;
}

// Returns null when nothing could be fetched or merged, and the caller then keeps the local list.
// A successful merge is written at once, so the next start begins from it; the merged tree is used
// whether or not the write works.
std::shared_ptr<XMLTree> LoginScreen::localOrPublicList(const std::string& localText) {
    const auto publicText = ServerList::fetch(PUBLIC_SERVER_LIST_URL);
    if (!publicText) {
        return nullptr;
    }
    auto merged = ServerList::merge(localText, *publicText);
    if (!merged) {
        Debugger::println("The public server list is not a server list; the local one stays.",
                          Debugger::DEBUG);
        return nullptr;
    }
    FileManager::writeFile(ServerList::FILE_NAME, merged->toString());
    return merged;
}

// Overwrites whatever servers.xml held before, including text that could not be parsed.
std::shared_ptr<XMLTree> LoginScreen::createDefaultList() {
    auto list = ServerList::createDefault(PUBLIC_SERVER_NAME, PUBLIC_SERVER_HOST);
    FileManager::writeFile(ServerList::FILE_NAME, list->toString());
    return list;
}

// Needs a list with a root, which the constructor checks before calling. It only logs; the
// fallback itself lies in getHost.
void LoginScreen::reportUnusableIndex() {
    if (!selectedEntry()) {
        const auto index = serverList->getRoot()->getAttribute("index");
        Debugger::println("servers.xml selects no server (index \"" + index.value_or("") +
                              "\"); the public server is used.",
                          Debugger::DEBUG);
    }
}

// A missing attribute means the first entry. The value is not checked against the list, so callers
// do that: with 3 entries and a stored 5 this returns 5, selectedEntry gives none and getHost
// answers with the public host.
int LoginScreen::getServerIndex() {
    const auto root = serverList ? serverList->getRoot() : nullptr;
    if (!root || !root->getAttribute("index")) {
        return 0;
    }
    return root->getIntAttribute("index");
}

std::shared_ptr<XMLNode> LoginScreen::selectedEntry() {
    const auto root = serverList ? serverList->getRoot() : nullptr;
    const int index = getServerIndex();
    if (!root || index < 0 || index >= root->countChildren()) {
        return nullptr;
    }
    return root->getChild(index);
}

// An index outside the list changes nothing, neither the field nor the stored choice.
void LoginScreen::setServerIndex(int index) {
    const auto root = serverList ? serverList->getRoot() : nullptr;
    if (!root || index < 0 || index >= root->countChildren()) {
        return;
    }
    serverField->setTitle(root->getChild(index)->getAttribute("name"));
    serverField->setIndex(index);
    // The file is written only when the choice really changes.
    if (index != getServerIndex()) {
        root->setOrAddAttribute("index", std::to_string(index));
        writeServerList();
    }
    // Must follow the update of the stored index, since getHost reads the entry through it. Going
    // from 0 to an entry 2 without a host stores "2" first, then finds no host and switches to
    // "Profile Name"; asked earlier, it would still describe entry 0.
    const bool offline = !getHost();
    usernameLabel->setText(offline ? "Profile Name" : "Account Name");
    newAccountBox->setTitle(offline ? "Create new profile" : "Create new account");
}

void LoginScreen::writeServerList() {
    // A failed write leaves the list in memory in use; the choice is lost only for the next run.
    if (!FileManager::writeFile(ServerList::FILE_NAME, serverList->toString())) {
        Debugger::println("Unable to write servers.xml.", Debugger::DEBUG);
    }
}

} // namespace quarn
