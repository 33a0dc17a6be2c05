/*
 * Holds a player's profile: key bindings, bit sets of rewards and shown tutorials, display
 * options, volume steps and the score list. It is filled with defaults or from an XML node and
 * written back as an XML tree. Setters change the state under the profile's lock; those for volume
 * and for single reward or tutorial bits then inform the sound manager, combat log, view or client
 * with the lock released. Key lookups run from a key code to an action, and in reverse when key
 * events are made for an action.
 */
#include "defines/KeyConfig.h"

#include "animations/CombatLogAnimation.h"
#include "animations/GameAnimation.h"
#include "defines/ButtonDefines.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"
#include "defines/TutorialDefines.h"
#include "interfaces/ClientInterface.h"
#include "platform/Clock.h"
#include "sfx/SoundManager.h"
#include "util/BitDefines.h"
#include "util/Identifier.h"
#include "util/Text.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

namespace quarn {

namespace {

constexpr const char* kRewardSound = "sounds/interface/heritageGained.wav";
constexpr const char* kHeritageLine = "$5You have unlocked a new heritage!";
constexpr const char* kChallengeLine = "$5You have completed a challenge!";
constexpr int kLineWidth = 39;
constexpr int kIndexWidth = 2;
// The volume steps of a new profile, also taken by a stored one that lacks a usable step.
constexpr int kSoundVolume = 3;
constexpr int kMusicVolume = 2;

struct DefaultBinding {
    int secondary;
    int tertiary;
};

// The built-in secondary and tertiary keys of every action, in action order.
constexpr DefaultBinding kDefaults[KeyDefines::KEYS] = {
    {18, -1}, {17, -1},  {16, -1}, {10, -1},  {104, 38}, {98, 40}, {102, 39}, {100, 37}, {105, 33},
    {99, 34}, {103, 36}, {97, 35}, {101, 12}, {49, -1},  {50, -1}, {51, -1},  {52, -1},  {53, -1},
    {54, -1}, {81, -1},  {87, -1}, {69, -1},  {82, -1},  {84, -1}, {65, -1},  {83, -1},  {68, -1},
    {70, -1}, {90, -1},  {88, -1}, {67, -1},  {86, -1},  {71, -1}};

bool inRange(int action) {
    return action >= 0 && action < KeyDefines::KEYS;
}

// The fallback stands in for an absent attribute only; text that is present goes to
// getIntAttribute whatever it holds.
int intOr(const std::shared_ptr<XMLNode>& node, const char* name, int fallback) {
    return node->getAttribute(name) ? node->getIntAttribute(name) : fallback;
}

// Accepts the same range as the volume setters, 0 to MAX_VOLUME - 1, so a step that passes here is
// not turned away there.
int stepOr(const std::shared_ptr<XMLNode>& node, const char* name, int fallback) {
    const int step = intOr(node, name, fallback);
    return step >= 0 && step < KeyConfig::MAX_VOLUME ? step : fallback;
}

} // namespace

// Starting point for reading a node: no action has a binding, and the sound manager is not
// touched.
KeyConfig::KeyConfig(Blank) : searches(0) {}

// Primary keys start undefined, so a new profile answers to the built-in secondary and tertiary
// keys until setKey is used. The volumes go through their setters, which means that building a
// profile also changes what the sound manager plays at.
KeyConfig::KeyConfig() {
    for (int i = 0; i < KeyDefines::KEYS; ++i) {
        keys[static_cast<std::size_t>(i)] =
            Key{UNDEFINED, kDefaults[i].secondary, kDefaults[i].tertiary};
    }
    searches = 1;
    setSoundVolume(kSoundVolume);
    setMusicVolume(kMusicVolume);
}

// Written out because a mutex cannot be copied; the copy gets a lock of its own. A new field must
// be added to this list by hand, or copies will silently lack it. The volume steps are copied as
// plain values, without informing the sound manager.
KeyConfig::KeyConfig(const KeyConfig& other)
    : Extensible(other), keys(other.keys), heritages(other.heritages), heirlooms(other.heirlooms),
      challenges(other.challenges), tutorials(other.tutorials), searches(other.searches),
      vsort(other.vsort), skipn(other.skipn), terms(other.terms), soundVolume(other.soundVolume),
      musicVolume(other.musicVolume), scores(other.scores) {}

// With a null node the profile stays blank, without bindings.
KeyConfig::KeyConfig(const std::shared_ptr<XMLNode>& node) : KeyConfig(Blank{}) {
    fromXMLNode(node);
}

std::shared_ptr<XMLTree> KeyConfig::toXMLTree() const {
    auto root = XMLNode::create("keyconfig");
    root->addAttribute("terms", terms ? *terms : std::string("null"));
    root->addAttribute("heritages", std::to_string(heritages));
    root->addAttribute("heirlooms", std::to_string(heirlooms));
    root->addAttribute("challenges", std::to_string(challenges));
    root->addAttribute("tutorials", std::to_string(tutorials));
    root->addAttribute("searches", std::to_string(searches));
    root->addAttribute("vsort", vsort ? "true" : "false");
    root->addAttribute("skipn", skipn ? "true" : "false");
    root->addAttribute("soundvolume", std::to_string(soundVolume));
    root->addAttribute("musicvolume", std::to_string(musicVolume));
    // Keys are written before scores and in action order, because fromXMLNode binds by child
    // position: a score placed ahead of them would shift the bindings after it.
    for (int i = 0; i < KeyDefines::KEYS; ++i) {
        // An entry left empty by reading is written as unbound, so the file stays complete.
        Key key = keys[static_cast<std::size_t>(i)].value_or(Key{});
        auto child = XMLNode::create("key");
        child->addAttribute("id", std::to_string(i));
        child->addAttribute("primary", std::to_string(key.primary));
        child->addAttribute("secondary", std::to_string(key.secondary));
        child->addAttribute("tertiary", std::to_string(key.tertiary));
        root->addChild(child);
    }
    for (const Score& score : scores) {
        auto child = XMLNode::create("score");
        child->addAttribute("name", score.name);
        child->addAttribute("value", std::to_string(score.value));
        child->addAttribute("female", score.female ? "true" : "false");
        root->addChild(child);
    }
    auto tree = std::make_shared<XMLTree>();
    tree->setRoot(root);
    return tree;
}

void KeyConfig::fromXMLNode(const std::shared_ptr<XMLNode>& node) {
    // Scores are emptied even when the node is null, while the other fields then keep their
    // values.
    scores.clear();
    if (!node) {
        return;
    }
    // Two attribute names feed one field. The second read falls back to the result of the first,
    // so "heritages" wins when both are present and "rewards" counts when it stands alone.
    heritages = intOr(node, "rewards", heritages);
    heritages = intOr(node, "heritages", heritages);
    heirlooms = intOr(node, "heirlooms", heirlooms);
    challenges = intOr(node, "challenges", challenges);
    tutorials = intOr(node, "tutorials", tutorials);
    // Falls back to 1, the least that setSearches accepts, not to the current value, which is 0 in
    // a blank profile.
    searches = intOr(node, "searches", 1);
    if (node->getAttribute("vsort")) {
        vsort = node->getBooleanAttribute("vsort");
    }
    if (node->getAttribute("skipn")) {
        skipn = node->getBooleanAttribute("skipn");
    }
    if (auto version = node->getAttribute("terms")) {
        terms = version;
    }
    // A profile stored without a step (or with one out of range) plays at the default steps:
    // left at step 0 it would be saved silent and silence every log-in after.
    setSoundVolume(stepOr(node, "soundvolume", kSoundVolume));
    setMusicVolume(stepOr(node, "musicvolume", kMusicVolume));
    // Bindings are replaced, not merged: an action without a key child ends up empty, and
    // binding() gives null for it.
    keys.fill(std::nullopt);
    // Bindings go by the child's position, not by its "id"; a key child past the table has no
    // action to bind and is passed over.
    int position = 0;
    for (const auto& child : node->children()) {
        // The position advances for children of every kind. With the order key, key, score, key,
        // the last one binds action 3 and action 2 stays empty.
        if (child->getName() == "key" && inRange(position)) {
            keys[static_cast<std::size_t>(position)] =
                Key{intOr(child, "primary", UNDEFINED), intOr(child, "secondary", UNDEFINED),
                    intOr(child, "tertiary", UNDEFINED)};
        } else if (child->getName() == "score") {
            auto name = child->getAttribute("name");
            // An entry lacking its name or value is dropped. The others keep the file's order,
            // which matters because addHighscore expects the highest score first.
            if (name && child->getAttribute("value")) {
                scores.push_back(Score{*name, child->getIntAttribute("value"),
                                       child->getBooleanAttribute("female")});
            }
        }
        ++position;
    }
}

std::string KeyConfig::toString() const {
    return toXMLTree()->toString();
}

// Gives null both for an action out of range and for an empty entry, so callers treat the two
// alike. The pointer leads into the table itself and must not be kept across fromXMLNode, which
// empties the entries.
const KeyConfig::Key* KeyConfig::binding(int action) const {
    if (!inRange(action) || !keys[static_cast<std::size_t>(action)]) {
        return nullptr;
    }
    return &*keys[static_cast<std::size_t>(action)];
}

// Three full passes let a primary key on any action beat a secondary or tertiary one elsewhere.
// After setKey(4, 65), code 65 means action 4, although it is also the built-in secondary key of
// action 24. Within a pass the lowest action wins. Codes of 0 or below give -1 at once.
int KeyConfig::getKey(int code) const {
    if (code <= 0) {
        return -1;
    }
    for (int i = 0; i < KeyDefines::KEYS; ++i) {
        if (const Key* key = binding(i); key && key->primaryMatches(code)) {
            return i;
        }
    }
    for (int i = 0; i < KeyDefines::KEYS; ++i) {
        if (const Key* key = binding(i); key && key->secondaryMatches(code)) {
            return i;
        }
    }
    for (int i = 0; i < KeyDefines::KEYS; ++i) {
        if (const Key* key = binding(i); key && key->tertiaryMatches(code)) {
            return i;
        }
    }
    return -1;
}

int KeyConfig::getPrimaryKeyCode(int action) const {
    const Key* key = binding(action);
    return key ? key->primary : UNDEFINED;
}

int KeyConfig::getSecondaryKeyCode(int action) const {
    const Key* key = binding(action);
    return key ? key->secondary : UNDEFINED;
}

int KeyConfig::getTertiaryKeyCode(int action) const {
    const Key* key = binding(action);
    return key ? key->tertiary : UNDEFINED;
}

// Takes the first defined code in the order primary, secondary, tertiary. In a new profile action
// 4 has no primary key, so the result is its secondary key, 104.
int KeyConfig::getKeyCode(int action) const {
    for (int code :
         {getPrimaryKeyCode(action), getSecondaryKeyCode(action), getTertiaryKeyCode(action)}) {
        if (code != UNDEFINED) {
            return code;
        }
    }
    return UNDEFINED;
}

// Replaces the primary key alone; secondary and tertiary keys stay in force beside it. Other
// actions are not searched for the same code, so if two share a primary key, getKey answers with
// the lower action.
void KeyConfig::setKey(int action, int code) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (!inRange(action) || code == 0) {
        return;
    }
    auto& entry = keys[static_cast<std::size_t>(action)];
    if (!entry) {
        entry = Key{};
    }
    entry->primary = code;
}

