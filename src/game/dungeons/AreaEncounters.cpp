// Scripted groups of named creatures: the encounter that may wait at the way up of a cleared
// bottom level, the two of the end game, and the seven once-per-account shirt events.

#include "dungeons/Area.h"

#include "animations/CombatLogAnimation.h"
#include "animations/CombatLogLines.h"
#include "animations/GameAnimation.h"
#include "creatures/Creature.h"
#include "creatures/Effects.h"
#include "creatures/King.h"
#include "creatures/Player.h"
#include "defines/ButtonDefines.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"
#include "dungeons/Blood.h"
#include "dungeons/Boulder.h"
#include "equipment/Equipment.h"
#include "gfx/Sequencer.h"
#include "interfaces/ClientInterface.h"
#include "knowledge/Spells.h"
#include "knowledge/Talents.h"
#include "logic/Actions.h"
#include "logic/Dice.h"

#include <array>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace quarn {

namespace {

// Stages scripted fights by setting a leader beside a chosen point, announcing it in the combat
// log and adding escorts as the leader's friends. The point is the way up, the middle of the level
// or the hero. The first two handlers record the encounter on the hero and press the finish button
// if no leader could be placed. The shirt events are recorded as heirlooms in the key
// configuration instead, and two of them summon nobody. Rows of the tables are chosen by number,
// so their order is part of the logic.
constexpr int ESCORT_RADIUS = 3;
constexpr int PINK = 6;
constexpr int PINK_CLOAK = 3;

using combatlog::say;

void press(int code) {
    if (Singletons::client) {
        Singletons::client->buttonPressed(code);
    }
}

// Without a key configuration the answer is no, which leads to the wolf pack at the way up and
// leaves a shirt event free to run.
bool ownsHeirloom(int heirloom) {
    return Singletons::keyConfig && Singletons::keyConfig->getHeirloom(heirloom);
}

// "him"/"her" and "his"/"her" of the hero.
std::string heroPronoun(int form) {
    return Singletons::getPronounString(form, false).value_or("null");
}

// One named leader with its escort, one creature per entry. `line` is a function because some
// lines contain the hero's pronouns, which have to be looked up when the line is spoken and not
// when the table is built.
struct Unique {
    const char* leader;
    int spawnedBit;
    std::function<std::string()> line;
    std::vector<const char*> escort;
};

// Encounter number n uses row n - 1, so 1 is Morvek and 9 is Duzaz. Inserting or moving a row
// changes what a number means, and with it the bit that gets recorded.
const std::vector<Unique>& uniques() {
    static const std::vector<Unique> table = {
        {"Morvek",
         Player::PRINCE_SPAWNED,
         [] {
             return "$1Prince Morvek yells: Find " + heroPronoun(3) + " and bring me " +
                    heroPronoun(1) + " head!";
         },
         {"Guard", "Sentry", "Guard", "Sentry"}},
        {"Gifin-Gif",
         Player::ASSASSIN_SPAWNED,
         [] {
             return "$1Master Gifin-Gif yells: Find " + heroPronoun(3) + " and bring me " +
                    heroPronoun(1) + " head!";
         },
         {"Blackhand", "Blackhand", "Blackhand", "Blackhand"}},
        {"Gareth",
         Player::BEARTAMER_SPAWNED,
         [] {
             return std::string("$1Beartamer Gareth yells: There's something for you to chew "
                                "here!");
         },
         {"Cave bear", "Cave bear"}},
        {"Altara",
         Player::ICE_QUEEN_SPAWNED,
         [] { return std::string("$1Ice Queen Altara yells: Come and face your doom!"); },
         {"Drake", "Drake"}},
        {"Gyffendal",
         Player::ARCHMAGE_SPAWNED,
         [] {
             return std::string(
                 "$1Archmage Gyffendal yells: Come out, come out, wherever your are!");
         },
         {}},
        {"Ryan",
         Player::TRICKSTER_SPAWNED,
         [] { return std::string("$1Ryan the Trickster yells: Squeeeeeeeeeeeeeeeeeeck!"); },
         {}},
        {"Logar",
         Player::SWORDMASTER_SPAWNED,
         [] { return std::string("$1Swordmaster Logar yells: Come here, I need some practise!"); },
         {}},
        {"Satyr'Dae",
         Player::RANGER_SPAWNED,
         [] { return std::string("$1Ranger Satyr'Dae yells: Haha, there is no escape for you!"); },
         {}},
        {"Duzaz",
         Player::PALADIN_SPAWNED,
         [] {
             return std::string("$1Duzaz the Paladin yells: Feel the divine wrath of my hammer!");
         },
         {}},
    };
    return table;
}

// A leader with a group of rolled size: `baseSize` plus the roll of `extraSize`. Exactly one of
// `escort` and `kind` is set in each row, and the spawning code treats a null `escort` as the sign
// to use `kind`.
struct Pack {
    const char* leader;
    const char* line;
    int baseSize;
    const char* extraSize;
    // A named escort, or none for creatures of the kind below.
    const char* escort;
    const char* kind;
};

// The order is that of the die, 1 to 6, and both BANDITS and WOLVES point into it. Sizes follow
// from the dice: 3 + D3 gives the Infernal four to six followers, 4 + 2D3 gives Papalob six to
// ten.
constexpr std::array<Pack, 6> PACKS = {{
    {"Infernal", "$1Infernal shouts: Kar eth ihm'nen!", 3, "D3", nullptr, "daemon"},
    {"Papalob", "$1Papalob shrieks: Tsihihi-tsi-hih!", 4, "2D3", "Spider", nullptr},
    {"Bandit leader", "$1Bandit leader yells: Here kitty, kitty!", 4, "D3", nullptr, "human"},
    {"Undead captain", "$1Undead captain rattles its bones!", 4, "D3", nullptr, "undead"},
    {"Dread wolf", "$1Dread wolf howls: OOOOooooouuuuuu!", 4, "2D3", "Dire wolf", nullptr},
    {"Orc boss", "$1Orc boss yells: Wraaagh kek rega!", 4, "D3", nullptr, "orc"},
}};
// This is an index counted from 0, unlike WOLVES, which is a die value counted from 1. So 2 is the
// third row, the Bandit leader, while 5 becomes index 4, the Dread wolf.
constexpr int BANDITS = 2;
// The die of the pack that comes while the account has not won the full set of encounters.
constexpr int WOLVES = 5;

// The end game's lines name the ruler by its female flag.
bool rulerIsQueen() {
    // With no ruler set the answer is false, so the lines say "father" and "King".
    return Singletons::king && Singletons::king->isFemale();
}

void stun(Creature& creature) {
    creature.getEffects()->addStatusEffect(Effects::STUNNED, 1, 0, std::nullopt);
}

void dressInPink(Creature& wizard) {
    wizard.setEquippedItem(Equipment::HELMET, nullptr);
    wizard.setEquippedItem(Equipment::ARMOUR, nullptr);
    wizard.setBaseColor(PINK);
    wizard.setFaceCover(false);
    wizard.setCloakColor(PINK_CLOAK);
    wizard.setHostile(true);
    wizard.setTalentKnown(Talents::FOCUSED_CAST, true);
}

// Purely for show: without an animation object nothing is drawn, and the event itself goes on.
void showSpell(int spell, int x, int y, bool large) {
    if (Singletons::gameAnimation) {
        Singletons::gameAnimation->showSpellEffect(spell, x, y, large);
    }
}

} // namespace

