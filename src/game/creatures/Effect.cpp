/*
 * Runs one timed effect on a creature, turn by turn. processEffect counts the duration down, hands
 * over to the handler of the effect's family and returns true on the turn the duration reaches
 * zero. The handlers roll dice, then act on the carrier directly, through hurt, or by adding
 * further effects to the list that holds this one. The source id goes along with damage and added
 * effects, so their cause can still be found. New effects get bounded numbers through the setters,
 * while the XML reader takes type and duration as saved.
 */
#include "creatures/Effect.h"

#include "animations/CombatLogAnimation.h"
#include "creatures/Creature.h"
#include "creatures/CreatureLock.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "equipment/Food.h"
#include "equipment/ItemArray.h"
#include "logic/Dice.h"
#include "util/Random.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

namespace quarn {

namespace {

// Compares addresses, so a copy of the hero is not the hero. The cast brings both pointers to the
// same base type first.
bool isHero(const Creature& creature) {
    return Singletons::player &&
           static_cast<const Creature*>(Singletons::player.get()) == &creature;
}

bool isHeroId(const std::optional<std::string>& id) {
    return id && Singletons::player && *id == Singletons::player->getID();
}

// A line for the carrier when it is the hero.
void heroLine(const Creature& carrier, const char* line) {
    if (isHero(carrier)) {
        CreatureLock::println(line);
    }
}

int roll(const std::string& dice) {
    return Dice::roll(dice);
}

} // namespace

Effect::Effect(int kind, int turns, int level, std::weak_ptr<Creature> carrier,
               std::optional<std::string> cause)
    : creature(std::move(carrier)), source(std::move(cause)) {
    // The setters bound the values, so arguments out of range are corrected rather than stored.
    setType(kind);
    setDuration(turns);
    setPowerLevel(level);
}

// Copies the effect's values and carrier but not its list, since the copy is not a member of the
// list the other one is in.
Effect::Effect(const Effect& other)
    : Extensible(other), type(other.type), duration(other.duration), powerLevel(other.powerLevel),
      creature(other.creature), source(other.source) {}

// Copies first and then changes the carrier, for giving the same effect to another creature.
Effect::Effect(const Effect& other, std::weak_ptr<Creature> carrier) : Effect(other) {
    creature = std::move(carrier);
}

Effect::Effect(const std::shared_ptr<XMLNode>& node, std::weak_ptr<Creature> carrier)
    : creature(std::move(carrier)) {
    fromXMLNode(node);
}

void Effect::setType(int kind) {
    // A kind outside 1 to ENTRIES - 1 becomes 0, which stands for no effect.
    type = kind >= 1 && kind < Effects::ENTRIES ? kind : 0;
}

void Effect::setDuration(int turns) {
    // Zero or less becomes -1, a duration that processEffect neither counts down nor ends;
    // positive values are capped.
    if (turns <= 0) {
        duration = -1;
    } else {
        duration = std::min(turns, MAX_DURATION);
    }
}

void Effect::setPowerLevel(int level) {
    powerLevel = std::clamp(level, MIN_POWER_LEVEL, MAX_POWER_LEVEL);
}

std::optional<std::string> Effect::getName() const {
    return Effects::getEffectName(type);
}
std::optional<std::string> Effect::getUpperCaseName() const {
    return Effects::getUpperCaseName(type);
}
std::optional<std::string> Effect::getLowerCaseName() const {
    return Effects::getLowerCaseName(type);
}

bool Effect::isBuffEffect() const {
    return Effects::isBuffEffect(type);
}
bool Effect::isMagicEffect() const {
    return Effects::isMagicEffect(type);
}
bool Effect::isCurseEffect() const {
    return Effects::isCurseEffect(type);
}
bool Effect::isPoisonEffect() const {
    return Effects::isPoisonEffect(type);
}
bool Effect::isDiseaseEffect() const {
    return Effects::isDiseaseEffect(type);
}
bool Effect::isDamageEffect() const {
    return Effects::isDamageEffect(type);
}

// ---- the tick ----

Creature* Effect::carrier() const {
    // Prefers the creature itself and falls back on the owner of the list when the weak pointer is
    // empty or expired. The raw pointer returned does not keep the creature alive.
    if (auto owner = creature.lock()) {
        return owner.get();
    }
    return list ? &list->getCreature() : nullptr;
}

// Plays one turn and returns true when the effect has run out. The countdown comes before the
// action, so a duration of 1 becomes 0, acts a last time and ends; 3 acts three times. A dead
// carrier or none stops everything, the countdown included.
bool Effect::processEffect() {
    Creature* carrier = this->carrier();
    if (!carrier || carrier->getHealth() <= 0) {
        return false;
    }
    if (duration > 0) {
        --duration;
    }
    if (Effects::isMagicEffect(type) && type <= Effects::LAST_MAGIC) {
        handleMagic(*carrier);
    } else if (Effects::isCurseEffect(type)) {
        handleCurse(*carrier);
    } else if (Effects::isPoisonEffect(type)) {
        handlePoison(*carrier);
    } else if (Effects::isDiseaseEffect(type)) {
        // A local kind, so that dungeon fever can act as another disease for one turn while the
        // effect itself stays dungeon fever.
        int kind = type;
        if (kind == Effects::DUNGEON_FEVER) {
            static const int others[] = {Effects::ACHING_MUSCLE, Effects::BLOODY_FLUX,
                                         Effects::BONE_PLAGUE,   Effects::BURNING_LUNG,
                                         Effects::ITCHING_GROIN, Effects::PUTRID_BREATH,
                                         Effects::SWOLLEN_JOINT, Effects::ROTTING_FLESH};
            // Scales the random number to an index from 0 to 7: 0.5 gives 4, the itching groin.
            // The clamp keeps the index inside the table even if the number were 1.
            int pick = std::clamp(static_cast<int>(Random::uniform() * 8), 0, 7);
            kind = others[pick];
        }
        handleDisease(*carrier, kind);
    } else if (type == Effects::ON_FIRE) {
        handleOnFire(*carrier);
    }
    // An endless effect holds -1 here and so never reports its end.
    if (duration != 0) {
        return false;
    }
    // Only the hero reads about the end; the text is asked for with the carrier and may be absent.
    if (isHero(*carrier)) {
        if (auto line = Effects::getRemoveString(*carrier, type)) {
            CreatureLock::println(*line);
        }
    }
    return true;
}

// Warns the hero shortly before a spell ends, and lets renewing touch heal. The other kinds only
// have lines here; their duration is counted by processEffect.
void Effect::handleMagic(Creature& carrier) {
    struct Warning {
        int kind;
        int at;
        const char* line;
    };
    static const Warning warnings[] = {
        {Effects::DIVINE_GRACE, 5, "Divine grace is wearing off."},
        {Effects::DIVINE_MIGHT, 5, "Divine might is wearing off."},
        {Effects::DIVINE_REACH, 5, "Divine reach is wearing off."},
        {Effects::DIVINE_SHIELD, 5, "Divine shield is wearing off."},
        {Effects::RENEWING_TOUCH, 1, "Renewing touch is wearing off."},
        {Effects::AMPLIFY_MAGIC, 5, "Amplify magic is wearing off."},
        {Effects::ENLARGE_ORB, 1, "Enlarge orb is wearing off."},
        {Effects::ILLUMINATION, 5, "Illumination is wearing off."},
        {Effects::MAGE_ARMOUR, 5, "Mage armour is wearing off."},
        {Effects::DEMONIC_VISAGE, 5, "Demonic visage is wearing off."},
    };
    for (const auto& warning : warnings) {
        // The duration has already been lowered this turn, so a mark of 5 means five more turns
        // will follow. The exact match keeps the line from repeating on each of them.
        if (warning.kind == type && duration == warning.at) {
            heroLine(carrier, warning.line);
        }
    }
    if (type == Effects::RENEWING_TOUCH) {
        handleRenewingTouch(carrier);
    }
    handleCasterLines(carrier);
}

// Tells the hero about spells the hero cast, whoever carries them. It goes by the source id, while
// the warnings above go by the carrier.
void Effect::handleCasterLines(Creature& carrier) {
    if (!isHeroId(source)) {
        return;
    }
    std::string name = carrier.getName().value_or("null");
    if (type == Effects::MIRROR_IMAGE) {
        if (duration == 5) {
            CreatureLock::println("Mirror image is wearing off.");
        } else if (duration == 0) {
            CreatureLock::println("Mirror image has worn off.");
        }
    } else if (type == Effects::CAPTURE_SOUL) {
        if (duration == 1) {
            CreatureLock::println(name + "'s capture soul is wearing off.");
        } else if (duration == 0) {
            CreatureLock::println(name + "'s capture soul has worn off.");
        }
    } else if (type == Effects::ENSLAVE_DAEMON) {
        if (duration == 5) {
            CreatureLock::println(name + "'s enslave daemon is wearing off.");
        } else if (duration == 0) {
            CreatureLock::println(name + "'s enslave daemon has worn off.");
        }
    }
}

void Effect::handleRenewingTouch(Creature& carrier) {
    if (carrier.getHealth() <= 0) {
        return;
    }
    int before = carrier.getHealth();
    // Heals D3 plus the power level: at level 2 that is 3 to 5 points. No source is given, since
    // healing has nobody to blame.
    carrier.adjustHealth(roll("D3") + powerLevel, std::nullopt);
    // At full health the cap leaves nothing gained, so the line is printed only when health really
    // rose.
    if (isHero(carrier) && carrier.getHealth() > before) {
        CreatureLock::println("Renewing touch heals you.");
    }
}

int Effect::criticalFailureModifier(const Creature& carrier) const {
    return carrier.getCriticalFailureModifier();
}

// The common test of the harmful effects: 2D6 must not exceed the sum, so a higher base, level or
// modifier makes the effect strike more often. Base 2, level 3 and modifier 0 need a 5 or less,
// which is 10 of the 36 rolls. A sum below 2 never strikes, one of 12 or more always does.
bool Effect::check(const Creature& carrier, int base) const {
    return roll("2D6") <= base + powerLevel + criticalFailureModifier(carrier);
}

// Adds a status for D6 turns at this effect's own level and source, so the follow-up is laid to
// the same cause. An effect outside a list gives nothing.
void Effect::giveStatus(int kind) const {
    if (list) {
        list->addStatusEffect(kind, roll("D6"), powerLevel, source);
    }
}

void Effect::giveDamage(int kind) const {
    if (list) {
        // Hands over 0 turns, which setDuration reads as without end.
        list->addDamageEffect(kind, 0, powerLevel, source);
    }
}

// Takes health in the name of the effect's source, so that a death can be credited to whoever
// caused the effect.
void Effect::hurt(Creature& carrier, int amount, const char* causeOfDeath) const {
    carrier.adjustHealth(-amount, source);
    // Tested after the loss, because a shield or an amulet may have kept the hero alive. The text
    // begins with a space, as it is joined to the pronoun.
    if (carrier.getHealth() <= 0 && isHero(carrier)) {
        Singletons::player->setCauseOfDeath(
            Singletons::getPronounString(Singletons::STR_HE, true).value_or("It") + causeOfDeath);
    }
}

// ---- curses ----

void Effect::handleCurse(Creature& carrier) {
    // Five curses have handlers with rolls of their own. The rest fall through to the second
    // switch, which only picks the status they give, so they share a single check.
    switch (type) {
    case Effects::CURSE_OF_AGONY:
        handleCurseOfAgony(carrier);
        return;
    case Effects::CURSE_OF_GLUTTONY:
        handleCurseOfGluttony(carrier);
        return;
    case Effects::CURSE_OF_HUNGER:
        handleCurseOfHunger(carrier);
        return;
    case Effects::CURSE_OF_SLOTH:
        handleCurseOfSloth(carrier);
        return;
    case Effects::CURSE_OF_THIRST:
        handleCurseOfThirst(carrier);
        return;
    default:
        break;
    }
    int status = 0;
    switch (type) {
    case Effects::CURSE_OF_ENVY:
        status = Effects::ENVIOUS;
        break;
    case Effects::CURSE_OF_GREED:
        status = Effects::GREEDY;
        break;
    case Effects::CURSE_OF_LUST:
        status = Effects::LUSTFUL;
        break;
    case Effects::CURSE_OF_PRIDE:
        status = Effects::RECKLESS;
        break;
    case Effects::CURSE_OF_WRATH:
        status = Effects::FRENZIED;
        break;
    default:
        return;
    }
    if (check(carrier, 1)) {
        giveStatus(status);
    }
}

void Effect::handleCurseOfAgony(Creature& carrier) {
    if (!check(carrier, 2)) {
        return;
    }
    // D3 damage, doubled for an ethereal carrier to 2, 4 or 6.
    int damage = roll("D3");
    if (carrier.isEthereal()) {
        damage *= 2;
    }
    heroLine(carrier, "You feel agonized.");
    hurt(carrier, damage, " died of damage caused by curse of agony.");
}

void Effect::handleCurseOfGluttony(Creature& carrier) {
    if (!check(carrier, 1)) {
        return;
    }
    // The curse force-feeds the first food of the pack, a bite at a time; only a carrier with
    // nothing to eat turns its craving on others.
    const auto& pack = carrier.getItemArray();
    // Reading the count once is enough: the loop returns right after the first food, so removing
    // an item cannot upset the indices. A carrier without a pack has a count of 0 and goes to the
    // frenzy.
    const int count = pack ? pack->getItemCount() : 0;
    for (int i = 0; i < count; ++i) {
        auto food = std::dynamic_pointer_cast<Food>(pack->getItem(i));
        if (!food) {
            continue;
        }
        // The food leaves the pack only when consume returns true; otherwise it stays for the next
        // bite. shared_from_this requires the carrier to be held by a shared pointer.
        if (food->consume(carrier.shared_from_this())) {
            pack->removeItem(food);
        }
        // The forced meal costs the carrier its turn.
        carrier.setMissTurn(true);
        return;
    }
    giveStatus(Effects::FRENZIED);
}

void Effect::handleCurseOfHunger(Creature& carrier) {
    // One roll decides between two losses. With level 3 and modifier 1, a 2 costs 360 points, the
    // spacing of one hunger level, a 3 to 5 costs 7D6, and more costs nothing. Since 2D6 is at
    // least 2, the large loss needs a modifier of 1 or more.
    int r = roll("2D6");
    int cf = criticalFailureModifier(carrier);
    if (r <= 1 + cf) {
        heroLine(carrier, "You feel unnaturally hungry.");
        carrier.setHunger(carrier.getHunger() - 360);
    } else if (r <= 1 + powerLevel + cf) {
        carrier.setHunger(carrier.getHunger() - roll(std::to_string(4 + powerLevel) + "D6"));
    }
}

void Effect::handleCurseOfThirst(Creature& carrier) {
    // Works like hunger, but the smaller loss reaches one pip further: with level 3 and modifier 0
    // it strikes on 5 or less, where hunger needs 4 or less.
    int r = roll("2D6");
    int cf = criticalFailureModifier(carrier);
    if (r <= 1 + cf) {
        heroLine(carrier, "You feel unnaturally thirsty.");
        carrier.setThirst(carrier.getThirst() - 360);
    } else if (r <= 2 + powerLevel + cf) {
        carrier.setThirst(carrier.getThirst() - roll(std::to_string(4 + powerLevel) + "D6"));
    }
}

void Effect::handleCurseOfSloth(Creature& carrier) {
    if (!check(carrier, 1)) {
        return;
    }
    heroLine(carrier, "You feel exhausted.");
    // Each successful check costs both a point of energy and the turn.
    carrier.adjustEnergy(-1);
    carrier.setMissTurn(true);
}

// ---- poisons ----

void Effect::handlePoison(Creature& carrier) {
    // A single check decides for all poisons. Immunity to poison is tested in this class only for
    // the slowing, deadly, draining and leeching kinds; the others just hand a status to the list.
    if (!check(carrier, 2)) {
        return;
    }
    switch (type) {
    case Effects::BLINDING_POISON:
        giveStatus(Effects::BLINDED);
        return;
    case Effects::CHARMING_POISON:
        giveStatus(Effects::CHARMED);
        return;
    case Effects::CONFUSING_POISON:
        giveStatus(Effects::CONFUSED);
        return;
    case Effects::DEAFENING_POISON:
        giveStatus(Effects::DEAFENED);
        return;
    case Effects::PARALYTIC_POISON:
        giveStatus(Effects::PARALYSED);
        return;
    case Effects::SILENCING_POISON:
        giveStatus(Effects::SILENCED);
        return;
    case Effects::SLEEPING_POISON:
        giveStatus(Effects::ASLEEP);
        return;
    case Effects::DEADLY_POISON:
        handleDeadlyPoison(carrier);
        return;
    case Effects::DRAINING_POISON:
        handleDrainingPoison(carrier);
        return;
    case Effects::LEECHING_POISON:
        handleLeechingPoison(carrier);
        return;
    case Effects::SLOWING_POISON:
        if (!carrier.isImmuneToPoison()) {
            carrier.setMissTurn(true);
        }
        return;
    default:
        return;
    }
}

void Effect::handleDeadlyPoison(Creature& carrier) {
    if (carrier.isImmuneToPoison()) {
        return;
    }
    int damage = roll("D3");
    heroLine(carrier, "You are damaged by a poison.");
    hurt(carrier, damage, " died of damage caused by deadly poison.");
}

void Effect::handleDrainingPoison(Creature& carrier) {
    // With no energy left there is nothing to drain, so the hero is not told of a loss that cannot
    // happen.
    if (carrier.isImmuneToPoison() || carrier.isImmuneToEnergyDrain() || carrier.getEnergy() <= 0) {
        return;
    }
    heroLine(carrier, "Your energy is drained by a poison.");
    carrier.adjustEnergy(-1);
}

void Effect::handleLeechingPoison(Creature& carrier) {
    if (carrier.isImmuneToPoison() || carrier.isImmuneToHealthDrain()) {
        return;
    }
    int damage = roll("D3");
    heroLine(carrier, "Your health is drained by a poison.");
    hurt(carrier, damage, " died of damage cause by leeching poison.");
}

// ---- diseases ----

void Effect::handleDisease(Creature& carrier, int kind) {
    // Each disease makes two separate checks a turn: the first brings attribute damage, the second
    // its other result. Both may succeed in one turn, in which case the hero reads the line twice.
    struct Disease {
        int kind;
        const char* line;
        int first;
        int second; // a status for D6 turns; 0 for the kinds with their own second result
    };
    static const Disease diseases[] = {
        {Effects::ACHING_MUSCLE, "Your muscles ache badly.", Effects::STRENGTH_DAMAGE,
         Effects::SLOWED},
        {Effects::BLOODY_FLUX, "You bleed from every orifice.", Effects::STAMINA_DAMAGE, 0},
        {Effects::BONE_PLAGUE, "Your bones feel plagued.", Effects::STRENGTH_DAMAGE,
         Effects::PARALYSED},
        {Effects::BURNING_LUNG, "Your lungs feel like burning.", Effects::STAMINA_DAMAGE, 0},
        {Effects::ITCHING_GROIN, "Your groin feels itchy.", Effects::AGILITY_DAMAGE,
         Effects::BLINDED},
        {Effects::PUTRID_BREATH, "Your breath smells putrid.", Effects::CHARISMA_DAMAGE,
         Effects::SILENCED},
        {Effects::SWOLLEN_JOINT, "Your joints feel swollen.", Effects::AGILITY_DAMAGE,
         Effects::CONFUSED},
        {Effects::ROTTING_FLESH, "Your flesh feels rotten.", Effects::CHARISMA_DAMAGE,
         Effects::ASLEEP},
    };
    const Disease* disease = nullptr;
    for (const auto& d : diseases) {
        // Looks up the kind handed in rather than the type, because dungeon fever passes the
        // disease drawn for this turn.
        if (d.kind == kind) {
            disease = &d;
        }
    }
    if (!disease) {
        return;
    }
    if (!carrier.isImmuneToDisease() && check(carrier, 2)) {
        heroLine(carrier, disease->line);
        giveDamage(disease->first);
    }
    if (carrier.isImmuneToDisease()) {
        return;
    }
    // Burning lung drains D3 energy as its second result, and immunity to poison prevents this as
    // well. The return covers a failed check too, so the code below never sees this kind.
    if (kind == Effects::BURNING_LUNG) {
        if (!carrier.isImmuneToPoison() && check(carrier, 2)) {
            heroLine(carrier, disease->line);
            carrier.adjustEnergy(-roll("D3"));
        }
        return;
    }
    if (!check(carrier, 2)) {
        return;
    }
    // Bloody flux wounds instead of giving a status.
    if (kind == Effects::BLOODY_FLUX) {
        int damage = roll("D3");
        heroLine(carrier, disease->line);
        hurt(carrier, damage, " died of damage caused by bloody flux disease.");
        return;
    }
    heroLine(carrier, disease->line);
    // Never 0 here: the two diseases without a second status have both returned above.
    giveStatus(disease->second);
}

void Effect::handleOnFire(Creature& carrier) {
    // An immune carrier is spared the sound and the line too, though the fire keeps counting down
    // in processEffect.
    if (carrier.isImmuneToFire()) {
        return;
    }
    SoundDefines::playOnFireSound(carrier.weak_from_this().lock());
    int damage = roll("D3");
    heroLine(carrier, "Fire burns you.");
    // Doubled after the roll, so a vulnerable carrier loses 2, 4 or 6.
    if (carrier.isVulnerableToFire()) {
        damage *= 2;
    }
    hurt(carrier, damage, " died of fire damage caused by being on fire, duh!");
}

// ---- element ----

std::shared_ptr<XMLTree> Effect::toXMLTree() const {
    // Writes the values only; carrier and list are left out, and the node constructor is given the
    // carrier anew.
    auto node = XMLNode::create("effect");
    node->addAttribute("type", std::to_string(type));
    node->addAttribute("duration", std::to_string(duration));
    node->addAttribute("powerlevel", std::to_string(powerLevel));
    // Entity-coded by the writer, so an id with quotes reads back unchanged.
    node->addAttribute("source", source);
    auto tree = std::make_shared<XMLTree>();
    tree->setRoot(node);
    return tree;
}

void Effect::fromXMLNode(const std::shared_ptr<XMLNode>& node) {
    if (!node) {
        return;
    }
    // An absent type, duration or power level leaves the present value alone. Type and duration
    // are assigned directly, without the setters' bounds, so a saved -1 stays endless.
    if (node->getAttribute("type")) {
        type = node->getIntAttribute("type");
    }
    if (node->getAttribute("duration")) {
        duration = node->getIntAttribute("duration");
    }
    if (node->getAttribute("powerlevel")) {
        // Kept as saved, within a bound that keeps every check and roll it feeds in range: a
        // damaged save must not overflow the sums it is added to.
        powerLevel = std::clamp(node->getIntAttribute("powerlevel"), -MAX_SAVED_POWER_LEVEL,
                                MAX_SAVED_POWER_LEVEL);
    }
    // Unlike the numbers, the source is replaced each time: an absent attribute or the text "null"
    // clears it.
    auto cause = node->getAttribute("source");
    source = cause && *cause != "null" ? cause : std::nullopt;
}

} // namespace quarn
