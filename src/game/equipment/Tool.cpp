/*
 * Keeps a tool identified from construction on and stores a sub type in four bits of its property
 * word. For the black soul gem the sub type is the soul it holds: setRandomSoulType draws one and
 * getName turns it into a name.
 */
#include "equipment/Tool.h"

#include "equipment/ItemList.h"
#include "util/Random.h"

#include <algorithm>
#include <array>

namespace quarn {

namespace {

// Compared with the stored name, so it must match the row in TOOL_ROWS letter for letter.
constexpr const char* BLACK_SOUL_GEM = "Black Soul Gem";
constexpr int SUB_TYPE_SHIFT = 25;
constexpr int MAX_SUB_TYPE = 15;

// Follows the order of the SOUL_OF_ constants, since getName uses the soul number minus 1 as
// index.
const std::array<const char*, Tool::SOUL_TYPES> SOUL_GEM_NAMES = {
    "Soul Gem of Agony",  "Soul Gem of Envy", "Soul Gem of Gluttony", "Soul Gem of Greed",
    "Soul Gem of Hunger", "Soul Gem of Lust", "Soul Gem of Pride",    "Soul Gem of Sloth",
    "Soul Gem of Thirst", "Soul Gem of Wrath"};

} // namespace

Tool::Tool() : Item("tool") {
    setIdentified(true);
}

Tool::Tool(const std::shared_ptr<XMLNode>& node) : Tool() {
    fromXMLNode(node);
    // Repeated after loading, so that a node saved without the flag still gives an identified
    // tool.
    setIdentified(true);
}

Item::Ptr Tool::duplicate() const {
    return std::make_shared<Tool>(*this);
}

void Tool::setSubType(int subType) {
    const int kept = std::clamp(subType, 0, MAX_SUB_TYPE);
    std::lock_guard guard(lock());
    // The old bits are cleared first, or two numbers would mix: 4 stored over 1 would read as 5. A
    // 4 becomes 4 << 25 = 134217728.
    setProperties((getProperties() & ~SUB_TYPE_MASK) | (kept << SUB_TYPE_SHIFT));
}

void Tool::setRandomSoulType() {
    if (getStoredName() != BLACK_SOUL_GEM) {
        return;
    }
    // With uniform from 0 to below 1 the result is 1 to 10: 0.37 gives 3 + 1 = 4, the soul of
    // greed.
    setSubType(static_cast<int>(Random::uniform() * SOUL_TYPES) + FIRST_SOUL_TYPE);
}

std::optional<std::string> Tool::getName() const {
    const int soul = getSubType();
    // A sub type of 0, or of 11 to 15, names no soul and leaves the stored name.
    if (getStoredName() == BLACK_SOUL_GEM && soul >= FIRST_SOUL_TYPE && soul <= LAST_SOUL_TYPE) {
        return SOUL_GEM_NAMES[static_cast<std::size_t>(soul - FIRST_SOUL_TYPE)];
    }
    return getStoredName();
}

namespace {

struct ToolRow {
    const char* name;
    const char* desc;
    int width, height;
    const char* image;
};

const ToolRow TOOL_ROWS[] = {
    {"Soul Gem",
     "These gems are said to contain the souls of innocent victims but in reality there is no such "
     "thing as innocent...",
     1, 1, "tools/soulGem.png"},
    {"Black Soul Gem",
     "These gems are said to contain the souls of innocent victims but this one doesn't seem all "
     "that innocent...",
     1, 1, "tools/blackSoulGem.png"},
    {"Bear Trap", "A trap master can arm this without losing too many fingers.", 2, 2,
     "tools/bearTrap.png"},
    {"Magic Trap", "A trap master can arm this without getting burnt in the process.", 2, 2,
     "tools/magicTrap.png"},
    {"Crown",
     "Fits perfectly on the head of a King that wants to rule his people with an iron fist.", 2, 2,
     "tools/crown.png"},
};

} // namespace

std::shared_ptr<XMLTree> Tool::createToolList() {
    return ItemList::readOrBuild("data/tools.xml", "Tool list", 0, [] {
        std::vector<Item::Ptr> rows;
        for (const auto& row : TOOL_ROWS) {
            auto item = std::make_shared<Tool>();
            // The two zeros are the base cost and the probability.
            ItemList::applyRow(
                *item, {row.name, row.desc, row.width, row.height, 0, IDENTIFIED, 0, row.image});
            rows.push_back(item);
        }
        return rows;
    });
}

} // namespace quarn
