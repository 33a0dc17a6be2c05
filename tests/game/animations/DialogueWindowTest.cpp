/*
 * Drives the dialogue window through whole talks and through its tutorial, verdict and portrait
 * pages. talk() writes a signed answer tree to disk and hands it to a creature, showDialogue()
 * filters the answers and fills the lines, and handleDialogueInput() carries out the answer at a
 * zero-based position among the shown ones. Results are read from the combat log, the listener's
 * reports, the fake view and the hero. These records pile up, so tests drain them between steps,
 * and they close the window before a new talk where they reuse it. Further fixtures add a wishing
 * wand and the game's own trees.
 */
#include "game/animations/ItemWindowFixture.h"

#include "animations/DialogueAnimation.h"
#include "animations/InventoryAnimation.h"
#include "creatures/Dialogue.h"
#include "creatures/Effects.h"
#include "creatures/Human.h"
#include "creatures/Illusion.h"
#include "creatures/Player.h"
#include "creatures/Statistics.h"
#include "defines/ButtonDefines.h"
#include "defines/FontDefines.h"
#include "defines/ImageDefines.h"
#include "defines/TutorialDefines.h"
#include "dungeons/Area.h"
#include "equipment/Armour.h"
#include "equipment/Equipment.h"
#include "equipment/ItemArray.h"
#include "equipment/Wand.h"
#include "gfx/FontManager.h"
#include "gfx/ImageManager.h"
#include "gfx/animations/ButtonAnimation.h"
#include "gfx/animations/LabelAnimation.h"
#include "gfx/animations/TextAreaAnimation.h"
#include "knowledge/Spells.h"
#include "knowledge/Talents.h"
#include "platform/Image.h"
#include "support/game/LevelPicture.h"
#include "support/game/StoredText.h"
#include "support/game/TestCreature.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>

namespace quarn::test {
namespace {

constexpr int LEAVE = MouseInterfaceEvent::DIALOGUE_LEAVE;

// A hero and a creature to talk to on a small open level, the dialogue window with a listener
// that records what it reports, and dialogue trees written into the game folder the way the
// build signs them.
class DialogueWindowTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        view = installDungeonView();
        level = levelOf({"#########", "#.......#", "#.......#", "#.......#", "#.......#",
                         "#.......#", "#########"});
        view->setArea(level);
        hero = Player::create();
        hero->setName(std::string("Ann"));
        hero->setAbilities(12, 12, 12, 12);
        hero->setHealth(hero->getMaxHealth());
        level->addCreature(hero, 4, 3);
        Singletons::player = hero;
        // Marks the tutorial pages as seen; the test of the tutorial pages clears this again.
        keyConfig->setTutorials(TutorialDefines::TUTORIAL_MASK);
        speaker = TestCreature::make("Bob");
        speaker->setHealth(10);
        level->addCreature(speaker, 5, 3);
        window = std::make_shared<DialogueAnimation>();
        window->addMouseInterfaceListener(&events);
        // Drops what was logged during set-up, so that the log checks see only the test's own
        // lines.
        combatLog->takePlainLines();
    }

    // Signs the tree into "data/dialogues/<name>" and gives it to the speaker at its entry.
    void talk(const std::string& name, const std::string& nodes, const std::string& entry = "intro",
              const std::shared_ptr<Creature>& who = nullptr) {
        // The nodes go in as raw XML, and a tree that does not parse stops here with its text in
        // the message. A failed ASSERT leaves only this method; the test that called it runs on.
        XMLTree tree("<talk entry=\"" + entry + "\">" + nodes + "</talk>");
        ASSERT_NE(tree.getRoot(), nullptr) << nodes;
        std::filesystem::create_directories(dir / "data/dialogues");
        // Each call with the same name overwrites the file, and the new Dialogue starts at the
        // tree's entry again.
        ASSERT_TRUE(Singletons::writeData("data/dialogues/" + name, tree));
        (who ? who : speaker)->setDialogue(std::make_shared<Dialogue>("data/dialogues/" + name));
    }
    // A one-node tree whose answers are given as (title, result) pairs, with the response
    // "R<i>" for the i-th.
    void talkWith(const std::vector<std::pair<std::string, std::string>>& answers,
                  const std::string& extra = "") {
        // With "Trade?" and an empty result as the second pair, this adds a choice with the
        // response R2 and no result attribute. Titles and results are pasted in without escaping,
        // so they must hold no quotes, angle brackets or ampersands. The extra text goes into each
        // choice alike.
        std::string node = "<choices id=\"intro\" title=\"Hello STR_PLAYER.\">";
        int i = 0;
        for (const auto& [title, result] : answers) {
            node += "<choice title=\"" + title + "\" response=\"R" + std::to_string(++i) + "\"" +
                    (result.empty() ? "" : " result=\"" + result + "\"") + extra + "/>";
        }
        talk("talk.xml", node + "</choices>");
    }
    std::optional<std::string> line(int i) const {
        const auto& label = window->getLine(i);
        return label->isVisible() ? label->getText() : std::nullopt;
    }
    // Hidden lines are left out rather than kept as gaps; where the position matters, tests ask
    // line() instead.
    std::vector<std::string> shownLines() const {
        std::vector<std::string> out;
        for (int i = 0; i < DialogueAnimation::LINES; ++i) {
            if (auto text = line(i)) {
                out.push_back(*text);
            }
        }
        return out;
    }

    std::shared_ptr<FakeGameAnimation> view;
    std::shared_ptr<Area> level;
    std::shared_ptr<Player> hero;
    std::shared_ptr<TestCreature> speaker;
    std::shared_ptr<DialogueAnimation> window;
    ReportLog events;
};

TEST_F(DialogueWindowTest, AKnownLessonIsHiddenAndTheOtherAnswersCloseUp) {
    hero->setSpellKnown(Spells::FROZEN_ORB, true);
    talkWith({{"Teach me ice.", "LEARN_FROZEN_ORB"}, {"Trade?", ""}, {"Bye.", "CLOSE_DIALOGUE"}});
    // Puts a line in the log for the reason to replace; with both left standing, the check below
    // would find two.
    combatLog->println(std::string("You see Bob."));
    window->showDialogue(speaker);

    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->getData(), speaker->getDialogue()->getData());
    EXPECT_EQ(window->getSource(), speaker);
    // isResponseHidden() counts the node's own answers, hidden ones included, while
    // handleDialogueInput() counts the shown ones. Here the node's answer 1 is shown answer 0.
    EXPECT_TRUE(window->isResponseHidden(0));
    // The title gives way to the reason, which also takes the place of the newest log line.
    EXPECT_EQ(shownLines(),
              (std::vector<std::string>{"You already know frozen orb.", "1. Trade?", "2. Bye."}));
    EXPECT_EQ(combatLog->getPlainLines(), std::vector<std::string>{"You already know frozen orb."});
    EXPECT_TRUE(window->getLeaveButton()->isVisible());
    EXPECT_FALSE(window->getOkayButton()->isVisible());

    // There is no third answer: neither the key nor a click on the empty line does anything.
    window->handleDialogueInput(2);
    MouseEvent over(MouseEvent::MOUSE_MOVED, 0, 0, 130, 16 + 3 * 24 + 5, 0, false, 0);
    window->handleMouseEvent(over);
    MouseEvent press(MouseEvent::MOUSE_PRESSED, 0, 0, 130, 16 + 3 * 24 + 5, 1, false,
                     MouseEvent::BUTTON1);
    window->handleMouseEvent(press);
    EXPECT_TRUE(events.reports.empty());
    EXPECT_EQ(combatLog->getPlainLines().size(), 1u);

    // The first shown line is the node's second answer.
    window->handleDialogueInput(0);
    EXPECT_EQ(combatLog->getPlainLines(),
              (std::vector<std::string>{"You already know frozen orb.", "- Trade?", "- R2"}));
    // The response takes over the title line, and with no next node no answers are left below it.
    EXPECT_EQ(shownLines(), std::vector<std::string>{"R2"});
    EXPECT_TRUE(events.reports.empty()) << "no result: the window stays on the answer";
}

