/*
 * Plays a fixed series of amulet castings through the game's logic and turns what each one does
 * into plain text, which is compared at the end with a stored transcript. The fixture builds a
 * small room, fixes the random seed and drives the clock by hand. Each cast helper hangs an amulet
 * on the hero, triggers the magic and calls write, which collects what the fakes recorded and the
 * changes census finds. The casts share one level, so each acts on what the former ones left, and
 * their order is part of the expected text.
 */
#include "animations/CastAnimation.h"
#include "animations/GameAnimation.h"
#include "creatures/Effect.h"
#include "creatures/Effects.h"
#include "creatures/Human.h"
#include "creatures/Player.h"
#include "defines/SoundVariants.h"
#include "dungeons/Area.h"
#include "dungeons/Trap.h"
#include "equipment/Amulet.h"
#include "equipment/Equipment.h"
#include "equipment/Item.h"
#include "equipment/ItemArray.h"
#include "gfx/AnimationEvent.h"
#include "gfx/Mutator.h"
#include "knowledge/Amulets.h"
#include "logic/Actions.h"
#include "logic/Magic.h"
#include "platform/Clock.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/StoredText.h"
#include "support/game/TestCreature.h"
#include "util/Random.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace quarn {
namespace {

// The recording view, ending its cast flights as the real view does: the landing is resolved by
// the view's own hand-off when the flight has played to its end.
class LandingView : public test::FakeGameAnimation {
public:
    void handleAnimationEvent(AnimationEvent& event) override {
        // Names the base class outright, so the real handling runs whatever the fake does with the
        // event.
        GameAnimation::handleAnimationEvent(event);
    }
};

// The hero's room, a web beside the goblin and the body of a fallen adventurer in the east.
const std::vector<std::string> kPicture = {
    "###########", //
    "#.........#", //
    "#.........#", //
    "#.........#", //
    "#.........#", //
    "###########", //
};

std::string cell(int x, int y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

class ItemMagicScenarioAmulets : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        view = std::make_shared<LandingView>();
        Singletons::gameAnimation = view;
        // The casts draw from one random sequence, so an added, removed or reordered draw can
        // shift the results of later casts and with them the stored text.
        Random::setSeed(40417);
        // The choice of a sound variant depends on the last one played, so a test run earlier
        // could otherwise change the cue lines.
        forgetLastSoundVariants();

        level = test::levelOf(kPicture);
        web = std::make_shared<Trap>(Trap::SPIDER_WEB);
        web->setHidden(false);
        level->addTile(web, 6, 3);

        hero = Player::create();
        hero->setName("Hero");
        hero->setAbilities(10, 10, 14, 14);
        hero->setLevel(8);
        hero->setLightRadius(6);
        level->addCreature(hero, 2, 2);
        hero->setArea(level);
        Singletons::player = hero;
        hero->setHealth(hero->getMaxHealth());

        goblin = test::TestCreature::make("Goblin");
        goblin->setStamina(40);
        level->addCreature(goblin, 6, 2);
        goblin->setHealth(goblin->getMaxHealth());
        hero->addEnemy(goblin);

        body = std::make_shared<Human>();
        level->addCreature(body, 8, 3);
        // Takes one point more than the body has: with 12 health the adjustment is -13.
        body->adjustHealth(-body->getHealth() - 1);

        view->setArea(level);
        view->initAnimation();
        // What the log and the output gathered while the room was set up is taken and dropped, so
        // that the first cast's section starts empty.
        combatLog->takePlainLines();
        output->take();
        // The body's death is the setting, not a cast.
        view->combatTexts.clear();
        view->particleSpatters.clear();
        // This first look fills labels and seen as the baseline. With seen still empty it reports
        // everything as new, hence the clearing of state right after.
        census();
        state.clear();
        text.clear();
    }

    // Each cast gets a new amulet in the same slot, so nothing a former cast did to its amulet
    // carries over.
    std::shared_ptr<Amulet> wear(int effect, bool blessed) {
        auto amulet = std::make_shared<Amulet>();
        amulet->setEffect(effect);
        amulet->setName(Amulets::getName(effect));
        amulet->setBlessed(blessed);
        hero->getEquipment()->setItem(Equipment::AMULET, amulet);
        return amulet;
    }

    void finishFlight() {
        auto& cast = static_cast<CastAnimation&>(*view->getCastAnimation());
        // The bound keeps a flight that never lands from hanging the test: 500 steps of 20 move
        // the clock by 10000 at most.
        for (int i = 0; i < 500 && cast.isRunning(); ++i) {
            clock.advance(20);
            for (int m = 0; m < cast.getMutators(); ++m) {
                cast.getMutator(m)->update(Clock::millis());
            }
        }
        EXPECT_FALSE(cast.isRunning()) << "the flight never ended";
    }

