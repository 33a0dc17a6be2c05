/*
 * Builds a creature by copying another's abilities, level, knowledge, looks and four worn slots,
 * once, in the constructor. The tileset path is the one field added to Creature: it comes from the
 * source, is saved as an attribute and is checked when read back. The relation and spell queries
 * adjust the common Creature answers. The genie is made by a separate private constructor and
 * copies nobody.
 */
#include "creatures/Illusion.h"

#include "creatures/CreatureLock.h"
#include "creatures/Dialogue.h"
#include "creatures/Human.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "equipment/Equipment.h"
#include "equipment/Item.h"
#include "equipment/Weapon.h"
#include "knowledge/Spells.h"
#include "knowledge/Talents.h"
#include "util/Debugger.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

namespace quarn {

namespace {

constexpr const char* GENIE_DIALOGUE = "data/dialogues/evilGenie.xml";

} // namespace

// Built on the first call and shared by every caller after it, so a change to the genie is seen
// everywhere. Plain new is used because make_shared cannot reach the private constructor.
const std::shared_ptr<Illusion>& Illusion::EVIL_GENIE() {
    static const std::shared_ptr<Illusion> genie(new Illusion(std::string("Genie")));
    return genie;
}

Illusion::Illusion(const std::string& listedName) : Creature(std::string("illusion")) {
    setName(listedName);
    setDialogue(std::make_shared<Dialogue>(std::string(GENIE_DIALOGUE)));
}

Illusion::Illusion(Creature& source) : Creature(std::string("illusion")) {
    setName(std::string("Illusion"));
    setAbilities(source.getStrength(), source.getAgility(), source.getStamina(),
                 source.getCharisma());
    setLevel(source.getLevel());
    setHealth(1);
    adjustEnergy(getMaxEnergy() - getEnergy());
    setProperties(source.getProperties());
    setKnownSpells(source.getKnownSpells().getKnown());
    setKnownTalents(source.getKnownTalents().getKnown());
    setDeadened(false);
    setIllusion(true);
    setBaseColor(source.getBaseColor());
    setHairStyle(source.getHairStyle());
    setHairColor(source.getHairColor());
    setCloakColor(source.getCloakColor());
    setLightRadius(source.getBaseLightRadius());
    tileset = source.getTilesetImagePath();
    const bool hero = source.isHero();
    // Asks the likeness itself, so it has to come after setKnownTalents.
    if (hero && isTalentKnown(Talents::FOCUSED_CAST)) {
        setCaster(true);
        setRanged(true);
    }
    // A Monster answers with the item of its current turn's hand, and its off hand is always null,
    // so that slot then stays empty.
    const auto main = source.getMainHandItem();
    const std::pair<int, std::shared_ptr<Item>> worn[] = {
        {Equipment::PRI_MH, main},
        {Equipment::PRI_OH, source.getOffhandItem()},
        {Equipment::HELMET, source.getEquippedItem(Equipment::HELMET)},
        {Equipment::ARMOUR, source.getEquippedItem(Equipment::ARMOUR)},
    };
    for (const auto& [slot, item] : worn) {
        if (item) {
            // A duplicate keeps the static mark off the source's own item.
            auto copy = item->duplicate();
            copy->setStatic(true);
            setEquippedItem(slot, copy);
        }
    }
    const auto weapon = std::dynamic_pointer_cast<Weapon>(main);
    if (hero && weapon && weapon->isRanged()) {
        setRanged(true);
    }
}

Illusion::Illusion(const std::shared_ptr<XMLNode>& node) : Creature(std::string("illusion")) {
    fromXMLNode(node);
}

std::shared_ptr<Creature> Illusion::duplicate() const {
    // Picks the copy constructor, not the likeness one, so health and tileset carry over
    // unchanged.
    return std::make_shared<Illusion>(*this);
}

std::shared_ptr<XMLTree> Illusion::toXMLTree() const {
    CreatureLock guard(lock());
    auto tree = Creature::toXMLTree();
    if (tileset) {
        tree->getRoot()->addAttribute("tileset", tileset);
    }
    return tree;
}

void Illusion::fromXMLNode(const std::shared_ptr<XMLNode>& node) {
    Creature::fromXMLNode(node);
    if (!node) {
        return;
    }
    if (const auto path = node->getAttribute("tileset")) {
        if (Item::isSafeImagePath(*path)) {
            tileset = path;
        } else {
            // A refused path clears the tileset, while a missing attribute leaves it as it was.
            tileset = std::nullopt;
            Debugger::println("Illusion.fromXMLNode: refused the tileset path " + *path, 3);
        }
    }
}

bool Illusion::isFriendlyTowards(const std::shared_ptr<Creature>& other) const {
    return Creature::isFriendlyTowards(other) || sharesHeroAsFriend(other);
}

bool Illusion::isHostileTowards(const std::shared_ptr<Creature>& other) const {
    if (Creature::isHostileTowards(other)) {
        return true;
    }
    if (sparesFromHostility(other)) {
        return false;
    }
    // A covered face is hostile to bare-faced humans and the reverse; a null other fails the cast
    // and gives false.
    return dynamic_cast<const Human*>(other.get()) && other->isFaceCover() != isFaceCover();
}

bool Illusion::isSpellKnown(int bit) const {
    return bit != Spells::MIRROR_IMAGE && Creature::isSpellKnown(bit);
}

} // namespace quarn