TEST_F(DialogueWindowTest, HoveringLightsAnAnswerAndGivesItsColourBack) {
    talkWith({{"Friends?", "SET_FRIEND"}, {"Die!", "SET_ENEMY"}});
    window->showDialogue(speaker);
    EXPECT_EQ(window->getLine(1)->getColor(), DialogueAnimation::FRIEND_COLOR);
    EXPECT_EQ(window->getLine(2)->getColor(), DialogueAnimation::ENEMY_COLOR);
    auto move = [&](int x, int y) {
        MouseEvent event(MouseEvent::MOUSE_MOVED, 0, 0, x, y, 0, false, 0);
        window->handleMouseEvent(event);
    };
    move(130, 16 + 24 + 3);
    EXPECT_EQ(window->getMouseOverLine(), 1);
    EXPECT_EQ(window->getLine(1)->getColor(), DialogueAnimation::HOVER_COLOR);
    move(130, 16 + 2 * 24 + 3);
    EXPECT_EQ(window->getLine(1)->getColor(), DialogueAnimation::FRIEND_COLOR);
    EXPECT_EQ(window->getLine(2)->getColor(), DialogueAnimation::HOVER_COLOR);
    // A y of 20 would be inside the title line, so it is the x that keeps the portrait from
    // counting.
    move(20, 20); // over the portrait
    EXPECT_EQ(window->getMouseOverLine(), -1);
    EXPECT_EQ(window->getLine(2)->getColor(), DialogueAnimation::ENEMY_COLOR);
    move(130, 16 + 3);
    EXPECT_EQ(window->getMouseOverLine(), 0);
    // The title can be hovered but keeps its colour, since it is no answer.
    EXPECT_EQ(window->getLine(0)->getColor(), DialogueAnimation::TITLE_COLOR);
}

TEST_F(DialogueWindowTest, ChecksAreOfferedOnlyToHeroesWhoCanMakeThem) {
    struct Case {
        const char* result;
        bool heroFemale;
        bool creatureFemale;
        int ability;
        const char* threshold; // none: the attribute is left out
        bool shown;
    };
    // Without a threshold, or with one that is no number, the limit is 10: an ability of 10 passes
    // and 9 fails. A number replaces it and is itself enough, so 8 passes against 8 and 11 fails
    // against 12. The three refusals at 18 are couples of the same sex, which a high ability does
    // not make up for.
    const Case cases[] = {
        {"INTIMIDATE", false, true, 10, nullptr, true},
        {"INTIMIDATE", false, true, 9, nullptr, false},
        {"INTIMIDATE", true, true, 18, nullptr, false},
        {"INTIMIDATE", false, false, 18, nullptr, false},
        {"INTIMIDATE", false, true, 10, "abc", true},
        {"INTIMIDATE", false, true, 9, "abc", false},
        {"INTIMIDATE", false, true, 11, "12", false},
        {"INTIMIDATE", false, true, 8, "8", true},
        {"PERSUADE", true, false, 10, nullptr, true},
        {"PERSUADE", true, false, 9, nullptr, false},
        {"PERSUADE", false, false, 18, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.result) + " ability " + std::to_string(c.ability) +
                     " threshold " + (c.threshold ? c.threshold : "-") +
                     (c.heroFemale ? " female hero" : " male hero"));
        window->setVisible(false);
        hero->setFemale(c.heroFemale);
        speaker->setFemale(c.creatureFemale);
        // The first and the last ability both get the value under test, so the case holds
        // whichever of the two the check reads.
        hero->setAbilities(c.ability, 10, 10, c.ability);
        const std::string extra =
            c.threshold ? std::string(" threshold=\"") + c.threshold + "\"" : std::string();
        talkWith({{"Obey me.", c.result}}, extra);
        window->showDialogue(speaker);
        EXPECT_EQ(window->isResponseHidden(0), !c.shown);
        EXPECT_EQ(line(1).has_value(), c.shown);
        if (c.shown) {
            EXPECT_EQ(window->getLine(1)->getColor(), DialogueAnimation::CHECK_COLOR);
        }
    }
}

TEST_F(DialogueWindowTest, AnAnswerWithANextNodeKeepsTheTalkGoing) {
    talk("talk.xml", "<choices id=\"intro\" title=\"Well met.\">"
                     "<choice title=\"Who are you?\" response=\"A trader.\" next=\"more\"/>"
                     "</choices><choices id=\"more\" title=\"unused\">"
                     "<choice title=\"Show me.\" response=\"Here.\" result=\"SHOW_WARES\"/>"
                     "<choice title=\"Farewell.\" response=\"Bye.\" result=\"CLOSE_DIALOGUE\"/>"
                     "</choices>");
    window->showDialogue(speaker);
    EXPECT_EQ(shownLines(), (std::vector<std::string>{"Well met.", "1. Who are you?"}));
    window->handleDialogueInput(0);
    EXPECT_EQ(combatLog->getLines(), (std::vector<std::string>{"$6- Who are you?", "- A trader."}));
    // The answer stays as the title, the next node's answers below it numbered from 1.
    EXPECT_EQ(shownLines(), (std::vector<std::string>{"A trader.", "1. Show me.", "2. Farewell."}));
    // The dialogue itself remembers the node, so a talk closed here would open on "more" next
    // time.
    EXPECT_EQ(speaker->getDialogue()->getEntry(), std::optional<std::string>("more"));
    EXPECT_TRUE(events.reports.empty());
    EXPECT_TRUE(window->isVisible());

    window->handleDialogueInput(0);
    // The wares open on the cell of the speaker, (5, 3), and the window reports the end of the
    // talk.
    EXPECT_EQ(view->lootWindows, std::vector<Location>{Location(5, 3)});
    EXPECT_EQ(events.ids(), std::vector<int>{LEAVE});
}

TEST_F(DialogueWindowTest, SetKnownNamesTheCreatureOnceAndTheAnswerUsesTheName) {
    talkWith({{"And you are?", "SET_KNOWN"}});
    talk("talk.xml", "<choices id=\"intro\" title=\"Hm?\"><choice title=\"And you are?\" "
                     "response=\"I'm called STR_NAME.\" result=\"SET_KNOWN\"/></choices>");
    window->showDialogue(speaker);
    // The name has to be given before the response is written out, or the logged line would say
    // Bob, which STR_NAME stands for while there is no alias.
    window->handleDialogueInput(0);
    const auto alias = speaker->getDialogue()->getAlias();
    ASSERT_TRUE(alias.has_value());
    EXPECT_TRUE(speaker->isKnown());
    EXPECT_NE(*alias, "Bob");
    EXPECT_EQ(combatLog->getPlainLines().back(), "- I'm called " + *alias + ".");

    window->setVisible(false);
    window->showDialogue(speaker);
    window->handleDialogueInput(0);
    EXPECT_EQ(speaker->getDialogue()->getAlias(), alias) << "a known creature keeps its name";
    EXPECT_EQ(combatLog->getPlainLines().back(), "- I'm called " + *alias + ".");
}