    // Each thing by the order in which the census first met it, so that a creature keeps its
    // label when others leave the level's list.
    std::string label(const void* thing, const std::string& name) {
        // Things are known by address, and the name is the one they had when first met, so a
        // creature renamed later still goes by its old label.
        const auto known = labels.find(thing);
        if (known != labels.end()) {
            return known->second;
        }
        // The right side of the assignment is evaluated first, as C++17 rules, so the size is
        // taken before the new entry exists and the first thing met becomes #1.
        return labels[thing] = name + " #" + std::to_string(labels.size() + 1);
    }

    // One line per creature or feature whose state changed since the last look.
    void census() {
        // Keyed by label, so the lines come out sorted by key and not in the level's order.
        // Capitals sort before small letters: a goblin is listed ahead of the hero, and the pack
        // after both.
        std::map<std::string, std::string> now;
        for (int i = 0; i < level->getCreatureCount(); ++i) {
            const auto c = level->getCreature(i);
            const std::string who =
                label(c.get(), c->isHero() ? std::string("hero") : c->getName().value_or("?"));
            std::string line = who + " at " + cell(c->getX(), c->getY());
            // A dead creature shows neither health nor effects, so later changes to these add no
            // line; being moved or raised does.
            if (c->isDead()) {
                line += ", dead";
            } else {
                line += ", health " + std::to_string(c->getHealth()) + "/" +
                        std::to_string(c->getMaxHealth());
                if (!c->isHero()) {
                    line += c->isFriend(hero) ? ", friend" : "";
                    line += c->isEnemy(hero) ? ", enemy" : "";
                }
                std::string effects;
                for (int e = 0; e < c->getEffects()->getEffectCount(); ++e) {
                    const auto effect = c->getEffects()->getEffect(e);
                    // The duration is part of the line, so an effect that merely runs down counts
                    // as a change too.
                    effects += (effects.empty() ? "" : ", ") + effect->toString() + " " +
                               std::to_string(effect->getDuration());
                }
                if (!effects.empty()) {
                    line += "; " + effects;
                }
            }
            now[who] = line;
        }
        for (int i = 0; i < level->getTileCount(); ++i) {
            const auto t = level->getTile(i);
            // The number is in the key but not in the line: two webs stay separate entries, while
            // each prints just its name and cell.
            now[label(t.get(), t->getName().value_or("?"))] =
                t->getName().value_or("?") + " at " + cell(t->getX(), t->getY());
        }
        std::string pack;
        for (int i = 0; i < hero->getItemArray()->getItemCount(); ++i) {
            pack += (pack.empty() ? "" : ", ") +
                    hero->getItemArray()->getItem(i)->getPrefixedName(false).value_or("?");
        }
        // The pack is a single entry, so one item added or shown under another name repeats the
        // whole list.
        now["pack"] = "pack: " + (pack.empty() ? std::string("empty") : pack);
        for (const auto& [key, line] : seen) {
            if (now.find(key) == now.end()) {
                state.push_back(key + " gone");
            }
        }
        for (const auto& [key, line] : now) {
            const auto was = seen.find(key);
            // A line is reported if its key is new or its text differs: a goblin going from 40/40
            // to 31/40 prints its new line, an untouched one nothing.
            if (was == seen.end() || was->second != line) {
                state.push_back(line);
            }
        }
        // Replaced only after both loops, which still need the former look for comparison.
        seen = std::move(now);
    }

    // The room of the picture, and every feature left on the level.
    std::string levelAfterwards() {
        std::string picture;
        // Cut to the size of kPicture, 6 rows of 11 columns; whatever the floor picture holds
        // beyond that is left out.
        std::istringstream rows(test::floorPicture(*level));
        std::string row;
        for (std::size_t y = 0; y < kPicture.size() && std::getline(rows, row); ++y) {
            picture += row.substr(0, kPicture[y].size()) + "\n";
        }
        for (int i = 0; i < level->getTileCount(); ++i) {
            const auto t = level->getTile(i);
            picture +=
                "tile: " + t->getName().value_or("?") + " at " + cell(t->getX(), t->getY()) + "\n";
        }
        return picture;
    }

