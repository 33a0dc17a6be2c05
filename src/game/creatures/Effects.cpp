/*
 * Keeps the list of status effects on one creature: it adds, merges, ticks, removes, counts and
 * saves the entries, and turns them into modifiers. Kinds are plain numbers cut into ranges, and
 * the range a kind lies in chooses its add path and its wording. An add first tests whether the
 * kind may land, then lengthens a held entry or appends a new one, and posts EFFECTS_CHANGED; a
 * removal posts it too. processEffects runs the turns and copes with a list that changes under it.
 * An entry points back to its list, so that pointer is cleared whenever the entry leaves.
 */
#include "creatures/Effects.h"

#include "animations/CombatLogAnimation.h"
#include "animations/GameAnimation.h"
#include "creatures/Creature.h"
#include "creatures/CreatureEvent.h"
#include "creatures/CreatureLock.h"
#include "creatures/Effect.h"
#include "creatures/Player.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "knowledge/Amulets.h"
#include "knowledge/Curses.h"
#include "knowledge/Diseases.h"
#include "knowledge/Poisons.h"
#include "knowledge/Spells.h"
#include "knowledge/Talents.h"
#include "logic/Dice.h"
#include "util/Debugger.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <algorithm>

namespace quarn {

namespace {

// A creature turned into a rat or back changes its size on the map: every cell the dungeon view
// shows is drawn anew.
void repaintView() {
    if (Singletons::gameAnimation) {
        Singletons::gameAnimation->repaintAll(false);
    }
}

// Rows built here leave the fourth column empty. Code that reads column 3 must therefore know that
// the kind is a status or an ability damage.
Effects::Names knowledgeRow(std::optional<std::string> title, std::optional<std::string> sentence,
                            std::optional<std::string> lower) {
    return {std::move(title), std::move(sentence), std::move(lower), std::nullopt};
}

template <typename Table>
Effects::Names rowOf(int bit) {
    return knowledgeRow(Table::getName(bit), Table::getUpperCaseName(bit),
                        Table::getLowerCaseName(bit));
}

// Fills the table by kind number, so a row's position is its id. In the literal rows the second
// column follows "You" and the fourth follows another creature's name.
std::array<Effects::Names, Effects::ENTRIES> buildNames() {
    std::array<Effects::Names, Effects::ENTRIES> rows{};
    rows[0] = {"Undefined", "Undefined", "undefined", std::nullopt};
    const int spellBits[] = {8,     16,    32,     0,       256,     1024,    4096,
                             32768, 65536, 131072, 4194304, 8388608, 16777216};
    for (int i = 0; i < 13; ++i) {
        rows[1 + i] = rowOf<Spells>(spellBits[i]);
    }
    // Written after the spell loop, so this amulet name wins if the loop has already filled the
    // same row.
    rows[Effects::DIVINE_SHIELD] =
        knowledgeRow(Amulets::getSpellName(Amulets::ABJURATION),
                     Amulets::getUpperCaseSpellName(Amulets::ABJURATION),
                     Amulets::getLowerCaseSpellName(Amulets::ABJURATION));
    // These three families use one bit per kind in ascending order: the third curse (i = 2) is
    // asked for with bit 4 and lands in row FIRST_CURSE + 2. Loop bound, bit order and kind
    // numbers have to stay in step.
    for (int i = 0; i < 10; ++i) {
        rows[Effects::FIRST_CURSE + i] = rowOf<Curses>(1 << i);
    }
    for (int i = 0; i < 11; ++i) {
        rows[Effects::FIRST_POISON + i] = rowOf<Poisons>(1 << i);
    }
    for (int i = 0; i < 9; ++i) {
        rows[Effects::FIRST_DISEASE + i] = rowOf<Diseases>(1 << i);
    }
    // The order of these rows is the numbering of the kinds from FIRST_STATUS on: 25 statuses,
    // then the four ability damages. A row moved or inserted without changing the constants gives
    // kinds the wrong words.
    const Effects::Names literal[] = {
        {"Afraid", "feel afraid", "afraid", "becomes afraid"},
        {"Asleep", "fall asleep", "asleep", "falls asleep"},
        {"Blinded", "are blinded", "blinded", "is blinded"},
        {"Charmed", "are charmed", "charmed", "is charmed"},
        {"Chilled", "are chilled", "chilled", "is chilled"},
        {"Confused", "are confused", "confused", "is confused"},
        {"Deafened", "are deafened", "deafened", "is deafened"},
        {"Energised", "feel energised", "energised", "becomes energised"},
        {"Envious", "feel envious", "envious", "becomes envious"},
        {"Frenzied", "feel frenzied", "frenzied", "becomes frenzied"},
        {"Greedy", "feel greedy", "greedy", "becomes greedy"},
        {"Hastened", "feel hastened", "hastened", "becomes hastened"},
        {"Insightful", "feel insightful", "insightful", "becomes insightful"},
        {"Invisible", "turn invisible", "invisible", "turns invisible"},
        {"Levitated", "start to levitate", "levitated", "starts to levitate"},
        {"Lustful", "feel lustful", "lustful", "becomes lustful"},
        {"On fire", "are set on fire", "on fire", "is set on fire"},
        {"Paralysed", "are paralysed", "paralysed", "is paralysed"},
        {"Polymorphed", "are polymorphed", "polymorphed", "is polymorphed"},
        {"Reckless", "feel reckless", "reckless", "becomes reckless"},
        {"Shocked", "are shocked", "shocked", "is shocked"},
        {"Silenced", "are silenced", "silenced", "is silenced"},
        {"Slowed", "feel slowed", "slowed", "is slowed"},
        {"Stunned", "are stunned", "stunned", "is stunned"},
        {"Vitalised", "feel vitalised", "vitalised", "is vitalised"},
        {"-1 Strength", "-1 Strength", "-1 strength", "becomes weaker"},
        {"-1 Agility", "-1 Agility", "-1 agility", "becomes clumsier"},
        {"-1 Stamina", "-1 Stamina", "-1 stamina", "becomes feebler"},
        {"-1 Charisma", "-1 Charisma", "-1 charisma", "becomes uglier"},
    };
    for (int i = 0; i < 29; ++i) {
        rows[Effects::FIRST_STATUS + i] = literal[i];
    }
    return rows;
}

bool inRange(int kind, int first, int last) {
    return kind >= first && kind <= last;
}

// An id outside the table gives none instead of reading past the array; id 0 is inside and gives
// the "Undefined" words.
std::optional<std::string> column(int id, int col) {
    if (id < 0 || id >= Effects::ENTRIES) {
        return std::nullopt;
    }
    return Effects::names()[id][col];
}

// Starts a cause-of-death sentence for the hero, with "It" when there is no pronoun to be had.
std::string pronoun() {
    return Singletons::getPronounString(Singletons::STR_HE, true).value_or("It");
}

// The lines of ability damage gained and lost: the hero's, then the suffix after another
// creature's name.
struct DamageLines {
    const char* heroGain;
    const char* otherGain;
    const char* heroLoss;
    const char* otherLoss;
};

// The kind must lie in FIRST_DAMAGE..LAST_DAMAGE, as it becomes an array index unchecked; the
// callers test isDamageEffect first. The rows run strength, agility, stamina, charisma.
const DamageLines& damageLines(int kind) {
    static const DamageLines lines[] = {
        {"You feel weaker.", " seems weakened.", "You feel stronger.", " seems stronger."},
        {"You feel clumsier.", " seems clumsier.", "You feel nimbler.", " seems nimbler."},
        {"You feel feebler.", " seems weaker.", "You feel tougher.", " seems tougher."},
        {"You feel uglier.", " seems uglier.", "You feel prettier.", " seems prettier."},
    };
    return lines[kind - Effects::FIRST_DAMAGE];
}

} // namespace

// Built on the first call and shared by all lists afterwards. Being local to the function, the
// table does not depend on the start-up order of other static objects.
const std::array<Effects::Names, Effects::ENTRIES>& Effects::names() {
    static const auto rows = buildNames();
    return rows;
}

Effects::Effects(Creature& owner) : creature(owner) {}

Effects::Effects(const std::shared_ptr<XMLNode>& node, Creature& owner) : creature(owner) {
    fromXMLNode(node);
}

// The copy stays tied to the same creature as the original; the constructor with an owner hands
// the copied entries to another one.
Effects::Effects(const Effects& other) : Effects(other, other.creature) {}

// Makes new entries rather than sharing the pointers, so ticking one list leaves the other's
// durations alone. A copied entry belongs to no list until it is set here. No event is posted and
// no health changes. weak_from_this() gives an empty link while no shared_ptr owns the owner yet.
Effects::Effects(const Effects& other, Creature& owner) : Extensible(other), creature(owner) {
    for (const auto& effect : other.effects) {
        effects.push_back(std::make_shared<Effect>(*effect, owner.weak_from_this()));
        effects.back()->list = this;
    }
}

Effects::~Effects() {
    detachAll();
}

// A Ptr handed out by findEffect or getEffect can outlive the list, so the back pointer is cleared
// first and cannot dangle. This is a silent clear: no event, and none of removeEffect's side
// effects, such as the health taken back for DIVINE_MIGHT.
void Effects::detachAll() {
    for (const auto& effect : effects) {
        effect->list = nullptr;
    }
    effects.clear();
}

// ---- names and families ----

int Effects::getEffectByName(const std::optional<std::string>& text) {
    if (!text) {
        return -1;
    }
    // The title must match exactly, case included. "Undefined" finds 0, while an absent or unknown
    // title gives -1.
    for (int id = 0; id < ENTRIES; ++id) {
        if (names()[id][0] == *text) {
            return id;
        }
    }
    return -1;
}

std::optional<std::string> Effects::getEffectName(int id) {
    return column(id, 0);
}

std::optional<std::string> Effects::getUpperCaseName(int id) {
    return column(id, 1);
}

std::optional<std::string> Effects::getLowerCaseName(int id) {
    return column(id, 2);
}

// INVISIBLE, LEVITATED and POLYMORPHED have rows among the statuses but count as magic too, so a
// kind can belong to two families. The order of the tests in addEffect matters because of this.
bool Effects::isMagicEffect(int kind) {
    return inRange(kind, FIRST_MAGIC, LAST_MAGIC) || kind == INVISIBLE || kind == LEVITATED ||
           kind == POLYMORPHED;
}

bool Effects::isCurseEffect(int kind) {
    return inRange(kind, FIRST_CURSE, LAST_CURSE);
}

bool Effects::isPoisonEffect(int kind) {
    return inRange(kind, FIRST_POISON, LAST_POISON);
}

bool Effects::isDiseaseEffect(int kind) {
    return inRange(kind, FIRST_DISEASE, LAST_DISEASE);
}

bool Effects::isStatusEffect(int kind) {
    return inRange(kind, FIRST_STATUS, LAST_STATUS);
}

bool Effects::isDamageEffect(int kind) {
    return inRange(kind, FIRST_DAMAGE, LAST_DAMAGE);
}

// Cuts across the families: some statuses are buffs, while POLYMORPHED is magic but no buff. The
// FULLY_BUFFED challenge counts with this test.
bool Effects::isBuffEffect(int kind) {
    return inRange(kind, FIRST_MAGIC, LAST_MAGIC) || kind == ENERGISED || kind == HASTENED ||
           kind == INSIGHTFUL || kind == INVISIBLE || kind == LEVITATED || kind == VITALISED;
}

// The kinds whose duration the STRONG_WILL talent halves in addStatusEffect.
bool Effects::isMentalEffect(int kind) {
    return kind == AFRAID || kind == CHARMED || kind == ENVIOUS || kind == FRENZIED ||
           kind == GREEDY || kind == LUSTFUL || kind == RECKLESS;
}

// Two poisons and two statuses share this test; missNextTurn makes the carrier roll against them.
bool Effects::isSlowEffect(int kind) {
    return kind == PARALYTIC_POISON || kind == SLOWING_POISON || kind == CHILLED || kind == SLOWED;
}

bool Effects::isMagicEffect(const Effect& effect) {
    return isMagicEffect(effect.getType());
}
bool Effects::isCurseEffect(const Effect& effect) {
    return isCurseEffect(effect.getType());
}
bool Effects::isPoisonEffect(const Effect& effect) {
    return isPoisonEffect(effect.getType());
}
bool Effects::isDiseaseEffect(const Effect& effect) {
    return isDiseaseEffect(effect.getType());
}
bool Effects::isDamageEffect(const Effect& effect) {
    return isDamageEffect(effect.getType());
}
bool Effects::isMentalEffect(const Effect& effect) {
    return isMentalEffect(effect.getType());
}
bool Effects::isSlowEffect(const Effect& effect) {
    return isSlowEffect(effect.getType());
}

// ---- adding ----

bool Effects::isHero() const {
    // Compares addresses, so a copy of the hero is not the hero. False while no player is set.
    return Singletons::player &&
           static_cast<const Creature*>(Singletons::player.get()) == &creature;
}

// Prints the first line when the carrier is the hero. For another carrier the suffix goes after
// its name, and only if the hero is the source, so effects that other creatures put on each other
// stay out of the log.
void Effects::logAbout(const std::string& heroLine, const std::string& otherSuffix,
                       const std::optional<std::string>& source) const {
    if (isHero()) {
        CreatureLock::println(heroLine);
        return;
    }
    if (source && Singletons::player && *source == Singletons::player->getID()) {
        CreatureLock::println(creature.getName().value_or("null") + otherSuffix);
    }
}

// Called after the list or an entry has changed, so that a handler of the event reads the new
// state.
void Effects::postChanged() {
    creature.processCreatureEvent(CreatureEvent(CreatureEvent::EFFECTS_CHANGED, &creature, 0));
}

// Durations add up, but power levels do not: the higher one stays. The setters bound the result,
// so 290 turns plus 20 are stored as 300. The source remains the one that first caused the effect.
void Effects::merge(Effect& held, int duration, int powerLevel) {
    held.setDuration(held.getDuration() + duration);
    if (powerLevel > held.getPowerLevel()) {
        held.setPowerLevel(powerLevel);
    }
    postChanged();
}

// Raw insertion: it tests neither kind, immunity nor duplicates and posts no event, so the callers
// do that around it. The Effect constructor bounds the values, which turns a duration of 0 into
// -1, permanent.
Effects::Ptr Effects::append(int kind, int duration, int powerLevel,
                             const std::optional<std::string>& source) {
    auto effect =
        std::make_shared<Effect>(kind, duration, powerLevel, creature.weak_from_this(), source);
    effect->list = this;
    effects.push_back(effect);
    return effect;
}

// Sends a kind to its family. True means a new entry was made; a merge gives false just as a
// refusal does. The magic test comes first, so INVISIBLE, LEVITATED and POLYMORPHED go through
// addMagicEffect here and take the status path only when addStatusEffect is called directly.
bool Effects::addEffect(int kind, int duration, int powerLevel,
                        const std::optional<std::string>& source) {
    if (isMagicEffect(kind)) {
        return addMagicEffect(kind, duration, powerLevel, source);
    }
    if (isCurseEffect(kind)) {
        return addCurseEffect(kind, duration, powerLevel, source);
    }
    if (isPoisonEffect(kind)) {
        return addPoisonEffect(kind, duration, powerLevel, source);
    }
    if (isDiseaseEffect(kind)) {
        return addDiseaseEffect(kind, duration, powerLevel, source);
    }
    if (isStatusEffect(kind)) {
        return addStatusEffect(kind, duration, powerLevel, source);
    }
    if (isDamageEffect(kind)) {
        return addDamageEffect(kind, duration, powerLevel, source);
    }
    return false;
}

// Unlike curses, poisons and diseases, magic lands without an immunity test, a log line or a
// sound.
bool Effects::addMagicEffect(int kind, int duration, int powerLevel,
                             const std::optional<std::string>& source) {
    if (!isMagicEffect(kind)) {
        return false;
    }
    if (auto held = findEffect(kind)) {
        merge(*held, duration, powerLevel);
        return false;
    }
    append(kind, duration, powerLevel, source);
    // This point of health goes with the stamina point that getStamina() gives for the kind, and
    // removeEffect takes it back. A merge has returned earlier, so the point is granted once per
    // entry.
    if (kind == DIVINE_MIGHT) {
        creature.adjustHealth(1, std::nullopt);
    }
    postChanged();
    checkChallenges();
    return true;
}

bool Effects::addCurseEffect(int kind, int duration, int powerLevel,
                             const std::optional<std::string>& source) {
    if (!isCurseEffect(kind) || creature.isImmuneToCurse()) {
        return false;
    }
    // Printed before the search, so a curse that only lengthens a held one is reported too; the
    // sound comes just with a new entry. Poisons and diseases follow the same order.
    logAbout("You are cursed.", " is cursed.", source);
    if (auto held = findEffect(kind)) {
        merge(*held, duration, powerLevel);
        return false;
    }
    SoundDefines::playGainCurseSound(creature.weak_from_this().lock());
    return addAffliction(kind, duration, powerLevel, source);
}

bool Effects::addPoisonEffect(int kind, int duration, int powerLevel,
                              const std::optional<std::string>& source) {
    if (!isPoisonEffect(kind) || creature.isImmuneToPoison()) {
        return false;
    }
    logAbout("You are poisoned.", " is poisoned.", source);
    if (auto held = findEffect(kind)) {
        merge(*held, duration, powerLevel);
        return false;
    }
    SoundDefines::playGroanSound(creature.weak_from_this().lock());
    return addAffliction(kind, duration, powerLevel, source);
}

bool Effects::addDiseaseEffect(int kind, int duration, int powerLevel,
                               const std::optional<std::string>& source) {
    if (!isDiseaseEffect(kind) || creature.isImmuneToDisease()) {
        return false;
    }
    logAbout("You are diseased.", " is diseased.", source);
    if (auto held = findEffect(kind)) {
        merge(*held, duration, powerLevel);
        return false;
    }
    SoundDefines::playSneezeSound(creature.weak_from_this().lock());
    return addAffliction(kind, duration, powerLevel, source);
}

// Shared end of the curse, poison and disease paths, which have already tested kind, immunity and
// duplicates. Called for a kind that is held, it would add a second entry.
bool Effects::addAffliction(int kind, int duration, int powerLevel,
                            const std::optional<std::string>& source) {
    append(kind, duration, powerLevel, source);
    postChanged();
    checkChallenges();
    return true;
}

// Kinds without a case, such as GREEDY or HASTENED, are not refused here.
bool Effects::isImmuneToStatus(int kind) const {
    switch (kind) {
    case AFRAID:
        return creature.isImmuneToFear();
    case ASLEEP:
        return creature.isImmuneToSleep();
    case BLINDED:
        return creature.isImmuneToBlind();
    case CHARMED:
        return creature.isImmuneToCharm();
    case CHILLED:
        return creature.isImmuneToFrost();
    case CONFUSED:
        return creature.isImmuneToConfusion();
    case DEAFENED:
        return creature.isImmuneToDeafen();
    case ON_FIRE:
        return creature.isImmuneToFire();
    case PARALYSED:
        return creature.isImmuneToParalysis();
    case POLYMORPHED:
        return creature.isImmuneToPolymorph();
    case SHOCKED:
        return creature.isImmuneToShock();
    case SILENCED:
        return creature.isImmuneToSilence();
    case SLOWED:
        return creature.isImmuneToSlow();
    case STUNNED:
        return creature.isImmuneToStun();
    default:
        return false;
    }
}

// Picks the sound first and plays it in one place. Seven statuses, among them CHARMED and ON_FIRE,
// have no case and start silently.
void Effects::playStatusCue(int kind) const {
    using Cue = void (*)(const std::shared_ptr<Creature>&);
    Cue cue = nullptr;
    switch (kind) {
    case AFRAID:
        cue = &SoundDefines::playFearSound;
        break;
    case ASLEEP:
        cue = &SoundDefines::playAsleepSound;
        break;
    case BLINDED:
        cue = &SoundDefines::playBlindedSound;
        break;
    case CHILLED:
        cue = &SoundDefines::playChilledSound;
        break;
    case CONFUSED:
        cue = &SoundDefines::playGaspSound;
        break;
    case DEAFENED:
        cue = &SoundDefines::playDeafenedSound;
        break;
    case ENERGISED:
        cue = &SoundDefines::playEnergisedSound;
        break;
    case HASTENED:
        cue = &SoundDefines::playHastenedSound;
        break;
    case INSIGHTFUL:
        cue = &SoundDefines::playInsightfulSound;
        break;
    case INVISIBLE:
        cue = &SoundDefines::playInvisibleSound;
        break;
    case LEVITATED:
        cue = &SoundDefines::playLevitatedSound;
        break;
    case PARALYSED:
        cue = &SoundDefines::playParalysedSound;
        break;
    case POLYMORPHED:
        cue = &SoundDefines::playPolymorphedSound;
        break;
    case SHOCKED:
        cue = &SoundDefines::playShockedSound;
        break;
    case SILENCED:
        cue = &SoundDefines::playSilencedSound;
        break;
    case SLOWED:
        cue = &SoundDefines::playSlowedSound;
        break;
    case STUNNED:
        cue = &SoundDefines::playStunnedSound;
        break;
    case VITALISED:
        cue = &SoundDefines::playVitalisedSound;
        break;
    default:
        break;
    }
    if (cue) {
        cue(creature.weak_from_this().lock());
    }
}

bool Effects::addStatusEffect(int kind, int duration, int powerLevel,
                              const std::optional<std::string>& source) {
    if (!isStatusEffect(kind)) {
        return false;
    }
    // A duration of 0 would be stored as permanent, so a single turn halved to 0 is refused
    // instead; 7 turns become 3. Only positive durations are halved, which leaves a request for a
    // permanent effect as it is.
    if (isMentalEffect(kind) && duration > 0 && creature.isTalentKnown(Talents::STRONG_WILL)) {
        duration /= 2;
        if (duration == 0) {
            return false;
        }
    }
    if (isImmuneToStatus(kind)) {
        return false;
    }
    if (auto held = findEffect(kind)) {
        merge(*held, duration, powerLevel);
        return false;
    }
    playStatusCue(kind);
    const auto& row = names()[kind];
    // Both phrases are dereferenced unchecked, which holds because the literal rows fill all four
    // columns. STUNNED gives "You are stunned." or the creature's name with " is stunned."
    logAbout("You " + *row[1] + ".", " " + *row[3] + ".", source);
    append(kind, duration, powerLevel, source);
    postChanged();
    if (kind == POLYMORPHED) {
        creature.setRedraw(true);
        repaintView();
    }
    checkChallenges();
    return true;
}

// Ability damage stacks instead of merging: each entry keeps its own duration, and a sixth of the
// same kind is refused.
bool Effects::addDamageEffect(int kind, int duration, int powerLevel,
                              const std::optional<std::string>& source) {
    if (!isDamageEffect(kind) || countEffects(kind) >= 5) {
        return false;
    }
    // A duration of 0 asks for a rolled one. On a D6 of 2 or more, power level 0 rolls 3D6 times
    // 10, so 30 to 180 turns; level 5 rolls 8D6 times 10, up to 480, of which at most 300 are
    // stored. On a 1 the 0 stays and is stored as permanent.
    if (duration == 0 && Dice::roll("D6") >= 2) {
        duration = Dice::roll(std::to_string(powerLevel + 3) + "D6") * 10;
    }
    SoundDefines::playCoughSound(creature.weak_from_this().lock());
    append(kind, duration, powerLevel, source);
    postChanged();
    const auto& lines = damageLines(kind);
    logAbout(lines.heroGain, lines.otherGain, source);
    // The entry is already in the list, so getStamina() counts it by the time the vitals are cut
    // to their maximum.
    if (kind == STAMINA_DAMAGE) {
        creature.adjustHealth(-1, source);
        creature.keepVitalsWithinMaximum();
        if (creature.getHealth() <= 0 && isHero()) {
            Singletons::player->setCauseOfDeath(pronoun() + " died of stamina damage.");
        }
    }
    checkChallenges();
    return true;
}

// Runs after a new entry and does nothing unless the carrier is the hero and a profile is set. A
// merge skips it, since the counts stay the same.
void Effects::checkChallenges() {
    auto profile = Singletons::keyConfig;
    if (!isHero() || !profile) {
        return;
    }
    static constexpr int damageKinds[] = {STRENGTH_DAMAGE, AGILITY_DAMAGE, STAMINA_DAMAGE,
                                          CHARISMA_DAMAGE};
    // Needs five entries of each of the four ability damages, 20 in all, which is the most that
    // addDamageEffect lets pile up.
    if (!profile->getChallenge(RewardDefines::THE_VERMIN) &&
        std::all_of(std::begin(damageKinds), std::end(damageKinds),
                    [this](int kind) { return countEffects(kind) == 5; })) {
        profile->setChallenge(RewardDefines::THE_VERMIN, true);
    }
    // The table has ten curse kinds and a repeated curse merges, so by adding alone this takes all
    // ten at once.
    if (!profile->getChallenge(RewardDefines::DARK_SHROUD) && countCurseEffects() >= 10) {
        profile->setChallenge(RewardDefines::DARK_SHROUD, true);
    }
    if (!profile->getChallenge(RewardDefines::FULLY_BUFFED) && countBuffEffects() >= 12) {
        profile->setChallenge(RewardDefines::FULLY_BUFFED, true);
    }
}

// ---- removing ----

bool Effects::contains(const Ptr& effect) const {
    return effect && std::find(effects.begin(), effects.end(), effect) != effects.end();
}

// Ends an effect together with what its end does to the carrier. An entry the list does not hold
// is ignored, so a repeated removal has no second effect.
void Effects::removeEffect(const Ptr& effect) {
    if (!contains(effect)) {
        return;
    }
    int kind = effect->getType();
    // Takes back the point granted in addMagicEffect, which can bring the health to 0 or less.
    if (kind == DIVINE_MIGHT) {
        creature.adjustHealth(-1, std::nullopt);
        if (creature.getHealth() <= 0 && isHero()) {
            Singletons::player->setCauseOfDeath(pronoun() +
                                                " just died when divine might wore off.");
        }
    } else if (kind == MIRROR_IMAGE) {
        creature.killInstantly(std::nullopt);
    }
    // The side effects above may already have emptied the list (a killed image).
    std::erase(effects, effect);
    effect->list = nullptr;
    postChanged();
    // Has to follow the erase: as long as the entry was held, getStamina() still counted its
    // bonus.
    if (kind == DIVINE_MIGHT) {
        creature.keepVitalsWithinMaximum();
    }
    if (kind == POLYMORPHED) {
        creature.setRedraw(true);
        SoundDefines::playPolymorphedSound(creature.weak_from_this().lock());
        repaintView();
    }
}

// The local Ptr keeps the entry alive after its removal, so the caller can still read it. An index
// out of range gives null and removes nothing.
Effects::Ptr Effects::removeEffect(int index) {
    auto effect = getEffect(index);
    removeEffect(effect);
    return effect;
}

// Unlike removeEffect, this gives back the point of health lost to stamina damage and logs the
// recovery. An entry that is not held, or is no ability damage, gives false.
bool Effects::removeDamageEffect(const Ptr& effect) {
    if (!contains(effect) || !isDamageEffect(*effect)) {
        return false;
    }
    int kind = effect->getType();
    if (kind == STAMINA_DAMAGE) {
        creature.adjustHealth(1, std::nullopt);
    }
    std::erase(effects, effect);
    effect->list = nullptr;
    postChanged();
    const auto& lines = damageLines(kind);
    logAbout(lines.heroLoss, lines.otherLoss, effect->getSource());
    return true;
}

bool Effects::adjustDuration(const Ptr& effect, int delta) {
    if (!effect) {
        return false;
    }
    // Wide sum: a loaded duration near the integer limit must not overflow.
    long long turns = static_cast<long long>(effect->getDuration()) + delta;
    // 10 turns with a delta of -3 leave 7. A sum of 0 or less must not reach setDuration, which
    // would store it as permanent, so the entry is removed instead.
    if (turns > 0) {
        effect->setDuration(static_cast<int>(std::min<long long>(turns, Effect::MAX_DURATION)));
        return false;
    }
    removeEffect(effect);
    return true;
}

std::optional<std::string> Effects::getRemoveString(const Creature& creature, int kind) {
    bool hero =
        Singletons::player && static_cast<const Creature*>(Singletons::player.get()) == &creature;
    std::string name = creature.getName().value_or("null");
    // One range from FIRST_MAGIC to LAST_DISEASE covers magic, curses, poisons and diseases, so
    // these must stay numbered next to each other. A status is worded without "affected by", as in
    // "You are no longer stunned."
    if (inRange(kind, FIRST_MAGIC, LAST_DISEASE) || isStatusEffect(kind)) {
        std::string tail = (isStatusEffect(kind) ? "no longer " : "no longer affected by ") +
                           *names()[kind][2] + ".";
        return hero ? "You are " + tail : name + " is " + tail;
    }
    if (isDamageEffect(kind)) {
        const auto& lines = damageLines(kind);
        return hero ? std::string(lines.heroLoss) : name + lines.otherLoss;
    }
    return std::nullopt;
}

// ---- queries ----

Effects::Ptr Effects::findEffect(int kind) const {
    // Searches oldest first. Outside ability damage the add methods merge into the entry found
    // here, which keeps them from making a second one of the same kind.
    for (const auto& effect : effects) {
        if (effect->getType() == kind) {
            return effect;
        }
    }
    return nullptr;
}

namespace {

// Walks from the back, so of several matching entries the one added last is found, the opposite of
// findEffect.
template <typename Test>
Effects::Ptr findNewest(const std::vector<Effects::Ptr>& effects, Test test) {
    for (auto it = effects.rbegin(); it != effects.rend(); ++it) {
        if (test((*it)->getType())) {
            return *it;
        }
    }
    return nullptr;
}

template <typename Test>
int countWhere(const std::vector<Effects::Ptr>& effects, Test test) {
    return static_cast<int>(std::count_if(
        effects.begin(), effects.end(), [&](const Effects::Ptr& e) { return test(e->getType()); }));
}

} // namespace

Effects::Ptr Effects::findMagicEffect() const {
    return findNewest(effects, [](int k) { return isMagicEffect(k); });
}
Effects::Ptr Effects::findCurseEffect() const {
    return findNewest(effects, [](int k) { return isCurseEffect(k); });
}
Effects::Ptr Effects::findPoisonEffect() const {
    return findNewest(effects, [](int k) { return isPoisonEffect(k); });
}
Effects::Ptr Effects::findDiseaseEffect() const {
    return findNewest(effects, [](int k) { return isDiseaseEffect(k); });
}
Effects::Ptr Effects::findDamageEffect() const {
    return findNewest(effects, [](int k) { return isDamageEffect(k); });
}

int Effects::countEffects(int kind) const {
    return countWhere(effects, [kind](int k) { return k == kind; });
}
int Effects::countBuffEffects() const {
    return countWhere(effects, [](int k) { return isBuffEffect(k); });
}
int Effects::countCurseEffects() const {
    return countWhere(effects, [](int k) { return isCurseEffect(k); });
}
int Effects::countPoisonEffects() const {
    return countWhere(effects, [](int k) { return isPoisonEffect(k); });
}
int Effects::countDiseaseEffects() const {
    return countWhere(effects, [](int k) { return isDiseaseEffect(k); });
}

Effects::Ptr Effects::getEffect(int index) const {
    if (index < 0 || index >= getEffectCount()) {
        return nullptr;
    }
    return effects[static_cast<std::size_t>(index)];
}

// ---- modifiers ----

int Effects::power(int kind) const {
    // An absent effect counts as 0, the same as a held one at power level 0. Where presence itself
    // matters, the modifiers ask has() or findEffect() instead.
    auto effect = findEffect(kind);
    return effect ? effect->getPowerLevel() : 0;
}

// Half the power level, but at least 1 while the armour is held: levels 0 to 3 give 1, levels 4
// and 5 give 2.
int Effects::armourBonus() const {
    auto armour = findEffect(MAGE_ARMOUR);
    return armour ? std::max(1, armour->getPowerLevel() / 2) : 0;
}

// An entry of ability damage takes one point whatever its power level: three strength damages with
// DIVINE_MIGHT give -3 + 1 = -2. The other abilities are worked out the same way.
int Effects::getStrength() const {
    return -countEffects(STRENGTH_DAMAGE) + (has(DIVINE_MIGHT) ? 1 : 0);
}
int Effects::getAgility() const {
    return -countEffects(AGILITY_DAMAGE) + (has(DIVINE_GRACE) ? 1 : 0);
}
int Effects::getStamina() const {
    return -countEffects(STAMINA_DAMAGE) + (has(DIVINE_MIGHT) ? 1 : 0);
}
int Effects::getCharisma() const {
    return -countEffects(CHARISMA_DAMAGE) + (has(DIVINE_GRACE) ? 1 : 0);
}
int Effects::getPhysicalResistance() const {
    return armourBonus() + (has(DIVINE_GRACE) ? 1 : 0);
}
int Effects::getPoisonResistance() const {
    return armourBonus() + (has(DIVINE_GRACE) ? 1 : 0);
}
int Effects::getDiseaseResistance() const {
    return armourBonus() + (has(DIVINE_GRACE) ? 1 : 0);
}
int Effects::getFireResistance() const {
    return armourBonus() + (has(DIVINE_MIGHT) ? 1 : 0);
}
int Effects::getFrostResistance() const {
    return armourBonus() + (has(DIVINE_MIGHT) ? 1 : 0);
}
int Effects::getShockResistance() const {
    return armourBonus() + (has(DIVINE_MIGHT) ? 1 : 0);
}
int Effects::getLightRadius() const {
    return has(ILLUMINATION) ? 1 : 0;
}
int Effects::getSearchRadius() const {
    return has(ILLUMINATION) ? 1 : 0;
}
int Effects::getMeleeHitModifier() const {
    return -power(BLINDING_POISON) - power(CONFUSING_POISON);
}
int Effects::getRangedHitModifier() const {
    return getMeleeHitModifier();
}
int Effects::getSpellHitModifier() const {
    int modifier = getMeleeHitModifier();
    // The talent lifts only the deafening and silencing part. With blinding at 2 and silencing at
    // 3 the modifier is -5 without it and -2 with it.
    if (!creature.isTalentKnown(Talents::SILENT_CAST)) {
        modifier -= power(DEAFENING_POISON) + power(SILENCING_POISON);
    }
    return modifier;
}
int Effects::getBlockModifier() const {
    return -power(SLOWING_POISON);
}
int Effects::getDodgeModifier() const {
    return -power(SLOWING_POISON);
}
int Effects::getParryModifier() const {
    return -power(SLOWING_POISON);
}
// A flat 1, however many curses are held and whatever their power.
int Effects::getCriticalFailureModifier() const {
    return countCurseEffects() > 0 ? 1 : 0;
}
int Effects::getHealthRegenModifier() const {
    return -power(LEECHING_POISON);
}
int Effects::getEnergyRegenModifier() const {
    return -power(DRAINING_POISON);
}

// ---- turns ----

bool Effects::canActTwice() const {
    // 2D6 reach 8 or more in 15 of 36 throws, about 42 percent. The dice are thrown on each call,
    // so asking twice in one turn gives two chances.
    for (const auto& effect : effects) {
        if (effect->getType() == HASTENED && Dice::roll("2D6") >= 8) {
            return true;
        }
    }
    return false;
}

bool Effects::missNextTurn() const {
    for (const auto& effect : effects) {
        int kind = effect->getType();
        // These four cost the turn without a roll.
        if (kind == ASLEEP || kind == PARALYSED || kind == SHOCKED || kind == STUNNED) {
            return true;
        }
        // A slow entry costs the turn only when the stamina check fails. Immunity is tested before
        // the dice, so an immune carrier rolls nothing. Each slow entry has its own check, so two
        // of them give two chances to lose the turn.
        if (isSlowEffect(kind) && !creature.isImmuneToSlow() &&
            Dice::isFailure(Dice::staminaCheck(creature, 7 + effect->getPowerLevel()))) {
            return true;
        }
    }
    return false;
}

void Effects::processEffects() {
    // The ticks may add and remove entries (and kill the carrier); each entry held at the start
    // is visited once, and only while it is still held.
    const std::vector<Ptr> snapshot = effects;
    // Runs newest first. The snapshot's pointers keep an entry alive even if a tick drops it from
    // the list, and entries added during the run wait for the next call.
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        if (!contains(*it)) {
            continue;
        }
        // removeEffect tests again whether the entry is held, so one that its own tick has already
        // taken out is not removed twice.
        if ((*it)->processEffect()) {
            removeEffect(*it);
        }
    }
}

