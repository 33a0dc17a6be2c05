#include "animations/CastWindowAnimation.h"
#include "animations/CombatLogAnimation.h"
#include "animations/DialogueAnimation.h"
#include "animations/GameAnimation.h"
#include "animations/LevelUpAnimation.h"
#include "animations/TalentWindowAnimation.h"
#include "creatures/CreatureEvent.h"
#include "creatures/Dialogue.h"
#include "creatures/Player.h"
#include "defines/ImageDefines.h"
#include "defines/KeyConfig.h"
#include "defines/KeyDefines.h"
#include "defines/Singletons.h"
#include "defines/SoundVariants.h"
#include "defines/TutorialDefines.h"
#include "dungeons/Area.h"
#include "dungeons/Trainer.h"
#include "gfx/Sequencer.h"
#include "gfx/animations/ButtonAnimation.h"
#include "gfx/animations/CheckBoxAnimation.h"
#include "gfx/animations/ValueFieldAnimation.h"
#include "knowledge/Spells.h"
#include "knowledge/Talents.h"
#include "logic/Actions.h"
#include "platform/Clock.h"
#include "platform/Image.h"
#include "screens/AbilityGainScreen.h"
#include "screens/GameScreen.h"
#include "screens/TalentGainScreen.h"
#include "support/game/EventRecorder.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/ReferenceFrame.h"
#include "support/game/StoredText.h"
#include "support/game/TestCreature.h"
#include "util/Random.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::expectFrame;
using test::expectStoredText;
using test::shootNextFrame;
using test::stackFrames;

// The hero between a merchant (west) and a training dummy (east) in one small room.
const std::vector<std::string> kPicture = {
    "#########", //
    "#.......#", //
    "#.......#", //
    "#.......#", //
    "#########", //
};
constexpr int HERO_X = 4, HERO_Y = 2;

const char* kMerchantTree =
    "<choices id=\"intro\" title=\"Welcome, STR_PLAYER. Coin buys anything here.\">"
    "<choice title=\"Show me your wares.\" response=\"Have a look, then.\" result=\"SHOW_WARES\"/>"
    "<choice title=\"Farewell.\" response=\"Come back with coin.\" result=\"CLOSE_DIALOGUE\"/>"
    "</choices>";

