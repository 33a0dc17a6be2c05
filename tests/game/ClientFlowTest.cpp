/*
 * Drives a client through button codes, window closing and message box commands, and checks what
 * each does to the visible screen, the playing music and the recorded calls. Most tests follow one
 * path: a helper puts the application on a screen with chosen music and an empty call record, a
 * code is pressed, and the visible screen, `playing` and `calls` are compared with a table row.
 * Table rows share one application and the global `Singletons`, so state a row leaves behind
 * reaches the next unless the loop resets it. The last tests cover a real failed login and the
 * ways the program closes.
 */
#include "ClientTestSupport.h"

#include "animations/BackgroundAnimation.h"
#include "animations/ConsoleAnimation.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "defines/ButtonDefines.h"
#include "defines/ErrorDefines.h"
#include "defines/KeyConfig.h"
#include "equipment/Amulet.h"
#include "equipment/Equipment.h"
#include "gfx/animations/ActionEvent.h"
#include "gfx/animations/ButtonAnimation.h"
#include "gfx/animations/MessageBoxAnimation.h"
#include "gfx/animations/TextAreaAnimation.h"
#include "gfx/animations/TextFieldAnimation.h"
#include "knowledge/Amulets.h"
#include "platform/Clock.h"
#include "screens/AccountScreen.h"
#include "screens/ChallengeScreen.h"
#include "screens/ChangePasswordScreen.h"
#include "screens/CreditsScreen.h"
#include "screens/DeathScreen.h"
#include "screens/DeleteAccountScreen.h"
#include "screens/GameScreen.h"
#include "screens/HeritageScreen.h"
#include "screens/HeroScreen.h"
#include "screens/HighscoreScreen.h"
#include "screens/KingScreen.h"
#include "screens/LoginScreen.h"
#include "screens/MenuScreen.h"
#include "screens/OptionsScreen.h"
#include "screens/RetireScreen.h"
#include "screens/TermsScreen.h"
#include "support/LogCapture.h"
#include "support/LoopbackGameServer.h"
#include "support/game/ScriptedRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace quarn {
namespace {

using test::ClientTest;
using test::RecordingApplication;
using Calls = std::vector<std::string>;
using Music = std::set<int>;

// These short names keep the tables readable. The ids are the members of `playing`, so a row's
// expected music is the exact set that must sound, and a leftover track fails it just as a missing
// one does.
constexpr int LOGIN = Client::LOGIN_MUSIC;
constexpr int CREDITS = Client::CREDITS_MUSIC;
constexpr int HERO = Client::HERO_MUSIC;
constexpr int GAME = Client::GAME_MUSIC;
constexpr int MENU = Client::MENU_MUSIC;
constexpr int DEATH = Client::DEATH_MUSIC;
constexpr int ACTION = Client::ACTION_MUSIC;

// Which screen shows, by its place in the build order; -1 when none does.
int visibleScreen(const Client& app) {
    const auto screens = app.getScreens();
    // Starting at -1 serves two purposes: it is the answer when no screen shows, and it lets the
    // check below notice a second visible screen.
    int shown = -1;
    for (std::size_t i = 0; i < screens.size(); ++i) {
        if (screens[i]->isVisible()) {
            // A second visible screen fails the test but does not stop the loop, so the last
            // visible index is returned. With screens 4 and 6 both showing, the failure is
            // reported and 6 comes back.
            EXPECT_EQ(shown, -1) << "two screens show at once";
            shown = int(i);
        }
    }
    return shown;
}

// The values index `getScreens()` directly, so their order must match the order in which the
// client lists its screens. A screen added in the middle there must be added at the same place
// here, or the later names point at the wrong screens.
enum Screen {
    LOGIN_SCREEN,
    CREDITS_SCREEN,
    TERMS_SCREEN,
    HERO_SCREEN,
    GAME_SCREEN,
    KING_SCREEN,
    MENU_SCREEN,
    RETIRE_SCREEN,
    HERITAGE_SCREEN,
    CHALLENGE_SCREEN,
    OPTIONS_SCREEN,
    ACCOUNT_SCREEN,
    DEATH_SCREEN,
    HIGHSCORE_SCREEN,
    PASSWORD_SCREEN,
    DELETION_SCREEN
};

// Starts on the given screen with the given music, as the flow would have left it.
void onScreen(RecordingApplication& app, int screen, Music music = {}) {
    // Hides every screen before showing the chosen one, which leaves exactly one visible whatever
    // the previous case did. This helper does not itself enable a screen, set the background or
    // hide the message box; a test that depends on those must arrange them itself.
    for (const auto& s : app.getScreens()) {
        s->setVisible(false);
    }
    // The index is not checked, so -1, which `visibleScreen` uses for no screen, must not be
    // passed here.
    app.getScreens()[screen]->setVisible(true);
    app.playing = std::move(music);
    // Clearing the record last means that anything recorded while arranging does not count towards
    // the calls a test expects.
    app.calls.clear();
}

// Puts a fresh hero into the global slot, replacing any earlier one, and returns shared ownership
// of the same object. A test that keeps the result can still examine the hero after the client has
// let go of the global.
std::shared_ptr<Player> heroInPlay() {
    Singletons::player = std::make_shared<Player>();
    return Singletons::player;
}

using Arrange = std::function<void(RecordingApplication&)>;

// A case that starts on a screen with its music and nothing else.
Arrange on(int screen, Music music = {}) {
    // Captures by copy because the function runs later, from the test's loop, when the arguments
    // of this call no longer exist.
    return [screen, music](RecordingApplication& a) { onScreen(a, screen, music); };
}

// The same with a hero in play.
Arrange heroOn(int screen, Music music = {}) {
    return [screen, music](RecordingApplication& a) {
        heroInPlay();
        onScreen(a, screen, music);
    };
}

// Gives each test a started application of its own. The tables run many cases inside one test, so
// those cases share it.
class ClientFlowTest : public ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        // The application is created after the base fixture is set up, and the tear-down mirrors
        // this by destroying it before the base is torn down.
        app = std::make_unique<RecordingApplication>();
        app->start();
    }
    void TearDown() override {
        app.reset();
        ClientTest::TearDown();
    }
    int background() const { return app->getBackground()->getBackground(); }

    std::unique_ptr<RecordingApplication> app;
};