// ---- element ----

std::shared_ptr<XMLTree> Effects::toXMLTree() const {
    auto root = XMLNode::create("effects");
    // Written oldest first and read back in that order, which findEffect and the newest-first
    // searches rely on.
    for (const auto& effect : effects) {
        root->addChild(XMLNode::copy(effect->toXMLTree()->getRoot()));
    }
    auto tree = std::make_shared<XMLTree>();
    tree->setRoot(root);
    return tree;
}

// Replaces the whole list; a null node leaves it empty. Loaded entries bypass the add methods, so
// there is no merging, immunity test, sound, event or extra health.
void Effects::fromXMLNode(const std::shared_ptr<XMLNode>& node) {
    detachAll();
    if (!node) {
        return;
    }
    for (const auto& child : node->children()) {
        auto effect = std::make_shared<Effect>(child, creature.weak_from_this());
        // Checked before the entry joins the list, so a kind that belongs to no family is reported
        // and skipped while the remaining children still load.
        if (effect->getType() < FIRST_MAGIC || effect->getType() > LAST_DAMAGE) {
            Debugger::println(
                "Effects.fromXMLNode: dropped a saved status effect of unknown kind " +
                    child->getAttribute("type").value_or("null"),
                3);
            continue;
        }
        effect->list = this;
        effects.push_back(effect);
    }
}

std::string Effects::toString() const {
    std::string text = "Effects:\n";
    for (const auto& effect : effects) {
        text += "  " + effect->getName().value_or("null") + "\n";
    }
    return text;
}

} // namespace quarn