// The whole game screen on an offscreen surface with a hand-driven clock: a hero enters play,
// gains a level and spends the point by keys, learns a talent at a trainer and asks a merchant
// for his wares. What the player hears, reads and sees is written down and compared with the
// references.
class GameScreenScene : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The game folder the build assembled, but with a dialogue folder of the test's own so
        // that the fixture tree is signed here and not into the build.
        const std::filesystem::path game(QUARN_CLIENT_DIR);
        ASSERT_TRUE(std::filesystem::is_directory(game / "images")) << game;
        for (const char* part : {"images", "effects"}) {
            std::filesystem::create_directory_symlink(game / part, dir / part);
        }
        std::filesystem::create_directories(dir / "data" / "dialogues");
        for (const auto& entry : std::filesystem::directory_iterator(game / "data")) {
            if (entry.path().filename() != "dialogues") {
                std::filesystem::create_symlink(entry.path(),
                                                dir / "data" / entry.path().filename());
            }
        }
        keyConfig->setTutorials(TutorialDefines::TUTORIAL_MASK);
        Random::setSeed(20261219);
        forgetLastSoundVariants();
    }
    void TearDown() override {
        if (hero) {
            hero->removeCreatureListener(&heard);
        }
        if (screen) {
            std::lock_guard lock(Sequencer::sceneLock());
            screen->exitGame();
        }
        client->surface = nullptr;
        surface.reset();
        screen.reset();
        unloadGameFolderPictures();
        ImageDefines::setTileSize(32);
        GameTest::TearDown();
    }

    void build(int tile, int width, int height) {
        ImageDefines::setTileSize(tile);
        screen = std::make_unique<GameScreen>(width, height);
        surface = std::make_unique<Sequencer>(width, height);
        surface->setRoot(screen->getScreenRoot());
        client->surface = surface.get();

        level = test::levelOf(kPicture);
        trainer = std::make_shared<Trainer>(Trainer::TRAINING_DUMMY);
        level->removeTile(HERO_X + 1, HERO_Y);
        level->addTile(trainer, HERO_X + 1, HERO_Y);

        hero = Player::create();
        hero->setName("Ann");
        hero->setAbilities(7, 7, 7, 7);
        // The seventh talent grants the one choice the trainer needs below the third level.
        hero->setTalentKnown(Talents::SEVENTH_TALENT, true);
        hero->setHealth(hero->getMaxHealth());
        hero->setLightRadius(5);
        level->addCreature(hero, HERO_X, HERO_Y);
        hero->setArea(level);
        Singletons::player = hero;
        hero->addCreatureListener(&heard);

        merchant = test::TestCreature::make("Mira");
        merchant->setHealth(10);
        level->addCreature(merchant, HERO_X - 1, HERO_Y);
        XMLTree tree("<talk entry=\"intro\">" + std::string(kMerchantTree) + "</talk>");
        ASSERT_NE(tree.getRoot(), nullptr);
        ASSERT_TRUE(Singletons::writeData("data/dialogues/merchant.xml", tree));
        merchant->setDialogue(std::make_shared<Dialogue>("data/dialogues/merchant.xml"));
    }

    // Frames 20 ms apart for the given time.
    void run(int ms) {
        for (int t = 0; t < ms; t += 20) {
            clock.advance(20);
            surface->drawFrame();
            surface->takeFrame();
        }
    }
    // The next frame, copied: the surface draws the frame after it into the buffer it handed over.
    std::shared_ptr<Image> shot() { return shootNextFrame(*surface, clock); }
    void key(int code) {
        for (int id : {KeyEvent::KEY_PRESSED, KeyEvent::KEY_RELEASED}) {
            KeyEvent event(id, 0, 0, code, KeyEvent::CHAR_UNDEFINED);
            surface->dispatchKeyEvent(event);
        }
    }
    // The trainer's overlay: the first talent that may be learned is ticked and accepted.
    void learnFirstTalent() {
        auto& overlay = screen->getTalentGainScreen();
        int row = 0;
        while (row < TalentGainScreen::ROWS && !overlay.getCheckBox(row)->isEnabled()) {
            ++row;
        }
        EXPECT_LT(row, TalentGainScreen::ROWS) << "no talent to learn";
        if (row < TalentGainScreen::ROWS) {
            surface->requestFocus(overlay.getCheckBox(row));
            key(KeyEvent::VK_SPACE);
            surface->requestFocus(overlay.getAcceptButton());
            key(KeyEvent::VK_ENTER);
        }
    }
    // Changes to the hero are made under the scene lock, as every thread that plays does.
    void underLock(const std::function<void()>& change) {
        std::lock_guard lock(Sequencer::sceneLock());
        change();
    }

    // Writes down what the step caused: the hero's notices, the new log lines, the cues, the
    // application's codes and what the screen shows.
    void note(const std::string& title) {
        text += "== " + title + "\n";
        for (const auto& h : heard.take()) {
            text += std::string("event: ") + CreatureEvent::getName(h.id) + " " +
                    std::to_string(h.oldValue) + "\n";
        }
        const auto lines = Singletons::combatLog->getLines();
        for (std::size_t i = linesSeen; i < lines.size(); ++i) {
            text += "log: " + lines[i] + "\n";
        }
        linesSeen = lines.size();
        for (const auto& cue : output->take()) {
            text += "cue: " + cue + "\n";
        }
        // The window and reward cues go to the sound manager itself, which logs them.
        const auto managed = logLines("playManagedSound");
        for (std::size_t i = managedSeen; i < managed.size(); ++i) {
            text += "sound: " + managed[i].substr(managed[i].rfind(' ') + 1) + "\n";
        }
        managedSeen = managed.size();
        for (int code : client->codes) {
            text += "code: " + std::to_string(code) + "\n";
        }
        client->codes.clear();
        const auto& view = Singletons::gameAnimation;
        text += std::string("shown:") + (screen->isVisible() ? " screen" : "") +
                (view && view->isVisible() ? " view" : "") +
                (screen->getLevelUpAnimation()->isVisible() ? " banner" : "") +
                (screen->getAbilityGainScreen().isVisible() ? " abilities" : "") +
                (screen->getTalentGainScreen().isVisible() ? " talents" : "") +
                (view && view->isDialogueVisible() ? " dialogue" : "") +
                (view && view->isLootWindowVisible() ? " wares" : "") + "\n";
        const auto& focus = surface->getFocusOwner();
        text += "focus: " + (focus ? focus->getName() : std::string("none")) + "\n";
        text += "hero level " + std::to_string(hero->getLevel()) + ", abilities " +
                std::to_string(hero->getStrength()) + " " + std::to_string(hero->getAgility()) +
                " " + std::to_string(hero->getStamina()) + " " +
                std::to_string(hero->getCharisma()) + ", talents " +
                std::to_string(hero->getNumberOfKnownTalents()) + " of " +
                std::to_string(hero->getTalentChoices()) + "\n";
    }

    // The scene; returns its three kept frames one above the other: the ability overlay at
    // rest, the talent overlay at rest and the merchant's window at rest.
    std::shared_ptr<Image> play() {
        underLock([&] { screen->enterGame(); });
        screen->setVisible(true);
        run(200);
        note("enter the game");

        underLock([&] { hero->gainExperience(hero->getNextLevel() - hero->getExperience()); });
        run(1400);
        note("gain a level");
        auto abilities = shot();
        EXPECT_EQ(surface->getFocusOwner(), screen->getAbilityGainScreen().getField(0));
        // Strength up by one, on to Accept (the others are fixed now) and press it.
        key(KeyEvent::VK_RIGHT);
        key(KeyEvent::VK_TAB);
        EXPECT_EQ(surface->getFocusOwner(), screen->getAbilityGainScreen().getAcceptButton());
        key(KeyEvent::VK_ENTER);
        run(600);
        note("spend the point by keys");

        underLock([&] { Actions::use(level, hero, 1, 0); });
        run(1400);
        note("use the training dummy");
        auto talents = shot();
        learnFirstTalent();
        run(600);
        note("learn a talent");
        // The dummy is used up and the registry forgets it.
        EXPECT_TRUE(trainer->isTriggered());
        EXPECT_EQ(Singletons::trainer, nullptr);

        underLock([&] { Actions::use(level, hero, -1, 0); });
        run(800);
        note("talk to the merchant");
        auto dialogue = shot();
        key('1'); // the first answer
        run(800);
        note("ask for the wares");

        return stackFrames({abilities, talents, dialogue});
    }

    // The windows of two heroes, one after the other's death: the talent list open while a
    // talent is learned at the trainer, a hotkey bound to it, the spell book left on another
    // school; then the next hero enters play. Returns the kept frames one above the other: the
    // list after the trainer, the bar after the binding, and the next hero's bar and spell book.
    std::shared_ptr<Image> playTwoHeroes() {
        hero->setSpellKnown(Spells::BANISH_DAEMON, true);
        hero->setSpellKnown(Spells::BESTOW_CURSE, true);
        underLock([&] { screen->enterGame(); });
        screen->setVisible(true);
        run(200);
        key(KeyEvent::VK_ESCAPE); // the tutorial's first page
        run(400);
        windows("enter the game");

        key(keyConfig->getKeyCode(KeyDefines::EXERT));
        run(400);
        windows("open the talent list");
        underLock([&] { Actions::use(level, hero, 1, 0); });
        run(1400);
        learnFirstTalent();
        run(600);
        windows("learn a talent at the trainer with the list open");
        auto learnt = shot();

        key(keyConfig->getKeyCode(KeyDefines::HOTKEY_1));
        run(100);
        key(KeyEvent::VK_ESCAPE);
        run(400);
        windows("bind the selected talent to hotkey 1 and close the list");
        auto bound = shot();

        key(keyConfig->getKeyCode(KeyDefines::CAST));
        run(400);
        key(keyConfig->getKeyCode(KeyDefines::MOVE_E));
        key(keyConfig->getKeyCode(KeyDefines::MOVE_E));
        key(keyConfig->getKeyCode(KeyDefines::MOVE_S));
        run(100);
        windows("leave the spell book on the infernal school's second spell");
        key(KeyEvent::VK_ESCAPE);
        run(400);

        // Death, and the next hero in the same window.
        underLock([&] { hero->setHealth(0); });
        run(400);
        windows("the hero's health falls to 0");
        underLock([&] { screen->exitGame(); });
        auto next = Player::create();
        next->setName("Bo");
        next->setAbilities(7, 7, 7, 7);
        next->setHealth(next->getMaxHealth());
        next->setSpellKnown(Spells::CURE_POISON, true);
        next->setLightRadius(5);
        auto room = test::levelOf(kPicture);
        room->addCreature(next, HERO_X, HERO_Y);
        next->setArea(room);
        Singletons::player = next;
        hero->removeCreatureListener(&heard);
        hero = next;
        hero->addCreatureListener(&heard);
        underLock([&] { screen->enterGame(); });
        screen->setVisible(true);
        run(600);
        windows("the next hero enters play");
        key(keyConfig->getKeyCode(KeyDefines::CAST));
        run(400);
        windows("open the next hero's spell book");
        auto after = shot();
        return stackFrames({learnt, bound, after});
    }

    // What the game windows show after a step, besides what note() writes down.
    void windows(const std::string& title) {
        note(title);
        const auto& view = Singletons::gameAnimation;
        const auto& list = *view->getTalentWindow();
        const auto& book = *view->getCastWindow();
        const auto name = [](std::optional<std::string> n) { return n.value_or("nothing"); };
        text += std::string("talent list ") + (view->isTalentWindowVisible() ? "open" : "closed") +
                ", row " + std::to_string(list.getSelectedRow()) + " of " +
                std::to_string(list.getKnownTalents()) + ": " +
                name(Talents::getName(list.getTalent())) + "\n";
        text += std::string("spell book ") + (view->isCastWindowVisible() ? "open" : "closed") +
                ", tab " + std::to_string(book.getSchool()) + ", row " +
                std::to_string(book.getIndex(book.getSchool())) + ": " +
                name(Spells::getName(book.getSpell())) + "\n";
        text += "hotkeys:";
        for (int slot = 0; slot < Player::HOTKEYS; ++slot) {
            const int spell = hero->getHotkeyedSpell(slot);
            const int talent = hero->getHotkeyedTalent(slot);
            text += " " + (spell > 0    ? name(Spells::getName(spell))
                           : talent > 0 ? name(Talents::getName(talent))
                                        : std::string("-"));
        }
        text += "\n";
    }

    void expectText() { expectStoredText(text, "game-screen.txt"); }

    ManualClock clock;
    std::unique_ptr<GameScreen> screen;
    std::unique_ptr<Sequencer> surface;
    std::shared_ptr<Area> level;
    std::shared_ptr<Trainer> trainer;
    std::shared_ptr<Player> hero;
    std::shared_ptr<test::TestCreature> merchant;
    test::EventRecorder heard;
    std::size_t linesSeen = 0;
    std::size_t managedSeen = 0;
    std::string text;
};

TEST_F(GameScreenScene, PlaysAtTheNormalLayout) {
    build(32, 960, 600);
    auto frames = play();
    expectText();
    expectFrame(*frames, "game-screen-32.png");
}

TEST_F(GameScreenScene, KeepsTheHerosWindowsUpToDateAcrossTwoHeroes) {
    build(32, 960, 600);
    auto frames = playTwoHeroes();
    expectStoredText(text, "game-screen-windows.txt");
    expectFrame(*frames, "game-screen-windows-32.png");
}

TEST_F(GameScreenScene, PlaysTheSameAtTheHighLayout) {
    build(48, 1440, 900);
    auto frames = play();
    expectText();
    expectFrame(*frames, "game-screen-48.png");
}

} // namespace
} // namespace quarn
