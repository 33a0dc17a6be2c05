/*
 * Plays one scripted session of item dragging over a whole game window and compares what happened
 * with stored results. build() sets up the hero, the items, the windows and the gauges on an
 * offscreen surface. play() then drives the pointer through that surface, and the listener on both
 * item windows writes down each gesture and carries out the equip and unequip commands. After each
 * step record() moves the gathered events, log lines and sound cues into one text. Both tests
 * check that text against the same stored file, while each layout has a picture of its own.
 */
#include "game/animations/ItemWindowFixture.h"

#include "animations/AbilityAnimation.h"
#include "animations/ActionBarAnimation.h"
#include "animations/CastWindowAnimation.h"
#include "animations/EffectAnimation.h"
#include "animations/GameAnimation.h"
#include "animations/HealthBarAnimation.h"
#include "animations/InventoryAnimation.h"
#include "animations/LootTipAnimation.h"
#include "animations/ResistanceAnimation.h"
#include "animations/StatusAnimation.h"
#include "animations/TalentWindowAnimation.h"
#include "creatures/Effect.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "defines/KeyConfig.h"
#include "defines/SoundVariants.h"
#include "defines/TutorialDefines.h"
#include "dungeons/Area.h"
#include "equipment/Arrow.h"
#include "equipment/Equipment.h"
#include "equipment/ItemArray.h"
#include "equipment/Stackable.h"
#include "gfx/Mutator.h"
#include "gfx/animations/ToolTipAnimation.h"
#include "knowledge/Spells.h"
#include "knowledge/Talents.h"
#include "logic/Actions.h"
#include "platform/Clock.h"
#include "support/game/LevelPicture.h"
#include "support/game/StoredText.h"
#include "util/Random.h"

#include "support/game/Backdrop.h"
#include "support/game/ReferenceFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

namespace quarn::test {
namespace {

using test::expectFrame;

using E = MouseInterfaceEvent;

// An id that is not in the table comes out as "event" and its number, so an unexpected gesture
// still appears in the text and fails the comparison there.
std::string eventName(int id) {
    static const std::map<int, std::string> names = {
        {E::ITEM_SELECTED_1, "ITEM_SELECTED_1"}, {E::ITEM_SELECTED_2, "ITEM_SELECTED_2"},
        {E::SET_SELECTED_1, "SET_SELECTED_1"},   {E::SET_SELECTED_2, "SET_SELECTED_2"},
        {E::ITEMS_SORTED, "ITEMS_SORTED"},       {E::ITEMS_SWAPPED, "ITEMS_SWAPPED"},
        {E::ITEM_REMOVED, "ITEM_REMOVED"},       {E::ITEM_D_N_D, "ITEM_D_N_D"}};
    const auto found = names.find(id);
    return found != names.end() ? found->second : "event " + std::to_string(id);
}

// Anything that is not a stack counts as one. That includes a null item, because the cast of a
// null pointer gives null.
int countOf(const std::shared_ptr<Item>& item) {
    const auto* stack = dynamic_cast<const Stackable*>(item.get());
    return stack ? stack->getItemCount() : 1;
}

// Stands in for the view's item commands as far as the script needs them: a ring dropped on
// its slot is put on, an equipped item dragged into the backpack is taken off to where it was
// dropped. Every gesture is written down.
class Owner : public MouseInterfaceListener {
public:
    // The line is written before the command runs, so it shows the item's name and count as they
    // were when the gesture was reported.
    void handleMouseInterfaceEvent(MouseInterfaceEvent& event) override {
        const auto& item = event.getItem();
        std::string line = "event: " + eventName(event.getID());
        if (item) {
            line += " " + item->getName().value_or("?");
            if (countOf(item) > 1) {
                line += " x" + std::to_string(countOf(item));
            }
        }
        // The source is only compared by address. The listener is added to two windows, so
        // whatever is not the loot window is named the inventory.
        line += " from " + std::string(event.getSource().get() == loot ? "loot" : "inventory");
        lines.push_back(line);
        if (!hero || !item) {
            return;
        }
        // Two gestures lead to a command. The others, such as a sort or a swap, are only written
        // down here, so any change they bring to the backpack comes from elsewhere.
        if (event.getID() == E::ITEM_SELECTED_2) {
            Actions::equipItem(hero->getArea(), hero, item, true);
        } else if (event.getID() == E::ITEM_REMOVED) {
            Actions::unequipItem(hero->getArea(), hero, item, true);
        }
    }
    std::shared_ptr<Player> hero;
    // Held only to compare addresses in the handler; it is not dereferenced or owned here.
    const Animation* loot = nullptr;
    std::vector<std::string> lines;
};

// Keeps the scene's nodes, the items that the script moves and the text that grows from step to
// step. A test calls build() once, then play(), then compares.
class ItemWindowsScene : public ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        const std::filesystem::path game(QUARN_CLIENT_DIR);
        ASSERT_TRUE(std::filesystem::is_directory(game / "images")) << game;
        // The game's own data and pictures are linked into the temporary base path, so the scene
        // shows real items without copying the folders.
        for (const char* part : {"data", "images"}) {
            std::filesystem::create_directory_symlink(game / part, dir / part);
        }
        keyConfig->setTutorials(TutorialDefines::TUTORIAL_MASK);
        // The equip cues pick their variant at random.
        Random::setSeed(20261219);
        // The seed alone does not fix the choice if the last variant played is remembered. Both
        // are reset so that the two tests, which share one stored text, start alike in whichever
        // order they run.
        forgetLastSoundVariants();
    }
    // The fixture's own references to the nodes go before the pictures are unloaded. The base
    // class then destroys the surface and sets the tile size back to 32, which matters after the
    // run at 48.
    void TearDown() override {
        hud.clear();
        view.reset();
        unloadGameFolderPictures();
        ItemWindowTest::TearDown();
    }