// ---- the encounter at the way up

void Area::handleRandomEncounter() {
    const std::shared_ptr<Player> hero = Singletons::player;
    const auto up = getEntranceUp();
    // A missing hero, a level without a way up or no free neighbouring cell all leave this empty,
    // and the handler then ends in the fallback at the bottom.
    const auto spot = hero && up ? getRandomAdjacentLocation(up->x, up->y) : std::nullopt;
    bool placed = false;
    const auto placeEscort = [&](const CreaturePtr& leader,
                                 const std::function<CreaturePtr()>& make) {
        // The cell is sought before the creature is made, so none is created without a place to
        // stand. A failed attempt is skipped and not repeated, which means a group can turn out
        // smaller than planned.
        const auto cell = getRandomSignLocation(ESCORT_RADIUS);
        if (!cell) {
            return;
        }
        const auto escort = make();
        if (!escort) {
            return;
        }
        addCreature(escort, cell->x, cell->y);
        leader->addFriend(escort);
    };
    if (spot) {
        int encounter = hero->getRandomEncounter();
        // Without this heirloom the number is forced to 0, which selects the pack branch, and
        // there the die is forced to the wolves. The named leaders and the other packs are thus
        // out of reach.
        if (!ownsHeirloom(RewardDefines::CANIS_WOOFUS)) {
            encounter = 0;
        }
        if (encounter >= 1 && encounter <= int(uniques().size())) {
            const auto& unique = uniques()[std::size_t(encounter - 1)];
            // The encounter is recorded only once the leader exists. If creation fails, `placed`
            // stays false and the player gets the fallback message.
            if (const auto leader = Creature::createNamedCreature(std::string(unique.leader))) {
                addCreature(leader, spot->x, spot->y);
                hero->setEncounter(unique.spawnedBit, true);
                say(unique.line());
                placed = true;
                for (const char* escortName : unique.escort) {
                    placeEscort(leader, [escortName] {
                        return Creature::createNamedCreature(std::string(escortName));
                    });
                }
            }
        } else {
            int die = Dice::roll(std::string("D6"));
            if (!ownsHeirloom(RewardDefines::CANIS_WOOFUS)) {
                die = WOLVES;
            }
            // The clamp keeps the index within the table whatever the roll returns: a die of 1
            // gives row 0 and a die of 6 gives row 5.
            const int index = std::clamp(die, 1, int(PACKS.size())) - 1;
            const Pack& pack = PACKS[std::size_t(index)];
            if (const auto leader = Creature::createNamedCreature(std::string(pack.leader))) {
                addCreature(leader, spot->x, spot->y);
                hero->setEncounter(Player::RANDOM_SPAWNED, true);
                say(pack.line);
                placed = true;
                // The size is rolled once, ahead of the loop, and counts attempts: an Orc boss
                // gets 4 + D3, so five to seven tries at placing an orc.
                const int size = pack.baseSize + Dice::roll(std::string(pack.extraSize));
                for (int i = 0; i < size; ++i) {
                    placeEscort(leader, [&pack, index]() -> CreaturePtr {
                        if (pack.escort) {
                            return Creature::createNamedCreature(std::string(pack.escort));
                        }
                        auto member = Creature::createSubClass(std::string(pack.kind));
                        // Only the bandits' humans are masked and made hostile here; members of
                        // the other packs stay as they were created.
                        if (member && index == BANDITS) {
                            member->setFaceCover(true);
                            member->setHostile(true);
                        }
                        return member;
                    });
                }
            }
        }
    }
    // Reached with `placed` false if there was no spot or no leader. Missing escorts do not lead
    // here, since the leader alone counts as an encounter.
    if (!placed) {
        press(ButtonDefines::FINISH_ACTION_BUTTON);
        say("$6That feeling quickly dissipates in the wind.");
    }
}

