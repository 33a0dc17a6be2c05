#pragma once

#include <memory>
#include <optional>
#include <string>

namespace quarn {

class Creature;
class Item;
class Player;

// What the magical and consumable item kinds share when they talk to the player: the current
// hero, the combat-log line, the particle effects on a holder's cell and the name rules of an
// item whose kind the hero may not have learnt yet.
class ItemNotices {
public:
    ItemNotices() = delete;

    // The current hero, or none.
    static std::shared_ptr<Player> hero();
    static bool isHero(const Creature* c);
    // True for the hero itself and for a creature on the hero's level that the hero sees: the
    // line of sight (tolerance 1) runs from one of them to the other.
    static bool heroSees(const Creature& c);
    // One line of the combat log; nothing while there is no log.
    static void println(const std::string& line);
    // The particle effects of the dungeon view on the creature's cell; nothing without a view.
    static void showRefillEffect(const Creature& c);
    static void showMiscastEffect(const Creature& c);
    static void showSpellEffect(int spell, const Creature& c);

    // The stored name, with " (?)" behind it while the item is shop stock of a kind the hero
    // has not learnt; none stays none.
    static std::optional<std::string> markedName(const Item& item, bool known);
    // The name of an unidentified item: "Cursed " in front once an inspected item shows its
    // curse, then the marked name when the hero knows the kind, else the kind word.
    static std::optional<std::string> unidentifiedName(const Item& item,
                                                       const std::optional<std::string>& marked,
                                                       bool known, const std::string& kindWord);
    // The price factor of a potency or mastery: 1, 1.2, 1.5, 1.9, 2.4 and 3.0 for 0 to 5; a
    // value outside that range is held to it.
    static double qualityFactor(int level);
    // A potency or mastery read from an element, held within 0 to 5: a level outside rolls no
    // dice and would make its effect last for ever. One outside is logged.
    static int checkLevelRead(const Item& item, const char* attribute, int level);
    // A price worked out in doubles, truncated toward zero and held within the int range so
    // that a damaged base cost cannot overflow.
    static int toCost(double value);
};

} // namespace quarn
