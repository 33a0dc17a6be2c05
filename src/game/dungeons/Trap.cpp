/*
 * Runs a floor trap through its life: being created or loaded, seen, stepped on, disarmed, escaped
 * from, looted and crushed. The subtype steers nearly everything: it picks the name, picture,
 * damage, difficulty, cue and the line of text from tables indexed by kind. Setting the subtype
 * builds the damage from the hero's current level, while loading takes it from the saved element,
 * and the snare and save methods hand out that same object. Most methods only answer with a value
 * or a line; the damage changes when the kind, the snare difficulty or a saved element is applied,
 * and looting marks the trap as triggered.
 */
#include "dungeons/Trap.h"

#include "creatures/Player.h"
#include "defines/SoundDefines.h"
#include "dungeons/FeatureContext.h"
#include "equipment/Item.h"
#include "knowledge/Spells.h"
#include "logic/Actions.h"
#include "logic/Damage.h"
#include "logic/Dice.h"
#include "util/FalseAlarms.h"
#include "util/Random.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <array>
#include <utility>

namespace quarn {

namespace {

using Line = std::optional<std::string>;

// The position in each table of six is the subtype, so the entries must follow the order of the
// constants BEAR_TRAP (0) to MAGIC_TRAP (5).
constexpr std::array<const char*, Trap::TRAP_TYPES> NAMES = {
    "bear trap", "spike trap", "spider web", "spiked pit", "water pit", "magic trap"};
// The pictures skip 113, which shows a bear trap that is still hidden.
constexpr std::array<int, Trap::TRAP_TYPES> IMAGES = {112, 114, 115, 116, 117, 118};
constexpr int HIDDEN_BEAR_TRAP_IMAGE = 113;
constexpr int HIDDEN_MAGIC_TRAP_IMAGE = 119;
// The snare difficulty with which the hero sets a magic trap from its kit.
constexpr int HEROS_MAGIC_TRAP = 4;
// Both the number of dice and the bonus in scaledDice follow from this: the bonus counts the
// levels since the last full seven.
constexpr int LEVELS_PER_DIE = 7;

// The magic trap's kinds of harm, by a D6 roll of 1 to 6.
constexpr std::array<int, 6> MAGIC_HARM = {Damage::DISEASE, Damage::POISON, Damage::FIRE,
                                           Damage::FROST,   Damage::SHOCK,  Damage::TELEPORT};

// The spell whose particle effect shows a harm, in the order the harms are tested.
constexpr std::pair<int, int> HARM_SPELLS[] = {
    {Damage::DISEASE, Spells::VIRULENT_ORB}, {Damage::POISON, Spells::VENOMOUS_ORB},
    {Damage::FIRE, Spells::FLAMING_ORB},     {Damage::FROST, Spells::FROZEN_ORB},
    {Damage::SHOCK, Spells::ELECTRIC_ORB},   {Damage::TELEPORT, Spells::PLANE_SHIFT},
    {Damage::MAGICAL, Spells::RELEASE_SOUL}};

// A line of the kind's table; none for a kind outside it.
Line byKind(int kind, const std::array<const char*, Trap::TRAP_TYPES>& lines) {
    // A null entry marks a kind that has no line in this table, and it gives none just as an
    // unknown kind does. Both bounds are tested before the entry is read.
    if (kind < 0 || kind >= Trap::TRAP_TYPES || lines[static_cast<std::size_t>(kind)] == nullptr) {
        return std::nullopt;
    }
    return lines[static_cast<std::size_t>(kind)];
}

// The pronoun is joined directly to the ending, so each ending must start with a space. A null
// ending gives no line at all, not a lone pronoun.
Line causeOfDeath(int kind, const std::array<const char*, Trap::TRAP_TYPES>& endings) {
    const Line ending = byKind(kind, endings);
    return ending ? Line(FeatureContext::heroPronoun() + *ending) : std::nullopt;
}

// Asks about the hero, for the lines and pictures meant for the player. Methods that are given a
// creature test that creature's talent instead.
bool heroIsTrapMaster() {
    return FeatureContext::isTrapMaster(FeatureContext::hero());
}

bool heroIsArcaneTrapMaster() {
    return FeatureContext::isArcaneTrapMaster(FeatureContext::hero());
}

// The dice of a trap at the hero's level: one more die every seven levels, and a bonus that
// grows with the levels between (small dice: +1 from the fourth; large: +1 every two).
std::string scaledDice(int level, bool large) {
    // Level 0, which setKindDamage passes when there is no hero, gives a single die without a
    // bonus.
    if (level < 1) {
        return large ? "D6" : "D3";
    }
    // Level 20 gives 2 full sevens and a rest of 6, so large dice are "3D6+3" and small ones
    // "3D3+1". The bonus starts again at each multiple of seven: large dice go from "D6+3" at
    // level 6 to "2D6" at level 7.
    const int dice = level / LEVELS_PER_DIE;
    const int rest = level % LEVELS_PER_DIE;
    // A single die is written without its count, as "D6" and not "1D6".
    std::string text = dice > 0 ? std::to_string(dice + 1) : std::string();
    text += large ? "D6" : "D3";
    if (large && rest / 2 > 0) {
        // GCC 12 warns falsely of an overlapping copy for a literal put in front of a fresh string.
        QUARN_GCC_FALSE_ALARM_BEGIN("-Wrestrict")
        text += "+" + std::to_string(rest / 2);
        QUARN_GCC_FALSE_ALARM_END
    } else if (!large && rest / 4 > 0) {
        // The rest is at most 6, so rest / 4 is never more than 1 and the bonus can be a fixed
        // text.
        text += "+1";
    }
    return text;
}

} // namespace

// The cast drops the fraction, so a value of 0.5 gives 3, a spiked pit. This needs uniform() to
// stay below 1 for the kind to stay within 0 to 5.
Trap::Trap() : Trap(static_cast<int>(Random::uniform() * TRAP_TYPES)) {}

Trap::Trap(int kind) : Tile("trap") {
    setHidable(true);
    setHidden(true);
    setTrapped(true);
    setTrapable(true);
    // Called from a constructor, this runs Trap's own override, so the name and the damage are set
    // here along with the subtype.
    setSubType(kind);
}

Trap::Trap(const std::shared_ptr<XMLNode>& node) : Tile("trap") {
    // A null node changes nothing, which leaves the trap as the base constructor made it, without
    // damage.
    fromXMLNode(node);
}

// The damage is missing from this list and so starts out null. A defaulted copy would instead
// share one Damage object between both traps.
Trap::Trap(const Trap& other)
    : Tile(other), Usable(other), Snareable(other), Lootable(other), Crushable(other) {}

std::shared_ptr<Tile> Trap::duplicate() const {
    // Goes through the copy constructor above, so the duplicate answers getSnareDamage with null
    // and saves no damage child until setSubType is called on it.
    return std::make_shared<Trap>(*this);
}

void Trap::setSubType(int kind) {
    Tile::setSubType(kind);
    // The stored kind, so that name, damage and subtype always agree.
    const int stored = getSubType();
    // A subtype of six or more takes away the name. The look and disarm methods give no line for a
    // trap without one, so such a trap stays silent there.
    setName(isKnownKind() ? Line(NAMES[static_cast<std::size_t>(stored)]) : std::nullopt);
    if (stored == SPIDER_WEB) {
        setBurnable(true);
    }
    setKindDamage(stored);
}

// Replaces whatever damage the trap had, including the one from setSnareDifficulty. The hero's
// level is read once, now: the trap does not grow stronger when the hero gains levels later.
void Trap::setKindDamage(int kind) {
    const auto& hero = FeatureContext::hero();
    const int level = hero ? hero->getLevel() : 0;
    switch (kind) {
    // These two use the small dice: at level 10 they do "2D3", while the spike trap and the spiked
    // pit below do "2D6+1".
    case BEAR_TRAP:
    case WATER_PIT:
        damage = std::make_shared<Damage>(scaledDice(level, false), Damage::MAGICAL);
        break;
    case SPIKE_TRAP:
    case SPIKED_PIT:
        damage = std::make_shared<Damage>(scaledDice(level, true), Damage::MAGICAL);
        break;
    // The harm is drawn anew on each call, so setting the kind again can turn a fire trap into a
    // frost trap. A roll of 4 reads index 3, which is FROST.
    case MAGIC_TRAP: {
        const std::string dice = scaledDice(level, true);
        const int roll = Dice::roll("D6");
        damage = std::make_shared<Damage>(dice, MAGIC_HARM[static_cast<std::size_t>(roll - 1)]);
        break;
    }
    // The spider web ends up here too: it holds its victim but has no damage. The reset keeps the
    // damage of an earlier kind from staying behind.
    default:
        damage.reset();
        break;
    }
}

// The number itself is not stored, and getSnareDifficulty does not depend on it. Call this after
// setSubType: before it, the kind test may fail, and setSubType would overwrite the damage set
// here anyway.
void Trap::setSnareDifficulty(int difficulty) {
    if (difficulty == HEROS_MAGIC_TRAP && getSubType() == MAGIC_TRAP) {
        damage = std::make_shared<Damage>("D6", Damage::MAGICAL);
    }
}

std::shared_ptr<XMLTree> Trap::toXMLTree() const {
    auto tree = toTileXMLTree();
    // A trap without damage, such as a web, writes no child, and fromXMLNode reads that back as no
    // damage.
    if (damage) {
        tree->getRoot()->addChild(damage->toXMLTree()->getRoot());
    }
    return tree;
}

void Trap::fromXMLNode(const std::shared_ptr<XMLNode>& node) {
    // A null node leaves the present state untouched, damage included.
    if (!node) {
        return;
    }
    Tile::fromXMLNode(node);
    // This must come after the base has read its attributes: any damage held by then is dropped,
    // so only a child of this element can supply one. The saved dice are kept as they are and not
    // scaled again to the hero's level.
    damage.reset();
    for (const auto& child : node->children()) {
        if (child->getName() == "damage") {
            damage = std::make_shared<Damage>(child);
        }
    }
}

// Pits differ from the other kinds in several places that must agree: they need a climb check,
// cannot be disarmed, and are sealed by a boulder where other traps break.
bool Trap::isPit() const {
    return getSubType() == SPIKED_PIT || getSubType() == WATER_PIT;
}

bool Trap::requiresClimbCheck() {
    return isPit();
}

std::string Trap::nameText() const {
    return getName().value_or("");
}

int Trap::getImageIndex() const {
    // Tested first, so that the talent checks below are reached only with a hero and the picture
    // table only with a subtype below six.
    if (!FeatureContext::hero() || !isKnownKind()) {
        return -1;
    }
    const int kind = getSubType();
    // Comes before the talent checks, so a trap that has been found shows its normal picture to a
    // trap master as well.
    if (isVisible() || FeatureContext::isEditorViewVisible()) {
        return IMAGES[static_cast<std::size_t>(kind)];
    }
    if (kind == BEAR_TRAP && heroIsTrapMaster()) {
        return HIDDEN_BEAR_TRAP_IMAGE;
    }
    // The arcane talent alone is enough to see the trap, whereas looting its kit needs the
    // ordinary talent too.
    if (kind == MAGIC_TRAP && heroIsArcaneTrapMaster()) {
        return HIDDEN_MAGIC_TRAP_IMAGE;
    }
    return -1;
}

std::optional<std::string> Trap::onLook() {
    // The fixed article "a" below suits all six names, as each starts with a consonant; a new name
    // starting with a vowel would need another.
    if (!getName()) {
        return std::nullopt;
    }
    return (isHidden() ? "You see a hidden " : "You see a ") + nameText() + ".";
}

std::optional<std::string> Trap::onEntry() {
    // The order of the tests decides the line: floating, then ethereal, then disarmed, then
    // blinded, and last hidden or seen. The exceptions for the web and the magic trap match
    // canSnareFloaters and canDamageEthereals, so text and rules must change together.
    const int kind = getSubType();
    const bool floating = FeatureContext::heroIsLevitated();
    // Past this branch a floating hero can only be at a web, which is why only the web's lines
    // below depend on floating.
    if (floating && kind != SPIDER_WEB) {
        const auto what = getPrefixedName(false);
        if (what && isVisible() && !FeatureContext::heroIsBlinded()) {
            return "You gently float over " + *what + ".";
        }
        return std::nullopt;
    }
    // A floating ethereal hero passes the test above at a web but stops here, so the web gives no
    // line.
    if (FeatureContext::heroIsEthereal() && kind != MAGIC_TRAP) {
        return std::nullopt;
    }
    if (!isTrapped()) {
        return std::nullopt;
    }
    // A blinded hero only feels what happens, so these lines don't name the trap as hidden or
    // found and take no account of the talents.
    if (FeatureContext::heroIsBlinded()) {
        return byKind(kind, {"You step on something and feel pain on your leg.",
                             "You step on something and feel sharp pain.",
                             floating ? "You float in something and feel entangled."
                                      : "You step in something and feel entangled.",
                             "You fall down and feel sharp pain.", "You fall down in a water pit.",
                             "You take a step and something hits you."});
    }
    const bool master = heroIsTrapMaster();
    const bool arcane = heroIsArcaneTrapMaster();
    if (isHidden()) {
        return byKind(
            kind,
            {master ? "You carefully avoid a hidden bear trap." : "You step on a hidden bear trap.",
             "You step on a hidden spike trap.",
             floating ? "You float in a hidden spider web." : "You step in a hidden spider web.",
             "You step on a hidden spiked pit and fall down.",
             "You step on a hidden water pit and fall down.",
             arcane ? "You carefully avoid a hidden magic trap."
                    : "You step on a hidden magic trap and something hits you."});
    }
    return byKind(kind, {master ? "You carefully avoid a bear trap." : "You step on a bear trap.",
                         "You step on a spike trap.",
                         floating ? "You float in a spider web." : "You step in a spider web.",
                         "You step on a spiked pit and fall down.",
                         "You step on a water pit and fall down.",
                         arcane ? "You carefully avoid a magic trap."
                                : "You step on a magic trap and something hits you."});
}

int Trap::spellOfDamage() const {
    if (!damage) {
        return 0;
    }
    // The first match wins, so the order of the table matters when damage carries several harms:
    // fire together with frost shows the flaming orb.
    for (const auto& [harm, spell] : HARM_SPELLS) {
        if ((damage->getProperties() & harm) != 0) {
            return spell;
        }
    }
    return 0;
}

void Trap::playEntrySound(const std::shared_ptr<Creature>& creature) {
    // Beyond a null creature or a disarmed trap, the rules in Actions decide whether this creature
    // can be caught; if it cannot, there is no cue.
    if (!creature || !isTrapped() || !Actions::canSnare(*this, *creature)) {
        return;
    }
    switch (getSubType()) {
    case BEAR_TRAP:
        // A trap master steps around the bear trap without a snap, in line with the "carefully
        // avoid" text of onEntry. The magic trap below does the same for the arcane master.
        if (!FeatureContext::isTrapMaster(creature)) {
            SoundDefines::playBearTrapSound();
        }
        break;
    case SPIKE_TRAP:
        SoundDefines::playSpikeTrapSound();
        break;
    case SPIDER_WEB:
        SoundDefines::playGroanSound(creature);
        break;
    case SPIKED_PIT:
        SoundDefines::playSpikedPitSound();
        break;
    case WATER_PIT:
        SoundDefines::playWaterPitSound();
        break;
    case MAGIC_TRAP:
        if (!FeatureContext::isArcaneTrapMaster(creature)) {
            // The magic trap's cue is a particle effect on its own cell instead of a sound.
            // Without damage, or with a harm outside the table, nothing is shown.
            if (const int spell = spellOfDamage(); spell != 0) {
                FeatureContext::showSpellEffect(spell, getX(), getY(), false);
            }
        }
        break;
    default:
        break;
    }
}

// Disarming ---------------------------------------------------------------------------------

int Trap::getUseDifficulty(const std::shared_ptr<Creature>& user) {
    // A trap that is no longer armed cannot be disarmed again.
    if (!isTrapped()) {
        return Dice::IMPOSSIBLE;
    }
    // Spike and magic traps are harder for the hero than for other creatures: a spike trap is
    // VERY_HARD for the hero and EASY for the rest.
    const bool hero = FeatureContext::isHero(user);
    switch (getSubType()) {
    case BEAR_TRAP:
        return FeatureContext::isTrapMaster(user) ? Dice::AUTOMATIC : Dice::EASY;
    case SPIKE_TRAP:
        return hero ? Dice::VERY_HARD : Dice::EASY;
    case SPIDER_WEB:
        return Dice::EASY;
    case MAGIC_TRAP:
        if (FeatureContext::isArcaneTrapMaster(user)) {
            return Dice::AUTOMATIC;
        }
        return hero ? Dice::HARD : Dice::EASY;
    // Pits come here along with unknown kinds, as there is no mechanism to take apart;
    // onUseFailure has its own line for them.
    default:
        return Dice::IMPOSSIBLE;
    }
}

void Trap::playDisarmSound(bool success) {
    switch (getSubType()) {
    case BEAR_TRAP:
        SoundDefines::playDisarmBearTrapSound(success);
        break;
    case SPIKE_TRAP:
        SoundDefines::playDisarmSpikeTrapSound(success);
        break;
    case SPIDER_WEB:
        // A web plays the same swing sound on success and failure, so only the effect tells a
        // failure apart.
        if (!success) {
            FeatureContext::showEffect(DISARM_FAILURE_EFFECT, getX(), getY(), 0);
        }
        SoundDefines::playMeleeMissSound(FeatureContext::hero());
        break;
    case MAGIC_TRAP:
        SoundDefines::playDisarmMagicTrapSound(success);
        break;
    default:
        break;
    }
}

std::optional<std::string> Trap::onUseSuccess() {
    // For a trap master this replaces the usual line and skips the disarm sound. The kit itself
    // comes from getLootableItem, not from here.
    if (getSubType() == BEAR_TRAP && heroIsTrapMaster()) {
        return "You disarm the bear trap into a trap kit.";
    }
    playDisarmSound(true);
    return getName() ? Line("You disarm the " + nameText() + ".") : std::nullopt;
}

std::optional<std::string> Trap::onUseFailure() {
    playDisarmSound(false);
    if (!getName()) {
        return std::nullopt;
    }
    // Answers the IMPOSSIBLE difficulty of a pit: the hero finds no way to try, rather than trying
    // and failing.
    if (isPit()) {
        return "You can't seem to figure out a way to disarm the " + nameText() + ".";
    }
    return "You fail to disarm the " + nameText() + ".";
}

std::optional<std::string> Trap::onUseCriticalFailure() {
    playDisarmSound(false);
    if (!getName()) {
        return std::nullopt;
    }
    return "You attempt to disarm the " + nameText() + " but you stumble right on it.";
}

// Snare -------------------------------------------------------------------------------------

int Trap::getSnareDifficulty(const std::shared_ptr<Creature>& creature) {
    // Spike and magic traps hurt but do not hold, so leaving them is automatic. The web, both pits
    // and a subtype outside the six share the default of HARD.
    switch (getSubType()) {
    case SPIKE_TRAP:
    case MAGIC_TRAP:
        return Dice::AUTOMATIC;
    case BEAR_TRAP:
        return FeatureContext::isTrapMaster(creature) ? Dice::AUTOMATIC : Dice::HARD;
    default:
        return Dice::HARD;
    }
}

std::optional<std::string> Trap::onMoveOutSuccess() {
    // A null entry here means that a master walks out of the trap without any message, having
    // never been caught in it.
    return byKind(getSubType(),
                  {heroIsTrapMaster() ? nullptr : "You successfully break free from the bear trap.",
                   "You move out of the spike trap.",
                   "You successfully break free from the spider web.",
                   "You successfully climb out of the spiked pit.",
                   "You successfully climb out of the water pit.",
                   heroIsArcaneTrapMaster() ? nullptr : "You move out of the magic trap."});
}

std::optional<std::string> Trap::onMoveOutFailure() {
    // The spike and magic entries read like success because those two traps do not hold anyone,
    // and the table still needs an entry for each kind.
    return byKind(getSubType(),
                  {"You fail to break free from the bear trap.", "You move out of the spike trap.",
                   "You fail to break free from the spider web.",
                   "You fail to climb out of the spiked pit.",
                   "You fail to climb out of the water pit.", "You move out of the magic trap."});
}

std::optional<std::string> Trap::onMoveOutCriticalFailure() {
    return byKind(
        getSubType(),
        {heroIsTrapMaster() ? "You attempt to carefully move out of the bear trap but you "
                              "accidentally trigger it."
                            : "You attempt to break free from the bear trap but it just claws "
                              "deeper into your leg.",
         "As you move out of the spike trap, a spike hits you in the back.",
         "You attempt to break free from the spider web but you are interrupted by a strange "
         "sound.",
         "You attempt to climb out of the spiked pit but you fail miserably and fall down.",
         "You attempt to climb out of the water pit but you inhale some water.",
         heroIsArcaneTrapMaster() ? "You attempt to carefully move out of the magic trap but you "
                                    "accidentally trigger it."
                                  : "As you move out of the magic trap something hits you in the "
                                    "back."});
}

std::optional<std::string> Trap::onMoveOutFatigue() {
    return byKind(getSubType(), {"You are too tired to break free from the bear trap.",
                                 "You move out of the spike trap.",
                                 "You are too tired to break free from the spider web.",
                                 "You are too tired to climb out of the spiked pit.",
                                 "You are too tired to climb out of the water pit.",
                                 "You move out of the magic trap."});
}

std::optional<std::string> Trap::onMoveOutCauseOfDeath() {
    // The web's entry is null since a web has no damage to die of.
    return causeOfDeath(getSubType(),
                        {" died of a mutilated leg after stepping on a bear trap.",
                         " died of a pierced artery after stepping on a spike trap.", nullptr,
                         " died of a pierced lung after falling down to a spiked pit.",
                         " died of drowning after falling down to a water pit.",
                         " died of damage caused by a magic trap."});
}

std::optional<std::string> Trap::onRestSuccess() {
    return "You rest and feel a bit more energetic.";
}

std::optional<std::string> Trap::onRestFailure() {
    return byKind(
        getSubType(),
        {"You wonder who put this bear trap here.", "You wonder who put this spike trap here.",
         "You wonder who or what put this web here.", "You wonder who dug this spiked pit here.",
         "You wonder who dug this water pit here.", "You wonder who put this magic trap here."});
}

std::optional<std::string> Trap::onRestCriticalFailure() {
    return byKind(getSubType(), {"You rest but you feel blood gushing out of your trapped leg.",
                                 "You rest on the spike trap but and of the spikes hit you.",
                                 "You rest in the web and you hear a strange sound above you.",
                                 "You rest in the spiked pit and one of the spikes hit you.",
                                 "You rest in the water pit and you inhale some water.",
                                 "You rest on the magic trap and something hits you."});
}

std::optional<std::string> Trap::onRestCauseOfDeath() {
    return causeOfDeath(getSubType(),
                        {" died of a mutilated leg while resting on a bear trap.",
                         " died of a pierced artery while resting on a spike trap.", nullptr,
                         " died of a pierced lung while resting in a spiked pit.",
                         " died of drowning while trying to escape a water pit.",
                         " died of damage caused by a magic trap."});
}

// Kit and boulder -----------------------------------------------------------------------------

int Trap::getLootableItemCount() {
    // The triggered flag doubles as the mark that the kit has been taken, so a second call counts
    // 0.
    if (!heroIsTrapMaster() || isTriggered()) {
        return 0;
    }
    const int kind = getSubType();
    // The whole condition before the question mark is tested, giving 1 or 0. The magic trap needs
    // both talents, because the ordinary one was already required above.
    return kind == BEAR_TRAP || (kind == MAGIC_TRAP && heroIsArcaneTrapMaster()) ? 1 : 0;
}

std::shared_ptr<Item> Trap::getLootableItem() {
    if (getLootableItemCount() == 0) {
        return nullptr;
    }
    // Set after the count check, which would otherwise refuse the kit, and it makes every later
    // count 0.
    setTriggered(true);
    // The count has already ruled out the other kinds, so anything but a bear trap is a magic trap
    // here.
    return Item::createItem(getSubType() == BEAR_TRAP ? "Bear Trap" : "Magic Trap");
}

std::optional<std::string> Trap::onCrush(bool hit) {
    const auto what = getPrefixedName(false);
    if (!what) {
        return std::nullopt;
    }
    // The ending has to agree with breakOnCrush, which also goes by isPit: a pit is sealed, any
    // other kind breaks.
    return (hit ? "The boulder lands on " : "A boulder falls down on ") + *what +
           (isPit() ? " and seals it shut." : " and breaks it.");
}

} // namespace quarn
