/*
 * Checks the static lookups of the knowledge classes: how a spell, scroll, amulet or wand is
 * aimed, its cooldown or damage word, and the names and counts that enchant bits give. An entry is
 * one bit, but the argument is an int that can also hold no bit, several bits or one past the
 * table. The cases mix such values with plain entries, because the lookups do not all treat them
 * alike.
 */
#include "support/game/GameTest.h"

#include "knowledge/Amulets.h"
#include "knowledge/Enchants.h"
#include "knowledge/Scrolls.h"
#include "knowledge/Spells.h"
#include "knowledge/Wands.h"

#include <functional>
#include <optional>
#include <string>

namespace quarn {
namespace {

class KnowledgeRulesTest : public test::GameTest {};

// One class of entries with its targeting rules as callables. The rules are static functions of
// separate classes, and wrapping them lets a single loop go through all four.
struct Targeting {
    const char* table;
    int entries;
    std::function<bool(int)> map;
    std::function<bool(int)> any;
    std::function<bool(int)> self;
    std::function<bool(int)> item;
};

// T needs ENTRIES and the four static functions. They are matched to the fields by position and
// the callables share one type, so a swapped pair would still compile and put a rule under the
// wrong name.
template <class T>
Targeting targetingOf(const char* table) {
    return {table,
            T::ENTRIES,
            &T::canBeCastOnMapTilesOnly,
            &T::canBeCastOnAnyTarget,
            &T::mustBeAutoSelfCast,
            &T::mustBeAutoItemCast};
}

TEST_F(KnowledgeRulesTest, EveryKindHasExactlyOneWayOfTargeting) {
    // Amulets without a spell are never aimed; every other entry has one way.
    const int aimedAmulets = Amulets::ABJURATION | Amulets::CONJURATION | Amulets::DIVINATION |
                             Amulets::ENCHANTMENT | Amulets::EVOCATION | Amulets::ILLUSION |
                             Amulets::NECROMANCY | Amulets::TRANSMUTATION;
    for (const auto& t : {targetingOf<Spells>("Spells"), targetingOf<Scrolls>("Scrolls"),
                          targetingOf<Amulets>("Amulets"), targetingOf<Wands>("Wands")}) {
        for (int bit = 0; bit < t.entries; ++bit) {
            const int v = 1 << bit;
            // Each true answer adds 1, so 0 means that no rule claims the entry, and 2 or more
            // that several rules do.
            const int ways = t.map(v) + t.any(v) + t.self(v) + t.item(v);
            // The name is wrapped in std::string because comparing two char pointers would compare
            // addresses, not text.
            const bool aimed = std::string(t.table) != "Amulets" || (aimedAmulets & v) != 0;
            EXPECT_EQ(ways, aimed ? 1 : 0) << t.table << " " << v;
        }
    }
}

// Values that are no single entry show how the rules differ. For 0, Spells and Wands answer yes to
// map tiles and Scrolls answers no; for two bits Spells still says yes, while the self-cast rule
// of Scrolls says no although TURNING alone is a yes.
TEST_F(KnowledgeRulesTest, TargetKindsFollowTheTables) {
    struct Case {
        const char* what;
        bool answer;
        bool expected;
    };
    const Case cases[] = {
        {"Spells map 0", Spells::canBeCastOnMapTilesOnly(0), true},
        {"Scrolls map 0", Scrolls::canBeCastOnMapTilesOnly(0), false},
        {"Wands map 0", Wands::canBeCastOnMapTilesOnly(0), true},
        {"Spells map two bits", Spells::canBeCastOnMapTilesOnly(3), true},
        {"Spells any Dispel Magic", Spells::canBeCastOnAnyTarget(Spells::DISPEL_MAGIC), true},
        {"Spells any Remove Curse", Spells::canBeCastOnAnyTarget(Spells::REMOVE_CURSE), true},
        {"Spells any Release Soul", Spells::canBeCastOnAnyTarget(Spells::RELEASE_SOUL), true},
        {"Spells map Release Soul", Spells::canBeCastOnMapTilesOnly(Spells::RELEASE_SOUL), false},
        {"Spells map Flaming Orb", Spells::canBeCastOnMapTilesOnly(Spells::FLAMING_ORB), true},
        {"Scrolls self Aggravation", Scrolls::mustBeAutoSelfCast(Scrolls::AGGRAVATION), true},
        {"Scrolls any Blessing", Scrolls::canBeCastOnAnyTarget(Scrolls::BLESSING), true},
        {"Scrolls item Recharging", Scrolls::mustBeAutoItemCast(Scrolls::RECHARGING), true},
        {"Scrolls map Teleport", Scrolls::canBeCastOnMapTilesOnly(Scrolls::TELEPORT), true},
        {"Scrolls self Turning", Scrolls::mustBeAutoSelfCast(Scrolls::TURNING), true},
        {"Scrolls two bits", Scrolls::mustBeAutoSelfCast(Scrolls::AMNESIA | Scrolls::TURNING),
         false},
        {"Amulets self Abjuration", Amulets::mustBeAutoSelfCast(Amulets::ABJURATION), true},
        {"Amulets map Necromancy", Amulets::canBeCastOnMapTilesOnly(Amulets::NECROMANCY), true},
        {"Amulets item Divination", Amulets::mustBeAutoItemCast(Amulets::DIVINATION), true},
        {"Amulets map Yendor", Amulets::canBeCastOnMapTilesOnly(Amulets::YENDOR), false},
        {"Wands self Wishing", Wands::mustBeAutoSelfCast(Wands::WISHING), true},
        {"Wands map Channeling", Wands::canBeCastOnMapTilesOnly(Wands::CHANNELING), false},
        {"Wands map Zapping", Wands::canBeCastOnMapTilesOnly(Wands::ZAPPING), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.answer, c.expected) << c.what;
    }
    EXPECT_EQ(Scrolls::getTargetType(Scrolls::ENCHANTING), Scrolls::ITEM_TARGET);
    EXPECT_EQ(Scrolls::getTargetType(1 << Scrolls::ENTRIES), 0);
}

// Both lookups want exactly one entry. ABJURATION alone gives 180, but together with YENDOR the
// result is 0, and BURNING with ZAPPING has no word although each has one alone. Some single
// wands, such as INFERNO, have no word either.
TEST_F(KnowledgeRulesTest, CooldownsAndDamageWordsBelongToTheirKinds) {
    EXPECT_EQ(Amulets::getBaseCooldown(Amulets::ABJURATION), 180);
    EXPECT_EQ(Amulets::getBaseCooldown(Amulets::DIVINATION), 60);
    EXPECT_EQ(Amulets::getBaseCooldown(Amulets::EVOCATION), 120);
    EXPECT_EQ(Amulets::getBaseCooldown(Amulets::ILLUSION), 90);
    EXPECT_EQ(Amulets::getBaseCooldown(Amulets::TRANSMUTATION), 60);
    EXPECT_EQ(Amulets::getBaseCooldown(Amulets::YENDOR), 0);
    EXPECT_EQ(Amulets::getBaseCooldown(Amulets::ABJURATION | Amulets::YENDOR), 0);
    EXPECT_EQ(Amulets::getBaseCooldown(1 << Amulets::ENTRIES), 0);
    struct Case {
        int wand;
        std::optional<std::string> word;
    };
    const Case cases[] = {{Wands::BURNING, "fire"},
                          {Wands::MELTING, "fire"},
                          {Wands::CHILLING, "frost"},
                          {Wands::FREEZING, "frost"},
                          {Wands::KNOCKING, "physical"},
                          {Wands::SHOCKING, "shock"},
                          {Wands::ZAPPING, "shock"},
                          {Wands::INFERNO, std::nullopt},
                          {Wands::BLIZZARD, std::nullopt},
                          {0, std::nullopt},
                          {Wands::BURNING | Wands::ZAPPING, std::nullopt}};
    for (const auto& c : cases) {
        EXPECT_EQ(Wands::getDamageType(c.wand), c.word) << c.wand;
    }
}

// With two enchants, one gives the prefix and the other the suffix. For agility and fire the
// prefix Archer's comes from agility and the suffix from fire; PLAYER_ENCHANTED turns this round,
// giving Flaming and of Agility. A single enchant, such as blinding, supplies both words.
TEST_F(KnowledgeRulesTest, EnchantedNamesTakeTheirWordsFromBothEnds) {
    const int fireAgility = Enchants::MARK_OF_AGILITY | Enchants::SIGN_OF_FIRE;
    const int byHero = fireAgility | Enchants::PLAYER_ENCHANTED;
    // These two sets have a title of their own, used when the set matches exactly. It fills the
    // suffix and leaves the prefix empty; one more enchant, or the hero's flag, brings back the
    // ordinary words.
    const int iceQueen = Enchants::OF_THE_ICE_QUEEN;
    const int archmage = Enchants::OF_THE_ARCHMAGE;
    struct Case {
        const char* what;
        int set;
        std::optional<std::string> prefix;
        std::optional<std::string> armourSuffix;
        std::optional<std::string> weaponSuffix;
    };
    // A prefix ends with a space and a suffix begins with one, so both can be joined straight onto
    // an item's name. Armour and weapons can differ for the same enchant, as Shade and Flash do.
    const Case cases[] = {
        {"agility and fire", fireAgility, "Archer's ", " of Dousing", " of Burning"},
        {"the same by the hero", byHero, "Flaming ", " of Agility", " of Agility"},
        {"the Ice Queen", iceQueen, std::nullopt, " of the Ice Queen", " of the Ice Queen"},
        {"the Archmage", archmage, std::nullopt, " of the Archmage", " of the Archmage"},
        {"the Ice Queen and one more", iceQueen | Enchants::SEAL_OF_BLINDING, "Thief's ",
         " of Potency", " of Zeal"},
        {"the Ice Queen by the hero", iceQueen | Enchants::PLAYER_ENCHANTED, "Jester's ",
         " of Vigour", " of Vitality"},
        {"blinding", Enchants::SEAL_OF_BLINDING, "Thief's ", " of Shade", " of Flash"},
        {"nothing", 0, std::nullopt, std::nullopt, std::nullopt},
        {"the flag alone", Enchants::PLAYER_ENCHANTED, std::nullopt, std::nullopt, std::nullopt},
        {"negative", -1, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Enchants::getItemPrefix(c.set), c.prefix) << c.what;
        EXPECT_EQ(Enchants::getArmourSuffix(c.set), c.armourSuffix) << c.what;
        EXPECT_EQ(Enchants::getWeaponSuffix(c.set), c.weaponSuffix) << c.what;
    }
}

// The count covers enchant bits only, so RING_OF_ORLUN with the flag gives 4, the number of
// enchants that constant combines. A negative set counts as empty: -1 has all its bits set and
// still gives 0, while ENCHANT_MASK gives 30.
TEST_F(KnowledgeRulesTest, TheEnchantCountLeavesOutTheFlag) {
    EXPECT_EQ(Enchants::getEnchantCount(0), 0);
    EXPECT_EQ(Enchants::getEnchantCount(-1), 0);
    EXPECT_EQ(Enchants::getEnchantCount(Enchants::PLAYER_ENCHANTED), 0);
    EXPECT_EQ(Enchants::getEnchantCount(Enchants::RING_OF_ORLUN | Enchants::PLAYER_ENCHANTED), 4);
    EXPECT_EQ(Enchants::getEnchantCount(Enchants::ENCHANT_MASK), 30);
}

} // namespace
} // namespace quarn