TEST_F(DialogueWindowTest, IntimidationWinsTheCreatureOverOrMakesAnEnemy) {
    speaker->setFemale(true);
    hero->setFemale(false);
    hero->setAbilities(14, 10, 10, 10);
    // The choice has no plain response but one line for success and one for failure. The next node
    // is entered only on success, and the difficulty "zz" is no number, so the check has to manage
    // without it.
    const std::string tree =
        "<choices id=\"intro\" title=\"Hm?\"><choice title=\"Kneel.\" result=\"INTIMIDATE\" "
        "success=\"She kneels.\" failure=\"She laughs.\" next=\"loyal\" difficulty=\"zz\"/>"
        "</choices><choices id=\"loyal\" title=\"x\"><choice title=\"Follow.\" "
        "response=\"Yes.\"/></choices>";
    talk("talk.xml", tree);
    window->showDialogue(speaker);
    {
        // Two dice are scripted, and only while the answer is carried out: two sixes win, two ones
        // further down lose.
        ScriptedRandom dice{D6.shows(6), D6.shows(6)};
        window->handleDialogueInput(0);
    }
    // The friend message is logged between the hero's line and the creature's reply.
    EXPECT_EQ(combatLog->takePlainLines(),
              (std::vector<std::string>{"- Kneel.", "You have gained a friend.", "- She kneels."}));
    EXPECT_EQ(speaker->getDialogue()->getEntry(), std::optional<std::string>("loyal"));
    EXPECT_FALSE(speaker->isHostileTowards(hero));
    EXPECT_EQ(events.ids(), std::vector<int>{LEAVE});
    // The next talk opens on the new node.
    window->setVisible(false);
    window->showDialogue(speaker);
    EXPECT_EQ(line(1), std::optional<std::string>("1. Follow."));

    // A second creature is needed: the first has been won over and its dialogue has moved on to
    // "loyal".
    auto other = TestCreature::make("Cara");
    other->setFemale(true);
    other->setHealth(10);
    level->addCreature(other, 3, 3);
    talk("other.xml", tree, "intro", other);
    window->setVisible(false);
    window->showDialogue(other);
    {
        ScriptedRandom dice{D6.shows(1), D6.shows(1)};
        window->handleDialogueInput(0);
    }
    EXPECT_EQ(combatLog->takePlainLines(), (std::vector<std::string>{"- Kneel.", "- She laughs."}));
    EXPECT_EQ(other->getDialogue()->getEntry(), std::optional<std::string>("intro"));
    EXPECT_TRUE(other->isHostileTowards(hero));
    // The reports were not cleared in between, so the second entry belongs to this talk.
    EXPECT_EQ(events.ids(), (std::vector<int>{LEAVE, LEAVE}));
}

TEST_F(DialogueWindowTest, ResultWordsDoTheirWorkAndReportWhatFollows) {
    struct Case {
        const char* result;
        int event; // -1: none
        std::vector<std::string> lines;
    };
    // The first four rows, from no result to an unknown lesson, only log the exchange and report
    // nothing. SET_FRIEND and SET_CRUEL act on the creature or the hero but report nothing either,
    // and FINISH_QUEST sends its own event in place of LEAVE. A lesson adds its message after the
    // reply.
    const Case cases[] = {
        {"", -1, {"- Say.", "- R1"}},
        {"null", -1, {"- Say.", "- R1"}},
        {"NO_SUCH_WORD", -1, {"- Say.", "- R1"}},
        {"LEARN_NOTHING", -1, {"- Say.", "- R1"}},
        {"SHOW_WARES", LEAVE, {"- Say.", "- R1"}},
        {"IDENTIFY", LEAVE, {"- Say.", "- R1"}},
        {"SET_ENEMY", LEAVE, {"- Say.", "- R1"}},
        {"SET_FRIEND", -1, {"- Say.", "- R1"}},
        {"FINISH_QUEST", MouseInterfaceEvent::FINISH_QUEST, {"- Say.", "- R1"}},
        {"CLOSE_DIALOGUE", LEAVE, {"- Say.", "- R1"}},
        {"SET_CRUEL", -1, {"- Say.", "- R1"}},
        {"SET_VERDICT", LEAVE, {"- Say.", "- R1"}},
        {"LEARN_READ_COMMON", LEAVE, {"- Say.", "- R1", "You have learned a new talent."}},
        {"LEARN_FROZEN_ORB", LEAVE, {"- Say.", "- R1", "You learn how to cast frozen orb."}},
    };
    int talentCues = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        level->removeCreature(hero);
        // Flags, talents and spells stay with a hero, so each case starts with a new one, and the
        // speaker is made peaceful again.
        hero = Player::create();
        hero->setAbilities(12, 12, 12, 12);
        hero->setLevel(3); // one talent choice
        level->addCreature(hero, 4, 3);
        Singletons::player = hero;
        speaker->setHostile(false);
        speaker->removeEnemy(hero);
        events.reports.clear();
        view->lootWindows.clear();
        view->spellEffects.clear();
        output->take();
        window->setVisible(false);
        talkWith({{"Say.", c.result}});
        window->showDialogue(speaker);
        combatLog->takePlainLines();
        window->handleDialogueInput(0);
        EXPECT_EQ(combatLog->takePlainLines(), c.lines);
        EXPECT_EQ(events.ids(), c.event < 0 ? std::vector<int>{} : std::vector<int>{c.event});
        const std::string word = c.result;
        EXPECT_EQ(view->lootWindows.size(), word == "SHOW_WARES" ? 1u : 0u);
        EXPECT_EQ(view->getInventoryMode(),
                  word == "IDENTIFY" ? InventoryAnimation::IDENTIFY_ITEM : 0);
        if (word == "IDENTIFY") {
            // Toggling ends the identify mode, which would otherwise still be set in the next
            // case's check.
            view->toggleInventory(0);
        }
        EXPECT_EQ(speaker->isHostileTowards(hero), word == "SET_ENEMY");
        EXPECT_EQ(hero->isCruel(), word == "SET_CRUEL");
        EXPECT_EQ(hero->getChallenge(Player::VERDICT), word == "SET_VERDICT");
        EXPECT_EQ(hero->getKnownTalents().isKnown(Talents::LITERACY_COMMON),
                  word == "LEARN_READ_COMMON");
        // The whole set is compared, so the lesson must add this one spell and nothing else.
        EXPECT_EQ(hero->getKnownSpells().getKnown(),
                  word == "LEARN_FROZEN_ORB" ? Spells::FROZEN_ORB : 0);
        EXPECT_EQ(view->spellEffects.size(), word == "LEARN_FROZEN_ORB" ? 1u : 0u);
        int cues = 0;
        // The log keeps the sounds of earlier cases too, so the cues of this case are the total
        // less the total before.
        for (const auto& played : logLines("playManagedSound")) {
            cues += played.ends_with(std::string(" ") + DialogueAnimation::TALENT_GAINED_SOUND);
        }
        EXPECT_EQ(cues - talentCues, word == "LEARN_READ_COMMON" ? 1 : 0);
        talentCues = cues;
    }
}

