// What the hero's chosen answer does: the exchange in the combat log, the next node, the
// intimidation and persuasion checks and every result word of the dialogue trees.

#include "animations/DialogueAnimation.h"

#include "animations/CombatLogAnimation.h"
#include "animations/CombatLogLines.h"
#include "animations/GameAnimation.h"
#include "animations/ParticleEffectLayer.h"
#include "creatures/Creature.h"
#include "creatures/Dialogue.h"
#include "creatures/Effects.h"
#include "creatures/Human.h"
#include "creatures/Illusion.h"
#include "creatures/King.h"
#include "creatures/Player.h"
#include "creatures/Undead.h"
#include "defines/ButtonDefines.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "dungeons/Area.h"
#include "dungeons/Location.h"
#include "equipment/Amulet.h"
#include "equipment/Coin.h"
#include "equipment/ItemArray.h"
#include "equipment/Wand.h"
#include "gfx/Sequencer.h"
#include "gfx/animations/LabelAnimation.h"
#include "interfaces/ClientInterface.h"
#include "knowledge/Spells.h"
#include "knowledge/Talents.h"
#include "logic/Dice.h"
#include "logic/Magic.h"
#include "sfx/SoundManager.h"
#include "util/Random.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <array>
#include <limits>
#include <utility>

namespace quarn {

namespace {

using SceneLock = std::lock_guard<std::recursive_mutex>;

// The effect numbers here are handed on unchanged to showSpellEffect, showEffect and the status
// effect calls, so they have to agree with the numbers those calls take.
constexpr int SUMMONING_EFFECT = 134217728;
constexpr int COIN_EFFECT = 64;
constexpr int INVISIBLE = 57;
constexpr int CHARMED = 47;
constexpr int CHARM_TURNS = 600;
constexpr int CHARM_POWER = 5;
constexpr int WISH_RADIUS = 2;
// A pile holds 6D6 coins, 21 on average, so a blessed wand spills about 50 * 21 = 1050 coins and a
// plain one about 30 * 21 = 630.
constexpr int BLESSED_PILES = 50;
constexpr int PLAIN_PILES = 30;

// Talents before spells, each with its bit; the dialogue words for the four literacies are
// the older "READ_" names.
constexpr std::array<std::pair<const char*, int>, 24> TALENT_WORDS{{
    {"AIMED_SHOT", Talents::AIMED_SHOT},
    {"MULTI_SHOT", Talents::MULTI_SHOT},
    {"QUICK_SHOT", Talents::QUICK_SHOT},
    {"STEADY_SHOT", Talents::STEADY_SHOT},
    {"BLADE_FLURRY", Talents::BLADE_FLURRY},
    {"DEADLY_THROW", Talents::DEADLY_THROW},
    {"HEROIC_CHARGE", Talents::HEROIC_CHARGE},
    {"CRUSHING_BLOW", Talents::CRUSHING_BLOW},
    {"KILLING_BLOW", Talents::KILLING_BLOW},
    {"SWEEPING_BLOW", Talents::SWEEPING_BLOW},
    {"SHIELD_BASH", Talents::SHIELD_BASH},
    {"SILENT_MOVE", Talents::SILENT_MOVE},
    {"READ_COMMON", Talents::LITERACY_COMMON},
    {"READ_CELESTIAL", Talents::LITERACY_CELESTIAL},
    {"READ_DRACONIC", Talents::LITERACY_DRACONIC},
    {"READ_INFERNAL", Talents::LITERACY_INFERNAL},
    {"FOCUSED_CAST", Talents::FOCUSED_CAST},
    {"SILENT_CAST", Talents::SILENT_CAST},
    {"DARK_VISION", Talents::DARK_VISION},
    {"DUAL_WIELD", Talents::DUAL_WIELD},
    {"KEEN_EYE", Talents::KEEN_EYE},
    {"SIXTH_SENSE", Talents::SIXTH_SENSE},
    {"STRONG_WILL", Talents::STRONG_WILL},
    {"TRAP_MASTER", Talents::TRAP_MASTER},
}};

// The length in the type has to equal the number of entries. If it were larger, the spare pairs
// would hold null words, which neither ends_with nor the string sum in isKnownResult can take. No
// bit may be 0 either, because bitOf returns 0 for no match.
constexpr std::array<std::pair<const char*, int>, 30> SPELL_WORDS{{
    {"CURE_DISEASE", Spells::CURE_DISEASE},     {"CURE_POISON", Spells::CURE_POISON},
    {"DISPEL_MAGIC", Spells::DISPEL_MAGIC},     {"DIVINE_GRACE", Spells::DIVINE_GRACE},
    {"DIVINE_MIGHT", Spells::DIVINE_MIGHT},     {"DIVINE_REACH", Spells::DIVINE_REACH},
    {"HEALING_TOUCH", Spells::HEALING_TOUCH},   {"HEALING_WAVE", Spells::HEALING_WAVE},
    {"RENEWING_TOUCH", Spells::RENEWING_TOUCH}, {"TURN_UNDEAD", Spells::TURN_UNDEAD},
    {"AMPLIFY_MAGIC", Spells::AMPLIFY_MAGIC},   {"ELECTRIC_ORB", Spells::ELECTRIC_ORB},
    {"ENLARGE_ORB", Spells::ENLARGE_ORB},       {"FLAMING_ORB", Spells::FLAMING_ORB},
    {"FROZEN_ORB", Spells::FROZEN_ORB},         {"ILLUMINATION", Spells::ILLUMINATION},
    {"MAGE_ARMOUR", Spells::MAGE_ARMOUR},       {"MIRROR_IMAGE", Spells::MIRROR_IMAGE},
    {"REMOVE_CURSE", Spells::REMOVE_CURSE},     {"TELEKINESIS", Spells::TELEKINESIS},
    {"BANISH_DAEMON", Spells::BANISH_DAEMON},   {"BESTOW_CURSE", Spells::BESTOW_CURSE},
    {"CAPTURE_SOUL", Spells::CAPTURE_SOUL},     {"DEMONIC_VISAGE", Spells::DEMONIC_VISAGE},
    {"ENSLAVE_DAEMON", Spells::ENSLAVE_DAEMON}, {"PLANE_SHIFT", Spells::PLANE_SHIFT},
    {"RELEASE_SOUL", Spells::RELEASE_SOUL},     {"SUMMON_DAEMON", Spells::SUMMON_DAEMON},
    {"VENOMOUS_ORB", Spells::VENOMOUS_ORB},     {"VIRULENT_ORB", Spells::VIRULENT_ORB},
}};

// Needs the prefix "LEARN_" and then takes the first table word that the result ends with, so
// "LEARN_SHIELD_BASH" gives Talents::SHIELD_BASH. The first match wins: a word that is also the
// ending of a later one would hide the later one.
template <std::size_t N>
int bitOf(const std::array<std::pair<const char*, int>, N>& words, const std::string& result) {
    if (!result.starts_with("LEARN_")) {
        return 0;
    }
    for (const auto& [word, bit] : words) {
        if (result.ends_with(word)) {
            return bit;
        }
    }
    return 0;
}

using combatlog::say;

// Saving is asked for as a button press on the client, with the code choosing the action; without
// a client nothing is sent.
void saveHero(int code) {
    if (const auto& client = Singletons::client) {
        client->buttonPressed(code);
    }
}

// The level on show comes first; the creature's own level is used only when there is no view or
// the view has no level. The result can still be null, so callers test it before use.
std::shared_ptr<Area> currentLevel(const std::shared_ptr<Creature>& someone) {
    const auto& view = Singletons::gameAnimation;
    auto level = view ? view->getArea() : nullptr;
    return level ? level : (someone ? someone->getArea() : nullptr);
}

void repaintView() {
    if (const auto& view = Singletons::gameAnimation) {
        view->repaintAll(false);
    }
}

void showSummoning(int x, int y) {
    if (const auto& view = Singletons::gameAnimation) {
        view->showSpellEffect(SUMMONING_EFFECT, x, y, false);
    }
}

// The smallest int is read as "no number given". A written 0 is therefore kept and does not turn
// into the fallback.
int attributeOr(const XMLNode& choice, const char* name, int fallback) {
    const int value = choice.getIntAttribute(name);
    return value == std::numeric_limits<int>::min() ? fallback : value;
}

// A random index below n.
std::size_t pick(std::size_t n) {
    // Scales the random number to the range and cuts the fraction: with n = 5, a draw of 0.5 gives
    // 2.5 and so index 2.
    const auto k = static_cast<std::size_t>(Random::uniform() * static_cast<double>(n));
    // Guards against a product that reaches n itself. n must not be 0, because n - 1 would wrap
    // round to a huge index; callers check for an empty list first.
    return k < n ? k : n - 1;
}

// Places a creature of that name on the cell; none when no such creature can be made.
std::shared_ptr<Creature> summon(const std::shared_ptr<Area>& level, const std::string& name,
                                 const Location& at) {
    // The level is used unchecked below, so it must not be null; grantWish calls this only when it
    // has one.
    auto creature = Creature::createNamedCreature(name);
    if (!creature) {
        return nullptr;
    }
    level->addCreature(creature, at.x, at.y);
    showSummoning(at.x, at.y);
    return creature;
}

// Takes the wand from the hero and bursts its picture on the hero's cell.
void destroyWand(const std::shared_ptr<Player>& hero, const std::shared_ptr<Item>& wand) {
    // A wand that the hero does not hold cannot be removed, and then no burst is shown either.
    if (!hero->removeItem(wand)) {
        return;
    }
    if (const auto& view = Singletons::gameAnimation) {
        view->getParticleEffects()->showImageExplosion(wand->getSmallImage(), hero->getX(),
                                                       hero->getY());
    }
}

} // namespace

// 0 means that the word teaches no talent; applyResult relies on that to go on and try the spells.
int DialogueAnimation::getTalentOfResult(const std::string& result) {
    return bitOf(TALENT_WORDS, result);
}

int DialogueAnimation::getSpellOfResult(const std::string& result) {
    return bitOf(SPELL_WORDS, result);
}

// Compares whole words, case included, and changes nothing. A new word handled in applyResult has
// to be added to the list here as well, while a new talent or spell is picked up from its table.
bool DialogueAnimation::isKnownResult(const std::string& result) {
    static constexpr std::array<const char*, 20> WORDS{"null",
                                                       "SET_KNOWN",
                                                       "SET_FRIEND",
                                                       "SET_ENEMY",
                                                       "INTIMIDATE",
                                                       "PERSUADE",
                                                       "SHOW_WARES",
                                                       "IDENTIFY",
                                                       "FINISH_QUEST",
                                                       "CLOSE_DIALOGUE",
                                                       "SET_FIRST_WISH",
                                                       "SET_SECOND_WISH",
                                                       "SET_THIRD_WISH",
                                                       "SET_THREE_WISHES",
                                                       "SET_FINAL_PHASE_2",
                                                       "SET_FINAL_PHASE_3",
                                                       "SET_FINAL_PHASE_4",
                                                       "SET_CRUEL",
                                                       "SET_FAIR",
                                                       "SET_GENTLE"};
    if (result == "SET_VERDICT") {
        return true;
    }
    for (const char* word : WORDS) {
        if (result == word) {
            return true;
        }
    }
    // Stricter than bitOf, which looks only at the prefix and the ending: here nothing may stand
    // between "LEARN_" and the table word.
    for (const auto& [word, bit] : TALENT_WORDS) {
        if (result == std::string("LEARN_") + word) {
            return true;
        }
    }
    for (const auto& [word, bit] : SPELL_WORDS) {
        if (result == std::string("LEARN_") + word) {
            return true;
        }
    }
    return false;
}

// Takes answer n from the choice in the tree to its effect. The two ability checks are handed to
// runCheck and end there; any other answer is logged and shown, moves the talk to its next node,
// has its result applied and may then fire an event.
void DialogueAnimation::handleDialogueInput(int n) {
    SceneLock scene(Sequencer::sceneLock());
    if (!data || !data->getRoot() || !src || n < 0 || n >= RESPONSES) {
        return;
    }
    // A copy of the pointer, so the creature stays alive to the end of the method even if src is
    // reset by one of the calls below.
    const std::shared_ptr<Creature> creature = src;
    const std::shared_ptr<Player> hero = Singletons::player;
    const auto& talk = creature->getDialogue();
    if (!hero || !talk || !talk->getEntry()) {
        return;
    }
    auto node = findNode(creature);
    if (!node || !lines[n + 1]->isVisible()) {
        return;
    }
    auto choice = getShownChoice(node, n);
    if (!choice) {
        return;
    }
    SoundDefines::playDefaultClickSound();
    // "null" stands for no result. Read into the word at once: GCC 12 took the optional reset
    // in place for a string it could read uninitialised.
    const auto result = choice->getAttribute("result");
    const std::string word = result && *result != "null" ? *result : std::string();
    // The check runs only for a male hero and a female creature. In other pairings the word goes
    // on as a normal exchange, where applyResult has no case for it and returns -1.
    if (word == "INTIMIDATE" && !hero->isFemale() && creature->isFemale()) {
        runCheck(*choice, hero, creature, false);
        return;
    }
    // The mirror case: a female hero and a male creature. Other pairings take the normal path, as
    // above.
    if (word == "PERSUADE" && hero->isFemale() && !creature->isFemale()) {
        runCheck(*choice, hero, creature, true);
        return;
    }
    // Runs before the texts are filled in, so the placeholders are replaced with the new alias
    // already set. A creature that is known and has an alias keeps its name.
    if (word == "SET_KNOWN" && (!creature->isKnown() || !talk->getAlias())) {
        talk->setAlias(Human::getRandomName(creature->isFemale()));
        creature->setKnown(true);
    }
    const auto title =
        replacePlaceholders(choice->getAttribute("title").value_or(""), *hero, creature);
    const auto response =
        replacePlaceholders(choice->getAttribute("response").value_or(""), *hero, creature);
    say("$6- " + title);
    say("- " + response);
    // The answer takes the top line and the old replies go before the next node is shown. When the
    // choice has no "next", this response is what remains on screen.
    setLine(0, response, TITLE_COLOR);
    hideLines(1);
    bool broken = false;
    if (auto next = choice->getAttribute("next")) {
        // The entry has to move first, because showDialogue is given only the creature and finds
        // the node through its dialogue.
        talk->setEntry(*next);
        showDialogue(creature);
        // A node that is not in the tree ends the talk on the answer given.
        broken = !data;
    }
    // Applied after the entry has moved, so a result that closes the talk, such as "SHOW_WARES",
    // still leaves the dialogue at the next node.
    int event = applyResult(word, hero, creature);
    // Only a result without an event of its own is turned into a leave; "FINISH_QUEST" keeps its
    // event even when the next node is missing.
    if (event < 0 && broken) {
        event = MouseInterfaceEvent::DIALOGUE_LEAVE;
    }
    // Fired last, so that listeners find the new entry set and the result applied.
    if (event >= 0) {
        fire(event);
    }
}

// Decides an intimidation by strength or a persuasion by charisma. Once the dice are rolled the
// talk closes whatever the outcome: success changes the creature's allegiance, failure makes the
// hero its enemy.
void DialogueAnimation::runCheck(const XMLNode& choice, const std::shared_ptr<Player>& hero,
                                 const std::shared_ptr<Creature>& creature, bool persuade) {
    say("$6- " + replacePlaceholders(choice.getAttribute("title").value_or(""), *hero, creature));
    const int ability = persuade ? hero->getModifiedCharisma() : hero->getModifiedStrength();
    // Below the threshold there is no roll and no event: the hero's words are logged and the talk
    // stays open on the same node. An ability equal to the threshold is enough, so with a
    // threshold of 14 a hero with 13 stops here and one with 14 rolls.
    if (ability < attributeOr(choice, "threshold", DEFAULT_THRESHOLD)) {
        return;
    }
    const int difficulty = attributeOr(choice, "difficulty", DEFAULT_DIFFICULTY);
    const int roll = persuade ? Dice::persuadeCheck(*hero, difficulty)
                              : Dice::intimidateCheck(*hero, difficulty);
    if (Dice::isSuccess(roll)) {
        creature->changeAllegiance(currentLevel(creature), hero);
        creature->setAllItemsStatic();
        say("- " +
            replacePlaceholders(choice.getAttribute("success").value_or(""), *hero, creature));
        // Followed on success only. As the leave event is fired below, this node is where the
        // dialogue stands after the check; a failure leaves the entry as it was.
        if (auto next = choice.getAttribute("next")) {
            creature->getDialogue()->setEntry(*next);
            showDialogue(creature);
        }
    } else {
        say("- " +
            replacePlaceholders(choice.getAttribute("failure").value_or(""), *hero, creature));
        creature->addEnemy(hero);
    }
    fire(MouseInterfaceEvent::DIALOGUE_LEAVE);
}

// Carries out one result word and returns the event that the caller has to fire, or -1 to keep the
// talk open. It fires nothing itself. Without a game view the pictures are skipped, but the
// returned event is the same.
int DialogueAnimation::applyResult(const std::string& result, const std::shared_ptr<Player>& hero,
                                   const std::shared_ptr<Creature>& creature) {
    constexpr int NONE = -1;
    constexpr int LEAVE = MouseInterfaceEvent::DIALOGUE_LEAVE;
    const auto& view = Singletons::gameAnimation;
    if (result == "SHOW_WARES") {
        if (view) {
            view->showLootAnimation(creature->getX(), creature->getY());
        }
        return LEAVE;
    }
    if (result == "IDENTIFY") {
        if (view) {
            view->toggleInventory(7);
        }
        return LEAVE;
    }
    if (result == "SET_ENEMY") {
        creature->addEnemy(hero);
        return LEAVE;
    }
    if (result == "FINISH_QUEST") {
        return MouseInterfaceEvent::FINISH_QUEST;
    }
    if (result == "CLOSE_DIALOGUE") {
        return LEAVE;
    }
    // The talk closes even when grantWish finds no wand and does nothing.
    if (result == "SET_FIRST_WISH" || result == "SET_SECOND_WISH" || result == "SET_THIRD_WISH" ||
        result == "SET_THREE_WISHES") {
        grantWish(result, hero);
        return LEAVE;
    }
    if (result == "SET_FINAL_PHASE_2") {
        setFinalPhaseTwo(hero);
        return LEAVE;
    }
    // Phases three and four keep the talk open, unlike phase two, so the node reached through
    // "next" stays on screen.
    if (result == "SET_FINAL_PHASE_3") {
        setFinalPhaseThree(hero);
        return NONE;
    }
    if (result == "SET_FINAL_PHASE_4") {
        setFinalPhaseFour(hero);
        return NONE;
    }
    // These three only set a trait on the hero and fall through to the -1 at the end, whereas
    // "SET_VERDICT" closes the talk.
    if (result == "SET_CRUEL") {
        hero->setCruel(true);
    } else if (result == "SET_FAIR") {
        hero->setFair(true);
    } else if (result == "SET_GENTLE") {
        hero->setGentle(true);
    } else if (result == "SET_VERDICT") {
        hero->setVerdictShown(true);
        // Talents are tried before spells, and a word that matches neither table ends at the -1
        // below without any effect.
        return LEAVE;
    } else if (const int talent = getTalentOfResult(result); talent != 0) {
        hero->setTalentKnown(talent, true);
        say("You have learned a new talent.");
        SoundManager::playManagedSound(TALENT_GAINED_SOUND);
        return LEAVE;
    } else if (const int spell = getSpellOfResult(result); spell != 0) {
        hero->setSpellKnown(spell, true);
        say("You learn how to cast " + Spells::getLowerCaseName(spell).value_or("") + ".");
        if (view) {
            // The spell's own bit serves as the effect number, so no second table is needed for
            // the picture.
            view->showSpellEffect(spell, hero->getX(), hero->getY(), false);
        }
        return LEAVE;
    }
    return NONE;
}

// The wand is the first item in the genie's pack, and its state decides how the wish turns out:
// blessed, plain or cursed. If that item is not a wand the method returns before the wish is
// marked as used.
void DialogueAnimation::grantWish(const std::string& result, const std::shared_ptr<Player>& hero) {
    const auto& genie = Illusion::EVIL_GENIE();
    const auto& pack = genie ? genie->getItemArray() : nullptr;
    std::shared_ptr<Item> wand = pack ? pack->getItem(0) : nullptr;
    if (!std::dynamic_pointer_cast<Wand>(wand)) {
        return;
    }
    // Both states are read before any branch touches the wand, because the third wish may clear
    // the blessing and the others try to destroy it.
    const bool blessed = wand->isBlessed();
    const bool cursed = wand->isCursed();
    // Without a level (the hero between levels) nothing can be summoned; the wish is still
    // spent.
    auto level = hero->getArea();
    const int hx = hero->getX(), hy = hero->getY();
    if (result == "SET_FIRST_WISH") {
        hero->setChallenge(Player::FIRST_WISH, true);
        destroyWand(hero, wand);
        if (blessed) {
            summonCoins(level, *hero, BLESSED_PILES);
        } else if (level && cursed) {
            // The cursed wish for riches puts one rat on each cell that the search returns, in
            // place of coins.
            for (const auto& at : level->getLocationsWithinRadius(hx, hy, WISH_RADIUS, true)) {
                summon(level, "Giant rat", at);
            }
            say("- You did say rich with filth, right?");
        } else if (level) {
            summonCoins(level, *hero, PLAIN_PILES);
        }
        repaintView();
    } else if (result == "SET_SECOND_WISH") {
        hero->setChallenge(Player::SECOND_WISH, true);
        if (blessed) {
            // The second wizard is tried only after the first has arrived, and the line about
            // twins is said only when both have.
            if (summonFriend(level, hero, "Wizard") && summonFriend(level, hero, "Wizard")) {
                say("- I see you're into twins. Let's make that two...");
            }
        } else {
            // An unblessed wand brings one companion, and a curse turns the wizard into a snail.
            summonFriend(level, hero, cursed ? "Giant snail" : "Wizard");
        }
        destroyWand(hero, wand);
        repaintView();
    } else if (result == "SET_THIRD_WISH") {
        hero->setChallenge(Player::THIRD_WISH, true);
        // A blessed wand is not destroyed by this wish and pays with its blessing instead. The
        // hero gets the cloak unless the wand is cursed.
        if (blessed) {
            wand->setBlessed(false);
        } else {
            destroyWand(hero, wand);
        }
        if (!cursed) {
            hero->setCloaked(true);
            hero->setCloakColor(-1);
            repaintView();
        }
        say("You get a feeling that you have just been fooled.");
        if (const auto& view = Singletons::gameAnimation) {
            view->showMiscastEffect(hx, hy);
        }
    } else {
        // A blessed wand or a missing level gives an empty list, which skips the summoning below;
        // the wand is still used up.
        auto cells = level && !blessed ? level->getLocationsWithinRadius(hx, hy, WISH_RADIUS, true)
                                       : Area::Path{};
        if (!cells.empty()) {
            // Draws a random cell and strikes it from the list, so no two of these creatures are
            // sent to the same cell. The list must not be empty when this is called.
            auto take = [&cells] {
                const std::size_t k = pick(cells.size());
                const Location at = cells[k];
                cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(k));
                return at;
            };
            // The mages come only if the ghost could be made.
            if (summon(level, "Ghost", take())) {
                // Two mages, or with a cursed wand 2 + (D2+1), which is four or five. The loop
                // also ends when the cells run out: from three cells the ghost takes one and at
                // most two mages follow.
                const int mages = 2 + (cursed ? Dice::roll(std::string("D2+1")) : 0);
                for (int i = 0; i < mages && !cells.empty(); ++i) {
                    summon(level, "Undead mage", take());
                }
            }
        }
        destroyWand(hero, wand);
        repaintView();
    }
}