// Makes an event as if the action's key had been used. The source is merely tested for presence
// and does not travel in the event; without one, or for an unbound action, there is no event.
std::optional<KeyEvent> KeyConfig::createKeyEvent(const std::shared_ptr<Animation>& source, int id,
                                                  int modifiers, int action) const {
    int code = getKeyCode(action);
    if (!source || code == UNDEFINED) {
        return std::nullopt;
    }
    return KeyEvent(id, Clock::millis(), modifiers, code, KeyEvent::CHAR_UNDEFINED);
}

std::optional<KeyEvent> KeyConfig::createKeyPressedEvent(const std::shared_ptr<Animation>& source,
                                                         int modifiers, int action) const {
    return createKeyEvent(source, KeyEvent::KEY_PRESSED, modifiers, action);
}

std::optional<KeyEvent> KeyConfig::createKeyReleasedEvent(const std::shared_ptr<Animation>& source,
                                                          int modifiers, int action) const {
    return createKeyEvent(source, KeyEvent::KEY_RELEASED, modifiers, action);
}

// The caller must hold the lock. The two results differ: changed is true for a switch in either
// direction, the return value only for a bit that was newly switched on.
bool KeyConfig::updateBit(int& set, int value, bool on, bool& changed) {
    changed = false;
    bool present = (set & value) > 0;
    // With the sign bit, set & value is negative and present reads false; the second test
    // recognises such a bit as already on.
    if (on == present || (on && (set & value) != 0)) {
        return false;
    }
    changed = true;
    if (BitDefines::getBit(value) >= 0) {
        set = on ? (set | value) : (set & ~value);
    }
    return on;
}