TEST_F(DialogueWindowTest, ATalentLessonNeedsAFreeChoiceAndSaysNothingWhenThereIsNone) {
    talkWith({{"Teach me.", "LEARN_KEEN_EYE"}, {"Bye.", ""}});
    combatLog->println(std::string("Earlier line."));
    hero->setLevel(1); // no talent choice yet
    window->showDialogue(speaker);
    EXPECT_TRUE(window->isResponseHidden(0));
    // Unlike a spell already known, a talent out of reach is dropped without a reason: the title
    // stays and the log line is not replaced.
    EXPECT_EQ(shownLines(), (std::vector<std::string>{"Hello Ann.", "1. Bye."}));
    EXPECT_EQ(combatLog->getPlainLines(), std::vector<std::string>{"Earlier line."});

    window->setVisible(false);
    // The new showDialogue() filters the answers again, so the level gained since then counts.
    hero->setLevel(3);
    window->showDialogue(speaker);
    EXPECT_FALSE(window->isResponseHidden(0));
    EXPECT_EQ(line(1), std::optional<std::string>("1. Teach me."));
}

TEST_F(DialogueWindowTest, PlaceholdersAreReplacedInTheirOrder) {
    struct Case {
        bool heroFemale;
        bool creatureFemale;
        const char* expected;
    };
    const Case cases[] = {
        {false, false, "Ann John Doe Bob man himself him whom is dead now"},
        {true, true, "Ann Jane Doe Bob woman herself her whom is dead now"},
    };
    for (const Case& c : cases) {
        hero->setFemale(c.heroFemale);
        speaker->setFemale(c.creatureFemale);
        // STR_HIMSELF begins with STR_HIM, so the longer word has to be replaced first; the other
        // way round would leave "himSELF". Without a master, STR_MASTER turns into the words about
        // the dead.
        EXPECT_EQ(DialogueAnimation::replacePlaceholders(
                      "STR_PLAYER STR_ALIAS STR_NAME STR_MAN STR_HIMSELF STR_HIM STR_MASTER", *hero,
                      speaker),
                  c.expected);
    }
    // A master the hero has not met yet, with a dialogue, is given a name when first spoken of.
    auto master = std::make_shared<Human>(std::string("Fighter"));
    master->setHealth(10);
    master->setDialogue(std::make_shared<Dialogue>(std::string("data/dialogues/fighter.xml")));
    level->addCreature(master, 2, 2);
    speaker->addFriend(master, false);
    const auto said = DialogueAnimation::replacePlaceholders("STR_MASTER sent me", *hero, speaker);
    // Speaking of the master is enough to give it an alias and make it known, and the sentence
    // already uses that name.
    ASSERT_TRUE(master->getDialogue()->getAlias().has_value());
    EXPECT_TRUE(master->isKnown());
    EXPECT_EQ(said, *master->getDialogue()->getAlias() + " sent me");
}

TEST_F(DialogueWindowTest, FinalFightStepsRunOnlyInTheirPhase) {
    hero->setChallenge(Player::FINAL_PHASE_1, true);
    talkWith({{"Fight.", "SET_FINAL_PHASE_2"},
              {"Stop.", "SET_FINAL_PHASE_3"},
              {"End.", "SET_FINAL_PHASE_4"}});
    // The talk is opened before the records are cleared, so whatever the test reads afterwards
    // comes from the answer alone.
    auto choose = [&](int n) {
        window->setVisible(false);
        window->showDialogue(speaker);
        events.reports.clear();
        client->codes.clear();
        output->take();
        combatLog->takePlainLines();
        window->handleDialogueInput(n);
    };
    // No king in this run: the bits, cues, saves and events stay.
    choose(1);
    EXPECT_FALSE(hero->isFinalPhaseThree()) << "phase 3 needs phase 2";
    EXPECT_TRUE(client->codes.empty());
    // Phase 2 asks for a save and ends the talk; phase 3 below asks for a save too but reports
    // nothing, so the window stays.
    choose(0);
    EXPECT_TRUE(hero->isFinalPhaseTwo());
    EXPECT_EQ(client->codes, std::vector<int>{ButtonDefines::SAVE_HERO_BUTTON});
    EXPECT_EQ(events.ids(), std::vector<int>{LEAVE});
    EXPECT_NE(output->take(), std::vector<std::string>{});

    choose(1);
    EXPECT_TRUE(hero->isFinalPhaseThree());
    EXPECT_EQ(client->codes, std::vector<int>{ButtonDefines::SAVE_HERO_BUTTON});
    EXPECT_TRUE(events.reports.empty());
    // A second time only the exchange is logged; the window stays on the answer.
    choose(1);
    EXPECT_EQ(combatLog->takePlainLines(), (std::vector<std::string>{"- Stop.", "- R2"}));
    EXPECT_TRUE(client->codes.empty());
    EXPECT_TRUE(output->take().empty() ||
                output->played == std::vector<std::string>{}); // only the click, taken above
    EXPECT_TRUE(events.reports.empty());
    EXPECT_TRUE(window->isVisible());

    // The last answer reaches a knight elsewhere on the level, so it has to stand there before the
    // answer is given.
    auto knight = Creature::createNamedCreature(std::string("Knight"));
    ASSERT_NE(knight, nullptr);
    // Bare: a knight drawn with a ward against charms would shrug the spell off.
    for (int slot = 0; slot < Equipment::SLOTS; ++slot) {
        knight->getEquipment()->setItem(slot, nullptr);
    }
    knight->setHealth(10);
    level->addCreature(knight, 1, 1);
    choose(2);
    EXPECT_TRUE(hero->isFinalPhaseFour());
    EXPECT_EQ(client->codes, std::vector<int>{ButtonDefines::PLAYER_WON_EVENT});
    // The effect is looked up by its number on the knight, who took no part in the talk.
    auto charm = knight->getEffects()->findEffect(47);
    ASSERT_NE(charm, nullptr);
}

// The genie's wand, held by the hero and listed first in the genie's pack while the test runs.
class GenieWishTest : public DialogueWindowTest {
protected:
    void SetUp() override {
        DialogueWindowTest::SetUp();
        // The same wand object lies in both packs, so blessing or cursing it in a test changes
        // what either owner holds. The cast gives null when the named item is not a wand.
        wand = std::dynamic_pointer_cast<Wand>(Item::createItem("Wand of Wishing"));
        ASSERT_NE(wand, nullptr);
        // The genie is one object shared between tests; its pack is emptied first so that the wand
        // is its first item.
        Illusion::EVIL_GENIE()->getItemArray()->removeAllItems();
        ASSERT_TRUE(Illusion::EVIL_GENIE()->getItemArray()->addItem(wand));
        hero->getItemArray()->addItem(wand);
    }
    void TearDown() override {
        // The genie outlives the test, so the wand must not stay in its pack.
        Illusion::EVIL_GENIE()->getItemArray()->removeAllItems();
        DialogueWindowTest::TearDown();
    }
    // The coins' effect, shown without its sound: fifty piles at once would drown everything.
    int coinPiles() const {
        return int(std::count_if(view->effects.begin(), view->effects.end(),
                                 [](const auto& e) { return e.effect == 64 && e.mute; }));
    }
    int countNamed(const std::string& name) const {
        int n = 0;
        for (int i = 0; i < level->getCreatureCount(); ++i) {
            // The comparison counts as 1 or 0, and a creature without a name matches nothing.
            n += level->getCreature(i)->getUnmodifiedName() == std::optional<std::string>(name);
        }
        return n;
    }
    std::shared_ptr<Wand> wand;
};