TEST_F(ClientFlowTest, CommandCodes) {
    // One row of the table: `arrange` sets the scene, `code` is pressed once, then `calls`,
    // `screen` and `music` are compared before `check` runs. A `screen` of -1 expects that no
    // screen shows.
    struct Case {
        const char* name;
        Arrange arrange;
        int code;
        Calls calls;
        int screen;
        Music music;
        std::function<void(RecordingApplication&)> check;
    };
    const auto none = [](RecordingApplication&) {};
    const Case cases[] = {
        {"login with an allowed name",
         [](RecordingApplication& a) {
             onScreen(a, LOGIN_SCREEN, {LOGIN});
             a.getLoginScreen()->getUsernameField()->setText("abc123");
         },
         ButtonDefines::LOGIN_BUTTON,
         {"connect"},
         LOGIN_SCREEN,
         {},
         [](RecordingApplication& a) {
             // An accepted name starts connecting and leaves the login screen visible but
             // disabled, with its music stopped, until an answer arrives.
             EXPECT_FALSE(a.getLoginScreen()->isEnabled());
             EXPECT_FALSE(a.getMessageBox()->isVisible());
         }},
        {"login with a refused name",
         [](RecordingApplication& a) {
             onScreen(a, LOGIN_SCREEN, {LOGIN});
             // An absent text is what the refusal is tested with. Nothing connects and the login
             // music plays on, in contrast to the case above.
             a.getLoginScreen()->getUsernameField()->setText(std::nullopt);
         },
         ButtonDefines::LOGIN_BUTTON,
         {},
         LOGIN_SCREEN,
         {LOGIN},
         [](RecordingApplication& a) {
             EXPECT_FALSE(a.getLoginScreen()->isEnabled());
             EXPECT_TRUE(a.getMessageBox()->isVisible());
             EXPECT_EQ(a.getMessageBox()->getActionCommand(), ErrorDefines::LOGIN_ERROR);
             std::string text = a.getMessageBox()->getText().value_or("");
             // The box breaks its text into lines, so the breaks are turned back into spaces
             // first. The comparison then depends on the wording and not on where the lines happen
             // to wrap.
             std::replace(text.begin(), text.end(), '\n', ' ');
             EXPECT_EQ(text,
                       "Unable to login while account name is missing or contains invalid "
                       "characters. Allowed characters for an account name are [a..z], [A..Z], "
                       "[0..9]..");
         }},
        {"credits from login",
         on(LOGIN_SCREEN, {LOGIN}),
         ButtonDefines::CREDITS_BUTTON,
         {},
         CREDITS_SCREEN,
         {CREDITS},
         none},
        {"credits back to login",
         on(CREDITS_SCREEN, {CREDITS}),
         ButtonDefines::CREDITS_BUTTON,
         {},
         LOGIN_SCREEN,
         {LOGIN},
         none},
        {"terms accepted",
         on(TERMS_SCREEN),
         ButtonDefines::ACCEPT_TERMS_BUTTON,
         {"ConfDataSave", "HeroLoad"},
         TERMS_SCREEN,
         {},
         [](RecordingApplication& a) {
             // Accepting records the version of the terms in the key configuration, which is why
             // the configuration is saved before the hero is loaded.
             EXPECT_EQ(Singletons::keyConfig->getTermsOfUse(), "1.06");
             EXPECT_FALSE(a.getTermsScreen()->isEnabled());
         }},
        {"terms rejected",
         on(TERMS_SCREEN),
         ButtonDefines::REJECT_TERMS_BUTTON,
         {"SesLogout"},
         TERMS_SCREEN,
         {},
         [](RecordingApplication& a) { EXPECT_TRUE(a.isLogoutPressed()); }},
        {"logout from the death screen",
         heroOn(DEATH_SCREEN, {DEATH}),
         ButtonDefines::LOGOUT_BUTTON,
         {"SesLogout"},
         DEATH_SCREEN,
         {},
         [](RecordingApplication& a) {
             // From the death screen the session is logged out directly and the hero dropped
             // without a save. From the menu, below, a hero in play is saved first and no logout
             // is recorded yet.
             EXPECT_FALSE(Singletons::player);
             EXPECT_FALSE(a.getDeathScreen()->isEnabled());
         }},
        {"logout from the menu with a hero",
         heroOn(MENU_SCREEN, {MENU}),
         ButtonDefines::LOGOUT_BUTTON,
         {"HeroSave(false)"},
         MENU_SCREEN,
         {},
         [](RecordingApplication& a) { EXPECT_FALSE(a.getMenuScreen()->isEnabled()); }},
        {"logout from the menu without a hero",
         on(MENU_SCREEN, {MENU}),
         ButtonDefines::LOGOUT_BUTTON,
         {},
         MENU_SCREEN,
         {MENU},
         [](RecordingApplication& a) { EXPECT_TRUE(a.isLogoutPressed()); }},
        {"logout from the victory screen",
         heroOn(KING_SCREEN, {HERO}),
         ButtonDefines::LOGOUT_BUTTON,
         {"HeroSave(false)"},
         KING_SCREEN,
         {},
         none},
        {"logout from hero creation",
         on(HERO_SCREEN),
         ButtonDefines::LOGOUT_BUTTON,
         {"SesLogout"},
         HERO_SCREEN,
         {},
         none},
        {"hero name refused",
         on(HERO_SCREEN, {HERO}),
         ButtonDefines::CREATE_HERO_BUTTON,
         {},
         HERO_SCREEN,
         {HERO},
         [](RecordingApplication& a) {
             EXPECT_FALSE(a.getHeroScreen()->isEnabled());
             EXPECT_EQ(a.getMessageBox()->getActionCommand(), ErrorDefines::HERO_CREATE_ERROR);
         }},
        {"save, load and delete",
         on(DEATH_SCREEN),
         ButtonDefines::DELETE_HERO_BUTTON,
         {"HeroDelete"},
         DEATH_SCREEN,
         {},
         [](RecordingApplication& a) {
             EXPECT_FALSE(a.getDeathScreen()->isEnabled());
             EXPECT_FALSE(a.getKingScreen()->isEnabled());
             // The check presses further codes without clearing the record, so the expected list
             // grows to three entries in press order. No hero is in play, yet the save is still
             // recorded, here with `true` where logging out from the menu gives `false`.
             a.buttonPressed(ButtonDefines::SAVE_HERO_BUTTON);
             a.buttonPressed(ButtonDefines::LOAD_HERO_BUTTON);
             // The extra parentheses are needed because the preprocessor does not treat braces as
             // grouping: without them the commas in the list would split it into several macro
             // arguments.
             EXPECT_EQ(a.calls, (Calls{"HeroDelete", "HeroSave(true)", "HeroLoad"}));
         }},
        {"menu to account",
         on(MENU_SCREEN, {MENU}),
         ButtonDefines::ACCOUNT_BUTTON,
         {},
         ACCOUNT_SCREEN,
         {MENU},
         none},
        {"menu to retire",
         on(MENU_SCREEN, {MENU}),
         ButtonDefines::RETIRE_BUTTON,
         {},
         RETIRE_SCREEN,
         {MENU},
         none},
        {"options from the menu stop its music",
         on(MENU_SCREEN, {MENU}),
         ButtonDefines::OPTIONS_BUTTON,
         {},
         OPTIONS_SCREEN,
         {},
         [](RecordingApplication& a) { EXPECT_FALSE(a.isFunctionPressed()); }},
        {"heritages from the menu keep its music",
         on(MENU_SCREEN, {MENU}),
         ButtonDefines::HERITAGES_BUTTON,
         {},
         HERITAGE_SCREEN,
         {MENU},
         none},
        {"challenges by function key from the game",
         on(GAME_SCREEN, {GAME, ACTION}),
         ButtonDefines::CHALLENGES_BUTTON,
         {},
         CHALLENGE_SCREEN,
         {},
         [](RecordingApplication& a) {
             // Opening the screen from the game sets the function-key flag, while opening options
             // from the menu leaves it unset. `ReturnPath` shows the way back differing
             // accordingly.
             EXPECT_TRUE(a.isFunctionPressed());
             EXPECT_EQ(a.getBackground()->getBackground(), BackgroundAnimation::MENU_SCREEN);
         }},
        {"high scores offline show the account's own list, asking nobody",
         [](RecordingApplication& a) {
             onScreen(a, MENU_SCREEN, {MENU});
             // Added after `onScreen`, and before the press, so that the offline list has an entry
             // to show. The check looks for the rank and name only, not for the score.
             Singletons::keyConfig->addHighscore(std::string("Ann"), 500, true);
         },
         ButtonDefines::HIGHSCORES_BUTTON,
         {},
         HIGHSCORE_SCREEN,
         {MENU},
         [](RecordingApplication& a) {
             const auto text = a.getHighscoreScreen()->getHighscoreArea()->getText();
             EXPECT_NE(text.value_or("").find("01. Ann "), std::string::npos);
         }},
        {"editor codes while the game screen is hidden",
         on(MENU_SCREEN, {MENU}),
         ButtonDefines::SHOW_EDITOR_BUTTON,
         {},
         MENU_SCREEN,
         {MENU},
         [](RecordingApplication& a) {
             // Both editor codes must leave the menu showing, so the hide code is pressed on top
             // of the show code from the table.
             a.buttonPressed(ButtonDefines::HIDE_EDITOR_BUTTON);
             EXPECT_EQ(visibleScreen(a), MENU_SCREEN);
         }},
        {"journey onward while the death screen is hidden",
         on(MENU_SCREEN, {MENU}),
         ButtonDefines::JOURNEY_ONWARD_BUTTON,
         {},
         MENU_SCREEN,
         {MENU},
         none},
        {"journey onward",
         on(DEATH_SCREEN, {DEATH}),
         ButtonDefines::JOURNEY_ONWARD_BUTTON,
         {},
         HERO_SCREEN,
         {HERO},
         [](RecordingApplication& a) {
             EXPECT_EQ(a.getBackground()->getBackground(), BackgroundAnimation::HERO_SCREEN);
         }},
        {"password screen from the account",
         on(ACCOUNT_SCREEN, {MENU}),
         ButtonDefines::CHANGE_PASSWORD_BUTTON,
         {},
         PASSWORD_SCREEN,
         {MENU},
         [](RecordingApplication& a) {
             // The same code has two meanings that depend on the visible screen: from the account
             // it opens the password screen, and pressed again there it sends the change and
             // disables the screen. The deletion case below works the same way.
             a.buttonPressed(ButtonDefines::CHANGE_PASSWORD_BUTTON);
             EXPECT_EQ(a.calls, (Calls{"UserChangePass"}));
             EXPECT_FALSE(a.getChangePasswordScreen()->isEnabled());
         }},
        {"deletion screen from the account",
         on(ACCOUNT_SCREEN, {MENU}),
         ButtonDefines::DELETE_ACCOUNT_BUTTON,
         {},
         DELETION_SCREEN,
         {MENU},
         [](RecordingApplication& a) {
             a.buttonPressed(ButtonDefines::DELETE_ACCOUNT_BUTTON);
             EXPECT_EQ(a.calls, (Calls{"UserDelete"}));
         }},
        {"map download offline",
         on(GAME_SCREEN, {GAME}),
         ButtonDefines::DOWNLOAD_MAP_BUTTON,
         {},
         GAME_SCREEN,
         {GAME},
         [](RecordingApplication& a) {
             // The first press, made offline, recorded nothing. Going online and pressing again
             // shows that being offline was what held the request back. The loop restores offline
             // mode before the next case.
             a.setOffline(false);
             a.buttonPressed(ButtonDefines::DOWNLOAD_MAP_BUTTON);
             EXPECT_EQ(a.calls, (Calls{"MapDataLoad"}));
         }},
        {"entering the town",
         heroOn(GAME_SCREEN, {GAME, ACTION}),
         ButtonDefines::ENTER_TOWN_BUTTON,
         {},
         GAME_SCREEN,
         {LOGIN},
         [](RecordingApplication& a) {
             EXPECT_TRUE(Singletons::player->isInTown());
             EXPECT_EQ(a.getBackground()->getBackground(), BackgroundAnimation::TOWN_SCREEN);
         }},
        {"entering the dungeon",
         [](RecordingApplication& a) {
             // The hero has to be in town beforehand, otherwise the check that the dungeon takes
             // it out of town would pass without the code doing anything.
             heroInPlay()->setInTown(true);
             onScreen(a, GAME_SCREEN, {LOGIN});
         },
         ButtonDefines::ENTER_DUNGEON_BUTTON,
         {},
         GAME_SCREEN,
         {GAME},
         [](RecordingApplication& a) {
             EXPECT_FALSE(Singletons::player->isInTown());
             EXPECT_EQ(a.getBackground()->getBackground(), -1);
         }},
        {"an encounter starts",
         on(GAME_SCREEN, {GAME}),
         ButtonDefines::START_ACTION_BUTTON,
         {},
         GAME_SCREEN,
         {GAME, ACTION},
         [](RecordingApplication& a) { EXPECT_TRUE(a.isActionSoundFlagged()); }},
        {"an encounter ends",
         [](RecordingApplication& a) {
             onScreen(a, GAME_SCREEN, {GAME, ACTION});
             // Pressed after `onScreen` so that both the flag and the action music are on when the
             // encounter ends.
             a.buttonPressed(ButtonDefines::START_ACTION_BUTTON);
         },
         ButtonDefines::FINISH_ACTION_BUTTON,
         {},
         GAME_SCREEN,
         {GAME},
         [](RecordingApplication& a) { EXPECT_FALSE(a.isActionSoundFlagged()); }},
        {"an encounter ends while its music is silent",
         [](RecordingApplication& a) {
             // Here the start comes before `onScreen`, which then replaces the music with the game
             // track alone. The flag is still set while the action music is silent, and ending the
             // encounter must clear the flag without disturbing the game track.
             a.buttonPressed(ButtonDefines::START_ACTION_BUTTON);
             onScreen(a, GAME_SCREEN, {GAME});
         },
         ButtonDefines::FINISH_ACTION_BUTTON,
         {},
         GAME_SCREEN,
         {GAME},
         [](RecordingApplication& a) { EXPECT_FALSE(a.isActionSoundFlagged()); }},
        {"a reward is saved",
         on(GAME_SCREEN, {GAME}),
         ButtonDefines::REWARD_GAINED_EVENT,
         {"ConfDataSave"},
         GAME_SCREEN,
         {GAME},
         [](RecordingApplication& a) {
             // The tutorial event saves the configuration as the reward event does, hence the
             // second identical entry in the record.
             a.buttonPressed(ButtonDefines::TUTORIAL_SHOWN_EVENT);
             EXPECT_EQ(a.calls, (Calls{"ConfDataSave", "ConfDataSave"}));
         }},
        {"the hero died",
         heroOn(GAME_SCREEN, {GAME, ACTION, DEATH}),
         ButtonDefines::PLAYER_DIED_EVENT,
         {"HeroLoad"},
         GAME_SCREEN,
         {DEATH},
         [](RecordingApplication& a) { EXPECT_FALSE(a.getGameScreen()->isEnabled()); }},
        {"the hero died without a hero",
         on(GAME_SCREEN, {GAME}),
         ButtonDefines::PLAYER_DIED_EVENT,
         {},
         GAME_SCREEN,
         {GAME},
         none},
        {"the crown taken by a hero",
         [](RecordingApplication& a) {
             // With `GAME_OVER` set, a win saves with `false` and opens the victory screen.
             // Without it, in the case after the next, the save is recorded with `true`, the game
             // screen stays and the music changes to the hero track.
             heroInPlay()->setChallenge(Player::GAME_OVER, true);
             onScreen(a, GAME_SCREEN, {GAME});
         },
         ButtonDefines::PLAYER_WON_EVENT,
         {"HeroSave(false)"},
         KING_SCREEN,
         {GAME},
         [](RecordingApplication& a) {
             EXPECT_EQ(a.getBackground()->getBackground(), BackgroundAnimation::KING_SCREEN);
         }},
        {"the crown taken by a heroine",
         [](RecordingApplication& a) {
             auto hero = heroInPlay();
             hero->setChallenge(Player::GAME_OVER, true);
             // `FEMALE` is a bit position, not a mask, so it is shifted first; the OR keeps the
             // hero's other properties. Only the background differs from the case above, since
             // both use the same screen.
             hero->setProperties(hero->getProperties() | (1 << Creature::FEMALE));
             onScreen(a, GAME_SCREEN, {GAME});
         },
         ButtonDefines::PLAYER_WON_EVENT,
         {"HeroSave(false)"},
         KING_SCREEN,
         {GAME},
         [](RecordingApplication& a) {
             EXPECT_EQ(a.getBackground()->getBackground(), BackgroundAnimation::QUEEN_SCREEN);
         }},
        {"a win before the game is over",
         heroOn(GAME_SCREEN, {GAME, ACTION}),
         ButtonDefines::PLAYER_WON_EVENT,
         {"HeroSave(true)"},
         GAME_SCREEN,
         {HERO},
         none},
        {"retiring the hero",
         heroOn(RETIRE_SCREEN, {MENU}),
         ButtonDefines::RETIRE_HERO_BUTTON,
         {"HeroSave(false)"},
         -1,
         {},
         [](RecordingApplication& a) { EXPECT_FALSE(a.getGameScreen()->isEnabled()); }},
        {"a code nobody sends",
         on(GAME_SCREEN, {GAME}),
         ButtonDefines::RESET_DUNGEON_BUTTON,
         {},
         GAME_SCREEN,
         {GAME},
         none},
    };
    // The resets come before `arrange`, so a hero or an online mode set by one case cannot leak
    // into the next, and `arrange` can still override them.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Singletons::player.reset();
        app->getMessageBox()->setVisible(false);
        app->setOffline(true);
        c.arrange(*app);
        app->buttonPressed(c.code);
        // The three comparisons come before `check` because several checks press more codes and so
        // change the calls and the screen.
        EXPECT_EQ(app->calls, c.calls);
        EXPECT_EQ(visibleScreen(*app), c.screen);
        EXPECT_EQ(app->playing, c.music);
        c.check(*app);
    }
}