// Log line and sound without a report to the client, which is left to the caller.
void KeyConfig::announceReward(const char* line) {
    if (Singletons::combatLog) {
        Singletons::combatLog->println(line);
    }
    SoundManager::playManagedSound(kRewardSound);
}

// Log, view and client may each be absent, and then that step is skipped; the sound is requested
// regardless.
void KeyConfig::announceHeritage() {
    if (Singletons::combatLog) {
        Singletons::combatLog->println(kHeritageLine);
    }
    if (Singletons::gameAnimation) {
        Singletons::gameAnimation->showTutorial(TutorialDefines::GAIN_HERITAGE);
    }
    reportReward();
    SoundManager::playManagedSound(kRewardSound);
}

void KeyConfig::reportReward() {
    if (Singletons::client) {
        Singletons::client->buttonPressed(ButtonDefines::REWARD_GAINED_EVENT);
    }
}

// The setters of the reward and tutorial bits change the bit under the profile's lock and make
// their announcements (log line, tutorial page, report, sound) once it is let go: the view takes
// the scene lock first and may read the profile under it, so the profile's lock must never be
// held while the view is called.

void KeyConfig::setHeritage(int value, bool on) {
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        bool changed;
        // Clearing a bit also ends here: the change is kept, but nothing is announced.
        if (!updateBit(heritages, value, on, changed)) {
            return;
        }
    }
    announceHeritage();
}

