/*
 * Builds a LoginScreen over a servers.xml prepared in the test's directory, drives its widgets
 * with simulated events and compares the result with the file, the log and what the test client
 * recorded. The list is read while the screen is constructed, so a case has to write or remove the
 * file before it builds one. Choosing an entry then runs the other way: the event changes the
 * host, port and labels, and the new index goes back into the file. Codes and focus requests pile
 * up in the shared client, so cases clear them before the step they measure.
 */
#include "screens/LoginScreen.h"

#include "animations/LogoAnimation.h"
#include "defines/ButtonDefines.h"
#include "gfx/animations/ButtonAnimation.h"
#include "gfx/animations/CheckBoxAnimation.h"
#include "gfx/animations/LabelAnimation.h"
#include "gfx/animations/SelectionFieldAnimation.h"
#include "gfx/animations/TextFieldAnimation.h"
#include "platform/Clock.h"
#include "screens/ServerList.h"

#include "game/screens/ScreenTestSupport.h"

#include <fstream>
#include <sstream>

namespace quarn {
namespace {

// Compared byte for byte with the stored file, so indentation, attribute order and the final
// newline must match what the screen writes.
const char* const BUILT_IN_LIST =
    "<list name=\"Server list\" index=\"0\">\n"
    "  <server name=\"Offline\"/>\n"
    "  <server name=\"Localhost\" host=\"127.0.0.1\" port=\"45678\"/>\n"
    "  <server name=\"Public server\" host=\"localhost\" port=\"45678\"/>\n"
    "</list>\n";

// Four entries: an offline profile, a server without port, one with a port out of range and
// one with its own port.
std::string listText(const std::string& index) {
    // The index is spliced in as raw text, which lets a test store values such as "abc" that are
    // no number. The layout has to equal the screen's own output, because one test compares a
    // rewritten file with this text.
    return "<list name=\"Mine\" index=\"" + index +
           "\">\n"
           "  <server name=\"Home\"/>\n"
           "  <server name=\"Club\" host=\"club.example\"/>\n"
           "  <server name=\"Broken\" host=\"broken.example\" port=\"99999\"/>\n"
           "  <server name=\"Work\" host=\"10.0.0.7\" port=\"4000\"/>\n"
           "</list>\n";
}

class LoginScreenTest : public test::ScreenTest {
protected:
    // Without arguments neither a name nor a password is preset. The servers.xml present at this
    // moment decides which entry the new screen selects.
    std::unique_ptr<LoginScreen> build(std::optional<std::string> user = std::nullopt,
                                       std::optional<std::string> pass = std::nullopt) {
        return std::make_unique<LoginScreen>(1024, 768, user, pass);
    }

    void writeList(const std::string& text) const {
        // The temporary stream closes at the end of the statement, so the text is complete on disk
        // before a screen reads it. Truncation drops a longer earlier list, and binary mode keeps
        // each "\n" as it is for the byte comparisons.
        std::ofstream(dir / "servers.xml", std::ios::binary | std::ios::trunc) << text;
    }

