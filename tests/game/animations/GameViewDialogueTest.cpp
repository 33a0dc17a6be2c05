/*
 * Checks how the dungeon view opens, moves, answers and closes its dialogue window, which shows
 * either a creature's talk or a tutorial page. The fixture builds a small level with a hero and a
 * speaker, then a view whose children hang under a root layer. Tests act through showTutorial,
 * showDialogue, key events or window events, then step a manual clock so the slide can be read at
 * exact times. Open state, the window's visibility and its contents are checked separately,
 * because a closed dialogue stays on screen until its slide has ended. The seen pages in keyConfig
 * decide whether a request opens a page or puts the window away.
 */
#include "game/animations/ItemWindowFixture.h"

#include "animations/DialogueAnimation.h"
#include "animations/GameAnimation.h"
#include "creatures/Boss.h"
#include "creatures/Dialogue.h"
#include "creatures/Player.h"
#include "defines/ButtonDefines.h"
#include "defines/KeyConfig.h"
#include "defines/TutorialDefines.h"
#include "dungeons/Area.h"
#include "dungeons/Entrance.h"
#include "gfx/Mutator.h"
#include "gfx/animations/ButtonAnimation.h"
#include "gfx/animations/LabelAnimation.h"
#include "gfx/animations/LayerAnimation.h"
#include "knowledge/Spells.h"
#include "knowledge/Talents.h"
#include "platform/Clock.h"
#include "states/ProcessInputState.h"
#include "support/game/LevelPicture.h"
#include "support/game/TestCreature.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace quarn::test {
namespace {

// Passed to setTutorials, this marks the tutorial pages as seen, so none of them opens in the
// middle of a talk; 0 marks none as seen.
constexpr int SEEN_ALL = TutorialDefines::TUTORIAL_MASK;

// The real dungeon view on an offscreen surface with its windows hung as the game screen hangs
// them, a fake clock for the window's motion and a hero on a small level.
class GameViewDialogue : public ItemWindowTest {
protected:
    // The level and the hero have to exist before build(), which hands the level to the new view.
    // Tutorials start at 0, so the first request for a page opens it.
    void SetUp() override {
        ItemWindowTest::SetUp();
        keyConfig->setTutorials(0);
        level = levelOf({"#######", "#.....#", "#.....#", "#######"});
        hero = Player::create();
        hero->setName(std::string("Ann"));
        hero->setHealth(hero->getMaxHealth());
        level->addCreature(hero, 2, 1);
        Singletons::player = hero;
        build();
        speaker = TestCreature::make("Bob");
        speaker->setHealth(10);
        level->addCreature(speaker, 3, 1);
    }
    // Kept apart from SetUp so that a test can call it again for a fresh view, window and input
    // states on the same level. It replaces the global view, the surface's root and both members
    // together; pointers taken from the earlier view must be fetched again.
    void build() {
        view = std::make_shared<GameAnimation>(960, 600);
        Singletons::gameAnimation = view;
        view->setArea(level);
        auto root = std::make_shared<LayerAnimation>(0, 0, 960, 600, "root");
        root->setVisible(true);
        root->setEnabled(true);
        // Hung in the order the view returns them, which leaves the dialogue window last under the
        // root too.
        for (const auto& child : view->getChildAnimations()) {
            child->setEnabled(true);
            root->addChild(child);
        }
        surface->setRoot(root);
        window = view->getDialogueAnimation();
    }
    // The global reference goes before the base fixture is taken down; the view member still holds
    // the object until the fixture itself is destroyed.
    void TearDown() override {
        Singletons::gameAnimation.reset();
        ItemWindowTest::TearDown();
    }
    // Moves the fake clock on and lets the window's motion follow.
    void advance(int ms) {
        clock.advance(ms);
        // The count is read again on each pass, so the loop stays in bounds if an update changes
        // the list.
        for (int i = 0; i < window->getMutators(); ++i) {
            window->getMutator(i)->update(Clock::millis());
        }
    }
    // The nodes must contain one with the id "intro", the entry named here. Each call overwrites
    // the same file and gives the speaker a new Dialogue. A failed write returns from this helper
    // only, not from the calling test, and leaves the speaker's dialogue as it was.
    void talk(const std::string& nodes) {
        XMLTree tree("<talk entry=\"intro\">" + nodes + "</talk>");
        std::filesystem::create_directories(dir / "data/dialogues");
        ASSERT_TRUE(Singletons::writeData("data/dialogues/talk.xml", tree));
        speaker->setDialogue(std::make_shared<Dialogue>(std::string("data/dialogues/talk.xml")));
    }
    void twoAnswers() {
        // The first answer has no result and keeps the talk open; the second closes it. Tests rely
        // on this order.
        talk("<choices id=\"intro\" title=\"Well?\"><choice title=\"Hi.\" response=\"Hello.\"/>"
             "<choice title=\"Bye.\" response=\"Later.\" result=\"CLOSE_DIALOGUE\"/></choices>");
    }
    // No character is sent, so the view has only the key code to go by: 49 is "1", 50 is "2" and
    // 51 is "3".
    void key(int code) {
        KeyEvent press(KeyEvent::KEY_PRESSED, 0, 0, code, KeyEvent::CHAR_UNDEFINED);
        view->handleKeyEvent(press);
        KeyEvent release(KeyEvent::KEY_RELEASED, 0, 0, code, KeyEvent::CHAR_UNDEFINED);
        view->handleKeyEvent(release);
    }
    // Hands the view an event as if the window had reported it, without going through a button.
    void send(int id) {
        MouseInterfaceEvent event(id, nullptr, window, nullptr);
        view->handleMouseInterfaceEvent(event);
    }
    // The window cues played since the last call, as the sound cues record them.
    std::vector<std::string> windowSounds() {
        // Taking the paths empties the record, so cues other than these two are dropped and cannot
        // be checked afterwards.
        std::vector<std::string> out;
        for (const auto& path : output->take()) {
            if (path == GameAnimation::SHOW_WINDOW_SOUND ||
                path == GameAnimation::HIDE_WINDOW_SOUND) {
                out.push_back(path);
            }
        }
        return out;
    }

