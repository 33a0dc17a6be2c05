/*
 * Checks containers from creation through use, kicks, boulders, saving and copying. Most tests
 * start from a container read from an element, which draws nothing, and then set its lock, trap
 * and items by hand or by scripted draws. Making one from a kind draws in a fixed order: lock,
 * trap if locked, number of items, then the items themselves. The status word holds kind and flags
 * together, so many checks compare it whole, and sounds are collected by an output that has to be
 * emptied before each measured step.
 */
#include "dungeons/Storage.h"

#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "equipment/Item.h"
#include "logic/Damage.h"
#include "logic/Dice.h"
#include "support/game/GameTest.h"
#include "util/Random.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quarn {
namespace {

using test::D3;
using test::ScriptedRandom;
using Line = std::optional<std::string>;

// The first draws from a script, every later one from a seeded source of its own: the draws
// of the container are planned, those of the item lists behind it are not.
class ScriptThenSeeded : public Random::Source {
public:
    explicit ScriptThenSeeded(std::vector<double> first) : script(std::move(first)) {}
    // The counter stops at the script's length, so a test can tell from it whether every planned
    // draw was taken. Later draws come from a fixed seed and are the same on each run.
    double next() override { return used < script.size() ? script[used++] : rest.nextDouble(); }

    std::vector<double> script;
    std::size_t used = 0;
    Random rest{7};
};

class StorageTest : public test::GameTest {
protected:
    void TearDown() override {
        // A test that sets a source and then ends early would leave it in place for the next one,
        // so it is cleared here before the base class tears down.
        Random::setSource(nullptr);
        GameTest::TearDown();
    }

    // A container of the kind read from an element: no draws, no items, no lock.
    static Storage bare(int kind) {
        // The kind sits above the two lowest bits of the status: a chest is kind 3 and gives 3 <<
        // 2 = 12, joined with the impassable flag. The name must be given too, since reading takes
        // it from the element and not from the kind.
        return Storage(XMLTree("<storage name=\"" + std::string(NAMES[kind]) +
                               "\" x=\"2\" y=\"3\" status=\"" +
                               std::to_string(Tile::IMPASSABLE | (kind << 2)) + "\"/>")
                           .getRoot());
    }

    static void fill(Storage& storage, int count) {
        for (int i = 0; i < count; ++i) {
            // Goes straight into the container's own list, past any lock, and each round makes a
            // separate item.
            storage.getItems().push_back(Item::createItem("Blood Cap"));
        }
    }

