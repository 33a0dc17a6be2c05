#pragma once

#include "screens/ScreenBase.h"

#include <memory>
#include <optional>
#include <string>

namespace quarn {

class ButtonAnimation;
class CheckBoxAnimation;
class LabelAnimation;
class LogoAnimation;
class SelectionFieldAnimation;
class TextFieldAnimation;
class XMLNode;
class XMLTree;

// The first screen after preloading: account name and password, the new-account box, the
// game server chosen from "servers.xml" (or an offline profile), Exit game and Credits. It
// never talks to a server: it reports the player's choices as command codes and answers the
// application's questions about them.
class LoginScreen : public ScreenBase {
public:
    // The build's settings for the public server, in one place. No public list is configured,
    // and the public entry points at this machine until a server exists.
    static const std::string PUBLIC_SERVER_LIST_URL;
    static const std::string PUBLIC_SERVER_NAME;
    static const std::string PUBLIC_SERVER_HOST;
    // Handed out when the password field is empty.
    static const std::string BLANK_PASSWORD;

    // Builds the screen with the two fields preset (either may be none) and loads the server
    // list once.
    LoginScreen(int w, int h, const std::optional<std::string>& user,
                const std::optional<std::string>& pass);

    // None when the account field is empty.
    std::optional<std::string> getUsername();
    // BLANK_PASSWORD when the field is empty.
    std::string getPassword();
    bool newAccountBoxChecked();
    // The selected entry's host; none for an offline entry; PUBLIC_SERVER_HOST when no list is
    // loaded or the stored index selects no entry.
    std::optional<std::string> getHost();
    // The selected entry's port, 45678 when it has none that is valid or nothing is selected.
    int getPort();

    std::shared_ptr<Animation> getFocusTarget() override;
    void actionPerformed(ActionEvent& event) override;

    // The widgets, for the application's focus handling and for tests.
    const std::shared_ptr<TextFieldAnimation>& getUsernameField() const { return usernameField; }
    const std::shared_ptr<TextFieldAnimation>& getPasswordField() const { return passwordField; }
    const std::shared_ptr<ButtonAnimation>& getLoginButton() const { return loginButton; }
    const std::shared_ptr<CheckBoxAnimation>& getNewAccountBox() const { return newAccountBox; }
    const std::shared_ptr<SelectionFieldAnimation>& getServerField() const { return serverField; }
    const std::shared_ptr<ButtonAnimation>& getExitButton() const { return exitButton; }
    const std::shared_ptr<ButtonAnimation>& getCreditsButton() const { return creditsButton; }
    const std::shared_ptr<LabelAnimation>& getUsernameLabel() const { return usernameLabel; }
    const std::shared_ptr<LogoAnimation>& getLogoAnimation() const { return logoAnimation; }

protected:
    void resetOnShow() override;

private:
    void buildForm(const std::optional<std::string>& user, const std::optional<std::string>& pass);
    std::shared_ptr<XMLTree> createServerList();
    std::shared_ptr<XMLTree> createDefaultList();
    std::shared_ptr<XMLTree> localOrPublicList(const std::string& localText);
    void reportUnusableIndex();
    int getServerIndex();
    void setServerIndex(int index);
    // The entry the stored index selects; none when there is none.
    std::shared_ptr<XMLNode> selectedEntry();
    void writeServerList();
    void activate(const Animation* source);

    std::shared_ptr<XMLTree> serverList;
    std::shared_ptr<LabelAnimation> usernameLabel;
    std::shared_ptr<TextFieldAnimation> usernameField;
    std::shared_ptr<TextFieldAnimation> passwordField;
    std::shared_ptr<ButtonAnimation> loginButton;
    std::shared_ptr<CheckBoxAnimation> newAccountBox;
    std::shared_ptr<SelectionFieldAnimation> serverField;
    std::shared_ptr<ButtonAnimation> exitButton;
    std::shared_ptr<ButtonAnimation> creditsButton;
    std::shared_ptr<LogoAnimation> logoAnimation;
    FocusRing ring;
};

} // namespace quarn