TEST_F(GenieWishTest, TheFirstWishGivesGoldOrRats) {
    struct Case {
        bool blessed;
        bool cursed;
        int piles;
        bool rats;
    };
    // The wand's state sets the outcome: blessed gives 50 piles, plain gives 30, cursed gives rats
    // and no gold.
    for (const Case c : {Case{true, false, 50, false}, Case{false, true, 0, true},
                         Case{false, false, 30, false}}) {
        SCOPED_TRACE(c.piles);
        // A wish granted in the round before would be hidden, and its wand is gone from the hero's
        // pack, so both are put back.
        hero->setChallenge(Player::FIRST_WISH, false);
        wand->setBlessed(c.blessed);
        wand->setCursed(c.cursed);
        if (!hero->getItemArray()->contains(wand)) {
            hero->getItemArray()->addItem(wand);
        }
        view->effects.clear();
        events.reports.clear();
        window->setVisible(false);
        // The wish hangs on the result word, not on the speaker: an ordinary creature offers it
        // here.
        talkWith({{"Riches.", "SET_FIRST_WISH"}});
        window->showDialogue(speaker);
        combatLog->takePlainLines();
        // Rats of the cursed round may still be on the level in the last one, so only an increase
        // counts.
        const int before = countNamed("Giant rat");
        window->handleDialogueInput(0);
        EXPECT_TRUE(hero->getChallenge(Player::FIRST_WISH));
        EXPECT_EQ(coinPiles(), c.piles);
        const auto lines = combatLog->takePlainLines();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "- You did say rich with filth, right?"),
                  c.rats ? 1 : 0);
        EXPECT_EQ(countNamed("Giant rat") > before, c.rats);
        EXPECT_FALSE(hero->getItemArray()->contains(wand)) << "the wand is spent";
        EXPECT_EQ(events.ids(), std::vector<int>{LEAVE});
    }
    // A wish the hero has had is not offered again.
    window->setVisible(false);
    window->showDialogue(speaker);
    EXPECT_TRUE(window->isResponseHidden(0));
}

TEST_F(GenieWishTest, TheSecondWishBringsCompany) {
    wand->setBlessed(true);
    talkWith({{"Company.", "SET_SECOND_WISH"}});
    window->showDialogue(speaker);
    combatLog->takePlainLines();
    window->handleDialogueInput(0);
    // A blessed wand brings two companions; both are logged as friends before the closing remark.
    EXPECT_EQ(countNamed("Wizard"), 2);
    EXPECT_EQ(combatLog->takePlainLines(),
              (std::vector<std::string>{"- Company.", "- R1", "You have gained a friend.",
                                        "You have gained a friend.",
                                        "- I see you're into twins. Let's make that two..."}));
    for (int i = 0; i < level->getCreatureCount(); ++i) {
        auto mate = level->getCreature(i);
        if (mate->getUnmodifiedName() == std::optional<std::string>("Wizard")) {
            EXPECT_TRUE(mate->isFemale()) << "the sex opposite to the hero's";
            EXPECT_FALSE(mate->isHostileTowards(hero));
        }
    }
    EXPECT_TRUE(hero->getChallenge(Player::SECOND_WISH));
}

TEST_F(GenieWishTest, TheLastWishesFoolTheHeroOrRaiseTheDead) {
    const std::string fooled = "You get a feeling that you have just been fooled.";
    struct Case {
        const char* result;
        bool blessed, cursed;
        bool wandKept;   // a blessed wand survives the third wish, unblessed
        bool cloaked;    // the third wish cloaks the hero unless the wand is cursed
        int ghosts;      // the three wishes raise a ghost unless the wand is blessed
        int fewestMages; // and at least this many undead mages beside it
        int mostMages;
    };
    // Only the cursed three wishes leave the number of mages open, between 4 and 5; a plain wand
    // raises exactly 2, a blessed one none.
    const Case cases[] = {
        {"SET_THIRD_WISH", true, false, true, true, 0, 0, 0},
        {"SET_THIRD_WISH", false, true, false, false, 0, 0, 0},
        {"SET_THIRD_WISH", false, false, false, true, 0, 0, 0},
        {"SET_THREE_WISHES", true, false, false, false, 0, 0, 0},
        {"SET_THREE_WISHES", false, true, false, false, 1, 4, 5},
        {"SET_THREE_WISHES", false, false, false, false, 1, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.result) + (c.blessed ? " blessed" : c.cursed ? " cursed" : ""));
        // Clears what earlier rounds raised, as the counts below are absolute. Going backwards
        // keeps a removal from shifting creatures not yet looked at.
        for (int i = level->getCreatureCount() - 1; i >= 0; --i) {
            if (auto other = level->getCreature(i); other != hero && other != speaker) {
                level->removeCreature(other);
            }
        }
        hero->setChallenge(Player::THIRD_WISH, false);
        hero->setCloaked(false);
        // A colour other than -1 is needed here, so that the -1 expected below is the wish's own
        // work.
        hero->setCloakColor(2);
        wand->setBlessed(c.blessed);
        wand->setCursed(c.cursed);
        if (!hero->getItemArray()->contains(wand)) {
            hero->getItemArray()->addItem(wand);
        }
        view->miscastEffects.clear();
        events.reports.clear();
        window->setVisible(false);
        talkWith({{"Everything.", c.result}});
        window->showDialogue(speaker);
        combatLog->takePlainLines();
        window->handleDialogueInput(0);

        const bool third = std::string(c.result) == "SET_THIRD_WISH";
        // The three wishes at once do not count as the third wish, so that flag stays clear.
        EXPECT_EQ(hero->getChallenge(Player::THIRD_WISH), third);
        EXPECT_EQ(hero->getItemArray()->contains(wand), c.wandKept);
        if (c.wandKept) {
            EXPECT_FALSE(wand->isBlessed()) << "the kept wand loses its blessing";
        }
        EXPECT_EQ(hero->isCloaked(), c.cloaked);
        if (c.cloaked) {
            EXPECT_EQ(hero->getCloakColor(), -1) << "a cloak of no colour";
        }
        const auto lines = combatLog->takePlainLines();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), fooled), third ? 1 : 0);
        EXPECT_EQ(view->miscastEffects,
                  third ? std::vector<Location>{Location(hero->getX(), hero->getY())}
                        : std::vector<Location>{});
        EXPECT_EQ(countNamed("Ghost"), c.ghosts);
        EXPECT_GE(countNamed("Undead mage"), c.fewestMages);
        EXPECT_LE(countNamed("Undead mage"), c.mostMages);
        EXPECT_EQ(events.ids(), std::vector<int>{LEAVE});
    }
}