void KeyConfig::setHeirloom(int value, bool on) {
    // An heirloom announces itself exactly like a heritage.
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        bool changed;
        if (!updateBit(heirlooms, value, on, changed)) {
            return;
        }
    }
    announceHeritage();
}

void KeyConfig::setChallenge(int value, bool on) {
    bool isNew = false;
    bool insane = false;
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        bool changed;
        isNew = updateBit(challenges, value, on, changed);
        // Tests changed where setHeritage tests the return value, because clearing
        // NO_MORE_PRECIOUS must still get as far as its report below.
        if (!changed) {
            return;
        }
        // An exact match: within CHALLENGE_MASK the bits of INSANE_MASK must be set and no others.
        // The extra bit is set directly, and the flag carries its announcement out past the lock.
        if (on && (challenges & RewardDefines::CHALLENGE_MASK) == RewardDefines::INSANE_MASK) {
            challenges |= RewardDefines::THE_INSANE;
            insane = true;
        }
    }
    if (insane) {
        // No report is lost here: the flag implies that a bit was just switched on, so one of the
        // two branches below reports once for both.
        announceReward(kChallengeLine);
    }
    bool announce = on && value != RewardDefines::NO_MORE_PRECIOUS;
    if (announce && isNew) {
        if (Singletons::combatLog) {
            Singletons::combatLog->println(kChallengeLine);
        }
        reportReward();
        SoundManager::playManagedSound(kRewardSound);
    } else if (value == RewardDefines::NO_MORE_PRECIOUS) {
        reportReward();
    }
}

void KeyConfig::setTutorial(int value, bool on) {
    bool allShown = false;
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        bool changed;
        // Pages shown before, and bits being cleared, stop here, so the event below is sent for
        // newly shown pages only.
        if (!updateBit(tutorials, value, on, changed)) {
            return;
        }
        // Bits outside the mask do not count. With a mask of 7, a set of 3 becomes complete when 4
        // is added.
        allShown = (tutorials & TutorialDefines::TUTORIAL_MASK) == TutorialDefines::TUTORIAL_MASK;
    }
    if (allShown) {
        // Safe to repeat: if the heritage is already held, setHeritage returns without an
        // announcement.
        setHeritage(RewardDefines::THE_INTERFACE_DOG, true);
    }
    if (Singletons::client) {
        Singletons::client->buttonPressed(ButtonDefines::TUTORIAL_SHOWN_EVENT);
    }
}

// Replaces the whole set at once, without announcement or report, as do the three setters after
// it.
void KeyConfig::setHeritages(int bits) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    heritages = bits;
}

void KeyConfig::setHeirlooms(int bits) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    heirlooms = bits;
}

void KeyConfig::setChallenges(int bits) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    challenges = bits;
}