    // Constructed with the fixture, hence already in place when SetUp creates the view.
    ManualClock clock;
    std::shared_ptr<Area> level;
    std::shared_ptr<Player> hero;
    std::shared_ptr<GameAnimation> view;
    std::shared_ptr<DialogueAnimation> window;
    std::shared_ptr<TestCreature> speaker;
};

TEST_F(GameViewDialogue, TheWindowIsTheLastChildAndRestsBelowTheBottomEdge) {
    const auto children = view->getChildAnimations();
    ASSERT_FALSE(children.empty());
    EXPECT_EQ(children.back(), window);
    // x is 200, which centres a width of 560 on 960. y equals the surface's height, so the
    // window's top edge lies just below the visible area.
    EXPECT_EQ(window->getX(), (960 - 560) / 2);
    EXPECT_EQ(window->getY(), 600);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(view->isDialogueVisible());
    EXPECT_EQ(view->getDialogueRestY(), 600 - 128 - 104);
}

TEST_F(GameViewDialogue, APageBouncesInAndASeenPageSendsItDownAgain) {
    view->showTutorial(TutorialDefines::MOVE_BUTTONS_1);
    EXPECT_TRUE(view->isDialogueVisible());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(view->getShownTutorial(), TutorialDefines::MOVE_BUTTONS_1);
    // A page counts as seen as soon as it is shown, not when it is confirmed.
    EXPECT_TRUE(keyConfig->getTutorial(TutorialDefines::MOVE_BUTTONS_1));
    EXPECT_EQ(windowSounds(), std::vector<std::string>{GameAnimation::SHOW_WINDOW_SOUND});
    const int y = view->getDialogueRestY();
    // A step of 0 updates the motion without moving time, which pins down its starting position.
    advance(0);
    EXPECT_EQ(window->getY(), 600);
    // Up past its place, down below it, up a little, then at rest.
    for (const auto& [ms, expected] :
         {std::pair{300, y - 16}, {100, y + 8}, {50, y - 4}, {50, y}, {100, y}}) {
        // The steps add up to 300, 400, 450, 500 and 600 ms. With y at 368 the window is expected
        // at 352, 376, 364, 368 and 368.
        advance(ms);
        EXPECT_EQ(window->getY(), expected);
    }
    // The page is seen now: asking for it again puts the window away.
    view->showTutorial(TutorialDefines::MOVE_BUTTONS_1);
    EXPECT_FALSE(view->isDialogueVisible());
    EXPECT_EQ(windowSounds(), std::vector<std::string>{GameAnimation::HIDE_WINDOW_SOUND});
    // Cleared here so that the check below sees only the focus request made when the slide ends.
    client->focusRequests.clear();
    advance(GameAnimation::DIALOGUE_CLOSE_TIME);
    EXPECT_EQ(window->getY(), 600);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(view->getShownTutorial(), 0);
    EXPECT_EQ(client->focusRequests, std::vector<std::shared_ptr<Animation>>{view});
    // Closing a closed window plays nothing.
    view->showTutorial(0);
    EXPECT_TRUE(windowSounds().empty());
}

TEST_F(GameViewDialogue, ReversedInMidBounceTheWindowHeadsDownFromItsRestingPlace) {
    view->showTutorial(TutorialDefines::MOVE_BUTTONS_1);
    advance(0);
    advance(350);
    const int y = view->getDialogueRestY();
    // At 350 ms the window is between the 300 ms peak of 352 and the 400 ms low of 376, so it is
    // caught away from its resting place.
    EXPECT_GT(window->getY(), y - 16);
    view->showTutorial(0);
    advance(0);
    EXPECT_EQ(window->getY(), y);
    advance(75);
    // Halfway between 368 and 600, that is 484.
    EXPECT_EQ(window->getY(), (y + 600) / 2);
    EXPECT_TRUE(window->isVisible());
    // Opened again before it is down: it comes back without losing the new page.
    view->showTutorial(TutorialDefines::MOVE_BUTTONS_2);
    // The interrupted close must not hide the window or clear the page when its time would have
    // run out; the long step below goes well past that point.
    EXPECT_TRUE(view->isDialogueVisible());
    EXPECT_EQ(view->getShownTutorial(), TutorialDefines::MOVE_BUTTONS_2);
    advance(0);
    advance(1000);
    EXPECT_EQ(window->getY(), y);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(GameViewDialogue, ASeenPageClosesATalkAndAnUnseenOneWaitsForIt) {
    twoAnswers();
    view->showDialogue(speaker);
    ASSERT_TRUE(view->isDialogueVisible());
    EXPECT_EQ(window->getSource(), speaker);
    view->showTutorial(TutorialDefines::MOVE_BUTTONS_2);
    EXPECT_TRUE(view->isDialogueVisible());
    EXPECT_EQ(window->getData(), speaker->getDialogue()->getData());
    EXPECT_FALSE(keyConfig->getTutorial(TutorialDefines::MOVE_BUTTONS_2)) << "still unseen";

    // Marked by hand, so this request takes the path of a seen page, which closes whatever the
    // window holds, even a talk.
    keyConfig->setTutorial(TutorialDefines::MOVE_BUTTONS_1, true);
    view->showTutorial(TutorialDefines::MOVE_BUTTONS_1);
    EXPECT_FALSE(view->isDialogueVisible());
    advance(0);
    advance(GameAnimation::DIALOGUE_CLOSE_TIME);
    // The talk and its speaker are let go once the slide down is over.
    EXPECT_EQ(window->getData(), nullptr);
    EXPECT_EQ(window->getSource(), nullptr);

    // A talk started while the window slides out opens afresh and slides in again.
    view->showDialogue(speaker);
    advance(0);
    view->showTutorial(0);
    advance(0);
    // Stops part of the way down, so the next talk meets a window that is still moving.
    advance(50);
    view->showDialogue(speaker);
    EXPECT_TRUE(view->isDialogueVisible());
    EXPECT_EQ(window->getLine(0)->getText(), std::optional<std::string>("Well?"));
    advance(0);
    advance(1000);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->getY(), view->getDialogueRestY());
}

TEST_F(GameViewDialogue, OkayOnDeathsSpeechReportsTheDeathOnce) {
    hero->setHealth(0);
    view->showTutorial(TutorialDefines::FACE_OF_DEATH);
    EXPECT_EQ(view->getShownTutorial(), TutorialDefines::FACE_OF_DEATH);
    // Two presses and the Enter below give three confirmations, yet the death may be reported once
    // only.
    for (int press = 0; press < 2; ++press) {
        ActionEvent okay(window->getOkayButton().get(), 0, std::nullopt);
        window->actionPerformed(okay);
    }
    key(KeyEvent::VK_ENTER);
    EXPECT_EQ(
        std::count(client->codes.begin(), client->codes.end(), ButtonDefines::PLAYER_DIED_EVENT),
        1);
    EXPECT_TRUE(hero->isFaceCover());
    EXPECT_FALSE(view->isDialogueVisible());
    ASSERT_FALSE(client->focusRequests.empty());
    // The first focus request carries null: the focus is given up rather than handed to the view.
    EXPECT_EQ(client->focusRequests.front(), nullptr);
}

TEST_F(GameViewDialogue, OkayTurnsToTheFollowUpPageOrClosesTheWindow) {
    view->showTutorial(TutorialDefines::REST_BUTTONS_1);
    send(MouseInterfaceEvent::DIALOGUE_OKAY);
    EXPECT_EQ(view->getShownTutorial(), TutorialDefines::REST_BUTTONS_2);
    EXPECT_TRUE(view->isDialogueVisible());
    send(MouseInterfaceEvent::DIALOGUE_OKAY);
    EXPECT_FALSE(view->isDialogueVisible());
    EXPECT_EQ(client->focusRequests.back(), view);
}

TEST_F(GameViewDialogue, LeavingATalkRemembersTheSpeakerAndMayShowAPageInItsPlace) {
    struct Case {
        int talents;
        int spells;
        int seen;
        int page; // 0: the window goes
    };
    // The first row knows a talent that has a page. KEEN_EYE in the second does not call up that
    // page, so the spell page comes. In the third the talent page is already seen and the spell
    // page follows. The last two show nothing, with every page seen or nothing learned.
    const Case cases[] = {
        {Talents::AIMED_SHOT, 0, 0, TutorialDefines::USE_TALENTS_1},
        {Talents::KEEN_EYE, Spells::CURE_POISON, 0, TutorialDefines::CAST_SPELLS_1},
        {Talents::AIMED_SHOT, Spells::CURE_POISON, TutorialDefines::USE_TALENTS_1,
         TutorialDefines::CAST_SPELLS_1},
        {Talents::AIMED_SHOT, Spells::CURE_POISON, SEEN_ALL, 0},
        {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        // Set anew for each case, since showing a page marks it as seen and would otherwise change
        // the cases after it.
        keyConfig->setTutorials(c.seen);
        hero->setKnownTalents(c.talents);
        hero->setKnownSpells(c.spells);
        twoAnswers();
        view->showDialogue(speaker);
        ASSERT_TRUE(view->isDialogueVisible());
        // Answers count from 0 here, while the keys count from "1".
        window->handleDialogueInput(1); // "Bye.": the window reports the leave
        EXPECT_EQ(view->getDialogueSource(), speaker);
        EXPECT_EQ(view->isDialogueVisible(), c.page != 0);
        EXPECT_EQ(view->getShownTutorial(), c.page);
        // A page takes the talk's place at once; a closing window keeps it until it is down.
        EXPECT_EQ(window->getData() == nullptr, c.page != 0);
        view->showTutorial(0);
        advance(0);
        advance(GameAnimation::DIALOGUE_CLOSE_TIME);
        EXPECT_EQ(window->getData(), nullptr);
    }
    // The speaker is remembered only while it lives on.
    speaker.reset();
    // With the fixture's pointer reset, this removes the level's reference as well. A null source
    // afterwards shows that the view does not keep the speaker alive.
    level->removeAllCreatures(3, 1);
    EXPECT_EQ(view->getDialogueSource(), nullptr);
}

TEST_F(GameViewDialogue, TheKeysAnswerATalkAndPassOverAPage) {
    keyConfig->setTutorials(SEEN_ALL);
    twoAnswers();
    view->showDialogue(speaker);
    key(51); // "3": there is no third answer
    EXPECT_TRUE(combatLog->getPlainLines().empty());
    // The answer and its response are both logged, and the window stays open because this choice
    // has no result.
    key(49);
    EXPECT_EQ(combatLog->takePlainLines(), (std::vector<std::string>{"- Hi.", "- Hello."}));
    EXPECT_TRUE(view->isDialogueVisible());
    key(KeyEvent::VK_ENTER); // leaves, as the button does
    EXPECT_FALSE(view->isDialogueVisible());
    EXPECT_EQ(view->getDialogueSource(), speaker);

    // Escape leaves too and never reaches the menu while the window is up.
    advance(0);
    advance(GameAnimation::DIALOGUE_CLOSE_TIME);
    view->showDialogue(speaker);
    client->codes.clear();
    KeyEvent escape(KeyEvent::KEY_PRESSED, 0, 0, KeyEvent::VK_ESCAPE, U'\x1b');
    view->handleKeyEvent(escape);
    EXPECT_FALSE(view->isDialogueVisible());
    EXPECT_TRUE(std::find(client->codes.begin(), client->codes.end(), ButtonDefines::MENU_BUTTON) ==
                client->codes.end());
}

// The exit question as the build signs it into the game folder, copied into the test's base.
void shipExitPrompt(const std::filesystem::path& base) {
    std::ifstream in(std::filesystem::path(QUARN_CLIENT_DIR) / "data/dialogues/exitPrompt.xml");
    // The extra parentheses keep this from being read as a function declaration. A file that could
    // not be opened yields an empty text, which the assertion below catches.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(text.empty()) << "the build signs the dialogues into the game folder";
    std::filesystem::create_directories(base / "data/dialogues");
    // The temporary stream closes at the end of the statement, so the copy is complete before a
    // view reads it.
    std::ofstream(base / "data/dialogues/exitPrompt.xml", std::ios::binary) << text;
}

TEST_F(GameViewDialogue, OnABossLevelTheExitQuestionIsAskedAndAnswered) {
    shipExitPrompt(dir);
    keyConfig->setTutorials(SEEN_ALL);
    level->addTile(std::make_shared<Entrance>(Entrance::STAIRS_UP), 1, 1);
    level->addCreature(std::make_shared<Boss>(), 5, 2);
    // Runs after the boss has been added, since the level looks for it among its creatures; the
    // assertion makes sure that the exit question applies.
    level->checkAndSetBoss();
    ASSERT_NE(level->getBoss(), nullptr);
    struct Case {
        int key;
        int state;
        std::vector<int> codes;
    };
    // Yes sends the hero to the town and saves; no ends the turn on the level.
    for (const Case& c : {Case{49, ProcessInputState::TRAVEL, {ButtonDefines::SAVE_HERO_BUTTON}},
                          Case{50, ProcessInputState::SKIP, {}}}) {
        SCOPED_TRACE(c.key);
        // Each answer needs its own view, as the first case leaves the input state at TRAVEL.
        build();
        auto* requests = view->getProcessInputState();
        ASSERT_NE(requests, nullptr);
        requests->enter(-1, 0);
        ASSERT_TRUE(view->isDialogueVisible());
        // The wording comes from the shipped dialogue and names the hero set up by the fixture, so
        // a change to that file has to be matched here.
        EXPECT_EQ(
            window->getLine(0)->getText(),
            std::optional<std::string>("Leaving now ends this descent, Ann. Back to the town?"));
        EXPECT_EQ(window->getLine(1)->getText(),
                  std::optional<std::string>("1. Yes, take me back to the town."));
        // Drops codes sent while the question opened, so that the comparison covers the answer
        // alone.
        client->codes.clear();
        key(c.key);
        EXPECT_FALSE(view->isDialogueVisible());
        EXPECT_EQ(requests->getState(), c.state);
        EXPECT_EQ(client->codes, c.codes);
    }
}

} // namespace
} // namespace quarn::test
