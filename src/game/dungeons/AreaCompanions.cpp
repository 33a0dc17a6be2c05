// The hero's friends following it from level to level, and whether the hero may take an exit
// or travel back to town.

#include "dungeons/Area.h"

#include "creatures/Creature.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "logic/Actions.h"
#include "logic/Target.h"
#include "util/ArrayUtils.h"

#include <algorithm>

namespace quarn {

namespace {

// Moves a leader's followers between levels and decides whether the hero may leave.
// transferFriendsFrom runs on the new level: it takes the followers out of the old one with
// removeFriends, clears the leader's list and sets them down with addFriends. The leader must
// already stand on the new level, or nobody is placed. isEnterPossible only asks about enemies in
// sight, while isTravelPossible judges the whole level.
constexpr int MAX_FRIEND_RADIUS = 3;

} // namespace

std::optional<std::vector<Area::CreaturePtr>> Area::removeFriends(const CreaturePtr& leader) {
    if (!leader) {
        return std::nullopt;
    }
    std::vector<CreaturePtr> taken;
    // The leader's list is only read here; clearing it is left to the caller. Friends that this
    // level does not know are skipped.
    for (int i = 0; i < leader->getFriendCount(); ++i) {
        auto follower = getCreature(leader->getFriend(i));
        if (!follower) {
            continue;
        }
        follower->setTarget(std::make_shared<Target>(leader));
        removeCreature(follower);
        taken.push_back(std::move(follower));
    }
    if (taken.empty()) {
        return std::nullopt;
    }
    return taken;
}

bool Area::transferFriendsFrom(const std::shared_ptr<Area>& old, const CreaturePtr& leader) {
    if (!old || !leader) {
        return false;
    }
    // Having nobody to move counts as success, whereas friends of whom none is found on the old
    // level give false below.
    if (leader->getFriendCount() == 0) {
        return true;
    }
    const auto taken = old->removeFriends(leader);
    // Friends on other levels (or nowhere) are dropped with the rest of the list.
    leader->removeAllFriends();
    if (!taken) {
        return false;
    }
    // Cells are handed out in the order of `taken`, which holds no null entries, so the number
    // placed is also the index of the first one left over. With five taken and three cells,
    // entries 3 and 4 lose their target.
    const int placed = addFriends(leader, *taken);
    // Those left without a cell are gone: they follow no one any more.
    for (std::size_t i = std::size_t(std::max(placed, 0)); i < taken->size(); ++i) {
        (*taken)[i]->setTarget(nullptr);
    }
    return placed == int(taken->size());
}

int Area::addFriends(const CreaturePtr& leader, const std::vector<CreaturePtr>& friends) {
    if (!leader || std::find(creatures.begin(), creatures.end(), leader) == creatures.end()) {
        return 0;
    }
    const auto level = shared_from_this();
    Path cells;
    // The radius grows only until there is a cell for each friend. If four friends find two cells
    // at radius 1 and six at radius 2, the search stops at 2; after radius 3 it makes do with what
    // it has.
    for (int radius = 1; radius <= MAX_FRIEND_RADIUS; ++radius) {
        cells = getLocationsWithinRadius(leader->getX(), leader->getY(), radius, true);
        if (cells.size() >= friends.size() && !cells.empty()) {
            break;
        }
    }
    if (cells.empty()) {
        return 0;
    }
    const auto order = ArrayUtils::getRandomizedArray(int(cells.size()));
    int placed = 0;
    for (std::size_t i = 0; i < friends.size() && i < cells.size(); ++i) {
        const auto& follower = friends[i];
        if (!follower) {
            continue;
        }
        const Location& cell = cells[std::size_t((*order)[i])];
        addCreature(follower, cell.x, cell.y);
        // Old ties are wiped first, so that those copied from the leader do not mix with them.
        follower->removeAllFriends();
        follower->removeAllEnemies();
        leader->copyFriendsToFriend(level, follower);
        leader->copyEnemiesToFriend(level, follower);
        follower->addFriend(leader, false);
        ++placed;
    }
    return placed;
}

bool Area::isEnterPossible() const {
    const std::shared_ptr<Creature> hero = Singletons::player;
    if (!hero || hero->isInvisible() || hero->isHidden()) {
        return true;
    }
    for (const auto& c : creatures) {
        if (!c || !c->isEnemy(hero) || c->isInvisible() || c->isHidden()) {
            continue;
        }
        // Sight is tested from both ends, and a clear line in either direction is enough to
        // refuse.
        if (lineOfSight(hero->getX(), hero->getY(), c->getX(), c->getY(), 1) ||
            lineOfSight(c->getX(), c->getY(), hero->getX(), hero->getY(), 1)) {
            return false;
        }
    }
    return true;
}

bool Area::isTravelPossible(bool pathNotNeeded) const {
    const std::shared_ptr<Creature> hero = Singletons::player;
    if (!hero) {
        return false;
    }
    // The snare rule asks the level by handle; this one is not handed over, only lent.
    const std::shared_ptr<Area> self(std::shared_ptr<Area>(), const_cast<Area*>(this));
    // `self` shares no ownership and has a use count of 0, so it must not be kept beyond this
    // call.
    if (Actions::isSnared(self, hero)) {
        return false;
    }
    for (const auto& c : creatures) {
        if (!c || c == hero) {
            continue;
        }
        // Distance and sight do not matter here, and hidden or invisible creatures count too.
        // Being dead only excuses a creature that is hostile without being an enemy.
        if (c->isEnemy(hero) || (!c->isDead() && c->isHostileTowards(hero))) {
            return false;
        }
    }
    // A single unknown floor cell is enough to refuse.
    for (int y = 0; y < totalHeight; ++y) {
        for (int x = 0; x < totalWidth; ++x) {
            if (isFloor(x, y) && !isKnown(x, y)) {
                return false;
            }
        }
    }
    // The flag waives only the route to the way up; all the checks above still apply.
    if (pathNotNeeded) {
        return true;
    }
    const auto up = getEntranceUp();
    if (!up) {
        return false;
    }
    // An empty path means no route below, so a hero already on the entrance is answered first.
    if (hero->isAt(up->x, up->y)) {
        return true;
    }
    return !getShortestPath(hero->getX(), hero->getY(), up->x, up->y, true, true, true).empty();
}

} // namespace quarn