// ---- the end game

void Area::handleEndGameEncounter(int kind) {
    if (kind != 1 && kind != 2) {
        return;
    }
    const std::shared_ptr<Player> hero = Singletons::player;
    // Integer division picks the middle cell, so a width of 41 gives column 20. The leader is
    // placed next to this cell, not on it.
    const int cx = totalWidth / 2;
    const int cy = totalHeight / 2;
    const auto spot = hero ? getRandomAdjacentLocation(cx, cy) : std::nullopt;
    CreaturePtr leader;
    if (spot) {
        leader = Creature::createNamedCreature(std::string(kind == 1 ? "Morvek" : "Gifin-Gif"));
    }
    // Covers both a missing spot and a failed creation, so `spot` and `hero` are certain to be set
    // from here on. Unlike at the way up, no message is shown.
    if (!leader) {
        press(ButtonDefines::FINISH_ACTION_BUTTON);
        return;
    }
    addCreature(leader, spot->x, spot->y);
    const bool queen = rulerIsQueen();
    if (kind == 1) {
        hero->setEncounter(Player::PRINCE_SPAWNED, true);
        say(std::string("$1Prince Morvek yells: Don't worry ") + (queen ? "mother" : "father") +
            ", I will take care of this.");
    } else {
        hero->setEncounter(Player::ASSASSIN_SPAWNED, true);
        say("$1Master Gifin-Gif yells: Find the intruder and bring " + heroPronoun(1) +
            " head to the " + (queen ? "Queen" : "King") + "!");
    }
    for (int i = 0; i < 4; ++i) {
        // Each escort is placed beside one of the four diagonal neighbours of the middle: i = 0
        // gives (-1, -1), 1 gives (+1, -1), 2 gives (-1, +1) and 3 gives (+1, +1). This spreads
        // them around the centre.
        const auto cell = getRandomAdjacentLocation(cx - 1 + 2 * (i % 2), cy - 1 + 2 * (i / 2));
        if (!cell) {
            continue;
        }
        // The prince gets two of each: even numbers, on the left diagonals, are Guards and odd
        // ones, on the right, are Sentries. The second kind has four Blackhands.
        const char* escortName = kind == 2 ? "Blackhand" : (i % 2 == 0 ? "Guard" : "Sentry");
        if (const auto escort = Creature::createNamedCreature(std::string(escortName))) {
            addCreature(escort, cell->x, cell->y);
            leader->addFriend(escort);
        }
    }
}

