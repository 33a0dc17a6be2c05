// The three ways the game asks for a new creature: by a draw weighted by the hero's level, by
// the name of a list row, and by kind; and the creature of a saved element.

#include "creatures/Creature.h"

#include "creatures/Beast.h"
#include "creatures/Boss.h"
#include "creatures/CreatureList.h"
#include "creatures/Daemon.h"
#include "creatures/Human.h"
#include "creatures/Illusion.h"
#include "creatures/King.h"
#include "creatures/Monster.h"
#include "creatures/Orc.h"
#include "creatures/Player.h"
#include "creatures/Undead.h"
#include "defines/Singletons.h"
#include "util/Random.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <array>
#include <cstdint>

namespace quarn {

namespace {

// Must match the name attribute of a list row exactly, since createNamedCreature() finds it by
// that text.
constexpr const char* SNAIL = "Giant snail";

// The kinds by list index: a random row, and the row of a name.
struct KindMaker {
    std::shared_ptr<Creature> (*random)();
    std::shared_ptr<Creature> (*named)(const std::string& name);
};

// The lambdas capture nothing, which is what lets them convert to the plain function pointers of
// KindMaker.
template <typename Kind>
KindMaker makerOf() {
    return {[]() -> std::shared_ptr<Creature> { return std::make_shared<Kind>(); },
            [](const std::string& name) -> std::shared_ptr<Creature> {
                return std::make_shared<Kind>(name);
            }};
}

// The position here is the list index that CreatureList::kinds() and getCreatureListData() are
// asked with, so the order must agree with theirs. The table is built on first use.
const std::array<KindMaker, Creature::CREATURE_TYPES>& makers() {
    static const std::array<KindMaker, Creature::CREATURE_TYPES> table = {
        makerOf<Beast>(), makerOf<Human>(),   makerOf<Daemon>(), makerOf<Undead>(),
        makerOf<Orc>(),   makerOf<Monster>(), makerOf<Boss>()};
    return table;
}

// The kind weights of the three hero-level bands, in the order the draw walks them.
struct SubClass {
    const char* kind;
    std::array<int, 3> weights;
};
// The columns are hero levels below 5, 5 to 9, and 10 up, with totals of 27, 37 and 54. A weight
// of 0 keeps a kind out of that band's draw, so monsters can come only in the last one, with a
// chance of 1 in 54.
constexpr std::array<SubClass, 9> SUB_CLASSES = {{{"beast", {21, 17, 13}},
                                                  {"human", {3, 7, 13}},
                                                  {"daemon", {0, 3, 7}},
                                                  {"undead", {0, 3, 7}},
                                                  {"orc", {3, 7, 13}},
                                                  {"monster", {0, 0, 1}},
                                                  {"boss", {0, 0, 0}},
                                                  {"illusion", {0, 0, 0}},
                                                  {"king", {0, 0, 0}}}};

// At low hero levels most random creatures are the harmless snail.
bool drawsSnail(int heroLevel) {
    // Each test makes its own draw, so low levels get several chances. At level 1 the snail is
    // missed with 0.4 * 0.6 * 0.8 = 0.192, giving about 81 percent snails; levels 2 and 3 give 52
    // percent, levels 4 and 5 give 20 percent.
    if (heroLevel == 1 && Random::uniform() < 0.6) {
        return true;
    }
    if (heroLevel <= 3 && Random::uniform() < 0.4) {
        return true;
    }
    return heroLevel <= 5 && Random::uniform() < 0.2;
}

int bandOf(int heroLevel) {
    return heroLevel >= 10 ? 2 : heroLevel >= 5 ? 1 : 0;
}

} // namespace

// Without a hero the level counts as 1, which picks the first band, but the snail draw is skipped.
std::shared_ptr<Creature> Creature::createRandomCreature() {
    const auto hero = Singletons::player;
    const int heroLevel = hero ? hero->getLevel() : 1;
    if (hero && drawsSnail(heroLevel)) {
        return createNamedCreature(std::string(SNAIL));
    }
    const int band = bandOf(heroLevel);
    std::int64_t total = 0;
    for (const auto& row : SUB_CLASSES) {
        total += row.weights[std::size_t(band)];
    }
    // A whole number from 0 to total - 1, compared with the running sum of weights. In the first
    // band 0 to 20 gives a beast, 21 to 23 a human and 24 to 26 an orc; daemon and undead add 0 to
    // the sum and are passed over.
    const auto r = std::int64_t(Random::uniform() * double(total));
    std::int64_t sum = 0;
    for (const auto& row : SUB_CLASSES) {
        const int weight = row.weights[std::size_t(band)];
        if (r < sum + weight) {
            return createSubClass(std::string(row.kind));
        }
        sum += weight;
    }
    return nullptr;
}

// The word must equal one of the list kinds exactly; no word or an unknown one gives null.
std::shared_ptr<Creature> Creature::createSubClass(const std::optional<std::string>& kind) {
    if (!kind) {
        return nullptr;
    }
    for (int index = 0; index < CREATURE_TYPES; ++index) {
        if (*kind == CreatureList::kinds()[std::size_t(index)].word) {
            return makers()[std::size_t(index)].random();
        }
    }
    return nullptr;
}

// Searches the lists in index order and takes the first that holds the name, so a name found in
// two lists makes the earlier kind. A list that is absent or has no root is passed over.
std::shared_ptr<Creature> Creature::createNamedCreature(const std::optional<std::string>& name) {
    if (!name) {
        return nullptr;
    }
    for (int index = 0; index < CREATURE_TYPES; ++index) {
        const auto data = getCreatureListData(index);
        const auto root = data ? data->getRoot() : nullptr;
        if (root && root->findChildByAttribute("name", *name)) {
            return makers()[std::size_t(index)].named(*name);
        }
    }
    return nullptr;
}

// The element's tag picks the class, and the class reads the rest from the element. Illusion and
// king are handled here although makers() has no entry for them. An unknown tag gives null, so
// callers must test the result.
std::shared_ptr<Creature> Creature::createSubClass(const std::shared_ptr<XMLNode>& element) {
    if (!element) {
        return nullptr;
    }
    const std::string& kind = element->getName();
    if (kind == "beast") {
        return std::make_shared<Beast>(element);
    }
    if (kind == "human") {
        return std::make_shared<Human>(element);
    }
    if (kind == "daemon") {
        return std::make_shared<Daemon>(element);
    }
    if (kind == "undead") {
        return std::make_shared<Undead>(element);
    }
    if (kind == "orc") {
        return std::make_shared<Orc>(element);
    }
    if (kind == "monster") {
        return std::make_shared<Monster>(element);
    }
    if (kind == "boss") {
        return std::make_shared<Boss>(element);
    }
    if (kind == "illusion") {
        return std::make_shared<Illusion>(element);
    }
    if (kind == "king") {
        // A king is made through its own create() and not by make_shared like the others.
        return King::create(element);
    }
    return nullptr;
}

} // namespace quarn