    // Indexed by kind, so the order has to match the kind constants of Storage, and loops up to
    // STORAGE_TYPES rely on there being a name for each.
    static constexpr const char* NAMES[] = {"barrel",   "cask",     "crate", "chest",
                                            "bookcase", "cupboard", "table"};
};

std::string withoutIds(const Tile& tile) {
    const auto tree = tile.toXMLTree();
    for (const auto& child : tree->getRoot()->children()) {
        // Ids belong to the single item and would make otherwise equal containers differ, so they
        // are dropped from the direct children before texts are compared.
        child->removeAttribute("id");
    }
    return tree->toString();
}

// The draws are those setSubType() takes for the kind, and dart is the expected damage expression,
// or null where no damage may be left.
struct KindRow {
    const char* what;
    int kind;
    std::vector<test::Draw> draws;
    bool locked;
    bool trapped;
    const char* dart;
};

TEST_F(StorageTest, SettingTheKindNamesItAndRollsItsLockAndTrap) {
    // The draws sit on both sides of each limit. A chest locks below 0.9 (0.89 does, 0.9 does not)
    // and is then trapped below 0.33; a cupboard locks below 0.5 and is trapped below 0.1. The
    // trap draw is made only after a lock, which is why unlocked rows script a single value.
    const std::vector<KindRow> rows = {
        {"barrel", Storage::BARREL, {}, false, false, nullptr},
        {"table", Storage::TABLE, {}, false, false, nullptr},
        {"chest, not locked", Storage::CHEST, {0.9}, false, false, nullptr},
        {"chest, locked", Storage::CHEST, {0.89, 0.33}, true, false, nullptr},
        {"chest, locked and trapped", Storage::CHEST, {0.0, 0.32}, true, true, "D6"},
        {"cupboard, not locked", Storage::CUPBOARD, {0.5}, false, false, nullptr},
        {"cupboard, locked", Storage::CUPBOARD, {0.49, 0.1}, true, false, nullptr},
        {"cupboard, locked and trapped", Storage::CUPBOARD, {0.2, 0.09}, true, true, "D3"},
    };
    for (const KindRow& row : rows) {
        SCOPED_TRACE(row.what);
        // Start from a trapped chest: the kind clears what it had before.
        Storage storage = bare(Storage::CHEST);
        {
            // Two zeros lie below both chest limits, so the chest is certain to be locked and
            // trapped before the row's kind is set.
            ScriptedRandom script{0.0, 0.0};
            storage.setSubType(Storage::CHEST);
        }
        ASSERT_TRUE(storage.isTrapped());
        ScriptedRandom script(row.draws);
        storage.setSubType(row.kind);
        EXPECT_EQ(storage.getSubType(), row.kind);
        EXPECT_EQ(storage.getName(), NAMES[row.kind]);
        EXPECT_EQ(storage.isLocked(), row.locked);
        EXPECT_EQ(storage.isLockable(), row.locked);
        EXPECT_EQ(storage.isTrapped(), row.trapped);
        EXPECT_EQ(storage.isTrapable(), row.trapped);
        // The damage goes with the trap: D6 for a chest, D3 for a cupboard, both poison. Untrapped
        // rows must have lost the damage of the chest they started as.
        if (row.dart) {
            ASSERT_NE(storage.getDamage(), nullptr);
            EXPECT_EQ(storage.getDamage()->getExpression(), row.dart);
            EXPECT_EQ(storage.getDamage()->getProperties(), Damage::POISON);
        } else {
            EXPECT_EQ(storage.getDamage(), nullptr);
        }
        EXPECT_TRUE(storage.isImpassable());
    }
    // A kind outside the seven keeps its name and has no lock.
    Storage odd = bare(Storage::CHEST);
    // The lock is set by hand first, so finding it gone proves that setSubType() clears it for an
    // unknown kind too. Picture 0 stands for a kind without pictures.
    odd.setLocked(true);
    odd.setSubType(9);
    EXPECT_EQ(odd.getName(), "chest");
    EXPECT_FALSE(odd.isLocked());
    EXPECT_EQ(odd.getImageIndex(), 0);
}

// The trapped shares are products, because a trap needs a lock first: 0.9 * 0.33 = 0.297 for
// chests and 0.5 * 0.1 = 0.05 for cupboards.
TEST_F(StorageTest, ChestsAndCupboardsKeepTheirShares) {
    Storage chest = bare(Storage::CHEST);
    Storage cupboard = bare(Storage::CUPBOARD);
    constexpr int N = 20000;
    int chestsLocked = 0, chestsTrapped = 0, cupboardsLocked = 0, cupboardsTrapped = 0;
    for (int i = 0; i < N; ++i) {
        chest.setSubType(Storage::CHEST);
        cupboard.setSubType(Storage::CUPBOARD);
        // The same two containers are rolled again and again, so this also catches a trap left
        // over from an earlier round.
        EXPECT_FALSE(chest.isTrapped() && !chest.isLocked()) << "no trap without a lock";
        chestsLocked += chest.isLocked() ? 1 : 0;
        chestsTrapped += chest.isTrapped() ? 1 : 0;
        cupboardsLocked += cupboard.isLocked() ? 1 : 0;
        cupboardsTrapped += cupboard.isTrapped() ? 1 : 0;
    }
    // With 20000 rolls each tolerance is more than four standard deviations wide. For the locked
    // chests one deviation is about 0.002 against an allowed 0.01, so chance alone hardly ever
    // fails the test.
    EXPECT_NEAR(chestsLocked / double(N), 0.9, 0.01);
    EXPECT_NEAR(chestsTrapped / double(N), 0.297, 0.015);
    EXPECT_NEAR(cupboardsLocked / double(N), 0.5, 0.015);
    EXPECT_NEAR(cupboardsTrapped / double(N), 0.05, 0.008);
}

// kindDraws feeds the lock and, where it locks, the trap; d is the first draw after the item count
// and chooses the list.
struct ItemRow {
    const char* what;
    int kind;
    std::vector<double> kindDraws;
    double d;
    const char* itemKind; // the element name of the item made; none for any kind
};

TEST_F(StorageTest, TheKindDecidesFromWhichListItsItemsComeAfterTheLockAndTheCount) {
    // The lock draws must fit the kind or all later values shift by one. 0.95 leaves a chest
    // unlocked and takes one draw, while 0.1 locks it and makes 0.9 the trap draw, which sets no
    // trap.
    const std::vector<ItemRow> rows = {
        {"barrel, food", Storage::BARREL, {}, 0.05, "food"},
        {"cask, food", Storage::CASK, {}, 0.099, "food"},
        {"chest, ring", Storage::CHEST, {0.95}, 0.05, "ring"},
        {"chest, amulet", Storage::CHEST, {0.95}, 0.12, "amulet"},
        {"locked chest, amulet", Storage::CHEST, {0.1, 0.9}, 0.149, "amulet"},
        {"bookcase, scroll", Storage::BOOKCASE, {}, 0.0, "scroll"},
        {"bookcase, tome", Storage::BOOKCASE, {}, 0.1, "tome"},
        {"cupboard, any item past its tools", Storage::CUPBOARD, {0.6}, 0.1, nullptr},
        {"crate, any item", Storage::CRATE, {}, 0.0, nullptr},
        {"table, potion", Storage::TABLE, {}, 0.01, "potion"},
    };
    for (const ItemRow& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<double> draws = row.kindDraws;
        // The D3 shows one, so a single item is made and the next draw belongs to it. The unlocked
        // chest with a ring thus draws 0.95, the die, then 0.05.
        draws.push_back(D3.shows(1).value);
        draws.push_back(row.d);
        auto source = std::make_shared<ScriptThenSeeded>(draws);
        Random::setSource(source);
        Storage storage(row.kind);
        // Put back right after the constructor, so that the script covers nothing but the making
        // of the container.
        Random::setSource(nullptr);
        // The counter cannot pass the script's length, so this means that every planned draw was
        // used; a container that skipped one would fail here.
        EXPECT_GE(source->used, draws.size());
        ASSERT_EQ(storage.getItems().size(), 1U);
        ASSERT_NE(storage.getItems()[0], nullptr);
        if (row.itemKind) {
            EXPECT_EQ(storage.getItems()[0]->getType(), row.itemKind);
        }
    }
    // A D3 of items, each made anew.
    auto source = std::make_shared<ScriptThenSeeded>(std::vector<double>{D3.shows(3).value});
    Random::setSource(source);
    Storage crate(Storage::CRATE);
    Random::setSource(nullptr);
    ASSERT_EQ(crate.getItems().size(), 3U);
    EXPECT_NE(crate.getItems()[0], crate.getItems()[1]);
    EXPECT_EQ(crate.getName(), "crate");
    EXPECT_TRUE(crate.isImpassable());
}

// Pictures come in pairs per kind. 256 + 2 * kind shows some items and 257 + 2 * kind none, while
// 176 + 2 * kind is full or locked and 177 + 2 * kind broken. For a chest, kind 3, that makes 182
// locked and 262 open with something in it.
TEST_F(StorageTest, PicturesFollowTheItemsTheLockAndTheKicks) {
    Storage barrel = bare(Storage::BARREL);
    // Exactly three items make a barrel full. It drops to the half-filled picture at two, keeps it
    // at one and turns empty at none.
    fill(barrel, 3);
    EXPECT_EQ(barrel.getImageIndex(), 176);
    EXPECT_TRUE(barrel.removeItem(barrel.getItems().back()));
    EXPECT_EQ(barrel.getImageIndex(), 256);
    barrel.getItems().pop_back();
    EXPECT_EQ(barrel.getImageIndex(), 256);
    barrel.getItems().pop_back();
    EXPECT_EQ(barrel.getImageIndex(), 257);
    EXPECT_EQ(barrel.onLook(), "You see an empty barrel.");
    fill(barrel, 4);
    EXPECT_EQ(barrel.getImageIndex(), 256) << "more than three is not full";

    Storage chest = bare(Storage::CHEST);
    chest.setLocked(true);
    EXPECT_EQ(chest.getImageIndex(), 182);
    EXPECT_EQ(chest.getItemCount(), 0);
    EXPECT_EQ(chest.onLook(), "You see an empty chest.") << "looking tells even while locked";
    // The item is in the list, yet getItemCount() goes on answering 0 because of the lock. Code
    // that needs the true number has to ask getItems().
    fill(chest, 1);
    EXPECT_EQ(chest.getImageIndex(), 182);
    EXPECT_EQ(chest.getItemCount(), 0);
    EXPECT_EQ(chest.onLook(), "You see a chest.");
    chest.setLocked(false);
    EXPECT_EQ(chest.getImageIndex(), 262);
    EXPECT_EQ(chest.getItemCount(), 1);
    fill(chest, 2);
    EXPECT_EQ(chest.getImageIndex(), 262) << "a chest is full only while locked";

    for (int kind = 0; kind < Storage::STORAGE_TYPES; ++kind) {
        SCOPED_TRACE(kind);
        Storage storage = bare(kind);
        // From 257 for an empty barrel to 269 for an empty table, in steps of two.
        EXPECT_EQ(storage.getImageIndex(), 257 + 2 * kind);
        fill(storage, 2);
        storage.setLocked(true);
        // Broken wins over locked: the picture, the count and the lines all follow the broken
        // state although the lock flag is still set.
        storage.setBroken(true);
        EXPECT_EQ(storage.getImageIndex(), 177 + 2 * kind);
        EXPECT_FALSE(storage.isImpassable());
        EXPECT_EQ(storage.getItemCount(), 2) << "a broken lock hides nothing";
        EXPECT_EQ(storage.onLook(), "You see a broken " + std::string(NAMES[kind]) + ".");
        EXPECT_EQ(storage.onEntry(), "You see a broken " + std::string(NAMES[kind]) + " here.");
        storage.setBroken(false);
        // setBroken() moves the impassable flag the other way, so a container that is mended
        // blocks the cell again and loses its entry line.
        EXPECT_TRUE(storage.isImpassable());
        EXPECT_EQ(storage.onEntry(), std::nullopt);
    }
}

TEST_F(StorageTest, OnlyHeldItemsAreRemoved) {
    Storage crate = bare(Storage::CRATE);
    fill(crate, 2);
    // Holding a share of its own keeps the item alive after its removal, so the second attempt
    // asks for the same item and not for a dangling one.
    const auto first = crate.getItems()[0];
    // Items are matched by identity. Another item of the same name is not held, and null is
    // refused without touching the list.
    EXPECT_FALSE(crate.removeItem(Item::createItem("Blood Cap")));
    EXPECT_FALSE(crate.removeItem(nullptr));
    EXPECT_TRUE(crate.removeItem(first));
    EXPECT_FALSE(crate.removeItem(first));
    EXPECT_EQ(crate.getItems().size(), 1U);
}

// One state of a container the hero uses or kicks.
struct UseRow {
    const char* what;
    int kind;
    int flags;
    int useDifficulty;
    int breakDifficulty;
    std::function<Line(Storage&)> act;
    Line line;
    std::vector<std::string> cues;
    int flagsAfter;
};

TEST_F(StorageTest, TheHeroUsesTheContainerByItsState) {
    const auto success = [](Storage& s) { return s.onUseSuccess(); };
    const auto failure = [](Storage& s) { return s.onUseFailure(); };
    const auto critical = [](Storage& s) { return s.onUseCriticalFailure(); };
    const int locked = Tile::LOCKABLE | Tile::LOCKED;
    const int trapped = Tile::TRAPABLE | Tile::TRAPPED;
    // On a locked container triggerable means that the lock has been noticed, and triggered on top
    // of it that it has been picked. The first failed try only sets the former, which lowers the
    // use difficulty from 16 to 12 for a chest and to 10 for a cupboard.
    const int found = Tile::TRIGGERABLE;
    const int picked = Tile::TRIGGERABLE | Tile::TRIGGERED;
    // A success on a noticed lock sets triggered and clears trapped but keeps both lock flags and
    // the trapable flag. A critical failure changes no flag, so a sprung trap stays armed.
    // Breaking comes at 6 unlocked, at 12 or 10 for a locked chest or cupboard, and at 16 once
    // broken.
    const std::vector<UseRow> rows = {
        {"barrel",
         Storage::BARREL,
         0,
         2,
         6,
         success,
         "You browse through the contents of the barrel.",
         {},
         0},
        {"chest, locked, not found",
         Storage::CHEST,
         locked,
         16,
         12,
         failure,
         "You try to open the chest but it seems to be locked.",
         {"sounds/actions/tryOpen.wav"},
         locked | found},
        {"cupboard, locked, not found",
         Storage::CUPBOARD,
         locked,
         16,
         10,
         failure,
         "You try to open the cupboard but it seems to be locked.",
         {"sounds/actions/tryOpen.wav"},
         locked | found},
        {"chest, found: a failed pick",
         Storage::CHEST,
         locked | found,
         12,
         12,
         failure,
         "You fail to pick the lock on the chest.",
         {"sounds/actions/pickLockFail.wav"},
         locked | found},
        {"cupboard, found: picked, its trap taken off",
         Storage::CUPBOARD,
         locked | found | trapped,
         10,
         10,
         success,
         "You successfully pick the lock.",
         {"sounds/actions/pickLockSuccess.wav"},
         locked | picked | Tile::TRAPABLE},
        {"chest, found, trapped: critical",
         Storage::CHEST,
         locked | found | trapped,
         12,
         12,
         critical,
         "You fail to pick the lock on the chest and its trap is sprung.",
         {"sounds/actions/pickLockFail.wav"},
         locked | found | trapped},
        {"chest, found: critical",
         Storage::CHEST,
         locked | found,
         12,
         12,
         critical,
         "You fail to pick the lock on the chest and its tumblers reset.",
         {"sounds/actions/pickLockFail.wav"},
         locked | found},
        {"chest, picked",
         Storage::CHEST,
         Tile::LOCKABLE | picked,
         2,
         6,
         success,
         "You browse through the contents of the chest.",
         {},
         Tile::LOCKABLE | picked},
        {"broken",
         Storage::TABLE,
         Tile::BROKEN | locked,
         16,
         16,
         failure,
         "You can't seem to figure out a way to use the broken table.",
         {},
         Tile::BROKEN | locked},
    };
    for (const UseRow& row : rows) {
        SCOPED_TRACE(row.what);
        Storage storage = bare(row.kind);
        // A broken container does not block its cell, so its row leaves the impassable flag out,
        // as setBroken() would.
        const int base = (row.kind << 2) | ((row.flags & Tile::BROKEN) ? 0 : Tile::IMPASSABLE);
        // Reading over the existing container replaces its whole status, which sets up
        // combinations of flags without going through the setters and their side effects.
        storage.fromXMLNode(XMLTree("<storage name=\"" + std::string(NAMES[row.kind]) +
                                    "\" status=\"" + std::to_string(base | row.flags) + "\"/>")
                                .getRoot());
        EXPECT_EQ(storage.getUseDifficulty(Player::create()), row.useDifficulty);
        EXPECT_EQ(storage.getBreakDifficulty(), row.breakDifficulty);
        // Both setters are called with a value that no row expects; the difficulty is worked out
        // from kind and flags on each call and does not take it.
        storage.setUseDifficulty(4);
        storage.setBreakDifficulty(4);
        EXPECT_EQ(storage.getUseDifficulty(nullptr), row.useDifficulty) << "never changes";
        // Empties the output, so that the cues compared below come from this one action.
        output->take();
        EXPECT_EQ(row.act(storage), row.line);
        EXPECT_EQ(output->take(), row.cues);
        EXPECT_EQ(storage.toXMLTree()->getRoot()->getIntAttribute("status"), base | row.flagsAfter);
    }
}

TEST_F(StorageTest, TheDartHitsOnlyWhileTheContainerIsStillTrapped) {
    Storage chest = bare(Storage::CHEST);
    EXPECT_EQ(chest.getUseDamage(), nullptr) << "never trapped";
    EXPECT_EQ(chest.getBreakDamage(), nullptr);
    {
        // 0.5 is below the lock limit of 0.9 and 0.2 below the trap limit of 0.33, so this chest
        // is both locked and trapped.
        ScriptedRandom script{0.5, 0.2};
        chest.setSubType(Storage::CHEST);
    }
    ASSERT_TRUE(chest.isTrapped());
    // The same object is handed out for use and for breaking, with no copy, as long as the trapped
    // flag is set.
    EXPECT_EQ(chest.getUseDamage(), chest.getDamage());
    EXPECT_EQ(chest.getBreakDamage(), chest.getDamage());
    EXPECT_EQ(chest.onBreakCriticalFailure(),
              "You kick the chest but its trap is sprung and a poison dart hits you.");

    // Without this mark the lock would not count as noticed, and onUseSuccess() would not take the
    // path that picks it and takes off the trap.
    chest.setTriggerable(true);
    chest.onUseSuccess(); // picked: the trap is taken off, the dart stays in the save
    EXPECT_FALSE(chest.isTrapped());
    EXPECT_NE(chest.getDamage(), nullptr);
    // getDamage() still has the dart, so the trapped flag and not the presence of damage has to
    // decide whether the hero is hurt.
    EXPECT_EQ(chest.getUseDamage(), nullptr);
    EXPECT_EQ(chest.getBreakDamage(), nullptr);
    EXPECT_EQ(chest.onBreakCriticalFailure(), "You kick the chest but it doesn't seem to budge.");
    EXPECT_EQ(chest.onUseCriticalFailure(),
              "You fail to pick the lock on the chest and its tumblers reset.");

    auto hero = Player::create();
    hero->setFemale(true);
    // The line takes its pronoun from the shared player, so one has to be in place before the
    // question. The trap is already off here, which shows that the line does not depend on it.
    Singletons::player = hero;
    EXPECT_EQ(chest.onUseCauseOfDeath(),
              "She died of poison damage resulting from trying to pick a trapped chest.");
    EXPECT_EQ(chest.onBreakCauseOfDeath(),
              "She died of poison damage resulting from trying to break a trapped chest.");
}

TEST_F(StorageTest, KickingLinesAndCues) {
    for (int kind = 0; kind < Storage::STORAGE_TYPES; ++kind) {
        SCOPED_TRACE(kind);
        Storage storage = bare(kind);
        const std::string name = NAMES[kind];
        // Bookcases and tables fall over and others crack open; the sound follows the same split.
        const bool tumbles = kind == Storage::BOOKCASE || kind == Storage::TABLE;
        output->take();
        // The flag is set before the line is asked for, and the line still names the plain
        // container without calling it broken.
        storage.setBroken(true);
        EXPECT_EQ(storage.onBreakSuccess(),
                  "You kick the " + name +
                      (tumbles ? " and it tumbles to the ground." : " and it cracks wide open."));
        EXPECT_EQ(output->take(),
                  std::vector<std::string>{tumbles ? "sounds/actions/breakGlass.wav"
                                                   : "sounds/actions/breakSolid.wav"});
        EXPECT_EQ(storage.onBreakFailure(),
                  "You kick the " + name + " but it doesn't seem to budge.");
        // Without a trap a critical failure reads just like an ordinary one, and neither gives a
        // sound.
        EXPECT_EQ(storage.onBreakCriticalFailure(),
                  "You kick the " + name + " but it doesn't seem to budge.");
        EXPECT_TRUE(output->take().empty());
    }
}

TEST_F(StorageTest, ABoulderBreaksAWholeContainerAndLeavesItsItems) {
    Storage cupboard = bare(Storage::CUPBOARD);
    fill(cupboard, 2);
    // onCrush() only supplies the line. The words speak of destruction, but the item list is
    // unchanged at the end of the test, and breaking is left to whoever asks breakOnCrush().
    EXPECT_EQ(cupboard.onCrush(true),
              "The boulder lands on a cupboard and destroys everything inside.");
    EXPECT_EQ(cupboard.onCrush(false),
              "A boulder falls down on a cupboard and destroys everything inside.");
    EXPECT_TRUE(cupboard.breakOnCrush());
    EXPECT_FALSE(cupboard.removeOnCrush());
    EXPECT_FALSE(cupboard.triggerOnCrush());
    cupboard.setBroken(true);
    // Once broken there is nothing left to report, so there is no line.
    EXPECT_EQ(cupboard.onCrush(true), std::nullopt);
    EXPECT_EQ(cupboard.getItems().size(), 2U);
}

TEST_F(StorageTest, ASavedContainerComesBackWithExactlyItsItemsAndDart) {
    Storage chest = bare(Storage::CHEST);
    {
        ScriptedRandom script{0.5, 0.2};
        chest.setSubType(Storage::CHEST);
    }
    chest.getItems().push_back(Item::createItem("Blood Cap"));
    chest.getItems().push_back(Item::createItem("Bear Trap"));
    const std::string once = withoutIds(chest);
    std::shared_ptr<Tile> back;
    {
        // With an empty script any draw would be one too many. Lock, trap, items and dart must all
        // come from the saved text, or loading would roll the container anew.
        ScriptedRandom none{};
        back = Tile::createSubClass(XMLTree(chest.toXMLTree()->toString()).getRoot());
    }
    auto* read = dynamic_cast<Storage*>(back.get());
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->getItems().size(), 2U);
    EXPECT_EQ(read->getItems()[0]->getName(), "Blood Cap");
    EXPECT_EQ(read->getItems()[1]->getName(), "Bear Trap");
    ASSERT_NE(read->getDamage(), nullptr);
    EXPECT_EQ(read->getDamage()->getExpression(), "D6");
    EXPECT_EQ(withoutIds(*read), once);
    // A second trip through text guards against a change that shows only when a container that was
    // itself read is written again.
    EXPECT_EQ(withoutIds(*Tile::createSubClass(XMLTree(read->toXMLTree()->toString()).getRoot())),
              once);
    const auto root = XMLTree(once).getRoot();
    EXPECT_EQ(root->getLastChild()->getName(), "damage") << "the dart follows the items";