// Online the server is asked for the list again only once the last one is ten seconds old.
TEST_F(ClientFlowTest, OnlineHighScoresAreAskedForAtMostEveryTenSeconds) {
    // The clock moves only when the test advances it, which makes the ages exact: the first
    // request falls at 100000, the second press at 105000 and the third at 110001.
    ManualClock clock(100'000);
    app->setOffline(false);
    onScreen(*app, MENU_SCREEN, {MENU});
    app->buttonPressed(ButtonDefines::HIGHSCORES_BUTTON);
    EXPECT_EQ(app->calls, std::vector<std::string>{"HighscoreList"});
    // Takes the place of the server's reply, so that the presses that follow act on a request that
    // has been answered.
    app->getHighscoreScreen()->showHighscores(nullptr);
    app->calls.clear();
    clock.advance(5000);
    app->buttonPressed(ButtonDefines::HIGHSCORES_BUTTON);
    EXPECT_TRUE(app->calls.empty());
    // Brings the age to 5000 + 5001 = 10001 milliseconds, just past ten seconds. The limit itself,
    // exactly 10000, is not tried here.
    clock.advance(5001);
    app->buttonPressed(ButtonDefines::HIGHSCORES_BUTTON);
    EXPECT_EQ(app->calls, std::vector<std::string>{"HighscoreList"});
}

// Retirement ends the hero whatever would otherwise keep it alive, names old age as the cause
// and saves; the save's reply then reloads a hero without health.
TEST_F(ClientFlowTest, RetiringEndsTheHeroByOldAge) {
    struct Case {
        const char* name;
        bool female;
        bool shielded;
        bool nineLives;
        const char* cause;
    };
    const Case cases[] = {
        {"a hero", false, false, false,
         "He died of old age several years after retiring from adventuring."},
        {"a shielded heroine", true, true, false,
         "She died of old age several years after retiring from adventuring."},
        {"a hero with nine lives", false, false, true,
         "He died of old age several years after retiring from adventuring."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The hero is kept in a local as well, so that its health, effects and cause of death can
        // be read after the press whatever happens to the global.
        auto hero = heroInPlay();
        // Health and stamina start above zero, so a health of 0 at the end is the work of the
        // retirement.
        hero->setStamina(10);
        hero->setHealth(10);
        if (c.female) {
            hero->setProperties(hero->getProperties() | (1 << Creature::FEMALE));
        }
        if (c.shielded) {
            // The shield is one of the things that would keep the hero alive. It must be gone
            // afterwards, which the check on `findEffect` confirms.
            hero->getEffects()->addMagicEffect(Effects::DIVINE_SHIELD, 500, 1, std::nullopt);
        }
        if (c.nineLives) {
            auto amulet = std::make_shared<Amulet>();
            amulet->setEffect(Amulets::NINE_LIVES);
            hero->setEquippedItem(Equipment::AMULET, amulet);
        }
        // Sets the encounter flag before the scene is arranged. The final checks can then show
        // that retiring clears the flag along with the action music.
        app->buttonPressed(ButtonDefines::START_ACTION_BUTTON);
        onScreen(*app, RETIRE_SCREEN, {MENU, ACTION});
        {
            // A six on the amulet's die would bring back all health.
            std::vector<test::Draw> draws{{0.0, "lose-health cue"}};
            // The extra die is scripted only for the amulet's case, since the other heroes have no
            // such roll to make. The script's block ends right after the press, which keeps the
            // scripted draws to the retirement alone.
            if (c.nineLives) {
                draws.push_back(test::D6.shows(6));
            }
            test::ScriptedRandom script(draws);
            app->buttonPressed(ButtonDefines::RETIRE_HERO_BUTTON);
        }
        EXPECT_EQ(hero->getHealth(), 0);
        EXPECT_FALSE(hero->getEffects()->findEffect(Effects::DIVINE_SHIELD));
        EXPECT_EQ(hero->getCauseOfDeath(), std::string(c.cause));
        EXPECT_EQ(app->calls, Calls{"HeroSave(false)"});
        EXPECT_EQ(visibleScreen(*app), -1);
        EXPECT_FALSE(app->getGameScreen()->isEnabled());
        EXPECT_EQ(app->playing, Music{});
        EXPECT_FALSE(app->isActionSoundFlagged());
    }
    // Without a hero nothing is ended or saved; the screen still closes.
    Singletons::player.reset();
    onScreen(*app, RETIRE_SCREEN, {MENU});
    app->buttonPressed(ButtonDefines::RETIRE_HERO_BUTTON);
    EXPECT_TRUE(app->calls.empty());
    EXPECT_EQ(visibleScreen(*app), -1);
}

// Changed options are saved on the way out; the screen waits, dimmed, for the save's reply.
TEST_F(ClientFlowTest, ReturnFromChangedOptionsSavesFirst) {
    for (const bool fromGame : {false, true}) {
        SCOPED_TRACE(fromGame ? "from the game" : "from the menu");
        // On the second round this also hides the options screen, which the first round leaves
        // visible while it waits for its reply.
        onScreen(*app, fromGame ? GAME_SCREEN : MENU_SCREEN, {fromGame ? GAME : MENU});
        app->buttonPressed(ButtonDefines::OPTIONS_BUTTON);
        const auto& options = app->getOptionsScreen();
        ActionEvent click(options->getKeyButton(0).get(), ActionEvent::ACTION_PERFORMED,
                          std::nullopt);
        // Sends the click on the first key button straight to the screen, which is enough for the
        // options to count as changed.
        options->actionPerformed(click);
        // An assertion that stops the test, because without a change the return below would be the
        // ordinary one, which `ReturnPath` covers.
        ASSERT_TRUE(options->optionsChanged());
        app->calls.clear();
        app->buttonPressed(ButtonDefines::MENU_BUTTON);
        EXPECT_EQ(app->calls, Calls{"ConfDataSave"});
        EXPECT_EQ(visibleScreen(*app), OPTIONS_SCREEN);
        EXPECT_FALSE(options->isEnabled());
        EXPECT_FALSE(options->getReturnButton()->isEnabled());
        // Half opacity is the dimming. `AFailedLoginEndsOnAnEnabledLoginScreen` expects 1.0 for a
        // screen that is back in use.
        EXPECT_DOUBLE_EQ(options->getScreenRoot()->getOpacity(), 0.5);
    }
}

TEST_F(ClientFlowTest, ConsoleTextIsBroadcastOnceAndCleared) {
    onScreen(*app, GAME_SCREEN, {GAME});
    Singletons::console->setText(std::string("hello all"));
    app->buttonPressed(ButtonDefines::BROADCAST_BUTTON);
    EXPECT_EQ(app->calls, (Calls{"Broadcast(hello all)"}));
    EXPECT_EQ(Singletons::console->getText().value_or(""), "");
    // The first press emptied the console, so the second finds nothing to send and the record
    // keeps its single entry.
    app->buttonPressed(ButtonDefines::BROADCAST_BUTTON);
    EXPECT_EQ(app->calls.size(), 1u);
}

TEST_F(ClientFlowTest, ReturnPath) {
    struct Case {
        const char* name;
        int from;
        bool byFunctionKey;
        // Used only by the cases that do not go through a function key. The others always start
        // from the game with its track playing, so their rows leave this empty.
        Music music;
        int to;
        Music musicAfter;
        int backgroundAfter;
    };
    const Case cases[] = {
        {"password change", PASSWORD_SCREEN, false, {MENU}, ACCOUNT_SCREEN, {MENU}, 3},
        {"account deletion", DELETION_SCREEN, false, {MENU}, ACCOUNT_SCREEN, {MENU}, 3},
        {"retire", RETIRE_SCREEN, false, {MENU}, MENU_SCREEN, {MENU}, 3},
        {"heritages from the menu", HERITAGE_SCREEN, false, {MENU}, MENU_SCREEN, {MENU}, 3},
        {"challenges from the game", CHALLENGE_SCREEN, true, {}, GAME_SCREEN, {GAME}, -1},
        {"options from the menu", OPTIONS_SCREEN, false, {}, MENU_SCREEN, {MENU}, 3},
        {"options from the game", OPTIONS_SCREEN, true, {}, GAME_SCREEN, {GAME}, -1},
        {"high scores from the game", HIGHSCORE_SCREEN, true, {}, GAME_SCREEN, {GAME}, -1},
        {"account", ACCOUNT_SCREEN, false, {MENU}, MENU_SCREEN, {MENU}, 3},
        {"game to menu", GAME_SCREEN, false, {GAME, ACTION}, MENU_SCREEN, {MENU}, 3},
        {"menu to game", MENU_SCREEN, false, {MENU}, GAME_SCREEN, {GAME}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.byFunctionKey) {
            onScreen(*app, GAME_SCREEN, {GAME});
            // High scores are the fallback of this choice. A new function-key case for another
            // screen needs a branch of its own, or it will open the high scores and stop at the
            // assertion below.
            app->buttonPressed(c.from == OPTIONS_SCREEN     ? ButtonDefines::OPTIONS_BUTTON
                               : c.from == CHALLENGE_SCREEN ? ButtonDefines::CHALLENGES_BUTTON
                                                            : ButtonDefines::HIGHSCORES_BUTTON);
            // Opening a screen can record a request, as the high scores do online. Clearing here
            // limits the last check to what the return itself does.
            app->calls.clear();
            // A failure here ends the whole test and not just this case, because the remaining
            // checks mean nothing if the wrong screen was opened.
            ASSERT_EQ(visibleScreen(*app), c.from);
        } else {
            app->buttonPressed(ButtonDefines::CREDITS_BUTTON); // any background but the menu's
            // Comes after the press because the press can change the screen, the music and the
            // record, and this overrides all three.
            onScreen(*app, c.from, c.music);
            app->getBackground()->setBackground(BackgroundAnimation::MENU_SCREEN);
        }
        // One code serves every return, and the visible screen decides the target: the menu leads
        // to the game and the game to the menu. Options and high scores opened from the game go
        // back to the game, with its music restarted.
        app->buttonPressed(ButtonDefines::MENU_BUTTON);
        EXPECT_EQ(visibleScreen(*app), c.to);
        EXPECT_EQ(app->playing, c.musicAfter);
        EXPECT_EQ(background(), c.backgroundAfter);
        EXPECT_FALSE(app->isFunctionPressed());
        EXPECT_TRUE(app->calls.empty());
    }
}

// Entering the game from the menu picks the music from the hero's state: in town the login track,
// in final phase four the hero track, during an encounter the game and action tracks together, and
// otherwise the game track alone.
TEST_F(ClientFlowTest, GameScreenMusicFollowsTheHero) {
    struct Case {
        const char* name;
        std::function<void(Player&)> arrange;
        Music music;
        int background;
        bool actionFlag;
    };
    const Case cases[] = {
        {"in town", [](Player& p) { p.setInTown(true); }, {LOGIN}, 5, false},
        {"final phase four",
         [](Player& p) { p.setChallenge(Player::FINAL_PHASE_4, true); },
         {HERO},
         -1,
         false},
        {"an encounter in progress",
         [](Player& p) { p.setEncounter(Player::PRINCE_SPAWNED, true); },
         {GAME, ACTION},
         -1,
         true},
        {"a quiet dungeon", [](Player&) {}, {GAME}, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange(*heroInPlay());
        // Clears the flag that the encounter case sets. Without this the quiet dungeon, which runs
        // straight after it, could start with the flag still on.
        app->buttonPressed(ButtonDefines::FINISH_ACTION_BUTTON);
        onScreen(*app, MENU_SCREEN, {MENU});
        app->buttonPressed(ButtonDefines::MENU_BUTTON);
        EXPECT_EQ(visibleScreen(*app), GAME_SCREEN);
        EXPECT_EQ(app->playing, c.music);
        EXPECT_EQ(background(), c.background);
        EXPECT_EQ(app->isActionSoundFlagged(), c.actionFlag);
    }
}

TEST_F(ClientFlowTest, SnapshotsAreThrottledToOneInFiveSeconds) {
    test::LogCapture log(dir.path() / "log.txt", Debugger::DEBUG);
    ManualClock clock(1'000'000);
    // The time passed in is only a label for the reader. What the client sees is the manual clock,
    // so a changed `advance` needs its label changed too.
    const auto press = [this](int code, std::int64_t at) {
        (void)at;
        app->buttonPressed(code);
    };
    press(ButtonDefines::SAVE_TEMP_DATA_EVENT, 0); // saves: none before
    clock.advance(3000);
    press(ButtonDefines::SAVE_TEMP_DATA_EVENT, 3000); // skipped
    clock.advance(1000);
    press(ButtonDefines::FORCE_SAVE_TEMP_DATA_EVENT, 4000); // always saves, restarts the time
    clock.advance(5000);
    press(ButtonDefines::SAVE_TEMP_DATA_EVENT, 9000); // exactly 5000 after: still skipped
    clock.advance(1);
    press(ButtonDefines::SAVE_TEMP_DATA_EVENT, 9001); // saves
    // Saves fall at 0, 4000 and 9001, skips at 3000 and 9000. The press at 9000 also proves that
    // the forced save restarts the time: measured from the first save it would be 9000 old and
    // would go through.
    EXPECT_EQ(app->calls, (Calls{"TempDataSave", "TempDataSave", "TempDataSave"}));
    const std::string text = log.text();
    std::size_t skipped = 0;
    for (auto at = text.find("Skipping save at this time."); at != std::string::npos;
         at = text.find("Skipping save at this time.", at + 1)) {
        ++skipped;
    }
    EXPECT_EQ(skipped, 2u);
}

// The message box's Okay, pressed the way a player presses it.
void pressOkay(Client& app) {
    // Takes the plain `Client` so that the test with a real session can use it as well. The
    // event's source is the box's focus target, which `MessageBoxCommands` checks to be the focus
    // owner whenever a box is shown.
    const auto& box = app.getMessageBox();
    ActionEvent press(box->getFocusTarget().get(), ActionEvent::ACTION_PERFORMED, std::nullopt);
    box->actionPerformed(press);
}

TEST_F(ClientFlowTest, MessageBoxCommands) {
    // `command` is the string the box carries and hands back when Okay is pressed. `boxStays` is
    // true only for the rows whose command is not recognised; `login_error` shows that the match
    // is case-sensitive.
    struct Case {
        const char* command;
        Arrange arrange;
        bool boxStays;
        Calls calls;
        std::function<void(RecordingApplication&)> check;
    };
    const auto none = [](RecordingApplication&) {};
    const Case cases[] = {
        {"LOGIN_ERROR",
         [](RecordingApplication& a) {
             onScreen(a, LOGIN_SCREEN);
             // Leaves no screen visible at all, so the login screen can only reappear, with its
             // music, through the command itself.
             a.getLoginScreen()->setVisible(false);
         },
         false,
         {},
         [](RecordingApplication& a) {
             EXPECT_TRUE(a.getLoginScreen()->isVisible());
             EXPECT_TRUE(a.getLoginScreen()->isEnabled());
             EXPECT_EQ(a.playing, (Music{LOGIN}));
         }},
        {"HERO_CREATE_ERROR",
         [](RecordingApplication& a) {
             onScreen(a, HERO_SCREEN);
             a.getHeroScreen()->setEnabled(false);
         },
         false,
         {},
         [](RecordingApplication& a) { EXPECT_TRUE(a.getHeroScreen()->isEnabled()); }},
        {"HERO_DELETE_ERROR", none, false, {"disconnect"}, none},
        {"HERO_SAVE_ERROR", none, false, {"disconnect"}, none},
        {"HERO_LOAD_ERROR", none, false, {"disconnect"}, none},
        {"HERO_CROWN_ERROR", none, false, {"disconnect"}, none},
        {"MAP_IMPORT_ERROR", none, false, {}, none},
        {"MAP_UPLOAD_ERROR", none, false, {}, none},
        {"HERO_DELETED",
         [](RecordingApplication& a) {
             onScreen(a, DEATH_SCREEN);
             // Disabled to match a deletion under way. The check then shows that Okay enables the
             // screen again and brings up the high scores.
             a.getDeathScreen()->setEnabled(false);
         },
         false,
         {},
         [](RecordingApplication& a) {
             EXPECT_TRUE(a.getDeathScreen()->isEnabled());
             EXPECT_TRUE(a.getDeathScreen()->areHighscoresShown());
         }},
        {"PASSWORD_CHANGED",
         on(ACCOUNT_SCREEN),
         false,
         {},
         [](RecordingApplication& a) { EXPECT_TRUE(a.getChangePasswordScreen()->isVisible()); }},
        {"USER_DELETED",
         on(DELETION_SCREEN),
         false,
         {"disconnect"},
         [](RecordingApplication& a) { EXPECT_FALSE(a.getDeleteAccountScreen()->isVisible()); }},
        // With the session already over, the commands that end it lead back to the login.
        {"HERO_SAVE_ERROR",
         [](RecordingApplication& a) { a.sessionOpen = false; },
         false,
         {},
         [](RecordingApplication& a) {
             EXPECT_TRUE(a.getLoginScreen()->isVisible());
             EXPECT_EQ(a.playing, (Music{LOGIN}));
             // The session state belongs to the shared application and the loop does not reset it,
             // so the case that closed the session has to open it again for the rows that follow.
             a.sessionOpen = true;
         }},
        {"USER_DELETED",
         [](RecordingApplication& a) {
             onScreen(a, DELETION_SCREEN);
             a.sessionOpen = false;
         },
         false,
         {},
         [](RecordingApplication& a) {
             EXPECT_FALSE(a.getDeleteAccountScreen()->isVisible());
             EXPECT_TRUE(a.getLoginScreen()->isVisible());
             a.sessionOpen = true;
         }},
        {"NOT_A_COMMAND", none, true, {}, none},
        {"login_error", none, true, {}, none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // Every case begins on the game screen with no music, which is all the rows without an
        // arrangement of their own rely on.
        onScreen(*app, GAME_SCREEN);
        c.arrange(*app);
        // Clears after `arrange` and before the box is shown, so the calls compared below come
        // from showing the box and pressing Okay.
        app->calls.clear();
        app->showMessage("Something happened.", c.command);
        EXPECT_EQ(app->getSequencer()->getFocusOwner(), app->getMessageBox()->getFocusTarget());
        pressOkay(*app);
        EXPECT_EQ(app->getMessageBox()->isVisible(), c.boxStays);
        EXPECT_EQ(app->calls, c.calls);
        EXPECT_FALSE(app->isShutdownRequested());
        c.check(*app);
        // An unrecognised command leaves the box open, so it is closed here for the next case.
        app->getMessageBox()->setVisible(false);
    }
}

TEST_F(ClientFlowTest, AFailedLoginEndsOnAnEnabledLoginScreen) {
    // The application's own session: an offline profile that does not exist is refused.
    test::ClientTest::clearRegistry();
    // The fixture's application goes before the plain one is built, so the two do not exist side
    // by side. The reset in `TearDown` then finds an empty pointer and does nothing.
    app.reset();
    // Replaces only the music methods, with a set that remembers what is playing. Connecting and
    // the session stay the client's own, which is what this test is about.
    struct Plain : Client {
        Plain() : Client({"-dynamic"}, 1280, 800, false) {}
        std::set<int> playing;
        bool isMusicPlaying(int s) override { return playing.count(s) > 0; }
        void startMusic(int s) override { playing.insert(s); }
        void stopMusic(int s) override { playing.erase(s); }
        void closeMusic(int s) override { playing.erase(s); }
    } plain;
    plain.start();
    plain.getLoginScreen()->getUsernameField()->setText("abc");
    plain.buttonPressed(ButtonDefines::LOGIN_BUTTON);
    EXPECT_TRUE(plain.isOffline()); // the first entry of the new list is "Offline"
    // The refusal does not arrive within the button press, so the test waits for it, and stops
    // here if it never comes. The scene lock is held while both conditions are read, and both must
    // hold together: the session gone and the box showing.
    ASSERT_TRUE(test::LoopbackGameServer::waitUntil([&] {
        std::lock_guard lock(Sequencer::sceneLock());
        return !plain.hasSession() && plain.getMessageBox()->isVisible();
    }));
    EXPECT_EQ(plain.getMessageBox()->getText(),
              "User verification failed due to an invalid user id.");
    // The login stopped its music, and the refusal does not restart it. Only Okay does, as the
    // last check shows.
    EXPECT_TRUE(plain.playing.empty());
    pressOkay(plain);
    EXPECT_FALSE(plain.getMessageBox()->isVisible());
    EXPECT_TRUE(plain.getLoginScreen()->isVisible());
    EXPECT_TRUE(plain.getLoginScreen()->isEnabled());
    EXPECT_EQ(plain.getLoginScreen()->getScreenRoot()->getOpacity(), 1.0);
    EXPECT_EQ(plain.playing, (std::set<int>{Client::LOGIN_MUSIC}));
}

TEST_F(ClientFlowTest, ClosingWithoutAHeroEndsAtOnce) {
    onScreen(*app, LOGIN_SCREEN, {LOGIN});
    app->buttonPressed(ButtonDefines::EXIT_BUTTON);
    // The exit code only requests the shutdown. The resources are released by `shutDown`, which
    // the test calls itself below.
    EXPECT_TRUE(app->isShutdownRequested());
    EXPECT_TRUE(app->calls.empty());
    app->shutDown();
    // `closed` is a list and not a set, so this also fixes the order and shows that each track is
    // closed once, including those that never played.
    EXPECT_EQ(app->closed, (std::vector<int>{LOGIN, CREDITS, HERO, GAME, MENU, DEATH, ACTION}));
    EXPECT_FALSE(app->getSequencer()->isRunning());
}

TEST_F(ClientFlowTest, ClosingTwiceDuringAPendingSaveSavesOnce) {
    heroInPlay();
    onScreen(*app, GAME_SCREEN, {GAME});
    app->windowClosing();
    EXPECT_EQ(app->calls, (Calls{"HeroSave(false)"}));
    // While the save is pending the client remembers that it is closing and disables the game and
    // menu screens, but it does not yet request the shutdown, since the save would otherwise be
    // cut short.
    EXPECT_TRUE(app->isWindowClosing());
    EXPECT_FALSE(app->getGameScreen()->isEnabled());
    EXPECT_FALSE(app->getMenuScreen()->isEnabled());
    EXPECT_FALSE(app->isShutdownRequested());

    // Neither a second closing nor the exit code may start another save or end the program early,
    // so the record still holds the one entry.
    app->windowClosing();
    app->buttonPressed(ButtonDefines::EXIT_BUTTON);
    EXPECT_EQ(app->calls, (Calls{"HeroSave(false)"}));
    EXPECT_FALSE(app->isShutdownRequested());

    // The save failed and the session ended: that box's Okay ends the program.
    app->showMessage("Disconnected by the server.", ErrorDefines::LOGIN_ERROR);
    // The same command leads back to the login screen in `MessageBoxCommands`. What differs here
    // is the closing that is already under way, which turns Okay into the shutdown request.
    pressOkay(*app);
    EXPECT_TRUE(app->isShutdownRequested());
}

} // namespace
} // namespace quarn