// Scatters the piles over the cells near the hero. Cells are not struck from the list here, so
// several piles can land on one cell.
void DialogueAnimation::summonCoins(const std::shared_ptr<Area>& level, const Player& hero,
                                    int piles) {
    if (!level) {
        return;
    }
    const auto cells = level->getLocationsWithinRadius(hero.getX(), hero.getY(), WISH_RADIUS);
    if (cells.empty()) {
        return;
    }
    const auto& view = Singletons::gameAnimation;
    for (int i = 0; i < piles; ++i) {
        auto pile = Item::createItem("Gold Coin");
        // Only a view into the item, needed to set the count; the shared pointer keeps ownership
        // and is what goes to the level.
        auto* coins = dynamic_cast<Coin*>(pile.get());
        if (!coins) {
            return;
        }
        coins->setItemCount(Dice::roll(std::string("6D6")));
        const Location at = cells[pick(cells.size())];
        level->addItem(pile, at.x, at.y);
        if (view) {
            // Silent: fifty piles at once would drown every other sound.
            view->showEffect(COIN_EFFECT, at.x, at.y, 0, true);
        }
    }
    const Location place{hero.getX(), hero.getY()};
    // Played once for the whole spill, after the loop, since the piles themselves are silent.
    SoundDefines::playSpellCastSound(place, 0);
    SoundDefines::playSpellCastSound(place, 4);
}