    // Two darts: the last counts; unknown children are skipped; no items, no defaults.
    Storage odd(XMLTree("<storage name=\"crate\" x=\"4\" y=\"4\" status=\"8\">"
                        "<damage expression=\"D2\" properties=\"8\"/><dragon/>"
                        "<damage expression=\"D4\" properties=\"8\"/></storage>")
                    .getRoot());
    EXPECT_TRUE(odd.getItems().empty());
    EXPECT_EQ(odd.getDamage()->getExpression(), "D4");
    EXPECT_FALSE(odd.isImpassable());
    // Only the dart that counted is written back, and the unknown child is gone, so from here on
    // the text stays the same on each trip.
    const std::string text = withoutIds(odd);
    EXPECT_EQ(text, "<storage name=\"crate\" x=\"4\" y=\"4\" status=\"8\">\n  <damage "
                    "expression=\"D4\" properties=\"8\"/>\n</storage>\n");
    EXPECT_EQ(withoutIds(*Tile::createSubClass(XMLTree(text).getRoot())), text);
}

TEST_F(StorageTest, ACopyHoldsNewItemsOfItsOwnAndNoDart) {
    Storage chest = bare(Storage::CHEST);
    {
        ScriptedRandom script{0.5, 0.2};
        chest.setSubType(Storage::CHEST);
    }
    fill(chest, 1);
    // The copy takes its flags over and makes no lock or trap draw, so the script starts with the
    // die. It shows two items; 0.05 makes the first a ring, as for a new chest, and the seeded
    // source supplies the second.
    auto source = std::make_shared<ScriptThenSeeded>(std::vector<double>{D3.shows(2).value, 0.05});
    Random::setSource(source);
    const auto copy = chest.duplicate();
    Random::setSource(nullptr);
    // A cast to a reference throws if the copy is of another class, so the lines after it need no
    // null check.
    auto& copied = dynamic_cast<Storage&>(*copy);
    EXPECT_EQ(copied.getSubType(), Storage::CHEST);
    EXPECT_TRUE(copied.isLocked() && copied.isTrapped()) << "the flags are copied";
    // The copy claims to be trapped yet has no damage, so code that relies on the flag alone must
    // still expect null.
    EXPECT_EQ(copied.getDamage(), nullptr);
    ASSERT_EQ(copied.getItems().size(), 2U);
    EXPECT_EQ(copied.getItems()[0]->getType(), "ring");
    for (const auto& item : copied.getItems()) {
        EXPECT_NE(item, chest.getItems()[0]);
    }
    // The copy's two new items have not been added to the original's list.
    EXPECT_EQ(chest.getItems().size(), 1U);
}

} // namespace
} // namespace quarn

namespace quarn {
namespace {

TEST_F(StorageTest, AContainerWithoutANameHasNoLines) {
    // A damaged save: a kind outside the seven and no name.
    Storage odd(XMLTree("<storage x=\"1\" y=\"1\" status=\"1073741884\"/>").getRoot());
    EXPECT_EQ(odd.getImageIndex(), 0);
    EXPECT_EQ(odd.onLook(), std::nullopt);
    EXPECT_EQ(odd.onUseSuccess(), std::nullopt);
    EXPECT_EQ(odd.onBreakFailure(), std::nullopt);
    EXPECT_EQ(odd.onBreakCriticalFailure(), std::nullopt);
    EXPECT_EQ(odd.onUseCauseOfDeath(), std::nullopt);
    EXPECT_EQ(odd.onCrush(true), std::nullopt);
    // Being broken normally gives an entry line and a picture of its own; without a name and a
    // known kind it gives neither.
    odd.setBroken(true);
    EXPECT_EQ(odd.onEntry(), std::nullopt);
    EXPECT_EQ(odd.getImageIndex(), 0);
}

} // namespace
} // namespace quarn
