#include "animations/CastAnimation.h"
#include "animations/GameAnimation.h"
#include "creatures/Effect.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "defines/SoundVariants.h"
#include "dungeons/Area.h"
#include "dungeons/Door.h"
#include "dungeons/Trap.h"
#include "equipment/Item.h"
#include "equipment/ItemArray.h"
#include "gfx/AnimationEvent.h"
#include "gfx/Mutator.h"
#include "knowledge/Spells.h"
#include "logic/Actions.h"
#include "platform/Clock.h"
#include "support/game/CastScenario.h"
#include "support/game/GameTest.h"
#include "support/game/LevelPicture.h"
#include "support/game/StoredText.h"
#include "support/game/TestCreature.h"
#include "util/Random.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::LandingView;

// The hero's room: a web in the west, a locked door in the south wall and the corridor beyond.
const std::vector<std::string> kPicture = {
    "###########", //
    "#.........#", //
    "#.........#", //
    "#.........#", //
    "#.........#", //
    "#####.#####", //
    "#.........#", //
    "###########", //
};

std::string cell(int x, int y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

class SpellScenario : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        view = std::make_shared<LandingView>();
        Singletons::gameAnimation = view;
        Random::setSeed(20271);
        // Cue variants avoid the last one played: start from none, whatever ran before.
        forgetLastSoundVariants();

        level = test::levelOf(kPicture);
        door = std::make_shared<Door>(0);
        door->setLocked(true);
        level->addTile(door, 5, 5);
        web = std::make_shared<Trap>(Trap::SPIDER_WEB);
        // Found already: the hero aims at it.
        web->setHidden(false);
        level->addTile(web, 2, 4);

        hero = Player::create();
        hero->setName("Hero");
        hero->setAbilities(10, 10, 14, 14);
        hero->setLevel(8);
        hero->setLightRadius(6);
        level->addCreature(hero, 3, 2);
        hero->setArea(level);
        Singletons::player = hero;
        hero->setHealth(hero->getMaxHealth() - 8);
        hero->adjustEnergy(hero->getMaxEnergy() - hero->getEnergy());
        hero->getEffects()->addDiseaseEffect(Effects::DUNGEON_FEVER, 200, 1, std::string("rat"));
        hero->getEffects()->addPoisonEffect(Effects::DEADLY_POISON, 20, 1, std::string("snake"));
        hero->getItemArray()->addItem(Item::createItem("Soul Gem", true));

        goblin = living("Goblin", 6, 2);
        // Tough enough to take two orbs and still be there for the cures.
        goblin->setStamina(40);
        goblin->setHealth(goblin->getMaxHealth());
        skeleton = living("Skeleton", 8, 3);
        skeleton->setUndead(true);
        skeleton->setStamina(40);
        skeleton->setHealth(skeleton->getMaxHealth());
        daemon = living("Imp", 7, 4);
        daemon->setDaemon(true);
        daemon->setLevel(8);
        daemon->setHealth(daemon->getMaxHealth());

        view->setArea(level);
        view->initAnimation();
        combatLog->takePlainLines();
        output->take();
        census();
        text.clear();
    }

    std::shared_ptr<test::TestCreature> living(const std::string& name, int x, int y) {
        auto creature = test::TestCreature::make(name);
        creature->setStamina(14);
        creature->setHealth(creature->getMaxHealth());
        level->addCreature(creature, x, y);
        return creature;
    }

    // The flight plays frame by frame until its mutator ends it; the view resolves the landing.
    void finishFlight() {
        auto& cast = static_cast<CastAnimation&>(*view->getCastAnimation());
        for (int i = 0; i < 500 && cast.isRunning(); ++i) {
            clock.advance(20);
            for (int m = 0; m < cast.getMutators(); ++m) {
                cast.getMutator(m)->update(Clock::millis());
            }
        }
        EXPECT_FALSE(cast.isRunning()) << "the flight never ended";
    }

    // One line per creature or feature whose state changed since the last look.
    void census() {
        std::map<const void*, std::string> now;
        for (int i = 0; i < level->getCreatureCount(); ++i) {
            const auto c = level->getCreature(i);
            std::string line = (c->isHero() ? std::string("hero") : c->getName().value_or("?")) +
                               " at " + cell(c->getX(), c->getY());
            if (c->isDead()) {
                line += ", dead";
            } else {
                line += ", health " + std::to_string(c->getHealth()) + "/" +
                        std::to_string(c->getMaxHealth());
                if (c->isHero()) {
                    line += ", energy " + std::to_string(c->getEnergy()) + "/" +
                            std::to_string(c->getMaxEnergy()) + ", " +
                            std::to_string(c->getItemArray()->getItemCount()) + " in the pack";
                }
                std::string effects;
                for (int e = 0; e < c->getEffects()->getEffectCount(); ++e) {
                    const auto effect = c->getEffects()->getEffect(e);
                    effects += (effects.empty() ? "" : ", ") + effect->toString() + " " +
                               std::to_string(effect->getDuration());
                }
                if (!effects.empty()) {
                    line += "; " + effects;
                }
            }
            now[c.get()] = line;
        }
        std::string doorLine = "door " + std::string(door->isClosed() ? "closed" : "open") +
                               (door->isLocked() ? ", locked" : "") +
                               (door->isTriggerable() ? ", lock found" : "") +
                               (level->getTile(5, 5) == door ? "" : ", gone");
        now[door.get()] = doorLine;
        now[web.get()] = std::string("web ") + (level->getTile(2, 4) == web ? "there" : "gone");
        for (const auto& [key, line] : now) {
            const auto was = seen.find(key);
            if (was == seen.end() || was->second != line) {
                state.push_back(line);
            }
        }
        seen = std::move(now);
    }

    // Everything one cast caused, in the order the transcript keeps it.
    void write(const std::string& title, bool used) {
        text += "== " + title + (used ? "" : " (no turn)") + "\n";
        for (const auto& line : combatLog->takePlainLines()) {
            text += "log: " + line + "\n";
        }
        for (const auto& cue : output->take()) {
            text += "cue: " + cue + "\n";
        }
        for (const auto& e : view->spellEffects) {
            text += "effect: spell " + std::to_string(e.spell) + " on " + cell(e.x, e.y) +
                    (e.alternative ? ", enlarged" : "") + "\n";
        }
        for (const auto& e : view->effects) {
            text += "effect: " + std::to_string(e.effect) + " on " + cell(e.x, e.y) + "\n";
        }
        for (const auto& b : view->tileBursts) {
            text +=
                "effect: burst " + std::to_string(b.imageIndex) + " on " + cell(b.x, b.y) + "\n";
        }
        for (const auto& m : view->miscastEffects) {
            text += "effect: miscast on " + cell(m.x, m.y) + "\n";
        }
        for (const auto& b : view->bloodSpatters) {
            text += "effect: blood on " + cell(b.x, b.y) + "\n";
        }
        for (const auto& t : view->combatTexts) {
            text += "text: \"" + t.text + "\" over " + cell(t.x, t.y) + "\n";
        }
        view->spellEffects.clear();
        view->effects.clear();
        view->tileBursts.clear();
        view->miscastEffects.clear();
        view->bloodSpatters.clear();
        view->combatTexts.clear();
        census();
        for (const auto& line : state) {
            text += "now: " + line + "\n";
        }
        state.clear();
    }

    // The hero rests between casts: every cast is paid from full energy, none from health.
    // What the rest itself shows (the energy's floating text) is not the cast's.
    void rest() {
        hero->adjustEnergy(hero->getMaxEnergy() - hero->getEnergy());
        view->combatTexts.clear();
        census();
        state.clear();
    }

    void castOnSelf(int spell) {
        rest();
        const bool used = Actions::selfCast(level, hero, spell);
        write(Spells::getName(spell).value_or("?") + " on the hero", used);
    }

    void castAt(int spell, int x, int y) {
        rest();
        const int starts = view->castStarts;
        const bool used = Actions::castSpellAt(level, hero, x, y, spell);
        auto& cast = static_cast<CastAnimation&>(*view->getCastAnimation());
        // A launch that left a flight loaded plays it, as the cursor's command does.
        if (used && cast.getSource()) {
            view->startCastAnimation();
            EXPECT_EQ(view->castStarts, starts + 1);
            finishFlight();
        }
        write(Spells::getName(spell).value_or("?") + " at " + cell(x, y), used);
    }
    void castAt(int spell, const std::shared_ptr<Creature>& target) {
        castAt(spell, target->getX(), target->getY());
    }

    std::shared_ptr<Creature> newest(const std::function<bool(const Creature&)>& match) const {
        for (int i = level->getCreatureCount() - 1; i >= 0; --i) {
            const auto c = level->getCreature(i);
            if (!c->isDead() && match(*c)) {
                return c;
            }
        }
        return nullptr;
    }

    ManualClock clock;
    std::shared_ptr<LandingView> view;
    std::shared_ptr<Area> level;
    std::shared_ptr<Door> door;
    std::shared_ptr<Trap> web;
    std::shared_ptr<Player> hero;
    std::shared_ptr<test::TestCreature> goblin;
    std::shared_ptr<test::TestCreature> skeleton;
    std::shared_ptr<test::TestCreature> daemon;
    std::map<const void*, std::string> seen;
    std::vector<std::string> state;
    std::string text;
};