// Makes a companion beside the hero and returns whether it came. A missing level, cell or creature
// is found out before anything is changed, so a false return leaves the hero and the level as they
// were.
bool DialogueAnimation::summonFriend(const std::shared_ptr<Area>& level,
                                     const std::shared_ptr<Player>& hero, const std::string& name) {
    if (!level) {
        return false;
    }
    auto at = level->getRandomAdjacentLocation(hero->getX(), hero->getY());
    if (!at) {
        return false;
    }
    auto mate = Creature::createNamedCreature(name);
    if (!mate) {
        return false;
    }
    // The companion gets the opposite sex to the hero's.
    mate->setFemale(!hero->isFemale());
    mate->setFaceCover(false);
    mate->setHostile(false);
    // A new dialogue for every companion, so two wizards from one wish do not share their place in
    // the talk.
    mate->setDialogue(std::make_shared<Dialogue>(std::string(SOUL_MATE_DIALOGUE)));
    level->addCreature(mate, at->x, at->y);
    // Both lists are copied before the hero takes the mate as a friend, so the mate is not yet
    // among the friends being handed to it.
    hero->copyFriendsToFriend(level, mate);
    hero->copyEnemiesToFriend(level, mate);
    hero->addFriend(mate);
    showSummoning(at->x, at->y);
    mate->setAllItemsStatic();
    return true;
}