TEST_F(GenieWishTest, WishesWithoutALevelSpendTheWishAndSummonNothing) {
    talkWith({{"Riches.", "SET_FIRST_WISH"}});
    window->showDialogue(speaker);
    // The talk opens while the hero is still on the level, and only then is the level taken away,
    // so the wish itself meets a hero without one. The wish counts as used and the talk ends, but
    // there is no place for the coins.
    level->removeCreature(hero);
    hero->setArea(nullptr);
    window->handleDialogueInput(0);
    EXPECT_TRUE(hero->getChallenge(Player::FIRST_WISH));
    EXPECT_EQ(coinPiles(), 0);
    EXPECT_EQ(events.ids(), std::vector<int>{LEAVE});
}

TEST_F(DialogueWindowTest, DeathSpeaksByTheTurnsPlayed) {
    struct Case {
        int turns;
        const char* ending;
    };
    // The speech changes at powers of ten: 0 and 9 share the first ending, 10 has the second,
    // 10000 and 99999 share the fifth and 100000 has the last.
    const Case cases[] = {
        {0, "Thank you for coming to me so soon. Now let me reward you with everlasting agony."},
        {9, "Thank you for coming to me so soon. Now let me reward you with everlasting agony."},
        {10, "Thank you for not wasting my time any more than you did. Now move along and enjoy "
             "your stay."},
        {100, "You could've come earlier but don't worry, there's plenty of heat here to keep "
              "your soup hot."},
        {1000, "I almost had to call in favors to get you here but I'm glad you managed to come "
               "on your own."},
        {10000, "What took you so long? I almost got worried that maybe you weren't coming after "
                "all."},
        {99999, "What took you so long? I almost got worried that maybe you weren't coming after "
                "all."},
        {100000, "By the way, you're going straight to hell because you overstayed your visit in "
                 "life."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turns);
        hero->setStatistic(Statistics::TURNS_PLAYED, c.turns);
        window->setVisible(false);
        window->showTutorial(TutorialDefines::FACE_OF_DEATH);
        const auto lines = window->getTextArea()->getLines();
        std::string text;
        for (const auto& l : lines) {
            // The page is wrapped to the area's width, so its lines are joined with spaces and the
            // check does not depend on where they break.
            text += (text.empty() ? "" : " ") + l;
        }
        EXPECT_EQ(text, std::string("Why hello there. I'm Death and I've been expecting you. ") +
                            c.ending);
        // This page reports -1 instead of the bit of a tutorial page.
        EXPECT_EQ(window->getTutorial(), -1);
        EXPECT_TRUE(window->getOkayButton()->isVisible());
        EXPECT_FALSE(window->getLeaveButton()->isVisible());
    }
}

TEST_F(DialogueWindowTest, TutorialPagesAreShownOnlyOutsideATalk) {
    // Undoes the fixture's mask, so that a page found as seen below was marked by the window.
    keyConfig->setTutorials(0);
    struct Case {
        int id;
        int tutorial;
        bool text;
    };
    // A page is named by a single bit. 6 has two bits set, 1 << 30 belongs to no page and 0 has no
    // bit, so for these the window opens with its Okay button but without text and reports 0.
    for (const Case c : {Case{TutorialDefines::MOVE_BUTTONS_1, 4, true}, Case{6, 0, false},
                         Case{1 << 30, 0, false}, Case{0, 0, false}}) {
        SCOPED_TRACE(c.id);
        window->setVisible(false);
        window->showTutorial(c.id);
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->getOkayButton()->isVisible());
        EXPECT_FALSE(window->getLeaveButton()->isVisible());
        EXPECT_EQ(window->getTutorial(), c.tutorial);
        EXPECT_EQ(window->getTextArea()->isVisible(), c.text);
        if (c.text) {
            EXPECT_EQ(window->getTextArea()->getText().has_value(), true);
            EXPECT_TRUE(keyConfig->getTutorial(c.id)) << "a shown page counts as seen";
        }
    }
    // During a talk a page is neither shown nor counted as seen.
    window->setVisible(false);
    talkWith({{"Hi.", ""}});
    window->showDialogue(speaker);
    window->showTutorial(TutorialDefines::MOVE_BUTTONS_2);
    // The talk keeps the window: the page is turned away, its bit stays clear and the answers stay
    // up.
    EXPECT_EQ(window->getTutorial(), 0);
    EXPECT_FALSE(keyConfig->getTutorial(TutorialDefines::MOVE_BUTTONS_2));
    EXPECT_EQ(line(1), std::optional<std::string>("1. Hi."));
}

// Where a page's wrapped text runs into the Okay button or past the foot of its area.
std::vector<std::string> textOverButton(const DialogueAnimation& window) {
    // Works out where each wrapped line stands and collects a message for each one that collides,
    // so a single run names all the bad lines; an empty list means the page fits.
    std::vector<std::string> problems;
    const auto& area = *window.getTextArea();
    const auto& okay = *window.getOkayButton();
    const int pitch = FontManager::getMaxHeight(area.getFont());
    const auto lines = area.getLines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int top = area.getY() + int(i) * pitch;
        const int bottom = top + pitch;
        const int right = area.getX() + FontManager::getStringWidth(area.getFont(), lines[i]);
        // A line wholly above or below the button may run past its left edge. With a button from
        // 60 to 80, a line from 50 to 70 stands beside it, as 70 > 60 and 50 < 80; then its right
        // end must not pass the button's left edge.
        const bool besideButton = bottom > okay.getY() && top < okay.getY() + okay.getHeight();
        if (besideButton && right > okay.getX()) {
            problems.push_back("\"" + lines[i] + "\" ends at " + std::to_string(right) +
                               ", under the button from " + std::to_string(okay.getX()));
        }
        if (bottom > area.getY() + area.getHeight()) {
            problems.push_back("\"" + lines[i] + "\" is cut at the foot");
        }
    }
    return problems;
}

TEST_F(DialogueWindowTest, EveryTutorialPageEndsClearOfItsOkayButtonAtBothSizes) {
    for (const int tile : {32, 48}) {
        SCOPED_TRACE(tile);
        ImageDefines::setTileSize(tile);
        // The window is built anew for each tile size; the fixture's own was made before the
        // change.
        auto page = std::make_shared<DialogueAnimation>();
        for (int i = 0; i < TutorialDefines::TUTORIALS; ++i) {
            SCOPED_TRACE(i);
            page->showTutorial(1 << i);
            // Guards against an empty check: a page that was not shown would have no lines to
            // collide.
            ASSERT_EQ(page->getTutorial(), 1 << i);
            EXPECT_EQ(textOverButton(*page), std::vector<std::string>{});
        }
    }
    ImageDefines::setTileSize(32);
}

