// The sentences for what lies on a cell, as the hero steps onto it or looks at it, and the
// short names of what a missile or a spell hits there.

#include "dungeons/Area.h"

#include "creatures/Creature.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "dungeons/Tile.h"
#include "equipment/Item.h"

#include <string_view>

namespace quarn {

namespace {

// Picks one sentence for a cell from its corpse, feature and items, without changing the level.
// onEntry and onLook fetch the tile, the top item and the item count; a feature's sentence is
// extended by joinFeatureAndItems, and without one describeItems speaks for the items alone. onHit
// and onTheHit return a bare noun phrase and fall back to wall or floor.
constexpr std::string_view YOU_SEE = "You see";
constexpr int MANY_ITEMS = 5;

bool startsWithYouSee(const std::optional<std::string>& text) {
    return text && text->compare(0, YOU_SEE.size(), YOU_SEE) == 0;
}

// The feature's sentence cut at `cut` and joined with the items on the cell; `end` closes it
// (" here." or ".").
std::string joinFeatureAndItems(const std::string& text, std::size_t cut, int count,
                                const std::optional<std::string>& topItemText,
                                const std::string& end) {
    const std::string head = text.substr(0, cut);
    // Counts above five become "several", so the lookup in NUMBERS below is reached only with 2 to
    // 5.
    if (count > MANY_ITEMS) {
        return head + " and several items" + end;
    }
    if (count >= 2) {
        return head + " and " + Area::NUMBERS[std::size_t(count)] + " items" + end;
    }
    // With one item its own sentence is spliced in without "You see": "You see a well here." and
    // "You see a sword here." give "You see a well and a sword here." The item's text brings its
    // own ending, so `end` is not added.
    if (startsWithYouSee(topItemText)) {
        return head + " and" + topItemText->substr(YOU_SEE.size());
    }
    return text;
}

// The top item with the others counted; `single` is its own sentence for a lone item.
std::optional<std::string> describeItems(const Item& top, int count,
                                         const std::optional<std::string>& single,
                                         const std::string& end) {
    const std::string name = top.getPrefixedName(false).value_or("null");
    // `count` includes the top item, which is already named. Five items therefore look up
    // NUMBERS[4], and six are the first to read "several other items".
    if (count > MANY_ITEMS) {
        return "You see " + name + " and several other items" + end;
    }
    if (count >= 3) {
        return "You see " + name + " and " + Area::NUMBERS[std::size_t(count - 1)] +
               " other items" + end;
    }
    if (count == 2) {
        return "You see " + name + " and one other item" + end;
    }
    return single;
}

bool heroIsBlinded() {
    return Singletons::player && Singletons::player->isBlinded();
}

} // namespace

std::optional<std::string> Area::onEntry(int x, int y) const {
    const bool blinded = heroIsBlinded();
    // A corpse takes precedence: neither the feature nor the items are mentioned while one lies
    // here.
    if (const auto corpse = getDeadCreature(x, y)) {
        if (blinded) {
            return std::string("You step on something that feels like a corpse.");
        }
        return "You see " + corpse->getPrefixedName(false).value_or("null") + " here.";
    }
    const auto tile = getTile(x, y);
    // A blinded hero gets the tile's own entry text at most, and items go unmentioned.
    if (blinded) {
        return tile ? tile->onEntry() : std::nullopt;
    }
    const auto top = getTopItem(x, y);
    const int count = getItemCountAt(x, y);
    if (tile) {
        if (const auto text = tile->onEntry()) {
            // The cut drops the ending so that items can be put before it. A sentence without "
            // here." is returned whole, even if items lie on the cell.
            const auto cut = text->rfind(" here.");
            if (cut == std::string::npos) {
                return text;
            }
            return joinFeatureAndItems(*text, cut, count, top ? top->onEntry() : std::nullopt,
                                       " here.");
        }
    }
    if (top) {
        return describeItems(*top, count, top->onEntry(), " here.");
    }
    return std::nullopt;
}

std::optional<std::string> Area::onLook(int x, int y) const {
    const auto tile = getTile(x, y);
    const auto top = getTopItem(x, y);
    const int count = getItemCountAt(x, y);
    // An invisible tile is still described if it has an image index other than -1.
    if (tile && (tile->isVisible() || tile->getImageIndex() != -1)) {
        if (const auto text = tile->onLook()) {
            const auto cut = text->rfind('.');
            if (cut == std::string::npos) {
                return text;
            }
            return joinFeatureAndItems(*text, cut, count, top ? top->onLook() : std::nullopt, ".");
        }
    }
    if (top) {
        return describeItems(*top, count, top->onLook(), ".");
    }
    return std::nullopt;
}

std::optional<std::string> Area::onHit(int x, int y) const {
    // Positions off the level count as wall, and are answered before the tile and wall lookups see
    // them.
    if (!contains(x, y)) {
        return std::string("a wall");
    }
    const auto tile = getTile(x, y);
    // An invisible tile is not named; the hit reads as plain wall or floor.
    if (tile && tile->isVisible()) {
        return tile->getPrefixedName(false);
    }
    return std::string(isWall(x, y) ? "a wall" : "a floor");
}

std::optional<std::string> Area::onTheHit(int x, int y) const {
    if (!contains(x, y)) {
        return std::string("the wall");
    }
    const auto tile = getTile(x, y);
    if (tile && tile->isVisible()) {
        return tile->getTheName(false);
    }
    return std::string(isWall(x, y) ? "the wall" : "the floor");
}

} // namespace quarn