    // An unknown name is noted as a failure and gives null, without ending the test. The count
    // applies only to stackable items and only above one; otherwise the item stays as created.
    std::shared_ptr<Item> made(const std::string& name, int count = 1) {
        auto item = Item::createItem(name);
        EXPECT_TRUE(item) << name;
        if (auto* stack = dynamic_cast<Stackable*>(item.get()); stack && count > 1) {
            stack->setItemCount(count);
        }
        return item;
    }
    // Shows and enables the node before it joins the root, and keeps a reference in hud until
    // TearDown. The node comes back with its own type, so the caller can go on setting it up.
    template <typename T>
    std::shared_ptr<T> add(std::shared_ptr<T> node) {
        node->setVisible(true);
        node->setEnabled(true);
        root->addChild(node);
        hud.push_back(node);
        return node;
    }

    // Builds everything for one layout. The tile size comes first because the sizes of windows and
    // cells depend on it.
    void build(int tile, int width, int height) {
        ImageDefines::setTileSize(tile);
        const bool high = tile == 48;
        // Chooses between a measure for the normal layout and one for the high layout. The pairs
        // are about one and a half times apart, such as 48 and 72, with odd values rounded by
        // hand, as in 15 and 22.
        auto pick = [high](int normal, int large) { return high ? large : normal; };
        // The first surface alive is the one the nodes draw their pointer on: the fixture's
        // goes first.
        surface.reset();
        surface = std::make_unique<Sequencer>(width, height);
        root = std::make_shared<Backdrop>(width, height, Color(24, 22, 30));

        hero = Player::create();
        hero->setName("Hero");
        hero->setAbilities(11, 7, 9, 5);
        hero->setLevel(6);
        // Seven points below the maximum, so that the health bar is drawn partly empty.
        hero->setHealth(hero->getMaxHealth() - 7);
        for (int spell : {Spells::HEALING_TOUCH, Spells::TURN_UNDEAD, Spells::FLAMING_ORB}) {
            hero->setSpellKnown(spell, true);
        }
        hero->setTalentKnown(Talents::AIMED_SHOT, true);
        // A hotkey takes a spell or a talent, with zero for the other: slot 0 gets a spell, slot 1
        // a talent.
        hero->setHotkey(0, Spells::HEALING_TOUCH, 0);
        hero->setHotkey(1, 0, Talents::AIMED_SHOT);
        level = levelOf({"#####", "#...#", "#####"});
        level->addCreature(hero, 2, 1);
        hero->setArea(level);
        // The gauges further down are built without being handed the hero, so the global player is
        // set before them.
        Singletons::player = hero;

        // Equipped: a helmet and a quiver. The backpack: two stacks of arrows, the armour, two
        // potions and a ring; the floor: a potion and a dagger.
        auto gear = hero->getEquipment();
        helmet = made("Leather Helm");
        gear->setItem(Equipment::HELMET, helmet);
        gear->setItem(Equipment::PRI_OH, made("Arrow", 5));
        auto pack = hero->getItemArray();
        arrows10 = made("Arrow", 10);
        arrows8 = made("Arrow", 8);
        armour = made("Chain Armour");
        upper = made("Potion of Antidote");
        lower = made("Potion of Antidote");
        ring = made("Ring of Adornment");
        // made() only notes a missing item, so this check ends the build before a null could be
        // put into the backpack.
        ASSERT_TRUE(arrows10 && arrows8 && armour && upper && lower && ring && helmet);
        pack->setItem(arrows10, 0, 0);
        pack->setItem(arrows8, 2, 0);
        pack->setItem(armour, 0, 3);
        // The two potions lie at (4, 3) and (5, 4), within the space where play() drops the
        // armour, so that one drop meets two items.
        pack->setItem(upper, 4, 3);
        pack->setItem(lower, 5, 4);
        pack->setItem(ring, 6, 6);

        // The dungeon view's two item windows, the loot window grown over the hero's cell.
        view = std::make_shared<GameAnimation>(width, height);
        Singletons::gameAnimation = view;
        const auto& loot = view->getLootAnimation();
        const auto& inv = view->getInventoryAnimation();
        floorPotion = made("Potion of Antidote");
        loot->setItem(floorPotion, 1, 0);
        loot->setItem(made("Dagger"), 3, 0);
        loot->setScale(1.0);
        owner.hero = hero;
        owner.loot = loot.get();
        loot->addMouseInterfaceListener(&owner);
        inv->addMouseInterfaceListener(&owner);

        // The spell book open on the left, the bar moved aside for it, the talents beside.
        auto cast = add(std::make_shared<CastWindowAnimation>());
        // Windows are placed up from the bottom edge and out from the middle, using the view's own
        // offsets, so the same lines serve both surface sizes.
        const int windowY = height - cast->getHeight() - view->getVerticalWindowOffset();
        const int left = width / 2 - view->getMinimumWindowWidth() / 2;
        cast->setLocation(left + view->getHorizontalWindowOffset(), windowY);
        cast->setSpell(0, 0);
        auto bar = add(std::make_shared<ActionBarAnimation>());
        bar->setLocation(left + view->getActionBarLeftOffset(),
                         height - bar->getHeight() - view->getActionBarBottomOffset());
        auto talents = add(std::make_shared<TalentWindowAnimation>());
        talents->setLocation(bar->getX() + bar->getWidth() + pick(4, 6), pick(110, 165));
        add(loot);
        add(inv);

        // The HUD: the hero's bar at the top, gauges and status lines along the bottom, effect
        // icons under the bar.
        auto health = add(std::make_shared<HealthBarAnimation>(pick(4, 6), pick(4, 6)));
        health->listenToHero();
        // At 600 px high the gauges start at y 552, and at 900 px at y 828.
        const int gaugeY = height - pick(48, 72);
        // Moves right past each ability gauge. After the loop it is the left edge from which the
        // status lines are measured.
        int x = pick(4, 6);
        for (int ability = 0; ability < 4; ++ability) {
            add(std::make_shared<AbilityAnimation>(ability, x, gaugeY));
            x += AbilityAnimation::getWindowWidth() + pick(2, 3);
        }
        // The resistances in a row of their own above the abilities.
        int rx = pick(4, 6);
        for (int kind = 0; kind < 6; ++kind) {
            // The height is known only once the gauge exists, so it is created on the ability row
            // and then lifted by its own height and a small gap.
            auto gauge = add(std::make_shared<ResistanceAnimation>(kind, rx, gaugeY));
            gauge->setLocation(rx, gaugeY - gauge->getHeight() - pick(2, 3));
            rx += gauge->getWidth() + pick(2, 3);
        }
        int statusY = gaugeY;
        for (int type : {StatusAnimation::HUNGER_LEVEL, StatusAnimation::THIRST_LEVEL,
                         StatusAnimation::EXPERIENCE}) {
            // The width takes off the margin on both sides: with 6 px at the left, the line ends
            // at x + 6 + 960 - x - 12 = 954, which leaves 6 px at the right. The three lines start
            // at y 552, 567 and 582, each 14 px high, so the last ends at 596 on a surface of 600.
            add(std::make_shared<StatusAnimation>(type, x + pick(6, 9), statusY,
                                                  width - x - pick(12, 18), pick(14, 21)));
            statusY += pick(15, 22);
        }
        // Beside the hero's bar, clear of the spell book.
        const int iconY = pick(4, 6);
        // One icon step is one tile, which puts the three icons at x 280, 312 and 344, or at 420,
        // 468 and 516 in the high layout.
        const int step = pick(32, 48);
        auto arrowsLeft = add(std::make_shared<EffectAnimation>(pick(280, 420), iconY));
        arrowsLeft->setSpecialEffect(EffectAnimation::ARROWS_REMAINING);
        arrowsLeft->setItem(gear->getItem(Equipment::PRI_OH));
        auto talentReady = add(std::make_shared<EffectAnimation>(pick(280, 420) + step, iconY));
        talentReady->setSpecialEffect(EffectAnimation::TALENT_AVAILABLE);
        auto blessed = add(std::make_shared<EffectAnimation>(pick(280, 420) + 2 * step, iconY));
        // Six turns are few enough for the icon to carry a clock as well.
        blessed->setEffect(
            std::make_shared<Effect>(Effects::FIRST_MAGIC, 6, 1, hero, std::nullopt));

        // At the two sizes used the last term of the height is zero, so the tip's pivot stands at
        // (687, 339) on 960 x 600 and at (1028, 522) on 1440 x 900.
        Singletons::lootTips = std::make_shared<LootTipAnimation>(
            pick(width / 2 + 207, width / 2 + 308),
            pick((height - 261) - (height - 600) / 2, (height - 378) - (height - 900) / 2),
            LootTipAnimation::PIVOT_SOUTH_EAST);
        root->addChild(Singletons::lootTips);
        Singletons::tooltip = std::make_shared<ToolTipAnimation>();
        root->addChild(Singletons::tooltip);

        // The surface hands itself to the nodes it is given, so it takes the scene once built.
        surface->setRoot(root);
        // Equip/use mode, slid in.
        view->toggleInventory(InventoryAnimation::EQUIP_ITEM);
        // Ten frames of 20 ms give the window 200 ms to slide in before the first step is
        // recorded.
        frames(10);
        record("open the inventory");
    }