TEST_F(SpellScenario, TheHeroCastsEverySpellInTurn) {
    std::vector<int> cast;
    const auto onSelf = [&](int spell) {
        cast.push_back(spell);
        castOnSelf(spell);
    };
    const auto at = [&](int spell, int x, int y) {
        cast.push_back(spell);
        castAt(spell, x, y);
    };
    const auto atCreature = [&](int spell, const std::shared_ptr<Creature>& target) {
        ASSERT_TRUE(target) << Spells::getName(spell).value_or("?");
        cast.push_back(spell);
        castAt(spell, target);
    };

    // The dragon's school: the orbs grown, then burning and shocking; the image and the locked
    // door.
    onSelf(Spells::AMPLIFY_MAGIC);
    onSelf(Spells::ENLARGE_ORB);
    at(Spells::FLAMING_ORB, 2, 4);
    atCreature(Spells::ELECTRIC_ORB, goblin);
    atCreature(Spells::FROZEN_ORB, daemon);
    onSelf(Spells::ILLUMINATION);
    onSelf(Spells::MAGE_ARMOUR);
    // The image appears on the empty cell it is cast at; cast on the hero it would find the
    // cell taken.
    at(Spells::MIRROR_IMAGE, 3, 3);
    at(Spells::TELEKINESIS, 5, 5);

    // The pit's school: the hero's face, a curse, daemons, souls and the last two orbs.
    onSelf(Spells::DEMONIC_VISAGE);
    atCreature(Spells::BESTOW_CURSE, goblin);
    // The dragon's answer to it.
    atCreature(Spells::REMOVE_CURSE, goblin);
    at(Spells::SUMMON_DAEMON, 4, 3);
    atCreature(Spells::ENSLAVE_DAEMON, daemon);
    // The summoned daemon if it came, else the imp.
    atCreature(Spells::BANISH_DAEMON, newest([](const Creature& c) { return c.isDaemon(); }));
    atCreature(Spells::CAPTURE_SOUL, goblin);
    atCreature(Spells::VENOMOUS_ORB, skeleton);
    atCreature(Spells::VIRULENT_ORB, goblin);
    atCreature(Spells::RELEASE_SOUL, skeleton);
    at(Spells::PLANE_SHIFT, 4, 1);

    // The heavens' school: the image dispelled, the goblin's sickness and the hero's poison
    // cured, wounds healed, the dead turned.
    atCreature(Spells::DISPEL_MAGIC, newest([](const Creature& c) { return c.isIllusion(); }));
    atCreature(Spells::CURE_DISEASE, goblin);
    onSelf(Spells::CURE_POISON);
    onSelf(Spells::HEALING_TOUCH);
    atCreature(Spells::HEALING_WAVE, goblin);
    onSelf(Spells::RENEWING_TOUCH);
    onSelf(Spells::DIVINE_GRACE);
    onSelf(Spells::DIVINE_MIGHT);
    onSelf(Spells::DIVINE_REACH);
    atCreature(Spells::TURN_UNDEAD, skeleton);

    // The door's lock needs two more: picked, then the door opened.
    castAt(Spells::TELEKINESIS, 5, 5);
    castAt(Spells::TELEKINESIS, 5, 5);

    int every = 0;
    for (const int spell : cast) {
        EXPECT_EQ(every & spell, 0) << Spells::getName(spell).value_or("?") << " cast twice";
        every |= spell;
    }
    EXPECT_EQ(every, Spells::SPELL_MASK) << "every spell is cast once";
    test::expectSameLines(text, test::readStoredText("spells.txt"), "spells.txt");
}

} // namespace
} // namespace quarn