    void write(const std::string& title, bool used) {
        // Within a section the lines are grouped by kind, so their order does not tell which
        // happened first.
        text += "== " + title + (used ? "" : " (no turn)") + "\n";
        for (const auto& line : combatLog->takePlainLines()) {
            text += "log: " + line + "\n";
        }
        for (const auto& cue : output->take()) {
            text += "cue: " + cue + "\n";
        }
        for (const auto& e : view->amuletEffects) {
            text += "effect: amulet " + std::to_string(e.effect) + " on " + cell(e.x, e.y) + "\n";
        }
        for (const auto& e : view->spellEffects) {
            text += "effect: spell " + std::to_string(e.spell) + " on " + cell(e.x, e.y) + "\n";
        }
        for (const auto& e : view->effects) {
            text += "effect: " + std::to_string(e.effect) + " on " + cell(e.x, e.y) + "\n";
        }
        for (const auto& m : view->miscastEffects) {
            text += "effect: miscast on " + cell(m.x, m.y) + "\n";
        }
        for (const auto& b : view->particleSpatters) {
            text += "effect: bleeding on " + cell(b.x, b.y) + "\n";
        }
        for (const auto& t : view->combatTexts) {
            text += "text: \"" + t.text + "\" over " + cell(t.x, t.y) + "\n";
        }
        // The view's lists keep growing until cleared; left alone, they would show up again under
        // the next cast.
        view->particleSpatters.clear();
        view->amuletEffects.clear();
        view->spellEffects.clear();
        view->effects.clear();
        view->miscastEffects.clear();
        view->combatTexts.clear();
        census();
        for (const auto& line : state) {
            text += "now: " + line + "\n";
        }
        state.clear();
    }

    void castOnSelf(int effect, bool blessed) {
        const auto amulet = wear(effect, blessed);
        const bool used = Actions::selfCastAmulet(level, hero, amulet);
        write(Amulets::getSpellName(effect).value_or("?") + " on the hero", used);
    }

    void castAt(int effect, int x, int y) {
        const auto amulet = wear(effect, false);
        // Taken before the cast, so that the check below also catches a flight started by the
        // action itself.
        const int starts = view->castStarts;
        const bool used = Actions::castAmuletAt(level, hero, amulet, x, y);
        auto& cast = static_cast<CastAnimation&>(*view->getCastAnimation());
        // A cast that used no turn, or left the animation without a source, has no flight to play
        // and is written as it stands.
        if (used && cast.getSource()) {
            view->startCastAnimation();
            EXPECT_EQ(view->castStarts, starts + 1);
            finishFlight();
        }
        write(Amulets::getSpellName(effect).value_or("?") + " at " + cell(x, y), used);
    }

    void castOnItem(int effect, const std::shared_ptr<Item>& item) {
        const auto amulet = wear(effect, false);
        // The cursor's item command hands the chosen item straight to the magic.
        const std::string title = Amulets::getSpellName(effect).value_or("?") + " on " +
                                  item->getPrefixedName(false).value_or("?");
        // The title is already built, so it keeps the name the item had before the magic touched
        // it.
        Magic::handleAmuletHitOnItem(level, hero, amulet, item);
        // This path bypasses Actions and yields no verdict on the turn, so the section is never
        // marked as costing none.
        write(title, true);
    }

    ManualClock clock;
    std::shared_ptr<LandingView> view;
    std::shared_ptr<Area> level;
    std::shared_ptr<Trap> web;
    std::shared_ptr<Player> hero;
    std::shared_ptr<test::TestCreature> goblin;
    std::shared_ptr<Human> body;
    std::map<const void*, std::string> labels;
    std::map<std::string, std::string> seen;
    std::vector<std::string> state;
    // Grows over the whole test, whereas state holds only the changes not yet written.
    std::string text;
};

TEST_F(ItemMagicScenarioAmulets, Amulets) {
    castOnSelf(Amulets::ABJURATION, true);
    castAt(Amulets::CONJURATION, 4, 1);
    castAt(Amulets::EVOCATION, 6, 2);
    castAt(Amulets::ILLUSION, 6, 2);
    castAt(Amulets::NECROMANCY, 8, 3);

    auto dagger = Item::createItem("Dagger");
    // The pack changes between two writes, so the dagger's arrival is reported in the section of
    // the divination that follows.
    hero->getItemArray()->addItem(dagger);
    castOnItem(Amulets::DIVINATION, dagger);
    auto sword = Item::createItem("Sword");
    sword->setIdentified(true);
    hero->getItemArray()->addItem(sword);
    castOnItem(Amulets::ENCHANTMENT, sword);
    // The dagger comes here as the divination left it, so this result rests on that earlier cast.
    castOnItem(Amulets::TRANSMUTATION, dagger);

    text += "== the level afterwards\n" + levelAfterwards();
    test::expectStoredText(text, "item-magic-amulets.txt");
}

} // namespace
} // namespace quarn
