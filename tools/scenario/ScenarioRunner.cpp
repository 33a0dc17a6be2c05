/*
 * Plays a parsed script against the real game rules and writes down what the combat log says. run
 * installs the global singletons, builds the level with the hero, places the other things and then
 * either passes each command through play or leaves the whole script to playTurns. In play, act
 * carries out a command and endTurn closes the turn, while handOver supplies items without a turn.
 * The level, hero, view and log are shared by all these steps, so none of them can work before run
 * has set them up.
 */
#include "ScenarioRunner.h"

#include "animations/CombatLogAnimation.h"
#include "animations/MoveAnimation.h"
#include "creatures/Creature.h"
#include "creatures/Player.h"
#include "defines/KeyConfig.h"
#include "defines/Singletons.h"
#include "dungeons/Area.h"
#include "equipment/Equipment.h"
#include "equipment/Item.h"
#include "equipment/ItemArray.h"
#include "equipment/Stackable.h"
#include "gfx/animations/LabelAnimation.h"
#include "logic/Actions.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include "ScenarioChecks.h"
#include "ScenarioTurnStates.h"
#include "ScenarioView.h"
#include "TranscriptLog.h"

#include <vector>

namespace quarn::scenario {

namespace {

// Only the four straight directions have a jump; a diagonal such as "ne" gives none, which act
// turns into an error.
std::optional<int> jumpOf(const std::string& direction) {
    if (direction == "n") {
        return Actions::NORTH;
    }
    if (direction == "s") {
        return Actions::SOUTH;
    }
    if (direction == "e") {
        return Actions::EAST;
    }
    if (direction == "w") {
        return Actions::WEST;
    }
    return std::nullopt;
}

std::string lineError(int line, const std::string& message) {
    return ScenarioScript::Error{line, message}.toString();
}

// Builds the tree the level reader takes: the rows first, then one "props" node for each cell with
// properties. There are always MAX_CELLS rows, so a script that draws 10 of the 31 gets 21 rows
// with empty data after them.
std::shared_ptr<XMLTree> mapTree(const ScenarioScript& script) {
    auto root = XMLNode::create("map");
    root->addAttribute("width", std::to_string(ScenarioScript::MAX_CELLS));
    root->addAttribute("height", std::to_string(ScenarioScript::MAX_CELLS));
    root->addAttribute("random", std::string("false"));
    for (int y = 0; y < ScenarioScript::MAX_CELLS; ++y) {
        auto row = XMLNode::create("row");
        row->addAttribute("data", std::size_t(y) < script.rows.size() ? script.rows[std::size_t(y)]
                                                                      : std::string());
        root->addChild(row);
    }
    for (const auto& cell : script.cells) {
        auto props = XMLNode::create("props");
        props->addAttribute("x", std::to_string(cell.x));
        props->addAttribute("y", std::to_string(cell.y));
        for (const auto& [key, value] : cell.properties) {
            props->addAttribute(key, value);
        }
        root->addChild(props);
    }
    return XMLTree::create(root);
}

// A fresh item of the lists' name with the count (a stack's size); none for an unknown name or
// a count that the item cannot hold.
std::shared_ptr<Item> makeItem(const std::string& name, int count) {
    auto item = Item::createItem(name);
    // The created item must carry the very name asked for; an item that comes back under another
    // name counts as unknown.
    if (!item || item->getStoredName() != name) {
        return nullptr;
    }
    auto* stack = dynamic_cast<Stackable*>(item.get());
    if (stack) {
        stack->setItemCount(count);
    }
    // The count is read back instead of assumed. A stack that did not take the full number fails
    // here, and so does a single piece asked for with a count of 2, since it counts as 1.
    if ((stack ? stack->getItemCount() : 1) != count) {
        return nullptr;
    }
    return item;
}

} // namespace

ScenarioRunner::ScenarioRunner(ScenarioScript source, Options chosen)
    : script(std::move(source)), options(chosen), log(std::make_shared<TranscriptLog>()) {}

// The singletons are global, so only one runner may be alive at a time: destroying one empties
// them for everybody. The turn states are released first, while the singletons still exist.
ScenarioRunner::~ScenarioRunner() {
    states.reset();
    Singletons::player.reset();
    Singletons::gameAnimation.reset();
    Singletons::combatLog.reset();
    Singletons::keyConfig.reset();
}

bool ScenarioRunner::run(std::ostream& transcript, std::string& error) {
    // The singletons must be in place before buildLevel and placeThings, which already run game
    // code that may log or animate.
    Singletons::keyConfig = std::make_shared<KeyConfig>();
    Singletons::combatLog = log;
    // A view that shows nothing and ends every animation at once, as the rules expect of it.
    view = std::make_shared<ScenarioView>();
    Singletons::gameAnimation = view;
    if (!buildLevel(error) || !placeThings(error)) {
        return false;
    }
    view->setLevel(level);
    // Placing the creatures is no part of the story.
    log->take();
    if (options.turns) {
        return playTurns(transcript, error);
    }
    for (const auto& command : script.commands) {
        transcript << "> " << command.text << '\n';
        // The log is written out before the result is looked at, so the transcript of a failed run
        // still shows the last command and the lines it caused.
        const bool played = play(command, error);
        for (const auto& line : log->take()) {
            transcript << line << '\n';
        }
        if (!played) {
            return false;
        }
    }
    return true;
}

bool ScenarioRunner::buildLevel(std::string& error) {
    level = Area::createAreaFromData(mapTree(script), false, false);
    if (!level || level->getWidth() != 1 || level->getHeight() != 1) {
        error = lineError(0, "the map could not be read");
        return false;
    }
    hero = Player::create();
    // The lines that name the hero, as the player's own hero has a name.
    hero->setName(std::string("Tamsin"));
    if (script.heroAbilities) {
        const auto& a = *script.heroAbilities;
        hero->setAbilities(a[0], a[1], a[2], a[3]);
        // Health is raised only after the abilities are set, so that the hero starts at the
        // maximum that goes with them.
        hero->setHealth(hero->getMaxHealth());
    }
    // The parser refuses a script without a hero, so the position can be read without a test.
    const auto [x, y] = *script.hero;
    if (!level->isPassable(x, y) || level->getCreature(x, y)) {
        error = lineError(script.heroLine, "the hero's cell " + std::to_string(x) + ", " +
                                               std::to_string(y) + " is not free floor");
        return false;
    }
    level->addCreature(hero, x, y);
    return true;
}

bool ScenarioRunner::placeThings(std::string& error) {
    using Place = ScenarioScript::Thing::Place;
    // Things are placed in script order, after the hero. When two creatures claim one cell, the
    // later line is the one reported, and a creature on the hero's cell fails the same way.
    for (const auto& thing : script.things) {
        if (thing.place == Place::Creature) {
            auto creature = Creature::createNamedCreature(thing.name);
            // A creature without health is treated like a missing one: both mean that the name is
            // unknown.
            if (!creature || creature->getHealth() <= 0) {
                error = lineError(thing.line, "no creature list knows \"" + thing.name + "\"");
                return false;
            }
            if (!level->isPassable(thing.x, thing.y) || level->getCreature(thing.x, thing.y)) {
                error = lineError(thing.line, "\"" + thing.name + "\" has no free floor at " +
                                                  std::to_string(thing.x) + ", " +
                                                  std::to_string(thing.y));
                return false;
            }
            level->addCreature(creature, thing.x, thing.y);
            continue;
        }
        auto item = makeItem(thing.name, thing.count);
        if (!item) {
            error = lineError(
                thing.line,
                "no item list knows \"" + thing.name + "\"" +
                    (thing.count != 1 ? " in a stack of " + std::to_string(thing.count) : ""));
            return false;
        }
        level->addItem(item, thing.x, thing.y);
    }
    return true;
}

// Compares stored names and returns the first match in pack order, so of two items with one name
// the earlier is taken. Null means that the pack has none.
std::shared_ptr<Item> ScenarioRunner::carried(const std::string& name) const {
    const auto& pack = *hero->getItemArray();
    for (int i = 0; i < pack.getItemCount(); ++i) {
        auto item = pack.getItem(i);
        if (item && item->getStoredName() == name) {
            return item;
        }
    }
    return nullptr;
}

// Searches the body slots from 0 upwards, so an item name worn twice, such as a ring on each hand,
// gives the one in the lower slot.
std::shared_ptr<Item> ScenarioRunner::worn(const std::string& name) const {
    for (int slot = 0; slot < Equipment::SLOTS; ++slot) {
        auto item = hero->getEquipment()->getItem(slot);
        if (item && item->getStoredName() == name) {
            return item;
        }
    }
    return nullptr;
}

std::shared_ptr<Item> ScenarioRunner::underfoot(const std::string& name) const {
    for (const auto& item : level->getItems(hero->getX(), hero->getY())) {
        if (item->getStoredName() == name) {
            return item;
        }
    }
    return nullptr;
}

bool ScenarioRunner::play(const ScenarioScript::Command& command, std::string& error) {
    if (command.verb == "pack" || command.verb == "wear" || command.verb == "fill") {
        return handOver(command, error);
    }
    // Each repeat is a turn of its own. For "step e 3" the loop runs act, endTurn, act, endTurn,
    // act, and the endTurn after the branches closes the third turn. A hero who dies on the way
    // takes no further steps. The result of act is ignored because it cannot fail for these two
    // verbs.
    if (command.verb == "step" || command.verb == "rest") {
        for (int i = 0; i < command.times && !hero->isDead(); ++i) {
            if (i > 0) {
                endTurn();
            }
            act(command, error);
        }
    } else if (!act(command, error)) {
        return false;
    }
    endTurn();
    return true;
}

bool ScenarioRunner::act(const ScenarioScript::Command& command, std::string& error) {
    const std::string& verb = command.verb;
    // Sets the error and returns false, so a branch can report an absent item and leave in one
    // statement.
    auto missing = [&](const char* where) {
        error = lineError(command.line, "no \"" + command.name + "\" " + where);
        return false;
    };
    if (verb == "equip") {
        auto item = carried(command.name);
        if (!item) {
            return missing("in the hero's pack");
        }
        Actions::equipItem(level, hero, item, command.offHand);
    } else if (verb == "unequip") {
        auto item = worn(command.name);
        if (!item) {
            return missing("worn by the hero");
        }
        Actions::unequipItem(level, hero, item);
    } else if (verb == "drop") {
        auto item = carried(command.name);
        // The pack is searched before the body, so a spare is dropped before the piece of the same
        // name that the hero wears.
        item = item ? item : worn(command.name);
        if (!item) {
            return missing("carried by the hero");
        }
        Actions::dropItem(level, hero, item);
    } else if (verb == "loot") {
        auto item = underfoot(command.name);
        if (!item) {
            return missing("on the hero's cell");
        }
        Actions::lootItem(level, hero, item);
    } else if (verb == "use") {
        auto item = carried(command.name);
        if (!item) {
            return missing("in the hero's pack");
        }
        Actions::useItem(level, hero, item);
    } else if (verb == "step") {
        const auto [dx, dy] = ScenarioScript::stepOf(command.name);
        Actions::move(level, hero, dx, dy, 0);
    } else if (verb == "jump") {
        auto direction = jumpOf(command.name);
        if (!direction) {
            error = lineError(command.line, "a jump goes n, e, s or w");
            return false;
        }
        Actions::jumpAt(level, hero, *direction);
    } else if (verb == "charge") {
        charge(command.x, command.y);
    } else if (verb == "rest") {
        Actions::rest(level, hero);
    } else if (verb == "search") {
        Actions::search(level, hero, false);
    } else {
        // The verbs "pack", "wear" and "fill" also end here if they are passed to act, because
        // they belong to handOver.
        error = lineError(command.line, "\"" + verb + "\" cannot be played");
        return false;
    }
    return true;
}

void ScenarioRunner::charge(int x, int y) {
    auto move = std::dynamic_pointer_cast<MoveAnimation>(view->getMoveAnimation());
    // The animation object is reused, so it is emptied before the charge. Otherwise data left by
    // an earlier move could pass for the charge started below.
    if (move) {
        move->setData(nullptr, nullptr, 0, 0, 0, 0);
    }
    Actions::chargeAt(level, hero, x, y);
    // The view runs the charge to its stop cell and hands the charger back to the rules.
    if (move && move->isCharge() && move->getSource() == hero && move->getTarget()) {
        Actions::finishCharge(level, hero, move->getStopX(), move->getStopY(), move->getTarget());
        move->setData(nullptr, nullptr, 0, 0, 0, 0);
    }
}

bool ScenarioRunner::handOver(const ScenarioScript::Command& command, std::string& error) {
    auto& pack = *hero->getItemArray();
    if (command.verb == "fill") {
        // Adds fresh single items until the pack refuses one, and that refusal is the success. A
        // pack that is full from the start therefore succeeds too. The loop ends without a refusal
        // only when the name gives no item.
        while (auto item = makeItem(command.name, 1)) {
            if (!pack.addItem(item)) {
                return true;
            }
        }
        error = lineError(command.line, "no item list knows \"" + command.name + "\"");
        return false;
    }
    auto item = makeItem(command.name, command.times);
    if (!item) {
        error = lineError(
            command.line,
            "no item list knows \"" + command.name + "\"" +
                (command.times != 1 ? " in a stack of " + std::to_string(command.times) : ""));
        return false;
    }
    bool placed = pack.addItem(item);
    if (placed && command.verb == "wear") {
        // Putting it on is part of the handing over: its lines are no part of the story.
        placed = Actions::equipItem(level, hero, item, false, false) && !pack.contains(item);
        log->take();
    }
    if (!placed) {
        error = lineError(command.line,
                          "the hero cannot " + command.verb + " \"" + command.name + "\"");
        return false;
    }
    return true;
}

// Closes a turn in two steps: the newly dead die first, then the hero finishes its turn unless it
// is dead itself.
void ScenarioRunner::endTurn() {
    // The dead are collected before any of them dies, because Actions::die may change the level's
    // creature list and the indices would then no longer fit. Creatures already marked as deadened
    // are left out.
    std::vector<std::shared_ptr<Creature>> dead;
    for (int i = 0; i < level->getCreatureCount(); ++i) {
        auto creature = level->getCreature(i);
        if (creature && creature->isDead() && !creature->isDeadened()) {
            dead.push_back(creature);
        }
    }
    for (const auto& creature : dead) {
        Actions::die(level, creature);
    }
    if (!hero->isDead()) {
        hero->finishTurn(level);
    }
}

} // namespace quarn::scenario
