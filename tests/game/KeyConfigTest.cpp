/*
 * Exercises the player's KeyConfig profile: key bindings, volume steps, reward and tutorial bits,
 * high scores, the stored XML form and synthetic key events. Tests change a profile and read the
 * effect from the profile itself or from what sits behind Singletons, such as the client's codes
 * and the combat log. Tests that expect announcements first put their profile into
 * Singletons::keyConfig. The last test swaps in a watching client and view, which probe during
 * each call whether the profile and the hero are free.
 */
#include "support/game/GameTest.h"
#include "support/game/LockProbe.h"

#include "creatures/Player.h"
#include "defines/ButtonDefines.h"
#include "defines/KeyDefines.h"
#include "defines/RewardDefines.h"
#include "defines/TutorialDefines.h"
#include "gfx/animations/LayerAnimation.h"
#include "knowledge/Potions.h"
#include "platform/Clock.h"
#include "sfx/SoundManager.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <functional>
#include <regex>

namespace quarn {
namespace {

using test::RegistryTest;

class KeyConfigTest : public RegistryTest {};

// The sound file is not there, so each attempt to play it leaves this line.
constexpr const char* kRewardSound =
    "playManagedSound failed to play sounds/interface/heritageGained.wav";

// Each action has a primary, a secondary and a tertiary key. The defaults leave the primary at -1,
// so getKeyCode falls through to the secondary: MOVE_E gives 102 and keeps 39 as its tertiary. The
// reverse lookup covers these slots too, which is why 104 and 38 both give MOVE_N.
TEST_F(KeyConfigTest, DefaultBindingsMapKeyCodesToActions) {
    KeyConfig profile;
    const std::pair<int, int> cases[] = {
        {104, KeyDefines::MOVE_N},
        {38, KeyDefines::MOVE_N},
        {101, KeyDefines::REST},
        {12, KeyDefines::REST},
        {71, KeyDefines::CHAT},
        {18, KeyDefines::ALT},
        {35, KeyDefines::MOVE_SW},
        {10, KeyDefines::ENTER},
        {54, KeyDefines::HOTKEY_6},
        {0, -1},
        {-1, -1},
        {123, -1},
    };
    // Code -1 must find nothing even though empty slots hold -1; a plain comparison would answer
    // with the first action that has an empty slot.
    for (const auto& [code, action] : cases) {
        EXPECT_EQ(profile.getKey(code), action) << "code " << code;
    }
    EXPECT_EQ(profile.getKeyCode(KeyDefines::CTRL), 17);
    EXPECT_EQ(profile.getKeyCode(KeyDefines::MOVE_E), 102);
    EXPECT_EQ(profile.getTertiaryKeyCode(KeyDefines::MOVE_E), 39);
    EXPECT_EQ(profile.getKeyCode(33), -1);
    EXPECT_EQ(profile.getKeyCode(-1), -1);
}

// Code 38 is the default tertiary key of MOVE_N. Once ATTACK takes it as primary, getKey(38)
// answers ATTACK, while MOVE_N can still be reached by its secondary key, 104.
TEST_F(KeyConfigTest, APrimaryKeyOverridesOtherActionsDefaults) {
    KeyConfig profile;
    profile.setKey(KeyDefines::ATTACK, 38);
    EXPECT_EQ(profile.getKey(38), KeyDefines::ATTACK);
    EXPECT_EQ(profile.getKey(104), KeyDefines::MOVE_N);
    EXPECT_EQ(profile.getKeyCode(KeyDefines::ATTACK), 38);

    profile.setKey(KeyDefines::ATTACK, 0); // ignored
    EXPECT_EQ(profile.getPrimaryKeyCode(KeyDefines::ATTACK), 38);
    profile.setKey(KeyDefines::ATTACK, -1); // unbinds the primary key only
    // With the primary gone, getKeyCode falls back to the default secondary key.
    EXPECT_EQ(profile.getKeyCode(KeyDefines::ATTACK), 65);
    profile.setKey(40, 50); // out of range: nothing
    EXPECT_EQ(profile.getKey(50), KeyDefines::HOTKEY_2);
}

// The profile keeps a volume as a whole step from 0 to 10 and hands SoundManager a tenth of it, so
// step 5 becomes 0.5.
TEST_F(KeyConfigTest, VolumeStepsReachTheSoundManager) {
    KeyConfig profile;
    EXPECT_DOUBLE_EQ(SoundManager::getSoundVolume(), 0.3);
    EXPECT_DOUBLE_EQ(SoundManager::getMusicVolume(), 0.2);
    const std::pair<int, double> cases[] = {{0, 0.0}, {10, 1.0}, {5, 0.5}};
    for (const auto& [step, volume] : cases) {
        profile.setSoundVolume(step);
        EXPECT_EQ(profile.getSoundVolume(), step);
        EXPECT_DOUBLE_EQ(SoundManager::getSoundVolume(), volume);
    }
    // Steps past either end are dropped, not clamped: clamping would end at step 0 here instead of
    // 5.
    profile.setSoundVolume(11);
    profile.setSoundVolume(-1);
    EXPECT_EQ(profile.getSoundVolume(), 5);
    EXPECT_DOUBLE_EQ(SoundManager::getSoundVolume(), 0.5);
}

// setHeritage announces only when the bit goes from clear to set. That one change writes a log
// line, shows a tutorial page, reports to the client and tries to play the sound; setting the bit
// again or clearing it does none of this.
TEST_F(KeyConfigTest, ANewHeritageAnnouncesItselfOnce) {
    auto profile = std::make_shared<KeyConfig>();
    Singletons::keyConfig = profile;
    auto view = GameAnimation::create();

    profile->setHeritage(8, true);
    EXPECT_TRUE(profile->getHeritage(8));
    EXPECT_EQ(combatLog->getLines(),
              std::vector<std::string>{"$5You have unlocked a new heritage!"});
    EXPECT_EQ(view->getShownTutorial(), TutorialDefines::GAIN_HERITAGE);
    // Showing the page marks it, which reports 444 before the heritage reports 333.
    EXPECT_EQ(client->codes, (std::vector<int>{ButtonDefines::TUTORIAL_SHOWN_EVENT,
                                               ButtonDefines::REWARD_GAINED_EVENT}));
    EXPECT_EQ(count(logText(), kRewardSound), 1);

    profile->setHeritage(8, true);
    profile->setHeritage(8, false);
    EXPECT_FALSE(profile->getHeritage(8));
    EXPECT_EQ(combatLog->getLines().size(), 1u);
    EXPECT_EQ(client->codes.size(), 2u);
    EXPECT_EQ(count(logText(), kRewardSound), 1);
}

// A page is one bit, from 0 to 29. The first 29 pages report one shown event each, and the page
// that completes the set also grants a heritage.
TEST_F(KeyConfigTest, TheLastTutorialPageGrantsTheInterfaceDog) {
    auto profile = std::make_shared<KeyConfig>();
    Singletons::keyConfig = profile;
    for (int i = 0; i < 29; ++i) {
        profile->setTutorial(1 << i, true);
    }
    EXPECT_EQ(client->codes, std::vector<int>(29, ButtonDefines::TUTORIAL_SHOWN_EVENT));
    client->codes.clear();
    profile->setTutorial(1 << 3, true); // already shown: nothing
    EXPECT_TRUE(client->codes.empty());

    profile->setTutorial(1 << 29, true);
    EXPECT_TRUE(profile->getHeritage(RewardDefines::THE_INTERFACE_DOG));
    // The reward code comes first because the heritage is granted before setTutorial reports its
    // own page.
    EXPECT_EQ(client->codes, (std::vector<int>{ButtonDefines::REWARD_GAINED_EVENT,
                                               ButtonDefines::TUTORIAL_SHOWN_EVENT}));
    EXPECT_EQ(combatLog->getLines().size(), 1u);
}

// 0x80000001 holds the sign bit and bit 0. Asking for the sign bit answers false although it was
// passed in, while bit 0 answers true.
TEST_F(KeyConfigTest, BitGettersIgnoreTheSignBit) {
    KeyConfig profile;
    profile.setHeritages(static_cast<int>(0x80000001u));
    EXPECT_FALSE(profile.getHeritage(static_cast<int>(0x80000000u)));
    EXPECT_TRUE(profile.getHeritage(1));
    // Whole sets replace silently.
    EXPECT_TRUE(client->codes.empty());
    EXPECT_TRUE(combatLog->getLines().empty());
}

// A new heirloom uses the same line of text as a heritage. Challenges have their own line, and one
// setChallenge call can complete two of them, since THE_INSANE follows once all of INSANE_MASK is
// there; the client still gets a single code.
TEST_F(KeyConfigTest, HeirloomsAndChallengesAnnounceAsTheyShould) {
    auto profile = std::make_shared<KeyConfig>();
    Singletons::keyConfig = profile;
    profile->setHeirloom(RewardDefines::CANIS_WOOFUS, true);
    EXPECT_EQ(combatLog->getLines(),
              std::vector<std::string>{"$5You have unlocked a new heritage!"});
    EXPECT_EQ(client->codes.back(), ButtonDefines::REWARD_GAINED_EVENT);
    client->codes.clear();
    // The fixture's member and the registry entry must change together, or the test would read a
    // recorder that receives nothing.
    combatLog = test::CombatLogRecorder::make();
    Singletons::combatLog = combatLog;

    // All challenges but the insane one and one more: completing the last gives two lines.
    profile->setChallenges(RewardDefines::INSANE_MASK & ~RewardDefines::THE_WIZARD);
    profile->setChallenge(RewardDefines::THE_WIZARD, true);
    EXPECT_TRUE(profile->getChallenge(RewardDefines::THE_INSANE));
    EXPECT_EQ(combatLog->getLines(),
              std::vector<std::string>(2, "$5You have completed a challenge!"));
    EXPECT_EQ(client->codes, std::vector<int>{ButtonDefines::REWARD_GAINED_EVENT});

    client->codes.clear();
    // Unlike THE_WIZARD, this challenge also reports to the client when it is cleared, and neither
    // call adds a line to the log.
    profile->setChallenge(RewardDefines::NO_MORE_PRECIOUS, true);
    EXPECT_TRUE(profile->getChallenge(RewardDefines::NO_MORE_PRECIOUS));
    profile->setChallenge(RewardDefines::NO_MORE_PRECIOUS, false);
    EXPECT_FALSE(profile->getChallenge(RewardDefines::NO_MORE_PRECIOUS));
    EXPECT_EQ(client->codes, std::vector<int>(2, ButtonDefines::REWARD_GAINED_EVENT));
    EXPECT_EQ(combatLog->getLines().size(), 2u);

    profile->setChallenge(RewardDefines::THE_WIZARD, false);   // clearing announces nothing
    profile->setChallenge(RewardDefines::THE_ALCHEMIST, true); // already set: nothing
    EXPECT_EQ(combatLog->getLines().size(), 2u);
    EXPECT_EQ(client->codes.size(), 2u);
}

// addHighscore inserts by falling value and puts an equal score behind the earlier ones, so A 12,
// B 10, C 10, D 10 and E 11 end up as AEBCD. A full table drops its last entry to take a better
// score.
TEST_F(KeyConfigTest, HighScoresKeepTheirOrderAndLimits) {
    KeyConfig profile;
    EXPECT_FALSE(profile.addHighscore(std::nullopt, 5, false));
    for (auto [name, value] : std::vector<std::pair<std::string, int>>{
             {"A", 12}, {"B", 10}, {"C", 10}, {"D", 10}, {"E", 11}}) {
        EXPECT_TRUE(profile.addHighscore(name, value, false));
    }
    // A formatted line starts with two digits, a full stop and a space, so position 4 holds the
    // first letter of the name.
    auto names = [&] {
        std::string s;
        for (int i = 0; i < profile.getHighscores(); ++i) {
            s += profile.getHighscore(i)->substr(4, 1);
        }
        return s;
    };
    EXPECT_EQ(names(), "AEBCD");
    EXPECT_TRUE(profile.addHighscore("K", KeyConfig::KING_SCORE, false));
    EXPECT_TRUE(profile.addHighscore("Q", KeyConfig::KING_SCORE, true));
    // King scores go to the top, so of two equal ones the later, Q, stands before K. Ordinary
    // equal scores do the opposite.
    EXPECT_EQ(names(), "QKAEBCD");
    EXPECT_FALSE(profile.getHighscore(7));
    EXPECT_FALSE(profile.getHighscore(-1));

    profile.clearHighscores();
    for (int i = 0; i < KeyConfig::HIGHSCORES; ++i) {
        ASSERT_TRUE(profile.addHighscore("N", 1000 - i, false));
    }
    // The values run from 1000 at index 0 down to 902 at index 98. A second 902 would have to
    // stand behind the first, where the table has no room.
    EXPECT_FALSE(profile.addHighscore("L", 1000 - 98, false)); // equal to the last
    EXPECT_FALSE(profile.addHighscore("L", 1, false));
    // H pushes out 902 and leaves 903 at the end; the king score added after it pushes out 903 and
    // leaves 904.
    EXPECT_TRUE(profile.addHighscore("H", 2000, false));
    EXPECT_EQ(profile.getHighscores(), KeyConfig::HIGHSCORES);
    EXPECT_EQ(profile.getHighscore(0)->substr(4, 1), "H");
    EXPECT_NE(profile.getHighscore(98)->find("903"), std::string::npos);
    EXPECT_TRUE(profile.addHighscore("K", KeyConfig::KING_SCORE + 5, false));
    EXPECT_EQ(profile.getHighscore(0)->substr(4, 1), "K");
    EXPECT_NE(profile.getHighscore(98)->find("904"), std::string::npos);
}

// formatHighscore fills with dots up to 43 characters. In Alice's line the rank, name and spaces
// before the dots take 10 and the space and value after them take 6, which leaves 27 dots. The
// rank is the index plus one.
TEST_F(KeyConfigTest, HighScoreLinesAreFortyThreeCharacters) {
    struct Case {
        int index;
        std::string name;
        int value;
        bool female;
        bool decorated;
        std::optional<std::string> line;
    };
    // A king score shows a title in place of its number, and the decorated form adds a star on
    // both sides; the dots shrink to match, from 14 for the King to 13 for the Queen. Thirty
    // letters would leave room for just two dots and give no line, as does index 99, whose rank
    // would need a third digit.
    const Case cases[] = {
        {6, "Alice", 12345, false, false, "07. Alice " + std::string(27, '.') + " 12345"},
        {0, "Bartholomew", KeyConfig::KING_SCORE, false, true,
         "01. Bartholomew " + std::string(14, '.') + " * The King *"},
        {0, "Bartholomew", KeyConfig::KING_SCORE, true, true,
         "01. Bartholomew " + std::string(13, '.') + " * The Queen *"},
        {0, "Bartholomew", KeyConfig::KING_SCORE, true, false,
         "01. Bartholomew " + std::string(17, '.') + " The Queen"},
        {0, std::string(30, 'x'), 12345, false, false, std::nullopt},
        {99, "Alice", 1, false, false, std::nullopt},
    };
    for (const Case& c : cases) {
        auto line = KeyConfig::formatHighscore(c.index, c.name, c.value, c.female, c.decorated);
        EXPECT_EQ(line, c.line) << c.name;
        if (line) {
            EXPECT_EQ(line->size(), 43u);
        }
    }
    EXPECT_FALSE(KeyConfig::formatHighscore(0, std::nullopt, 1, false, false));
}

// The whole text is compared, so attribute order, indentation, defaults and line ends are all
// fixed by this test.
TEST_F(KeyConfigTest, StoredProfileIsWrittenInItsExactLayout) {
    KeyConfig profile;
    profile.setTermsOfUse(std::string("1.06"));
    profile.addHighscore("Ann", 500, true);
    auto tree = profile.toXMLTree();
    ASSERT_TRUE(Singletons::createChecksum(*tree));

    std::string expected =
        "<keyconfig terms=\"1.06\" heritages=\"0\" heirlooms=\"0\" challenges=\"0\" "
        "tutorials=\"0\" searches=\"1\" vsort=\"false\" skipn=\"false\" soundvolume=\"3\" "
        "musicvolume=\"2\" checksum=\"@\">\n";
    const int secondary[33] = {18, 17,  16, 10, 104, 98, 102, 100, 105, 99, 103,
                               97, 101, 49, 50, 51,  52, 53,  54,  81,  87, 69,
                               82, 84,  65, 83, 68,  70, 90,  88,  67,  86, 71};
    const int tertiary[33] = {-1, -1, -1, -1, 38, 40, 39, 37, 33, 34, 36, 35, 12, -1, -1, -1, -1,
                              -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    for (int i = 0; i < 33; ++i) {
        expected += "  <key id=\"" + std::to_string(i) + "\" primary=\"-1\" secondary=\"" +
                    std::to_string(secondary[i]) + "\" tertiary=\"" + std::to_string(tertiary[i]) +
                    "\"/>\n";
    }
    expected += "  <score name=\"Ann\" value=\"500\" female=\"true\"/>\n</keyconfig>\n";

    std::string text = tree->toString();
    std::smatch digest;
    ASSERT_TRUE(std::regex_search(text, digest, std::regex("checksum=\"([0-9a-f]{40})\"")));
    // The 40 digits are cut from the real text and put in place of the '@', so the comparison
    // checks the position and form of the checksum but not its value.
    std::string withDigest = expected;
    withDigest.replace(withDigest.find('@'), 1, digest[1].str());
    EXPECT_EQ(text, withDigest);

    KeyConfig back(tree->getRoot());
    EXPECT_EQ(back.toString(), profile.toString());
    EXPECT_EQ(back.getTermsOfUse(), std::optional<std::string>("1.06"));
}

// The rewards attribute is read as the heritages when heritages is absent and loses to it when
// both are there: the second tree gives 6, not 5. An absent searches count becomes 1, and terms is
// plain text, so "null" stays a string.
TEST_F(KeyConfigTest, ReadingFollowsTheStoredFormatsRules) {
    // No default gives this value, so the 0.3 below can come only from reading the profile.
    SoundManager::setSoundVolume(0.7);
    XMLTree tree(std::string("<keyconfig rewards=\"5\" searches=\"9\" vsort=\"yes\" terms=\"null\">"
                             "<key id=\"7\" primary=\"65\"/>"
                             "<score name=\"X\" value=\"3\"/>"
                             "<key id=\"0\" primary=\"1\" secondary=\"2\" tertiary=\"3\"/>"
                             "<score name=\"NoValue\"/>"
                             "<score name=\"Y\" value=\"9\" female=\"true\"/>"
                             "</keyconfig>"));
    KeyConfig profile(tree.getRoot());
    EXPECT_EQ(profile.getHeritages(), 5);
    EXPECT_EQ(profile.getSearches(), 9);
    EXPECT_TRUE(profile.isVerticalSort());
    EXPECT_EQ(profile.getTermsOfUse(), std::optional<std::string>("null"));
    // Stored without volumes, the profile takes the default steps, not step 0.
    EXPECT_EQ(profile.getSoundVolume(), 3);
    EXPECT_DOUBLE_EQ(SoundManager::getSoundVolume(), 0.3);
    // Bindings go by position: the first child binds action 0, the third action 2.
    EXPECT_EQ(profile.getKeyCode(0), 65);
    // The score in second place uses up action 1, which is left without a key. The id attributes 7
    // and 0 play no part.
    EXPECT_EQ(profile.getSecondaryKeyCode(0), -1);
    EXPECT_EQ(profile.getKeyCode(1), -1);
    EXPECT_EQ(profile.getKeyCode(2), 1);
    // A stored profile gets no default bindings. MOVE_N is action 4, and a score stands in that
    // place, so 104 finds nothing.
    EXPECT_EQ(profile.getKey(104), -1);
    // The score without a value is skipped. The others keep their stored order, X with 3 ahead of
    // Y with 9, so reading does not sort.
    ASSERT_EQ(profile.getHighscores(), 2);
    EXPECT_EQ(profile.getHighscore(0)->substr(4, 1), "X");
    EXPECT_EQ(profile.getHighscore(1)->substr(4, 1), "Y");

    XMLTree both(std::string("<keyconfig rewards=\"5\" heritages=\"6\" soundvolume=\"4\"/>"));
    KeyConfig second(both.getRoot());
    EXPECT_EQ(second.getHeritages(), 6);
    EXPECT_EQ(second.getSearches(), 1);
    EXPECT_DOUBLE_EQ(SoundManager::getSoundVolume(), 0.4);
}

// Each volume is judged by itself. A missing, empty, non-numeric or out-of-range step falls back
// to the default, 3 for sound and 2 for music, while a stored 0 is a real step and stays 0.
TEST_F(KeyConfigTest, AStoredProfileWithoutAUsableVolumeStepTakesTheDefaultStep) {
    struct Case {
        const char* attributes;
        int sound;
        int music;
    };
    const Case cases[] = {
        {"", 3, 2},
        {"soundvolume=\"7\"", 7, 2},
        {"musicvolume=\"9\"", 3, 9},
        {"soundvolume=\"0\" musicvolume=\"0\"", 0, 0},
        {"soundvolume=\"10\" musicvolume=\"1\"", 10, 1},
        {"soundvolume=\"11\" musicvolume=\"-1\"", 3, 2},
        {"soundvolume=\"loud\" musicvolume=\"\"", 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        SoundManager::setSoundVolume(0.7);
        SoundManager::setMusicVolume(0.7);
        XMLTree stored(std::string("<keyconfig searches=\"1\" ") + c.attributes + "/>");
        KeyConfig profile(stored.getRoot());
        EXPECT_EQ(profile.getSoundVolume(), c.sound);
        EXPECT_EQ(profile.getMusicVolume(), c.music);
        EXPECT_DOUBLE_EQ(SoundManager::getSoundVolume(), c.sound / 10.0);
        EXPECT_DOUBLE_EQ(SoundManager::getMusicVolume(), c.music / 10.0);
        // Saved and read again, the steps stay what they were read as.
        KeyConfig again(profile.toXMLTree()->getRoot());
        EXPECT_EQ(again.getSoundVolume(), c.sound);
        EXPECT_EQ(again.getMusicVolume(), c.music);
    }
}

// The copy has its own bindings and scores, so later changes to the original do not show in it. It
// takes over step 7 as a number without sending it to SoundManager, which stays at 0.1.
TEST_F(KeyConfigTest, ACopyIsDeepAndLeavesTheSoundManagerAlone) {
    KeyConfig profile;
    profile.addHighscore("Ann", 5, true);
    profile.setKey(KeyDefines::LOOK, 99);
    profile.setSoundVolume(7);
    SoundManager::setSoundVolume(0.1);
    KeyConfig copy(profile);
    EXPECT_DOUBLE_EQ(SoundManager::getSoundVolume(), 0.1);
    profile.setKey(KeyDefines::LOOK, 98);
    profile.clearHighscores();
    EXPECT_EQ(copy.getKeyCode(KeyDefines::LOOK), 99);
    EXPECT_EQ(copy.getHighscores(), 1);
    EXPECT_EQ(copy.getSoundVolume(), 7);
}

// The event carries the key that getKeyCode would give: 17 for CTRL, and the secondary 104 for
// MOVE_N, whose primary is empty. Its time comes from the clock, held at 424242 here.
TEST_F(KeyConfigTest, SyntheticKeyEventsCarryTheActionsKey) {
    ManualClock clock(424242);
    KeyConfig profile;
    auto node = std::make_shared<LayerAnimation>(0, 0, 10, 10);
    auto pressed =
        profile.createKeyPressedEvent(node, InputEvent::SHIFT_DOWN_MASK, KeyDefines::CTRL);
    ASSERT_TRUE(pressed);
    EXPECT_EQ(pressed->getID(), KeyEvent::KEY_PRESSED);
    EXPECT_EQ(pressed->getKeyCode(), 17);
    EXPECT_EQ(pressed->getKeyChar(), KeyEvent::CHAR_UNDEFINED);
    EXPECT_EQ(pressed->getModifiers(), InputEvent::SHIFT_DOWN_MASK);
    EXPECT_EQ(pressed->getWhen(), 424242);
    auto released = profile.createKeyReleasedEvent(node, 0, KeyDefines::MOVE_N);
    ASSERT_TRUE(released);
    EXPECT_EQ(released->getID(), KeyEvent::KEY_RELEASED);
    EXPECT_EQ(released->getKeyCode(), 104);

    // No event is made without a target, for an action past 32, or for an action with no key
    // bound.
    EXPECT_FALSE(profile.createKeyPressedEvent(nullptr, 0, KeyDefines::CTRL));
    EXPECT_FALSE(profile.createKeyPressedEvent(node, 0, 33));
    XMLTree unbound(std::string("<keyconfig><key primary=\"-1\"/></keyconfig>"));
    KeyConfig empty(unbound.getRoot());
    EXPECT_FALSE(empty.createKeyPressedEvent(node, 0, 0));
}

// The application and the view, each asking at every call whether the profile (and the hero,
// when there is one) could be taken by another thread at that moment.
struct LockWatch {
    test::LockProbe probe;
    std::shared_ptr<KeyConfig> profile;
    std::shared_ptr<Player> hero;
    int calls = 0;
    int heldCalls = 0;
    // Runs inside the announcement, while its caller may still hold a lock. One busy lock is
    // enough to count the call as held, and a missing hero counts as free.
    void check() {
        ++calls;
        const auto p = profile;
        // Writing the count back unchanged needs access to the profile but alters nothing. The
        // callable owns its own shared_ptr, so it keeps the profile alive without relying on this
        // struct.
        const bool profileFree = probe.isFree([p] { p->setSearches(p->getSearches()); });
        const bool heroFree = !hero || probe.isFree(hero->lock());
        heldCalls += profileFree && heroFree ? 0 : 1;
    }
};

// Probes first and then passes the code on, so that it is still recorded. The client keeps a
// reference, so the LockWatch must outlive it.
class WatchingClient : public test::RecordingClient {
public:
    explicit WatchingClient(LockWatch& w) : watch(w) {}
    void buttonPressed(int code) override {
        watch.check();
        RecordingClient::buttonPressed(code);
    }
    LockWatch& watch;
};

class WatchingView : public test::FakeGameAnimation {
public:
    explicit WatchingView(LockWatch& w) : watch(w) {}
    void showTutorial(int page) override {
        watch.check();
        FakeGameAnimation::showTutorial(page);
    }
    LockWatch& watch;
};

// A listener that waits for another thread which needs the profile or the hero could deadlock if
// it were called under their locks. Each case triggers one kind of announcement and counts the
// calls made while either was held.
TEST_F(KeyConfigTest, AnnouncementsAreMadeOnceTheProfileAndTheHeroAreLetGo) {
    struct Case {
        const char* what;
        std::function<void(KeyConfig&, Player&)> change;
    };
    const std::vector<Case> cases = {
        {"a new heritage", [](KeyConfig& p, Player&) { p.setHeritage(8, true); }},
        {"a new heirloom",
         [](KeyConfig& p, Player&) { p.setHeirloom(RewardDefines::CANIS_WOOFUS, true); }},
        {"a completed challenge",
         [](KeyConfig& p, Player&) { p.setChallenge(RewardDefines::THE_WIZARD, true); }},
        {"the challenge that completes the insane one",
         [](KeyConfig& p, Player&) {
             p.setChallenges(RewardDefines::INSANE_MASK & ~RewardDefines::THE_WIZARD);
             p.setChallenge(RewardDefines::THE_WIZARD, true);
         }},
        {"a tutorial page", [](KeyConfig& p, Player&) { p.setTutorial(1 << 3, true); }},
        {"the last tutorial page and its heritage",
         [](KeyConfig& p, Player&) {
             // Bit 29 is the one page left out, so a single call completes the set and takes the
             // path that also grants the heritage.
             p.setTutorials(TutorialDefines::TUTORIAL_MASK & ~(1 << 29));
             p.setTutorial(1 << 29, true);
         }},
        {"the hero knows the last potion",
         [](KeyConfig&, Player& h) { h.setPotionKnown(Potions::POTION_MASK, true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LockWatch watch;
        watch.profile = std::make_shared<KeyConfig>();
        watch.hero = Player::create();
        Singletons::keyConfig = watch.profile;
        Singletons::player = watch.hero;
        auto watching = std::make_shared<WatchingClient>(watch);
        Singletons::client = watching;
        Singletons::gameAnimation = std::make_shared<WatchingView>(watch);

        c.change(*watch.profile, *watch.hero);
        // Without this check a change that announced nothing would pass, since heldCalls would be
        // 0 as well.
        EXPECT_GT(watch.calls, 0) << "nothing was announced";
        EXPECT_EQ(watch.heldCalls, 0) << "the view was called under a lock";

        // The watching view and client refer to the local watch, so the registry must let go of
        // them before it leaves scope. The client slot goes back to the fixture's recorder.
        Singletons::gameAnimation = nullptr;
        Singletons::player = nullptr;
        Singletons::client = client;
    }
}

} // namespace
} // namespace quarn