// Raises the level's dead humans for the king. As in the later phases, the guard asks for the
// phase before and refuses a repeat, so the phases run in order and choosing the answer again does
// nothing.
void DialogueAnimation::setFinalPhaseTwo(const std::shared_ptr<Player>& hero) {
    if (!hero->isFinalPhaseOne() || hero->isFinalPhaseTwo()) {
        return;
    }
    // Set before the work below, so the phase counts even when there is no king or no level.
    hero->setChallenge(Player::FINAL_PHASE_2, true);
    const auto& king = Singletons::king;
    auto level = currentLevel(hero);
    if (king && level) {
        // Made only to be passed to the amulet's magic; it is not given to the king or placed on
        // the level here.
        auto amulet = std::dynamic_pointer_cast<Amulet>(
            Item::createItem(std::string("Amulet of Necromancy"), true));
        // Counts down so that a change to the creature list during a hit does not make the loop
        // skip one still to come. If the amulet could not be made, the loop does not start.
        for (int i = level->getCreatureCount() - 1; amulet && i >= 0; --i) {
            auto dead = level->getCreature(i);
            if (dead && dead->isDead() && std::dynamic_pointer_cast<Human>(dead)) {
                Magic::handleAmuletHit(level, king, amulet, dead->getX(), dead->getY());
            }
        }
    }
    SoundDefines::playSpawnUndeadSound();
    repaintView();
    // Comes last, so the request to save is sent after the phase flag and the raised dead are in
    // place.
    saveHero(ButtonDefines::SAVE_HERO_BUTTON);
}