    // Time moves only through the manual clock, so it is advanced before each frame and the same
    // count gives the same animation state on every run. Each frame is taken off the surface after
    // it is drawn.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            clock.advance(20);
            surface->drawFrame();
            surface->takeFrame();
        }
    }
    std::shared_ptr<Image> shot() { return shootNextFrame(*surface, clock); }

    // Empties every source it reads, so a step holds only what happened since the last call.
    // Within a step the order is events, log lines, then cues, whatever order they came in.
    void record(const std::string& title) {
        text += "== " + title + "\n";
        for (const auto& line : owner.lines) {
            text += line + "\n";
        }
        owner.lines.clear();
        for (const auto& line : combatLog->takePlainLines()) {
            text += "log: " + line + "\n";
        }
        for (const auto& cue : output->take()) {
            text += "cue: " + cue + "\n";
        }
        // The window cues, which the sound manager names in the log.
        const auto managed = logLines("playManagedSound");
        // The log is read as a whole each time, so managedSeen marks where the last step stopped.
        // The cue is the last word of a line; a line without a space is kept whole, since the
        // failed search plus one wraps to zero.
        for (std::size_t i = managedSeen; i < managed.size(); ++i) {
            text += "cue: " + managed[i].substr(managed[i].rfind(' ') + 1) + "\n";
        }
        managedSeen = managed.size();
    }
    static std::string cellOf(const std::shared_ptr<Item>& item) {
        return "(" + std::to_string(item->getX()) + ", " + std::to_string(item->getY()) + ")";
    }

    // Drags a backpack item by a point 10 px into its top-left cell to the same point of
    // another cell.
    void dragInPack(const std::shared_ptr<Item>& what, int tx, int ty) {
        const auto& inv = *view->getInventoryAnimation();
        dragTo(cellX(inv, what->getX()), cellY(inv, what->getY()), cellX(inv, tx), cellY(inv, ty));
        frames(2);
    }
    // The middle of an equipment slot in surface coordinates. Slot rectangles are relative to the
    // area inside the window, so the window's position and margin are added.
    int slotX(int s) const {
        const auto& inv = *view->getInventoryAnimation();
        return inv.getX() + ItemArrayAnimation::getWindowMargin() + inv.getSlot(s).x +
               inv.getSlot(s).w / 2;
    }
    // As slotX(), but the area inside starts lower than the margin, below the combined height.
    int slotY(int s) const {
        const auto& inv = *view->getInventoryAnimation();
        return inv.getY() + ItemArrayAnimation::getCombinedHeight() + inv.getSlot(s).y +
               inv.getSlot(s).h / 2;
    }

    // The steps build on each other: each starts from the backpack, equipment and pointer that the
    // one before it left, so moving or adding a step changes the stored text and pictures.
    std::shared_ptr<Image> play() {
        const auto& inv = *view->getInventoryAnimation();
        const int tile = ImageDefines::TILE_WIDTH;
        // The picture's centre lies this far right of and below a pointer pressed 10 px in.
        const int centre = tile / 2 - 10;

        dragInPack(arrows10, 2, 0);
        record("drag 10 arrows onto 8");
        // The script holds both stacks itself, so their counts can be read after the drop even if
        // one of them has left the backpack.
        text += "arrows " + std::to_string(countOf(arrows10)) + " at " + cellOf(arrows10) + ", " +
                std::to_string(countOf(arrows8)) + " at " + cellOf(arrows8) + "\n";

        dragInPack(armour, 4, 3);
        record("swap the armour with two potions");
        text += "armour at " + cellOf(armour) + ", potions at " + cellOf(upper) + " and " +
                cellOf(lower) + "\n";

        // The ring is pressed 10 px into its cell, so the release lies short of the slot's middle
        // by the centre distance. That puts the middle of the ring's picture, not the pointer, on
        // the middle of the slot.
        dragTo(cellX(inv, ring->getX()), cellY(inv, ring->getY()),
               slotX(Equipment::RING_2) - centre, slotY(Equipment::RING_2) - centre);
        frames(2);
        record("drop the ring on slot 8");
        text += std::string("second ring slot: ") +
                (hero->getEquipment()->getItem(Equipment::RING_2) == ring ? "the ring" : "empty") +
                "\n";

        // The helmet is taken by its middle and put down with its top-left cell 2 px into (3, 0).
        const auto& slot = inv.getSlot(Equipment::HELMET);
        mouse(MouseEvent::MOUSE_MOVED, slotX(Equipment::HELMET), slotY(Equipment::HELMET));
        // Half the slot's size is added to the target because the pointer holds the helmet by its
        // middle; without it the helmet would land too far up and left.
        dragTo(slotX(Equipment::HELMET), slotY(Equipment::HELMET),
               inv.getX() + inv.getGridX() + 1 + 3 * ItemArrayAnimation::cellWidth() + slot.w / 2 +
                   2,
               inv.getY() + inv.getGridY() + 1 + slot.h / 2 + 2);
        frames(2);
        record("drag the helmet to (3, 0)");
        text += "helmet " +
                std::string(hero->getItemArray()->contains(helmet) ? "in the backpack at "
                                                                   : "not in the backpack ") +
                cellOf(helmet) + "\n";

        // A potion on the floor, pointed at: the loot tip grows over it.
        const auto& loot = *view->getLootAnimation();
        mouse(MouseEvent::MOUSE_MOVED, cellX(loot, 1), cellY(loot, 0));
        // 25 frames, or 500 ms, for the tip to grow. They come before the picture, which shows the
        // tip together with the results of all earlier steps.
        frames(25);
        record("hover the floor potion");
        const auto& tips = Singletons::lootTips;
        text += "loot tip: " +
                std::string(tips->getItem() == floorPotion ? "the floor potion" : "another item") +
                (tips->isVisible() ? ", shown" : ", hidden") + "\n";
        return shot();
    }

    void expectText() { expectStoredText(text, "item-windows.txt"); }

    ManualClock clock;
    std::shared_ptr<Animation> root;
    std::vector<std::shared_ptr<Animation>> hud;
    std::shared_ptr<GameAnimation> view;
    std::shared_ptr<Area> level;
    std::shared_ptr<Player> hero;
    std::shared_ptr<Item> arrows10, arrows8, armour, upper, lower, ring, helmet, floorPotion;
    Owner owner;
    // How many of the managed sound lines in the log earlier steps have already written out.
    std::size_t managedSeen = 0;
    std::string text;
};

TEST_F(ItemWindowsScene, PlaysAtTheNormalLayout) {
    build(32, 960, 600);
    auto frame = play();
    expectText();
    expectFrame(*frame, "item-windows-32.png");
}

// Tile size, width and height are each one and a half times those of the normal layout. The text
// must match the same file, so gestures, cues and cells may not depend on the scale; only the
// picture differs.
TEST_F(ItemWindowsScene, PlaysTheSameAtTheHighLayout) {
    build(48, 1440, 900);
    auto frame = play();
    expectText();
    expectFrame(*frame, "item-windows-48.png");
}

} // namespace
} // namespace quarn::test