    std::string storedList() const {
        // A file that can't be opened yields an empty string, the same as an empty file.
        // listStored() tells the two apart.
        std::ifstream in(dir / "servers.xml", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    bool listStored() const { return std::filesystem::exists(dir / "servers.xml"); }

    // The player picks an entry in the server selection.
    void choose(LoginScreen& screen, int index) {
        // The index is set before the event is sent, so the screen already finds the new entry
        // selected when it handles the event.
        screen.getServerField()->setIndex(index);
        act(screen, screen.getServerField());
    }
};

TEST_F(LoginScreenTest, WithoutAServerListTheBuiltInOneIsStoredAndOfflineIsSelected) {
    for (const bool useLocal : {false, true}) {
        SCOPED_TRACE(useLocal ? "-uselocal" : "public list asked");
        // Without this the second turn would find the list stored by the first one and would no
        // longer test its creation.
        std::filesystem::remove(dir / "servers.xml");
        screenClient->useLocal = useLocal;
        auto screen = build();
        EXPECT_EQ(storedList(), BUILT_IN_LIST);
        EXPECT_EQ(screen->getServerField()->getTitle(), std::optional<std::string>("Offline"));
        EXPECT_EQ(screen->getServerField()->getSelections(), 3);
        EXPECT_EQ(screen->getUsernameLabel()->getText(),
                  std::optional<std::string>("Profile Name"));
        EXPECT_EQ(screen->getNewAccountBox()->getTitle(),
                  std::optional<std::string>("Create new profile"));
        EXPECT_EQ(screen->getHost(), std::nullopt);
        // The offline entry has neither host nor port, yet the port still reads as the default
        // 45678.
        EXPECT_EQ(screen->getPort(), 45678);
    }
    // A missing list is no fault: it is simply created.
    EXPECT_EQ(count(logText(), "servers.xml"), 0);
}

TEST_F(LoginScreenTest, EachEntryGivesItsHostAndAValidPort) {
    writeList(listText("0"));
    auto screen = build();
    // Entry 0 comes first and last, so the walk also shows that host and wording return from
    // account to profile. Entry 2 keeps its host although its port 99999 is replaced by 45678.
    const struct {
        int index;
        std::optional<std::string> host;
        int port;
        const char* label;
        const char* box;
    } cases[] = {
        {0, std::nullopt, 45678, "Profile Name", "Create new profile"},
        {1, "club.example", 45678, "Account Name", "Create new account"},
        {2, "broken.example", 45678, "Account Name", "Create new account"},
        {3, "10.0.0.7", 4000, "Account Name", "Create new account"},
        {0, std::nullopt, 45678, "Profile Name", "Create new profile"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        choose(*screen, c.index);
        EXPECT_EQ(screen->getHost(), c.host);
        EXPECT_EQ(screen->getPort(), c.port);
        EXPECT_EQ(screen->getUsernameLabel()->getText(), std::optional<std::string>(c.label));
        EXPECT_EQ(screen->getNewAccountBox()->getTitle(), std::optional<std::string>(c.box));
        // Reads the file again after each choice: the index is stored at once, not when the screen
        // closes.
        EXPECT_EQ(XMLTree(storedList()).getRoot()->getAttribute("index"), std::to_string(c.index));
    }
    // Picking a server is a local matter of the screen and sends the client no command code.
    EXPECT_TRUE(screenClient->codes.empty());
}

TEST_F(LoginScreenTest, PortsOutsideTheRangeOrMalformedFallBack) {
    // Both ends of the range 0 to 65535 are valid ports, so "0" stays 0 and "65535" stays as it
    // is, while -1 and 65536, one step outside, give 45678.
    const struct {
        std::optional<std::string> port;
        int expected;
    } cases[] = {{"99999", 45678}, {std::nullopt, 45678}, {"-1", 45678},
                 {"abc", 45678},   {"65535", 65535},      {"0", 0},
                 {"65536", 45678}};
    for (const auto& c : cases) {
        auto server = XMLNode::create("server");
        server->addAttribute("host", std::string("h"));
        // For nullopt the attribute is left out altogether, which tests an absent port and not an
        // empty one.
        if (c.port) {
            server->addAttribute("port", c.port);
        }
        EXPECT_EQ(ServerList::portOf(server), c.expected) << c.port.value_or("(none)");
    }
}

TEST_F(LoginScreenTest, TheChoiceSurvivesARestartAndChoosingItAgainWritesNothing) {
    writeList(listText("0"));
    {
        // The inner scope destroys the first screen before the second is built, so the second one
        // has to take index 3 from the file.
        auto screen = build();
        choose(*screen, 3);
    }
    auto again = build();
    EXPECT_EQ(again->getServerField()->getTitle(), std::optional<std::string>("Work"));
    EXPECT_EQ(again->getServerField()->getIndex(), 3);
    EXPECT_EQ(again->getHost(), std::optional<std::string>("10.0.0.7"));
    // The list in memory is the one in use: with the file gone, the same choice writes nothing
    // and another one writes the whole list again.
    std::filesystem::remove(dir / "servers.xml");
    choose(*again, 3);
    EXPECT_FALSE(listStored());
    choose(*again, 1);
    // Only the index differs from the list first written. The port 99999 is written back
    // unchanged, so the fallback to 45678 applies when a port is read and never alters the entry.
    EXPECT_EQ(storedList(), listText("1"));
}

TEST_F(LoginScreenTest, AStoredIndexThatSelectsNoEntryGivesThePublicServer) {
    // The four entries have the indices 0 to 3. The values cover text, a negative number, 4 as the
    // first index past the end, and 2147483648, one more than a 32-bit int can hold.
    for (const char* index : {"abc", "-1", "4", "2147483648"}) {
        SCOPED_TRACE(index);
        writeList(listText(index));
        // The log keeps the lines of earlier turns, so the check is for one more than before and
        // not for a total.
        const int before = count(logText(), "selects no server");
        auto screen = build();
        // Host and title come from the screen's own constants; none of the four listed entries has
        // to match them.
        EXPECT_EQ(screen->getHost(), std::optional<std::string>(LoginScreen::PUBLIC_SERVER_HOST));
        EXPECT_EQ(screen->getPort(), 45678);
        EXPECT_EQ(screen->getServerField()->getTitle(),
                  std::optional<std::string>(LoginScreen::PUBLIC_SERVER_NAME));
        EXPECT_EQ(screen->getUsernameLabel()->getText(),
                  std::optional<std::string>("Account Name"));
        EXPECT_EQ(count(logText(), "selects no server"), before + 1);
        // The player can still choose an entry.
        choose(*screen, 1);
        EXPECT_EQ(screen->getHost(), std::optional<std::string>("club.example"));
    }
}

TEST_F(LoginScreenTest, ADamagedServerListIsReplacedByTheBuiltInOneWithALogLine) {
    // Text that is no XML, text that is blank and a well-formed list without servers each have
    // their own log line. Whitespace alone counts as empty, not as a parse error.
    const struct {
        const char* text;
        const char* logged;
    } cases[] = {
        {"this is not a list <<", "Unable to parse servers.xml."},
        {"{\"servers\": [\"a\", \"b\"]}", "Unable to parse servers.xml."},
        {"", "servers.xml is empty"},
        {"\n  \n", "servers.xml is empty"},
        {"<list name=\"x\" index=\"0\"/>\n", "servers.xml lists no server"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        writeList(c.text);
        const int before = count(logText(), c.logged);
        auto screen = build();
        EXPECT_EQ(count(logText(), c.logged), before + 1);
        // The replacement is written to disk as well, so the damaged text is gone for the next
        // start.
        EXPECT_EQ(storedList(), BUILT_IN_LIST);
        EXPECT_EQ(screen->getServerField()->getTitle(), std::optional<std::string>("Offline"));
        EXPECT_EQ(screen->getHost(), std::nullopt);
    }
}

TEST_F(LoginScreenTest, TheLocalListStaysWhenNoPublicListIsConfigured) {
    // Index 3 makes a replaced list visible: the built-in one selects Offline, which would give no
    // host instead of 10.0.0.7.
    writeList(listText("3"));
    auto screen = build();
    EXPECT_EQ(storedList(), listText("3"));
    EXPECT_EQ(screen->getHost(), std::optional<std::string>("10.0.0.7"));
    EXPECT_EQ(count(logText(), "No public server list is configured"), 1);
    EXPECT_TRUE(LoginScreen::PUBLIC_SERVER_LIST_URL.empty());
}

TEST_F(LoginScreenTest, FieldsHandOutWhatWasTypedAndTheBlankPasswordWhenEmpty) {
    // An empty name reads as no name, and an empty password is replaced by the blank one. A single
    // space counts as typed and is handed out unchanged.
    const struct {
        std::optional<std::string> user, pass;
        std::optional<std::string> username;
        std::string password;
    } cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, "EmptyKeyphrase987"},
        {"", "", std::nullopt, "EmptyKeyphrase987"},
        {"Ann", " ", "Ann", " "},
        {"Bob7", "secret", "Bob7", "secret"},
    };
    for (const auto& c : cases) {
        auto screen = build(c.user, c.pass);
        EXPECT_EQ(screen->getUsername(), c.username);
        EXPECT_EQ(screen->getPassword(), c.password);
    }
    EXPECT_EQ(LoginScreen::BLANK_PASSWORD, "EmptyKeyphrase987");
    auto screen = build("Ann", "abc");
    // The field shows one asterisk for each character, three for "abc", while getPassword() still
    // returns the typed text.
    EXPECT_EQ(screen->getPasswordField()->getDisplayedText(), std::optional<std::string>("***"));
    EXPECT_TRUE(screen->getUsernameField()->isLimited());
}

TEST_F(LoginScreenTest, TabWalksTheRingAndTheLogoGlowsOnTheWayToLogin) {
    auto screen = build();
    // The order of this vector is the expected tab order. The checks below use positions in it: 1
    // is the password field, 2 the login button and 3 the new account box.
    const std::vector<std::shared_ptr<Animation>> ring = {
        screen->getUsernameField(), screen->getPasswordField(), screen->getLoginButton(),
        screen->getNewAccountBox(), screen->getServerField(),   screen->getExitButton(),
        screen->getCreditsButton()};
    auto& bloom = screen->getLogoAnimation()->getBloomMutator();
    for (std::size_t i = 0; i < ring.size(); ++i) {
        SCOPED_TRACE(i);
        screenClient->focused.clear();
        tab(*screen, ring[i]);
        // The remainder closes the ring: from the last stop, 6, Tab leads to (6 + 1) % 7 = 0, the
        // username field.
        EXPECT_EQ(screenClient->lastFocused(), ring[(i + 1) % ring.size()]);
        EXPECT_EQ(bloom.isRunning(), i == 1);
        // Stopped after each step, or a glow started at one stop would still be running when the
        // next is checked.
        bloom.stop();
    }
    for (std::size_t i = 0; i < ring.size(); ++i) {
        SCOPED_TRACE(i);
        backTab(*screen, ring[i]);
        // The size is added before 1 is subtracted because the index is unsigned: for 0 this gives
        // (0 + 7 - 1) % 7 = 6, where 0 - 1 would wrap to a huge number.
        EXPECT_EQ(screenClient->lastFocused(), ring[(i + ring.size() - 1) % ring.size()]);
        // Backwards the login button is reached from stop 3, so the glow depends on the button
        // gaining the focus and not on the direction.
        EXPECT_EQ(bloom.isRunning(), i == 3);
        bloom.stop();
    }
    // Escape, a toggled box and events of nodes that are not the screen's change nothing.
    screenClient->focused.clear();
    act(*screen, screen->getUsernameField(), Animation::FOCUS_TRAVERSE_ESCAPE);
    act(*screen, screen->getNewAccountBox(), Animation::FOCUS_TRAVERSE_SELECT);
    auto stranger = std::make_shared<LayerAnimation>(0, 0, 1, 1);
    tab(*screen, stranger);
    act(*screen, stranger);
    EXPECT_TRUE(screenClient->focused.empty());
    EXPECT_TRUE(screenClient->codes.empty());
    EXPECT_FALSE(bloom.isRunning());
}

TEST_F(LoginScreenTest, ActivationSendsTheWidgetsCommandCodes) {
    auto screen = build();
    // Activating either text field sends the same code as the login button, so a player can log in
    // without leaving the field. The server field sends nothing.
    const struct {
        std::shared_ptr<Animation> source;
        std::vector<int> codes;
    } cases[] = {
        {screen->getUsernameField(), {ButtonDefines::LOGIN_BUTTON}},
        {screen->getPasswordField(), {ButtonDefines::LOGIN_BUTTON}},
        {screen->getLoginButton(), {ButtonDefines::LOGIN_BUTTON}},
        {screen->getExitButton(), {ButtonDefines::EXIT_BUTTON}},
        {screen->getCreditsButton(), {ButtonDefines::CREDITS_BUTTON}},
        {screen->getServerField(), {}},
    };
    for (const auto& c : cases) {
        screenClient->codes.clear();
        act(*screen, c.source);
        EXPECT_EQ(screenClient->codes, c.codes) << c.source->getName();
    }
}

TEST_F(LoginScreenTest, ShowingClearsTheBoxAndTheGlowButKeepsTheFields) {
    // Declared before the screen, so the clock is destroyed after it.
    ManualClock clock;
    auto screen = build("Ann", "pw");
    screen->setVisible(true);
    screen->getNewAccountBox()->setChecked(true);
    auto& bloom = screen->getLogoAnimation()->getBloomMutator();
    screen->getLogoAnimation()->showBloom();
    clock.advance(300);
    // Advancing the clock moves nothing by itself; the mutator changes the opacity only when it is
    // updated with the new time.
    bloom.update(clock.now());
    EXPECT_DOUBLE_EQ(screen->getLogoAnimation()->getBloom()->getOpacity(), 0.8);
    // Disabling reaches down to the widgets and halves the root's opacity. The second showing has
    // to undo both, as well as the glow and the checked box.
    screen->setEnabled(false);
    EXPECT_DOUBLE_EQ(screen->getScreenRoot()->getOpacity(), 0.5);
    EXPECT_TRUE(allEnabled(*screen->getScreenRoot(), false));
    screen->setVisible(false);
    EXPECT_FALSE(screen->isVisible());
    EXPECT_FALSE(screen->isEnabled());

    screenClient->focused.clear();
    screen->setVisible(true);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_TRUE(screen->isEnabled());
    EXPECT_TRUE(allEnabled(*screen->getScreenRoot(), true));
    EXPECT_DOUBLE_EQ(screen->getScreenRoot()->getOpacity(), 1.0);
    EXPECT_FALSE(screen->newAccountBoxChecked());
    EXPECT_DOUBLE_EQ(screen->getLogoAnimation()->getBloom()->getOpacity(), 0.2);
    EXPECT_EQ(screen->getUsername(), std::optional<std::string>("Ann"));
    EXPECT_EQ(screen->getPassword(), "pw");
    // Showing asks for the focus exactly once; a second request would go unnoticed if only the
    // last one were compared.
    ASSERT_EQ(screenClient->focused.size(), 1u);
    EXPECT_EQ(screenClient->focused[0], screen->getUsernameField());
}

TEST_F(LoginScreenTest, WidgetsStandWhereTheLayoutPutsThem) {
    // The account field and the logo are centred: (1024 - 210) / 2 = 407 and (1024 - 378) / 2 =
    // 323. The credits button touches the right edge, 1024 - 200 = 824. The second case follows
    // the same sums, for instance (1440 - 320) / 2 = 560.
    const struct {
        int tile, w, h;
        Animation::Rectangle account, server, credits, logo;
    } cases[] = {
        {32,
         1024,
         768,
         {407, 284, 210, 0},
         {0, 693, 200, 0},
         {824, 728, 200, 0},
         {323, 628, 378, 0}},
        {48,
         1440,
         900,
         {560, 300, 320, 0},
         {0, 795, 300, 0},
         {1140, 848, 300, 0},
         {435, 698, 570, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tile);
        // Has to come before the screen is constructed, because the widgets get their places and
        // widths there.
        ImageDefines::setTileSize(c.tile);
        LoginScreen screen(c.w, c.h, std::nullopt, std::nullopt);
        const auto place = [](const std::shared_ptr<Animation>& node) {
            // The height is set to 0 here and in the table, so only position and width are
            // compared.
            return Animation::Rectangle{node->getX(), node->getY(), node->getWidth(), 0};
        };
        EXPECT_EQ(place(screen.getUsernameField()), c.account);
        EXPECT_EQ(place(screen.getServerField()), c.server);
        EXPECT_EQ(place(screen.getCreditsButton()), c.credits);
        EXPECT_EQ(place(screen.getLogoAnimation()), c.logo);
        EXPECT_EQ(screen.getScreenRoot()->getBounds(), (Animation::Rectangle{0, 0, c.w, c.h}));
    }
}

} // namespace
} // namespace quarn
