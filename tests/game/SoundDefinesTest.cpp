/*
 * Checks which sounds SoundDefines starts, for whom and from how far away. The fixture puts the
 * hero at cell 20, 20 of a fake level, so the tests place creatures and cells relative to that
 * point. A call under test leaves the paths it started in the recording output; take() hands them
 * over and empties the record, so an expectation covers just what happened since the last take().
 * That is why the tests drain the cue of a status effect before they go on.
 */
#include "support/game/GameTest.h"

#include "creatures/Creature.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "dungeons/Area.h"
#include "equipment/Coin.h"
#include "equipment/Potion.h"
#include "equipment/Tool.h"
#include "equipment/Weapon.h"

namespace quarn {
namespace {

// A level whose sight the test decides: every cell is in shadow or not, every line is open or
// blocked.
class FakeArea : public Area {
public:
    // The size does not matter: both overrides ignore the cells they are given, so they also
    // answer for the hero's 20, 20.
    FakeArea() : Area(1, 1) {}
    int getShadowTile(int, int) const override { return shadow ? SHADOW_TILE : LIGHT_TILE; }
    bool lineOfSight(int, int, int, int, int) const override { return open; }
    bool shadow = false;
    bool open = true;
};

class SoundDefinesTest : public test::RegistryTest {
protected:
    void SetUp() override {
        RegistryTest::SetUp();
        area = std::make_shared<FakeArea>();
        hero = Player::create();
        hero->setLocation(20, 20);
        hero->setArea(area);
    }
    std::shared_ptr<Creature> at(int x, int y) {
        auto c = std::make_shared<Creature>();
        c->setLocation(x, y);
        return c;
    }
    std::vector<std::string> take() {
        auto p = output->played;
        output->played.clear();
        return p;
    }
    // Reads the digit just before the four characters of .wav, so meleeHit3.wav gives 3. It
    // handles single-digit variants only and needs a path of at least five characters.
    static int variantOf(const std::string& path) { return path[path.size() - 5] - '0'; }