TEST_F(DialogueWindowTest, TheVerdictNamesTheRuler) {
    hero->setFemale(true);
    // All three traits together give "the Wise", and the hero's sex turns the title into Queen.
    hero->setCruel(true);
    hero->setFair(true);
    hero->setGentle(true);
    window->showVerdict();
    std::string text;
    for (const auto& l : window->getTextArea()->getLines()) {
        text += (text.empty() ? "" : " ") + l;
    }
    EXPECT_EQ(text, "After carefully examining your answers, the powers that be have come to a "
                    "conclusion. You are hereby known as Queen Ann the Wise.");
    // Neither button is offered, unlike on a tutorial page or in a talk with a creature.
    EXPECT_FALSE(window->getOkayButton()->isVisible());
    EXPECT_FALSE(window->getLeaveButton()->isVisible());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(DialogueWindowTest, DamagedOrIncompleteTreesShowNothingAndDoNothing) {
    // A file changed after it was signed.
    talkWith({{"Hi.", "SET_CRUEL"}});
    {
        const auto path = dir / "data/dialogues/talk.xml";
        std::string text = readTextFile(path);
        // The new text has the same length and is still good XML, so nothing but the signature can
        // give the change away.
        text.replace(text.find("Hi."), 3, "Ho.");
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before the new Dialogue is made.
        std::ofstream(path, std::ios::binary) << text;
        speaker->setDialogue(std::make_shared<Dialogue>(std::string("data/dialogues/talk.xml")));
    }
    window->showDialogue(speaker);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->getData(), nullptr);

    // An entry that names no node.
    talk("talk.xml", "<choices id=\"other\" title=\"x\"><choice title=\"a\"/></choices>");
    // talk() names "intro" as the entry by default, and this tree has only "other".
    window->showDialogue(speaker);
    EXPECT_FALSE(window->isVisible());

    // Five answers: only the first three count.
    talkWith({{"a", ""}, {"b", ""}, {"c", ""}, {"d", ""}, {"e", ""}});
    window->showDialogue(speaker);
    EXPECT_EQ(shownLines(), (std::vector<std::string>{"Hello Ann.", "1. a", "2. b", "3. c"}));
    // 3 is one past the last shown answer and -1 lies before the first; both are ignored, so
    // nothing is logged.
    window->handleDialogueInput(3);
    window->handleDialogueInput(-1);
    EXPECT_TRUE(combatLog->getPlainLines().empty());

    // A next node that is not in the tree ends the talk on the answer, with its result undone
    // nowhere: the answer's own result still counts, and the window reports the end.
    window->setVisible(false);
    talk("talk.xml", "<choices id=\"intro\" title=\"x\"><choice title=\"Go.\" response=\"Gone.\" "
                     "next=\"nowhere\" result=\"SET_CRUEL\"/></choices>");
    window->showDialogue(speaker);
    window->handleDialogueInput(0);
    EXPECT_EQ(combatLog->takePlainLines(), (std::vector<std::string>{"- Go.", "- Gone."}));
    // An answer without a next node leaves the window standing on the response; here the missing
    // node closes it.
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(hero->isCruel());
    EXPECT_EQ(events.ids(), std::vector<int>{LEAVE});
    window->handleDialogueInput(0);
    EXPECT_EQ(events.ids(), std::vector<int>{LEAVE}) << "nothing runs once the talk is over";
}