void KeyConfig::setTutorials(int bits) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    tutorials = bits;
}

void KeyConfig::setSearches(int count) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    // A count out of range is ignored and the former one stays; it is not clamped.
    if (count >= 1 && count <= MAX_SEARCHES) {
        searches = count;
    }
}

void KeyConfig::setVerticalSort(bool on) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    vsort = on;
}

void KeyConfig::setSkipNull(bool on) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    skipn = on;
}

// A step out of range changes neither the profile nor the sound manager. Step 3 is passed on as
// 0.3.
void KeyConfig::setSoundVolume(int step) {
    if (step < 0 || step >= MAX_VOLUME) {
        return;
    }
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        soundVolume = step;
    }
    // The sound manager has a lock of its own; it is not taken inside the profile's.
    SoundManager::setSoundVolume(step > 0 ? step / 10.0 : 0.0);
}

void KeyConfig::setMusicVolume(int step) {
    if (step < 0 || step >= MAX_VOLUME) {
        return;
    }
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        musicVolume = step;
    }
    // The sound manager has a lock of its own; it is not taken inside the profile's.
    SoundManager::setMusicVolume(step > 0 ? step / 10.0 : 0.0);
}

std::optional<std::string> KeyConfig::getTermsOfUse() const {
    return terms;
}

void KeyConfig::setTermsOfUse(const std::optional<std::string>& version) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    terms = version;
}

int KeyConfig::getHighscores() const {
    return static_cast<int>(scores.size());
}

// None can come back for a valid index too, when formatHighscore finds the name and value too long
// for a line.
std::optional<std::string> KeyConfig::getHighscore(int index) const {
    if (index < 0 || index >= getHighscores()) {
        return std::nullopt;
    }
    const Score& score = scores[static_cast<std::size_t>(index)];
    return formatHighscore(index, score.name, score.value, score.female, false);
}

// The list runs from highest to lowest. The search climbs from the end past lower values and stops
// at an equal one, so a newcomer ranks behind its equals: 40 added to 50, 40, 40, 10 lands at
// index 3. A value of KING_SCORE or more goes straight to the top. False means that there was no
// name, or that the list is full and the value beats nobody.
bool KeyConfig::addHighscore(const std::optional<std::string>& name, int value, bool female) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (!name) {
        return false;
    }
    std::size_t place = 0;
    if (value < KING_SCORE) {
        place = scores.size();
        while (place > 0 && scores[place - 1].value < value) {
            --place;
        }
    }
    if (place < scores.size()) {
        scores.insert(scores.begin() + static_cast<std::ptrdiff_t>(place),
                      Score{*name, value, female});
        // The insertion may leave one entry too many; the last, and so lowest, is dropped.
        if (scores.size() > static_cast<std::size_t>(HIGHSCORES)) {
            scores.pop_back();
        }
        return true;
    }
    if (scores.size() < static_cast<std::size_t>(HIGHSCORES)) {
        scores.push_back(Score{*name, value, female});
        return true;
    }
    return false;
}

void KeyConfig::clearHighscores() {
    std::lock_guard<std::recursive_mutex> guard(lock);
    scores.clear();
}

std::optional<std::string> KeyConfig::formatHighscore(int index,
                                                      const std::optional<std::string>& name,
                                                      int value, bool female, bool decorated) {
    if (!name || index < 0 || index >= HIGHSCORES) {
        return std::nullopt;
    }
    std::string valueText = std::to_string(value);
    if (value == KING_SCORE) {
        valueText = female ? (decorated ? "* The Queen *" : "The Queen")
                           : (decorated ? "* The King *" : "The King");
    }
    // The name is counted in code points, not bytes, so accented letters do not upset the
    // alignment; the value text is plain ASCII.
    int n = static_cast<int>(Text::codePointCount(*name) + valueText.size());
    if (n >= 37 - kIndexWidth) {
        return std::nullopt;
    }
    std::string line = Identifier::formatValue(index + 1, kIndexWidth) + ". " + *name + " ";
    // Dots fill what name and value leave free. A name of 5 letters with value 1200 gives n = 9
    // and 28 dots. The largest n allowed, 34, still leaves 3.
    for (int counter = n + kIndexWidth; counter < kLineWidth; ++counter) {
        line += '.';
    }
    return line + " " + valueText;
}

} // namespace quarn