    std::shared_ptr<FakeArea> area;
    std::shared_ptr<Player> hero;
};

TEST_F(SoundDefinesTest, HearingRangeIsPerAxisAndSightDoublesIt) {
    struct Case {
        int dx, dy;
        bool open, blinded;
        bool creature, place;
    };
    // Reach is measured on each axis alone: 6, 6 is heard without sight though its straight
    // distance is about 8.5, while 0, 7 is not. An open line stretches the reach for a place to
    // 12, so 12, 12 passes and 13, 0 fails. Blindness removes that stretch but leaves the near
    // range, as 10, 0 and 5, 5 show. The creatures here gain nothing from the open line.
    const Case cases[] = {
        {6, 6, false, false, true, true},    {7, 0, true, false, false, true},
        {0, 7, false, false, false, false},  {10, 3, true, false, false, true},
        {10, 3, false, false, false, false}, {12, 12, true, false, false, true},
        {13, 0, true, false, false, false},  {10, 0, true, true, false, false},
        {5, 5, true, true, true, true},
    };
    for (const Case& c : cases) {
        area->open = c.open;
        if (c.blinded) {
            hero->addStatusEffect(Effects::BLINDED);
        } else {
            hero->removeStatusEffect(Effects::BLINDED);
        }
        // The creature and the place lie on opposite sides of the hero: 10, 3 gives 30, 17 and 10,
        // 23, so both signs of each axis are tried.
        EXPECT_EQ(SoundDefines::isWithinHearRange(at(20 + c.dx, 20 - c.dy)), c.creature)
            << c.dx << "," << c.dy;
        EXPECT_EQ(SoundDefines::isWithinHearRange(std::optional<Location>({20 - c.dx, 20 + c.dy})),
                  c.place)
            << c.dx << "," << c.dy;
    }
    EXPECT_FALSE(SoundDefines::isWithinHearRange(std::shared_ptr<Creature>()));
    EXPECT_FALSE(SoundDefines::isWithinHearRange(std::optional<Location>()));
}

TEST_F(SoundDefinesTest, ADeafHeroHearsOnlyTheInterface) {
    hero->addStatusEffect(Effects::DEAFENED);
    take(); // the effect's own cue as it begins
    SoundDefines::playOpenDoorSound();
    SoundDefines::playMeleeHitSound(at(21, 21));
    SoundDefines::playGulpSound(hero);
    EXPECT_TRUE(take().empty());
    // The cell is the hero's own, so distance cannot be what empties the result.
    EXPECT_FALSE(SoundDefines::getSpellHitSound(Location(20, 20), 5));
    SoundDefines::playDefaultClickSound(); // no sound loaded: silently nothing
    hero->removeStatusEffect(Effects::DEAFENED);
    SoundDefines::playOpenDoorSound();
    EXPECT_EQ(take(), std::vector<std::string>{"sounds/actions/openDoor.wav"});
}

TEST_F(SoundDefinesTest, AFileStillPlayingIsNotStartedAgain) {
    output->stillPlaying = {"sounds/actions/useCoins.wav"};
    SoundDefines::playUseCoinsSound();
    EXPECT_TRUE(take().empty());
    // Only the variant that still sounds is dropped; others play beside it.
    output->stillPlaying = {"sounds/actions/meleeHit0.wav"};
    int dropped = 0;
    // Were the five variants drawn evenly and independently, 50 tries would miss variant 0 only
    // about once in 70000 runs, so at least one drop can be expected.
    for (int i = 0; i < 50; ++i) {
        SoundDefines::playMeleeHitSound(at(20, 20));
        auto played = take();
        if (played.empty()) {
            ++dropped;
        } else {
            EXPECT_NE(played[0], "sounds/actions/meleeHit0.wav");
            EXPECT_GE(variantOf(played[0]), 1);
            EXPECT_LE(variantOf(played[0]), 4);
        }
    }
    EXPECT_GT(dropped, 0);
    EXPECT_LT(dropped, 50);
}

TEST_F(SoundDefinesTest, CyclingAndNonRepeatingVariants) {
    SoundDefines::playSearchSound(hero);
    int start = variantOf(take()[0]);
    hero->addStatusEffect(Effects::DEAFENED); // the sequence advances even when unheard
    take();                                   // the effect's own cue as it begins
    SoundDefines::playSearchSound(hero);
    hero->removeStatusEffect(Effects::DEAFENED);
    take();
    // Starts at 2 because the unheard call took step 1. With start 5 the unheard variant is 6 and
    // the loop hears 0, 1, 2 and so on; its 14 rounds pass through the seven variants twice.
    for (int i = 2; i < 16; ++i) {
        SoundDefines::playSearchSound(hero);
        EXPECT_EQ(variantOf(take()[0]), (start + i) % 7);
    }
    SoundDefines::playSearchSound(at(20, 20)); // not the hero: memory stays
    EXPECT_TRUE(take().empty());

    int last = -1;
    for (int i = 0; i < 40; ++i) {
        hero->setProperties(i % 2 ? hero->getProperties() | 1 : hero->getProperties() & ~1);
        SoundDefines::playGroanSound(hero);
        auto path = take()[0];
        // The position matters because male is also part of female: in a female path it would be
        // found at 17, not at 15.
        EXPECT_EQ(path.find(i % 2 ? "female" : "male"), std::string("sounds/effects/").size());
        // The last number is compared across both voices, so a switch from male to female must
        // change the digit too. The initial -1 matches no variant.
        EXPECT_NE(variantOf(path), last);
        last = variantOf(path);
    }
}

TEST_F(SoundDefinesTest, CreatureStepsDependOnShapeFriendshipAndStepText) {
    auto bear = at(21, 20);
    // The spaces around the names must be trimmed, or the check on the first letter of steps[0]
    // below would meet a blank.
    bear->setMoveSoundPath(
        std::string(" sounds/actions/bearMove0.wav , sounds/actions/bearMove1.wav"));
    auto wolf = at(22, 20);
    // The trailing comma must not count as a third entry, because a list of three names plays
    // nothing, as shown below.
    wolf->setMoveSoundPath(
        std::string("sounds/actions/wolfMove0.wav,sounds/actions/wolfMove1.wav,"));
    SoundDefines::playMoveSound(bear);
    SoundDefines::playMoveSound(wolf);
    SoundDefines::playMoveSound(bear);
    auto steps = take();
    ASSERT_EQ(steps.size(), 3u);
    // One alternation shared by every creature.
    EXPECT_EQ(variantOf(steps[1]), 1 - variantOf(steps[0]));
    EXPECT_EQ(variantOf(steps[2]), variantOf(steps[0]));
    EXPECT_EQ(steps[0].front(), 's');

    auto three = at(20, 21);
    three->setMoveSoundPath(std::string("a.wav,b.wav,c.wav"));
    SoundDefines::playMoveSound(three);
    auto plain = at(20, 21);
    SoundDefines::playMoveSound(plain); // no step text, not humanoid: silent
    EXPECT_TRUE(take().empty());

    auto friendly = at(20, 21);
    friendly->setProperties(1 << Creature::HUMANOID);
    hero->setIdentifier("hero-1");
    friendly->addFriend("hero-1");
    SoundDefines::playMoveSound(friendly);
    EXPECT_TRUE(take().empty());
    friendly->addStatusEffect(Effects::POLYMORPHED);
    SoundDefines::playMoveSound(friendly);
    EXPECT_EQ(take(), std::vector<std::string>{"sounds/actions/ratMove.wav"});

    SoundDefines::playMoveSound(hero);
    auto human = take();
    ASSERT_EQ(human.size(), 1u);
    EXPECT_EQ(human[0].rfind("sounds/actions/humanMove", 0), 0u);
}

TEST_F(SoundDefinesTest, MissilesOfTheHeroAreHeardAnywhere) {
    auto archer = at(40, 40);
    // The target is 40 cells from the hero on each axis, so it sounds only because the hero is the
    // shooter. The archer's hit on the same cell stays silent.
    SoundDefines::playRangedHitSound(hero, Location(60, 60));
    SoundDefines::playThrownHitSound(hero, Location(60, 60));
    EXPECT_EQ(take().size(), 2u);
    SoundDefines::playRangedHitSound(archer, Location(60, 60));
    SoundDefines::playThrownBreakSound(archer, std::nullopt);
    SoundDefines::playThrownBreakSound(nullptr, std::nullopt);
    EXPECT_TRUE(take().empty());
    // The landing cell counts, not the shooter: 25, 25 is 5 cells away on each axis although the
    // archer stands 20 away.
    SoundDefines::playArrowLandsSound(archer, Location(25, 25));
    EXPECT_EQ(take(), std::vector<std::string>{"sounds/actions/arrowLands.wav"});
    SoundDefines::playVitalisedSound(archer);
    SoundDefines::playVitalisedSound(hero);
    EXPECT_EQ(take(), std::vector<std::string>{"sounds/effects/vitalised.wav"});
}

template <typename Kind>
std::shared_ptr<Item> named(const char* name) {
    auto item = std::make_shared<Kind>();
    item->setName(name);
    return item;
}

TEST_F(SoundDefinesTest, LootAndSpellSoundsByKindAndNumber) {
    // The two tools differ only in their name, so the trap sound hangs on the name and not on the
    // class. A null item gets the general sound.
    const std::pair<std::shared_ptr<Item>, std::string> loot[] = {
        {nullptr, "sounds/actions/lootItem.wav"},
        {std::make_shared<Coin>(), "sounds/actions/lootCoins.wav"},
        {std::make_shared<Potion>(), "sounds/actions/lootPotion.wav"},
        {named<Tool>("Bear Trap"), "sounds/actions/lootTrap.wav"},
        {named<Tool>("Soul Gem"), "sounds/actions/lootItem.wav"},
        {named<Weapon>("Sword"), "sounds/actions/lootItem.wav"},
    };
    for (const auto& [item, path] : loot) {
        SoundDefines::playLootItemSound(item);
        EXPECT_EQ(take(), std::vector<std::string>{path});
    }

    // Effects 0 and 107 still have a path while -1 and 108 have none, which marks both ends of the
    // accepted range.
    const std::pair<int, std::optional<std::string>> hits[] = {
        {0, "sounds/spells/spellHitDispel.wav"},
        {60, "sounds/spells/spellHitBlast1.wav"},
        {47, "sounds/spells/spellHitBurst.wav"},
        {107, "sounds/spells/spellHitExplode.wav"},
        {108, std::nullopt},
        {-1, std::nullopt},
    };
    for (const auto& [effect, path] : hits) {
        EXPECT_EQ(SoundDefines::getSpellHitSound(Location(21, 21), effect), path) << effect;
    }
    // Effect 0 had a path above, so here the distance alone empties the result.
    EXPECT_FALSE(SoundDefines::getSpellHitSound(Location(40, 40), 0));

    SoundDefines::playSpellCastSound(Location(20, 20), 5);
    EXPECT_TRUE(take().empty());
    SoundDefines::playSpellCastSound(Location(20, 20), SoundDefines::SPELL_CAST_DISPEL);
    EXPECT_EQ(take(), std::vector<std::string>{"sounds/spells/spellCastDispel.wav"});
}

} // namespace
} // namespace quarn