TEST_F(DialogueWindowTest, ThePortraitIsComposedFromTheSheetsCells) {
    // Cells of 4 x 4: a face cell is opaque and says where it came from; a cell of the overlay
    // row is opaque only in its left half, so the face shows through on the right.
    constexpr int CELL = 4;
    // The sheet is 8 cells wide and 9 high. Counted from the right, the colour keeps the row in
    // its second byte and the column in its third: cell (2, 6) is 0xFF020601.
    writeSheet(DialogueAnimation::PORTRAITS, 8 * CELL, 9 * CELL, [](int x, int y) {
        const std::uint32_t column = x / CELL, row = y / CELL;
        if (row == 8 && x % CELL >= CELL / 2) {
            return 0u;
        }
        return 0xFF000000u | (column << 16) | (row << 8) | 1u;
    });
    auto painted = std::make_shared<DialogueAnimation>();
    auto cell = [](std::uint32_t column, std::uint32_t row) {
        return 0xFF000000u | (column << 16) | (row << 8) | 1u;
    };
    struct Case {
        const char* name;
        int hairStyle, hairColor;
        bool female, faceCover;
        int helmet; // picture index; -1 none
        std::uint32_t left, right;
    };
    // The hair style picks the column and the hair colour the row, counted from the bottom: colour
    // 1 gives row 3 - 1 = 2 for a man and 7 - 1 = 6 for a woman. The face cover is column 0 of row
    // 8. Helmet picture 121 uses column 121 - 120 = 1 of that row and 127 uses column 7, while
    // picture 3 falls outside and adds nothing.
    const Case cases[] = {
        {"plain face", 2, 1, false, false, -1, cell(2, 2), cell(2, 2)},
        {"female face", 2, 1, true, false, -1, cell(2, 6), cell(2, 6)},
        {"face cover", 5, 0, false, true, -1, cell(0, 8), cell(5, 3)},
        {"helm", 5, 3, false, false, 121, cell(1, 8), cell(5, 0)},
        {"last helm", 5, 3, false, false, 127, cell(7, 8), cell(5, 0)},
        {"helmet index off the sheet", 5, 3, false, false, 3, cell(5, 0), cell(5, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto human = std::make_shared<Human>();
        human->setHairStyle(c.hairStyle);
        human->setHairColor(c.hairColor);
        human->setFemale(c.female);
        human->setFaceCover(c.faceCover);
        // Slot 4 is emptied first, so that no helmet but the case's own can cover the face.
        human->getEquipment()->setItem(4, nullptr);
        if (c.helmet >= 0) {
            auto helmet = std::dynamic_pointer_cast<Armour>(Item::createItem("Leather Cap"));
            ASSERT_NE(helmet, nullptr);
            helmet->setImageIndex(c.helmet);
            human->getEquipment()->setItem(4, helmet);
        }
        painted->redrawImage(human);
        const auto& buffer = painted->getBuffer();
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(buffer->getWidth(), CELL);
        // The left pixel shows the overlay, if there is one, and the right one the face beneath
        // it, so one row of the buffer proves both layers.
        EXPECT_EQ(buffer->getRGB(0, 1), c.left);
        EXPECT_EQ(buffer->getRGB(CELL - 1, 1), c.right);
    }
    // Anything but a human, the hero or the king gets an empty portrait.
    painted->redrawImage(speaker);
    // The buffer still held a face from the last case, so the empty pixel shows that nothing of it
    // was kept.
    EXPECT_EQ(painted->getBuffer()->getRGB(0, 1), 0u);
    // The later tests' windows load no test sheet of that name.
    ImageManager::unloadManagedImage(
        *ImageDefines::getImagePath(std::string(DialogueAnimation::PORTRAITS)));
}

// The trees the game ships, as the build signs them into the game folder, played through the
// window the way the hero would answer them.
class ShippedDialogueTest : public GenieWishTest {
protected:
    // Copies the signed tree into the test's base and gives it to the creature at "intro".
    void ship(const std::string& file, const std::shared_ptr<Creature>& who) {
        const auto from = std::filesystem::path(QUARN_CLIENT_DIR) / "data/dialogues" / file;
        std::filesystem::create_directories(dir / "data/dialogues");
        // The file is copied as it is, so its signature still fits; a copy left by an earlier call
        // in the same test is replaced.
        std::filesystem::copy_file(from, dir / "data/dialogues" / file,
                                   std::filesystem::copy_options::overwrite_existing);
        who->setDialogue(std::make_shared<Dialogue>("data/dialogues/" + file));
        ASSERT_NE(who->getDialogue()->getData()->getRoot(), nullptr) << file;
    }
    // The hero picks shown answer n + 1.
    void answer(int n) { window->handleDialogueInput(n); }
    void talkAgain(const std::shared_ptr<Creature>& who) {
        // Closing first ends the old talk; the new one opens at whatever node the dialogue has
        // reached.
        window->setVisible(false);
        window->showDialogue(who);
    }
};

TEST_F(ShippedDialogueTest, TheTestOfKingsWeighsThreeAnswersIntoOneVerdict) {
    struct Case {
        std::array<int, 3> answers;
        bool cruel, fair, gentle;
    };
    for (const Case c : {Case{{0, 0, 0}, true, false, false}, Case{{1, 2, 1}, false, true, true},
                         Case{{2, 1, 0}, true, true, true}}) {
        SCOPED_TRACE(std::to_string(c.answers[0]) + std::to_string(c.answers[1]) +
                     std::to_string(c.answers[2]));
        // The same hero goes through the test three times, so the traits and the shown flag are
        // cleared by hand.
        hero->setCruel(false);
        hero->setFair(false);
        hero->setGentle(false);
        hero->setVerdictShown(false);
        events.reports.clear();
        ship("testOfKings.xml", hero);
        talkAgain(hero);
        ASSERT_TRUE(window->isVisible());
        // The hero answers to nobody: no Leave button to walk out of the questions.
        EXPECT_FALSE(window->getLeaveButton()->isVisible());
        for (int n : c.answers) {
            // Four lines are the title and three answers of one question. Each answer leads on to
            // the next step without a report.
            EXPECT_EQ(shownLines().size(), 4u);
            answer(n);
            EXPECT_TRUE(events.reports.empty());
            EXPECT_TRUE(window->isVisible());
            EXPECT_FALSE(hero->isVerdictShown());
        }
        // After the third question one answer is left below the title; only that one shows the
        // verdict and ends the talk.
        EXPECT_EQ(shownLines().size(), 2u);
        answer(0);
        EXPECT_EQ(events.ids(), std::vector<int>{LEAVE});
        EXPECT_TRUE(hero->isVerdictShown());
        EXPECT_EQ(hero->isCruel(), c.cruel);
        EXPECT_EQ(hero->isFair(), c.fair);
        EXPECT_EQ(hero->isGentle(), c.gentle);
    }
}

TEST_F(ShippedDialogueTest, EveryTrainerTeachesItsFirstLessonOnceAndWelcomesTheHeroBack) {
    hero->setLevel(3); // a free talent choice
    for (const char* file :
         {"archer.xml", "assassin.xml", "bowman.xml", "cleric.xml", "duelist.xml", "fighter.xml",
          "paladin.xml", "priest.xml", "ranger.xml", "warlock.xml", "warrior.xml", "wizard.xml"}) {
        SCOPED_TRACE(file);
        auto trainer = TestCreature::make("Trainer");
        trainer->setHealth(10);
        level->addCreature(trainer, 4, 4);
        ship(file, trainer);
        events.reports.clear();
        talkAgain(trainer);
        ASSERT_EQ(shownLines().size(), 4u);
        answer(1); // ask for lessons
        EXPECT_EQ(trainer->getDialogue()->getEntry(), std::optional<std::string>("lessons"));
        // The first lesson is read from the tree itself, so the test does not have to list what
        // each trainer teaches.
        const auto lesson = trainer->getDialogue()
                                ->getData()
                                ->getRoot()
                                ->findChildByAttribute("id", "lessons")
                                ->getChild(0)
                                ->getAttribute("result")
                                .value_or("");
        // A lookup gives 0 when the word names none of its kind; a lesson has to name a talent or
        // a spell.
        const int talent = DialogueAnimation::getTalentOfResult(lesson);
        const int spell = DialogueAnimation::getSpellOfResult(lesson);
        ASSERT_TRUE(talent != 0 || spell != 0) << lesson;
        answer(0);
        EXPECT_EQ(events.ids(), std::vector<int>{LEAVE});
        EXPECT_TRUE(talent ? hero->getKnownTalents().isKnown(talent)
                           : hero->getKnownSpells().isKnown(spell));
        // A lesson that was taken moves the trainer to the "known" node, which is where the next
        // talk opens.
        EXPECT_EQ(trainer->getDialogue()->getEntry(), std::optional<std::string>("known"));

        // The next talk starts from the welcome, and the lesson learnt is not offered again.
        talkAgain(trainer);
        EXPECT_EQ(line(1), std::optional<std::string>("1. I am ready for another lesson."));
        answer(0);
        // The welcome leads back to the lessons, where the first one is now hidden and its reason
        // stands in the title line.
        EXPECT_TRUE(window->isResponseHidden(0));
        ASSERT_TRUE(line(0).has_value());
        EXPECT_TRUE(line(0)->starts_with("You already know ")) << *line(0);

        // Forgetting the lesson gives back the one talent choice of level 3, which the next
        // trainer's lesson may need.
        if (talent != 0) {
            hero->setTalentKnown(talent, false);
        } else {
            hero->setSpellKnown(spell, false);
        }
        // Frees cell (4, 4) for the next trainer.
        level->removeCreature(trainer);
        window->setVisible(false);
    }
}

TEST_F(ShippedDialogueTest, TheMerchantNamesItselfAndGreetsTheHeroByNameNextTime) {
    ship("merchant.xml", speaker);
    talkAgain(speaker);
    // The third shown answer names the merchant and moves its dialogue to "regular", yet reports
    // nothing, so the talk is not ended by it.
    answer(2);
    const auto alias = speaker->getDialogue()->getAlias();
    ASSERT_TRUE(alias.has_value());
    EXPECT_TRUE(speaker->isKnown());
    EXPECT_EQ(speaker->getDialogue()->getEntry(), std::optional<std::string>("regular"));
    EXPECT_TRUE(events.reports.empty());

    talkAgain(speaker);
    EXPECT_EQ(line(0), std::optional<std::string>(
                           "Ann, my favourite customer! What can I do for you today?"));
    answer(0);
    EXPECT_EQ(view->lootWindows, std::vector<Location>{Location(5, 3)});
    EXPECT_EQ(events.ids(), std::vector<int>{LEAVE});
}

TEST_F(ShippedDialogueTest, AGrantedWishIsNotOfferedAgain) {
    const auto& genie = Illusion::EVIL_GENIE();
    // The genie is shared beyond this test, so its own dialogue is kept and put back at the end.
    const auto kept = genie->getDialogue();
    ship("evilGenie.xml", genie);
    talkAgain(genie);
    EXPECT_EQ(line(1), std::optional<std::string>("1. I wish to be rich beyond measure."));
    answer(0);
    EXPECT_TRUE(hero->getChallenge(Player::FIRST_WISH));
    EXPECT_EQ(events.ids(), std::vector<int>{LEAVE});

    talkAgain(genie);
    // With the first wish hidden, the second moves up to number 1 and each shown position is one
    // less than in the tree. So answer(1) below picks the node's third answer, the way to the
    // other wishes.
    EXPECT_TRUE(window->isResponseHidden(0));
    EXPECT_EQ(line(1), std::optional<std::string>("1. I wish for someone to share my road."));
    // The other wishes wait on the second node; the way back returns to the first.
    answer(1);
    EXPECT_EQ(line(1), std::optional<std::string>("1. I wish that no one could ever see me."));
    answer(2);
    EXPECT_EQ(genie->getDialogue()->getEntry(), std::optional<std::string>("intro"));
    genie->setDialogue(kept);
}

} // namespace
} // namespace quarn::test
