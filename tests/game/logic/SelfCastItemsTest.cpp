/*
 * Checks what happens when a creature turns a scroll's or an amulet's spell on itself: whether
 * Actions accepts it, the single log line it gives, the refusal sound and, for scrolls, whether
 * the item is used up. The fixture puts a hero and an orc on a bare level, and both tests walk a
 * table of cases over that same pair. Each case empties the log and the sound output as it checks
 * them, so the next one starts with nothing left over.
 */
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "equipment/Amulet.h"
#include "equipment/ItemArray.h"
#include "equipment/Scroll.h"
#include "knowledge/Amulets.h"
#include "knowledge/Scrolls.h"
#include "logic/Actions.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/TestCreature.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace quarn {
namespace {

constexpr const char* CANT_USE = "sounds/actions/cantUse.wav";

class SelfCastItems : public test::GameTest {
protected:
    // The two takes at the end throw away whatever the setup logged or played; otherwise the first
    // case would find those entries beside its own.
    void SetUp() override {
        GameTest::SetUp();
        installDungeonView();
        level = test::levelOf({".....", ".....", "....."});
        hero = Player::create();
        hero->setName("Aldo");
        level->addCreature(hero, 1, 2);
        Singletons::player = hero;
        orc = std::make_shared<test::TestCreature>("Orc");
        level->addCreature(orc, 3, 1);
        combatLog->takePlainLines();
        output->take();
    }
    // Taking the output also empties it, so a call counts the cues since the previous take and
    // drops all other sounds uncounted.
    int cantUseCues() {
        const auto cues = output->take();
        return static_cast<int>(std::count(cues.begin(), cues.end(), CANT_USE));
    }

    std::shared_ptr<Area> level;
    std::shared_ptr<Player> hero;
    std::shared_ptr<test::TestCreature> orc;
};

TEST_F(SelfCastItems, AScrollIsReadOnItsReaderUnlessItActsOnItems) {
    struct Case {
        int effect;
        bool hero;
        bool read;
        // The line, made from the scroll's own names, which depend on what the hero knows.
        std::string (*line)(const Scroll&);
    };
    const Case cases[] = {
        {Scrolls::LIGHT, true, true,
         [](const Scroll& s) {
             return "You start to cast a spell from " + s.getPrefixedName(false).value_or("") + ".";
         }},
        {Scrolls::TELEPORT, true, true,
         [](const Scroll& s) {
             return "You cast " + s.getTheName(false).value_or("") + " on yourself.";
         }},
        {Scrolls::BLESSING, true, true,
         [](const Scroll& s) {
             return "You cast " + s.getTheName(false).value_or("") + " on yourself.";
         }},
        {Scrolls::IDENTIFY, true, false,
         [](const Scroll& s) {
             return "You can't cast " + s.getLowerCaseName().value_or("") + " on yourself.";
         }},
        {Scrolls::LIGHT, false, true,
         [](const Scroll& s) {
             return "Orc casts " + s.getPrefixedName(false).value_or("") + " on himself.";
         }},
    };
    for (const Case& c : cases) {
        auto scroll = std::make_shared<Scroll>();
        scroll->setEffect(c.effect);
        std::shared_ptr<Creature> reader = hero;
        if (!c.hero) {
            reader = orc;
        }
        SCOPED_TRACE(c.line(*scroll));
        reader->getItemArray()->addItem(scroll);

        EXPECT_EQ(Actions::selfCastScroll(level, reader, scroll), c.read);
        // The expected line is built again here instead of reusing the trace text, so it has the
        // names the scroll goes by after the cast. Comparing with a vector of one also rules out
        // extra lines.
        EXPECT_EQ(combatLog->takePlainLines(), std::vector<std::string>{c.line(*scroll)});
        EXPECT_EQ(cantUseCues(), c.read ? 0 : 1);
        // A read scroll is used up; a refused one stays.
        EXPECT_EQ(reader->getItemArray()->contains(scroll), !c.read);
        // Matters for the refused scroll, which would otherwise stay with the hero; a read one has
        // already gone.
        reader->getItemArray()->removeItem(scroll);
    }
    EXPECT_FALSE(Actions::selfCastScroll(level, hero, nullptr));
    EXPECT_FALSE(Actions::selfCastScroll(nullptr, hero, std::make_shared<Scroll>()));
    EXPECT_TRUE(combatLog->takePlainLines().empty());
}

TEST_F(SelfCastItems, AnAmuletsSpellLandsOnItsWearerUnlessItIsForItems) {
    struct Case {
        int effect;
        bool hero;
        bool heroKnowsIt;
        bool cast;
        const char* line; // with "#" for the lower-case spell name
    };
    // The two conjuration rows differ only in the hero's knowledge, which decides whether the
    // orc's spell is named. The hero's own lines name the spell even when the amulet is unknown.
    const Case cases[] = {
        {Amulets::ABJURATION, true, false, true, "You cast # on yourself."},
        {Amulets::NECROMANCY, true, false, true, "You cast # on yourself."},
        {Amulets::DIVINATION, true, false, false, "You can't cast # on yourself."},
        {Amulets::TRANSMUTATION, true, false, false, "You can't cast # on yourself."},
        {Amulets::CONJURATION, false, true, true, "Orc casts # on himself."},
        {Amulets::CONJURATION, false, false, true, "Orc casts a spell on himself."},
    };
    for (const Case& c : cases) {
        auto amulet = std::make_shared<Amulet>();
        amulet->setEffect(c.effect);
        std::string line = c.line;
        const std::string name = Amulets::getLowerCaseSpellName(c.effect).value_or("?");
        // In "You cast # on yourself." the mark at index 9 gives way to the spell name. "Orc casts
        // a spell on himself." has no mark, so it stays as written.
        if (const auto at = line.find('#'); at != std::string::npos) {
            line.replace(at, 1, name);
        }
        SCOPED_TRACE(line);
        // Set in each case, false included, so that knowledge given for one conjuration row
        // doesn't reach the next.
        hero->setAmuletKnown(c.effect, c.heroKnowsIt);
        std::shared_ptr<Creature> wearer = hero;
        if (!c.hero) {
            wearer = orc;
        }
        EXPECT_EQ(Actions::selfCastAmulet(level, wearer, amulet), c.cast);
        EXPECT_EQ(combatLog->takePlainLines(), std::vector<std::string>{line});
        EXPECT_EQ(cantUseCues(), c.cast ? 0 : 1);
    }
}

} // namespace
} // namespace quarn