// ---- the shirt events

void Area::handleShirtEncounter(int event) {
    // A null `leader` marks an event that summons nobody; such rows have to be dealt with before
    // the summoning code, which reads `leader` and `line`. A null `escort` with a count above 0
    // stands for orcs of any sort.
    struct ShirtEvent {
        int heirloom;
        const char* leader;
        const char* line;
        const char* escort;
        int escorts;
        bool pink;
    };
    // Event n uses row n - 1, so 3 drops the boulder and 7 sets off the blasts.
    static const std::array<ShirtEvent, 7> EVENTS = {{
        {RewardDefines::HEALTHY_DIET, "Cave bear", "$1Cave bear roars: Rrraaarrgghhrr!!!", nullptr,
         0, false},
        {RewardDefines::MIGHTY_HULK, "Orc boss", "$1Orc boss yells: Wraaagh kek Hulk!", nullptr, 4,
         false},
        {RewardDefines::LOOSE_WEIGHT, nullptr, nullptr, nullptr, 0, false},
        {RewardDefines::THE_WANDERER, "Knight", "$1Knight yells: Kill the Wanderer!!!", "Guard", 4,
         false},
        {RewardDefines::THREE_TAILS, "Drake", "$1Drake roars: Rrraaarrgghhrr nom nom!!!", nullptr,
         0, false},
        {RewardDefines::THE_PINK_ORDER, "Wizard",
         "$1Wizard yells: Who dares to insult the Sacred Order of the Pink?!?", "Wizard", 4, true},
        {RewardDefines::BIG_BADA_BOOM, nullptr, nullptr, nullptr, 0, false},
    }};
    const std::shared_ptr<Player> hero = Singletons::player;
    if (!hero || event < 1 || event > int(EVENTS.size())) {
        return;
    }
    // This comes before the heirloom is set, so a hero with no free cell beside him does not use
    // up the event. It holds for the boulder and the blasts too, although they do not need the
    // cell.
    const auto spot = getRandomAdjacentLocation(hero->getX(), hero->getY());
    if (!spot) {
        return;
    }
    const ShirtEvent& shirt = EVENTS[std::size_t(event - 1)];
    if (ownsHeirloom(shirt.heirloom)) {
        return;
    }
    // The heirloom is granted before anything happens, and the check above then keeps the event
    // from running again. It stays granted even if the leader cannot be created further down.
    if (Singletons::keyConfig) {
        Singletons::keyConfig->setHeirloom(shirt.heirloom, true);
    }
    const auto self = shared_from_this();
    if (shirt.heirloom == RewardDefines::LOOSE_WEIGHT) {
        Boulder::dropBoulder(self, hero->getX(), hero->getY());
        return;
    }
    if (shirt.heirloom == RewardDefines::BIG_BADA_BOOM) {
        const int x = hero->getX();
        const int y = hero->getY();
        // The hero's cell and the eight cells a knight's move away. These offsets only place the
        // visual effect; the walk below goes through the creatures of the whole level, however far
        // off they are.
        constexpr std::array<std::array<int, 2>, 9> BLASTS = {
            {{0, 0}, {-2, -1}, {-2, 1}, {-1, -2}, {1, -2}, {2, -1}, {2, 1}, {-1, 2}, {1, 2}}};
        for (const auto& [dx, dy] : BLASTS) {
            showSpell(Spells::ELECTRIC_ORB, x + dx, y + dy, true);
        }
        // Other threads see the level only under the scene lock; the walk holds it throughout.
        std::lock_guard scene(Sequencer::sceneLock());
        // The walk runs backwards because removing a creature shifts those behind it, which have
        // been visited already.
        for (int i = int(creatures.size()) - 1; i >= 0; --i) {
            // A step may shorten the list by more than one. If five creatures drop to three during
            // i = 4, index 3 no longer exists and is passed over.
            if (i >= int(creatures.size())) {
                continue;
            }
            // A copy of the pointer, not a reference into the list, so the victim stays valid
            // after its entry is removed.
            const auto victim = creatures[std::size_t(i)];
            // Those already dead are taken off the level and leave blood in their place. The
            // position is read before the removal, as the tile and the spatter need it afterwards.
            if (victim->isDead()) {
                const int vx = victim->getX();
                const int vy = victim->getY();
                removeCreature(victim);
                addTile(std::make_shared<Blood>(), vx, vy);
                if (Singletons::gameAnimation) {
                    Singletons::gameAnimation->showBloodSpatter(vx, vy);
                }
            } else if (victim != hero) {
                Actions::revealHiddenCreature(victim);
                // Takes away exactly the health that is left: 12 is adjusted by -12. The hero is
                // spared by the condition above.
                victim->adjustHealth(-victim->getHealth());
                showSpell(Spells::ELECTRIC_ORB, victim->getX(), victim->getY(), true);
            }
        }
        return;
    }
    // Creates one creature of the event and returns null if that fails. Stunning and dressing are
    // done before addCreature, so it enters the level in its final state.
    const auto summon = [&](const char* listed, int x, int y) -> CreaturePtr {
        auto creature = Creature::createNamedCreature(std::string(listed));
        if (!creature) {
            return nullptr;
        }
        stun(*creature);
        if (shirt.pink) {
            dressInPink(*creature);
        }
        addCreature(creature, x, y);
        return creature;
    };
    const auto leader = summon(shirt.leader, spot->x, spot->y);
    if (!leader) {
        return;
    }
    say(shirt.line);
    showSpell(Spells::SUMMON_DAEMON, spot->x, spot->y, false);
    // The count is a number of attempts, each looking for a cell within three of the leader. One
    // without a cell or a creature is skipped.
    for (int i = 0; i < shirt.escorts; ++i) {
        const auto cell = getRandomLocationWithin(leader->getX(), leader->getY(), ESCORT_RADIUS);
        if (!cell) {
            continue;
        }
        CreaturePtr escort;
        if (shirt.escort) {
            escort = summon(shirt.escort, cell->x, cell->y);
        } else {
            // Only the Orc boss event gets here, being the one row with escorts but no name for
            // them. They bypass `summon`, so the stun has to be repeated.
            escort = Creature::createSubClass(std::string("orc"));
            if (escort) {
                stun(*escort);
                addCreature(escort, cell->x, cell->y);
            }
        }
        if (!escort) {
            continue;
        }
        leader->addFriend(escort);
        showSpell(Spells::SUMMON_DAEMON, cell->x, cell->y, false);
    }
}

} // namespace quarn
