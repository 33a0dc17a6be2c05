/*
 * Lets the hero learn spells from tomes and describes a tome by how much the hero can tell about
 * it. consume first looks for a school mark the reader is literate in, then hands the hero to the
 * blessed, cursed or plain read, and its result tells the caller whether the tome is spent. The
 * spell is held as one bit, the same form as in the hero's word of known spells and in the school
 * masks.
 */
#include "equipment/Tome.h"

#include "creatures/CreatureEvent.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "defines/SoundDefines.h"
#include "equipment/ItemList.h"
#include "equipment/ItemNotices.h"
#include "knowledge/Spells.h"
#include "knowledge/Talents.h"
#include "logic/Dice.h"
#include "util/BitDefines.h"
#include "xml/XMLNode.h"

namespace quarn {

namespace {

// The school marks in the order they are looked at, each with its literacy and its ten spell
// bits: celestial 0 to 9, draconic 10 to 19, infernal 20 to 29.
constexpr int SCHOOL_BITS = (1 << 10) - 1;
// getDesc and readableSchool both stop at the first match, so the order of the rows decides
// between several marks. The draconic mask is 1023 << 10 = 1047552, which covers bits 10 to 19.
constexpr struct {
    int mark;
    int talent;
    int spells;
    const char* name;
} SCHOOLS[] = {{Tome::CELESTIAL, Talents::LITERACY_CELESTIAL, SCHOOL_BITS, "celestial"},
               {Tome::DRACONIC, Talents::LITERACY_DRACONIC, SCHOOL_BITS << 10, "draconic"},
               {Tome::INFERNAL, Talents::LITERACY_INFERNAL, SCHOOL_BITS << 20, "infernal"}};

} // namespace

Tome::Tome() : Item("tome") {}

Tome::Tome(const std::shared_ptr<XMLNode>& node) : Tome() {
    fromXMLNode(node);
}

Item::Ptr Tome::duplicate() const {
    return std::make_shared<Tome>(*this);
}

void Tome::setSpell(int spell) {
    std::lock_guard guard(lock());
    spell_ = spell;
}

bool Tome::isSpellKnownByHero() const {
    auto hero = ItemNotices::hero();
    return hero && hero->isSpellKnown(spell_);
}

std::optional<std::string> Tome::nameAs(bool identified) const {
    const bool known = isSpellKnownByHero();
    const auto marked = ItemNotices::markedName(*this, known);
    if (!identified) {
        return ItemNotices::unidentifiedName(*this, marked, known, "Tome");
    }
    return blessingPrefixed(*this, marked);
}

std::optional<std::string> Tome::getName() const {
    return nameAs(isIdentified());
}

std::optional<std::string> Tome::getIdentifiedName() const {
    return nameAs(true);
}

// The checks run from the surest knowledge to the least: identified, spell already known, school
// mark recognised, nothing. A blessing or curse is told only for an identified tome.
std::optional<std::string> Tome::getDesc() const {
    auto hero = ItemNotices::hero();
    if (!hero) {
        return std::nullopt;
    }
    const std::string spell = Spells::getName(spell_).value_or("");
    if (isIdentified()) {
        if (isBlessed()) {
            return "You have identified this tome to be blessed and that it contains the " + spell +
                   " spell.";
        }
        if (isCursed()) {
            return "You have identified this tome to be cursed and that it contains the " + spell +
                   " spell.";
        }
        return "You have identified this tome and know that it contains the " + spell + " spell.";
    }
    if (hero->isSpellKnown(spell_)) {
        return "You know that this tome contains the " + spell +
               " spell but it has not been properly identified.";
    }
    for (const auto& school : SCHOOLS) {
        if (getProperty(school.mark) && hero->isTalentKnown(school.talent)) {
            return "You recognize the " + std::string(school.name) +
                   " symbol on the tome. You may want to identify it before reading though.";
        }
    }
    return std::string("This tome appears to be written in some unknown language.");
}

int Tome::readableSchool(const Creature& reader) const {
    // A tome marked with more than one school is read with any of their literacies.
    for (const auto& school : SCHOOLS) {
        // Mark and literacy must belong to the same school. A tome marked celestial and draconic,
        // held by a reader with draconic literacy alone, skips the first row and yields bits 10 to
        // 19.
        if (getProperty(school.mark) && reader.isTalentKnown(school.talent)) {
            return school.spells;
        }
    }
    return 0;
}

bool Tome::consume(const std::shared_ptr<Creature>& reader) {
    if (!reader) {
        return false;
    }
    const bool hero = ItemNotices::isHero(reader.get());
    const int school = readableSchool(*reader);
    // 0 can stand for unreadable because no school has an empty mask.
    if (school == 0) {
        if (hero) {
            ItemNotices::println("You browse through the tome and look for pretty pictures.");
            SoundDefines::playDefaultClickSound();
        }
        return false;
    }
    if (!hero) {
        return true;
    }
    auto player = ItemNotices::hero();
    // A cursed tome gets past this check even when its spell is known, so the curse still strikes;
    // one that is not cursed is kept.
    if (player->isSpellKnown(spell_) && !isCursed()) {
        ItemNotices::println(player->isFemale()
                                 ? "You open the tome at the bookmark and check out the nine "
                                   "inch males."
                                 : "You open the tome at the bookmark and check out the ladies. "
                                   "Ooh la la!");
        SoundDefines::playDefaultClickSound();
        return false;
    }
    // Printed before the read, because readBlessed clears the blessing and sets the identified
    // flag, which would change both the choice of line and the name.
    ItemNotices::println(isIdentified()
                             ? "You begin to read " + getPrefixedName(false).value_or("") + "."
                             : std::string("You begin to read an unknown tome."));
    bool usedUp = true;
    if (isBlessed()) {
        readBlessed(*player, school, usedUp);
    } else if (isCursed()) {
        readCursed(*player);
    } else {
        readPlain(*player);
    }
    return usedUp;
}

void Tome::learn(Player& hero, int spell) const {
    hero.setTomeKnown(spell, true);
    hero.setSpellKnown(spell, true);
}

void Tome::readBlessed(Player& hero, int school, bool& usedUp) {
    setBlessed(false);
    setIdentified(true);
    // Learned before the draw below, so this spell already counts as known and cannot come up
    // again as the extra one.
    learn(hero, spell_);
    ItemNotices::println("You finish reading the tome and learn how to cast " +
                         Spells::getLowerCaseName(spell_).value_or("") + ".");
    ItemNotices::showSpellEffect(spell_, hero);
    // Spells of the other schools are marked as taken, so the draw can land only on an unlearned
    // spell of this school. In a celestial read, a hero who knows bits 0 to 8 leaves bit 9 as the
    // one zero.
    const int outside = ~school & ((1 << Spells::ENTRIES) - 1);
    const int index =
        BitDefines::getRandomZeroBit(hero.getKnownSpells().getKnown() | outside, Spells::ENTRIES);
    // The blessing is already gone here, so a later read by a hero who still knows the spell ends
    // at the bookmark in consume.
    if (index < 0) {
        // The school is complete: the tome keeps its pages for another read.
        usedUp = false;
        return;
    }
    const int extra = BitDefines::BITS[static_cast<std::size_t>(index)];
    learn(hero, extra);
    ItemNotices::println("You browse the appendix and also learn how to cast " +
                         Spells::getLowerCaseName(extra).value_or("") + ".");
}

void Tome::readCursed(Player& hero) {
    ItemNotices::showMiscastEffect(hero);
    ItemNotices::println("The tome glows brightly for a second and turns to dust.");
    // The forgetting is done on a separate Spells object and stored back only if an entry was
    // removed; otherwise the hero is confused instead.
    Spells known(hero.getKnownSpells().getKnown());
    if (known.forgetRandomEntry()) {
        hero.setKnownSpells(known.getKnown());
        ItemNotices::println("You finish reading the tome and you forget something.");
        for (int old = 0; old < 3; ++old) {
            hero.processCreatureEvent(CreatureEvent(CreatureEvent::SPELL_FORGOTTEN, &hero, old));
        }
        return;
    }
    ItemNotices::println("You finish reading the tome and you forget how to walk straight.");
    // 5D6 gives 5 to 30, so the value passed runs from 50 to 300 in steps of ten.
    hero.getEffects()->addStatusEffect(Effects::CONFUSED, 10 * Dice::roll("5D6"), 5, hero.getID());
}

void Tome::readPlain(Player& hero) {
    learn(hero, spell_);
    ItemNotices::println("The tome glows brightly for a second and turns to dust.");
    ItemNotices::println("You finish reading the tome and learn how to cast " +
                         Spells::getLowerCaseName(spell_).value_or("") + ".");
    ItemNotices::showSpellEffect(spell_, hero);
}

void Tome::writeKind(XMLNode& node) const {
    writeInt(node, "spell", spell_);
}

void Tome::readKind(const XMLNode& node) {
    readInt(node, "spell", spell_);
}

std::shared_ptr<XMLTree> Tome::createTomeList() {
    return ItemList::readOrBuild("data/tomes.xml", "Tome list", 2, [] {
        // These are the property marks, not the spell mask of the same name above. i / 10 picks
        // one: index 14 gives 1, DRACONIC, in step with bits 10 to 19 in SCHOOLS. Spells::ENTRIES
        // must stay at 30 or less, or the lookup runs past the array.
        static constexpr int SCHOOL_BITS[] = {CELESTIAL, DRACONIC, INFERNAL};
        std::vector<Item::Ptr> rows;
        for (int i = 0; i < Spells::ENTRIES; ++i) {
            const int spell = BitDefines::BITS[static_cast<std::size_t>(i)];
            auto item = std::make_shared<Tome>();
            item->setName("Tome of " + Spells::getName(spell).value_or(""));
            item->setSize(2, 2);
            item->setBaseCost(Spells::getBaseCost(spell));
            // Adding works as a bitwise or only while the three flags are different bits.
            item->setProperties(BURNABLE + READABLE + SCHOOL_BITS[i / 10]);
            item->setProbability(Spells::getProbability(spell));
            item->setSpell(spell);
            rows.push_back(item);
        }
        return rows;
    });
}

} // namespace quarn
