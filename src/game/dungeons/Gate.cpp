/*
 * Keeps a gate's closed state in the impassable flag and carries out the consequences of changing
 * it. setClosed forwards to setImpassable, which stores the flag, plays a cue and, on closing,
 * asks ownShownLevel whether this gate is in play before comeDown strikes the cell. An open editor
 * stops everything after the flag is stored.
 */
#include "dungeons/Gate.h"

#include "animations/EditorAnimation.h"
#include "animations/GameAnimation.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "dungeons/Area.h"
#include "dungeons/FallingObject.h"

namespace quarn {

namespace {

// Entries are matched to the fields of Lines by position. The nullptr ends the killed line after
// the first name.
const FallingObject::Lines GATE_LINES = {
    "A gate falls down on you but it just passes through.",
    {"A gate falls down on ", " but it just passes through ", "."},
    "A gate falls down on you but you step aside before being mangled.",
    {"A gate falls down on ", " but ", " steps aside before being mangled."},
    "A gate falls down and mangles you.",
    {"A gate falls down and mangles ", ".", nullptr},
    " died of too many extra breathing holes caused by a falling gate.",
};

} // namespace

Gate::Gate() : Tile("gate") {
    setName("gate");
    setClosable(true);
}

Gate::Gate(bool closed) : Gate() {
    // Calls the base setter directly, as this class's own would play a cue and could strike the
    // cell.
    Tile::setImpassable(closed);
}

Gate::Gate(const std::shared_ptr<XMLNode>& node) : Tile("gate") {
    fromXMLNode(node);
}

std::shared_ptr<Tile> Gate::duplicate() const {
    return std::make_shared<Gate>(*this);
}

void Gate::setClosed(bool closed) {
    setImpassable(closed);
}

// The old flag is not compared, so closing a closed gate plays the cue and strikes the cell again.
void Gate::setImpassable(bool closed) {
    Tile::setImpassable(closed);
    if (editorIsOpen()) {
        return;
    }
    if (closed) {
        SoundDefines::playCloseGateSound();
    } else {
        SoundDefines::playOpenGateSound();
        return;
    }
    if (const auto level = ownShownLevel()) {
        comeDown(level);
    }
}

bool Gate::editorIsOpen() {
    const auto& editor = Singletons::editorAnimation;
    return editor && editor->isEditorShown();
}

std::shared_ptr<Area> Gate::ownShownLevel() const {
    const auto& view = Singletons::gameAnimation;
    const auto level = view ? view->getArea() : nullptr;
    if (!level || !Singletons::player) {
        return nullptr;
    }
    // A level being read while another is shown closes its gates without touching the shown
    // one.
    for (int i = 0; i < level->getTileCount(); ++i) {
        // Looks for this very object, not for a gate at the same coordinates, since a copy from
        // duplicate has the same data.
        if (level->getTile(i).get() == this) {
            return level;
        }
    }
    return nullptr;
}

void Gate::comeDown(const std::shared_ptr<Area>& level) {
    const int column = getX();
    const int row = getY();
    // The fall is resolved first so that a creature it kills is already dead when the corpses are
    // cleared. An empty cell gives fallOn no creature and it returns at once, but corpses and
    // items still go.
    FallingObject::fallOn(level, level->getCreature(column, row), column, row, false, GATE_LINES);
    level->removeAllDeadCreatures(column, row);
    level->removeAllItems(column, row);
}

std::optional<std::string> Gate::onEntry() {
    // Only a closed gate can be bumped into; an open one is passed without a message.
    if (isImpassable() && Singletons::player && Singletons::player->isBlinded()) {
        return "You bump into something that feels like a gate.";
    }
    return std::nullopt;
}

std::optional<std::string> Gate::onLook() {
    return isImpassable() ? "You see a closed gate." : "You see a gate.";
}

} // namespace quarn
