// What the dungeon view does with the gestures its windows report: picks in the loot window and
// the inventory by the inventory's mode, the weapon-set switch, drops from one window into the
// other, and the speaker remembered when a dialogue is left.

#include "animations/ActionBarAnimation.h"
#include "animations/CastWindowAnimation.h"
#include "animations/CombatLogAnimation.h"
#include "animations/DialogueAnimation.h"
#include "animations/GameAnimation.h"
#include "animations/InventoryAnimation.h"
#include "animations/ItemArrayAnimation.h"
#include "animations/SpeakerWindow.h"
#include "animations/TalentWindowAnimation.h"
#include "animations/events/MouseInterfaceEvent.h"
#include "creatures/Player.h"
#include "defines/ButtonDefines.h"
#include "defines/Singletons.h"
#include "defines/SoundDefines.h"
#include "equipment/Equipment.h"
#include "equipment/Item.h"
#include "interfaces/ClientInterface.h"
#include "states/ProcessInputState.h"
#include "states/WaitForInputState.h"

namespace quarn {

namespace {

bool isDialogueEvent(int id) {
    return id == MouseInterfaceEvent::DIALOGUE_OKAY || id == MouseInterfaceEvent::DIALOGUE_LEAVE ||
           id == MouseInterfaceEvent::FINISH_QUEST;
}

} // namespace

bool GameAnimation::canHeroAct() const {
    const auto& hero = Singletons::player;
    return hero && hero->getHealth() > 0 && !waitForAnimation && isAwaitingHero();
}

void GameAnimation::endHeroTurn() {
    if (auto* requests = getInputRequests()) {
        requests->skip();
    }
}

void GameAnimation::handleMouseInterfaceEvent(MouseInterfaceEvent& event) {
    const int id = event.getID();
    if (event.getSource() && event.getSource() == dialogueAnimation) {
        handleDialogueEvent(event);
        return;
    }
    if (isDialogueEvent(id)) {
        handleDialogueWindowEvent(event);
        return;
    }
    // A gesture made while the creatures act is dropped; the player repeats it afterwards.
    if (!canHeroAct()) {
        return;
    }
    if (id == MouseInterfaceEvent::ITEM_D_N_D) {
        handleDropBetweenWindows(event);
        return;
    }
    const auto& source = event.getSource();
    const auto& item = event.getItem();
    if (source == lootAnimation) {
        // Only what the window shows can be taken from it.
        if (id == MouseInterfaceEvent::ITEM_SELECTED_1 && item && lootAnimation->contains(item)) {
            selectLootItem(item);
        }
        return;
    }
    if (source == talentWindow) {
        if (id == MouseInterfaceEvent::TALENT_USED) {
            useTalent(talentWindow->getTalent(), true);
        }
        return;
    }
    if (source == castWindow) {
        if (id == MouseInterfaceEvent::SPELL_CAST_1) {
            castSpellAt(true);
        } else if (id == MouseInterfaceEvent::SPELL_CAST_2) {
            selfCastSpell(true);
        }
        return;
    }
    if (source == actionBar) {
        handleActionBarEvent(id);
        return;
    }
    if (source != inventoryAnimation) {
        return;
    }
    const auto& hero = Singletons::player;
    switch (id) {
    case MouseInterfaceEvent::ITEM_SELECTED_1:
    case MouseInterfaceEvent::ITEM_SELECTED_2:
        if (item && inventoryAnimation->contains(item)) {
            selectInventoryItem(item, id == MouseInterfaceEvent::ITEM_SELECTED_2, true);
        }
        break;
    case MouseInterfaceEvent::SET_SELECTED_1:
    case MouseInterfaceEvent::SET_SELECTED_2: {
        const auto& equipment = hero->getEquipment();
        const bool wantPrimary = id == MouseInterfaceEvent::SET_SELECTED_1;
        if (equipment && equipment->isPrimaryWeaponSet() != wantPrimary) {
            swapWeapons();
        }
        break;
    }
    case MouseInterfaceEvent::ITEMS_SORTED:
        SoundDefines::playLootItemSound(item);
        break;
    case MouseInterfaceEvent::ITEMS_SWAPPED:
        if (Singletons::combatLog) {
            Singletons::combatLog->println("You swap items between hands");
        }
        repaintHeroColumn();
        endHeroTurn();
        break;
    case MouseInterfaceEvent::ITEM_REMOVED:
        if (item && inventoryAnimation->contains(item)) {
            unequipItem(item, true);
        }
        break;
    default:
        break;
    }
}

void GameAnimation::handleActionBarEvent(int id) {
    if (id < MouseInterfaceEvent::HOTKEY_1 || id > MouseInterfaceEvent::HOTKEY_6) {
        return;
    }
    // A conversation in progress keeps the bar's clicks from casting behind it; a tutorial page
    // does not.
    if (dialogueVisible && dialogueAnimation && dialogueAnimation->getData()) {
        return;
    }
    // A click on the bar uses the hotkey, never binds it: the list windows close first.
    if (talentWindowVisible) {
        toggleTalentWindow();
    } else if (castWindowVisible) {
        toggleCastWindow(false);
    }
    handleHotkey(id - MouseInterfaceEvent::HOTKEY_1);
}

void GameAnimation::handleDropBetweenWindows(const MouseInterfaceEvent& event) {
    const auto& item = event.getItem();
    const auto& target = event.getTarget();
    if (!item || !target) {
        return;
    }
    // The window that let go of the item is the one that holds it; moves inside one window are
    // that window's own business.
    std::shared_ptr<Animation> source;
    if (inventoryAnimation->contains(item)) {
        source = inventoryAnimation;
    } else if (lootAnimation->contains(item)) {
        source = lootAnimation;
    }
    if (!source || source == target) {
        return;
    }
    const int mode = getInventoryMode();
    if (source == inventoryAnimation) {
        if (inventoryVisible && mode == InventoryAnimation::SELL_ITEM) {
            sellItem(item, true);
        } else {
            dropItem(item);
        }
    } else if (target == inventoryAnimation) {
        if (inventoryVisible && mode == InventoryAnimation::BUY_ITEM) {
            dragAndBuyItem(item);
        } else if (!showSixthSenseWarning(item)) {
            dragAndLootItem(item);
        }
    }
}

void GameAnimation::handleDialogueWindowEvent(MouseInterfaceEvent& event) {
    if (event.getID() != MouseInterfaceEvent::DIALOGUE_LEAVE) {
        return;
    }
    // Kept after the window has gone: the trade and the identification that the dialogue
    // opened deal with this speaker.
    if (const auto* window = dynamic_cast<const SpeakerWindow*>(event.getSource().get())) {
        dialogueSource = window->getSpeaker();
    }
}

} // namespace quarn