// Ends the hero's invisibility, clears the dead undead from the level and brings the king and his
// guards to its middle.
void DialogueAnimation::setFinalPhaseThree(const std::shared_ptr<Player>& hero) {
    if (!hero->isFinalPhaseTwo() || hero->isFinalPhaseThree()) {
        return;
    }
    const auto& effects = hero->getEffects();
    if (auto veil = effects ? effects->findEffect(INVISIBLE) : nullptr) {
        effects->removeEffect(veil);
        // The effect is removed whether or not there is a line to tell the player about it.
        if (auto line = Effects::getRemoveString(*hero, INVISIBLE)) {
            say(*line);
        }
    }
    hero->setChallenge(Player::FINAL_PHASE_3, true);
    auto level = currentLevel(hero);
    const auto& view = Singletons::gameAnimation;
    if (level) {
        // Counts down because removeCreature shortens the list: taking out index 4 shifts only the
        // entries above it, which have been visited.
        for (int i = level->getCreatureCount() - 1; i >= 0; --i) {
            auto dead = level->getCreature(i);
            if (!dead || !dead->isDead() || !std::dynamic_pointer_cast<Undead>(dead)) {
                continue;
            }
            // Noted before the creature is taken off the level, since the items on its cell are
            // removed afterwards.
            const int x = dead->getX(), y = dead->getY();
            if (view) {
                view->showBloodSpatter(x, y);
            }
            level->removeCreature(dead);
            level->removeAllItems(x, y);
        }
    }
    if (const auto& king = Singletons::king; king && level) {
        const int cx = level->getTotalWidth() / 2, cy = level->getTotalHeight() / 2;
        // The king is lifted from his old place only once a new cell is found; without one he
        // stays where he was.
        if (auto at = level->getRandomAdjacentLocation(cx, cy)) {
            level->removeCreature(king);
            level->addCreature(king, at->x, at->y);
        }
        // Four diagonal cells with a knight and an archmage each, at most eight guards. In a level
        // of 40 by 30 the centre is (20, 15), and the first pair is placed next to (19, 14).
        for (const auto& [dx, dy] : {std::pair{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}) {
            for (const char* name : {"Knight", "Archmage"}) {
                auto guard = Creature::createNamedCreature(std::string(name));
                auto at = level->getRandomAdjacentLocation(cx + dx, cy + dy);
                // A guard that cannot be made, has no health or finds no cell is left out, and the
                // others still come.
                if (guard && guard->getHealth() > 0 && at) {
                    level->addCreature(guard, at->x, at->y);
                    king->addFriend(guard);
                }
            }
        }
    }
    SoundDefines::playUseStairsSound();
    repaintView();
    saveHero(ButtonDefines::SAVE_HERO_BUTTON);
}

// Charms the living knights and archmages on the level with the hero's id, then reports the win.
// The win is reported even when there is no level to search.
void DialogueAnimation::setFinalPhaseFour(const std::shared_ptr<Player>& hero) {
    if (!hero->isFinalPhaseThree() || hero->isFinalPhaseFour()) {
        return;
    }
    hero->setChallenge(Player::FINAL_PHASE_4, true);
    if (auto level = currentLevel(hero)) {
        for (int i = level->getCreatureCount() - 1; i >= 0; --i) {
            auto knight = level->getCreature(i);
            if (!knight || knight->isDead() || !std::dynamic_pointer_cast<Human>(knight)) {
                continue;
            }
            // The name is optional, so it is compared with optionals; a creature without a name
            // simply matches neither.
            const auto name = knight->getName();
            if ((name == std::optional<std::string>("Knight") ||
                 name == std::optional<std::string>("Archmage")) &&
                knight->getEffects()) {
                knight->getEffects()->addStatusEffect(CHARMED, CHARM_TURNS, CHARM_POWER,
                                                      hero->getID());
            }
        }
    }
    saveHero(ButtonDefines::PLAYER_WON_EVENT);
}

} // namespace quarn
