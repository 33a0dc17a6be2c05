/*
 * Tests how a creature's picture is put together from the cells of its sprite sheet. Each test
 * writes synthetic sheets whose cells have distinct colours, dresses or changes a creature, calls
 * getImage and reads single pixels to learn which cells were drawn and in what order. Sheets go
 * into the folder of the current tile size, so a test must set the size before it writes. The tile
 * size, the managed images and Creature::polymorphed are shared by all tests, and the fixture
 * resets them. A picture is redrawn when its mark is set, which is why many steps call setRedraw
 * before getImage.
 */
#include "support/game/GameTest.h"
#include "support/game/TestCreature.h"

#include "creatures/Boss.h"
#include "creatures/Dialogue.h"
#include "creatures/Effects.h"
#include "creatures/Player.h"
#include "defines/ImageDefines.h"
#include "defines/RewardDefines.h"
#include "equipment/Armour.h"
#include "equipment/Equipment.h"
#include "equipment/Item.h"
#include "equipment/Weapon.h"
#include "gfx/ImageManager.h"
#include "platform/Image.h"
#include "xml/XMLNode.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quarn {
namespace {

// A creature drawn from the sheet the test names.
class SpriteCreature : public test::TestCreature {
public:
    explicit SpriteCreature(std::string sheet) : sheetPath(std::move(sheet)) {}
    std::optional<std::string> getTilesetImagePath() override { return sheetPath; }
    std::string sheetPath;
};

// Each cell of a sheet has a colour of its own, from its column and row.
std::uint32_t cellColour(int column, int row) {
    // Red carries the column and green the row: cell (3, 8) has red 79 and green 200. Sixteen
    // columns reach red 235, so no part overflows into its neighbour.
    return 0xFF000000u | std::uint32_t(40 + 13 * column) << 16 | std::uint32_t(40 + 20 * row) << 8 |
           100u;
}

std::uint32_t cloakColour(int column, int row) {
    // Red 200 never occurs in cellColour, where 40 + 13 * column passes from 196 to 209, so a
    // cloak pixel cannot be mistaken for a body or gear pixel.
    return 0xFF000000u | 200u << 16 | std::uint32_t(10 + 30 * column) << 8 |
           std::uint32_t(10 + 30 * row);
}

class CreatureSpriteTest : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ImageDefines::setTileSize(32);
    }
    void TearDown() override {
        // Sheets are cached under their relative path, so one left loaded could be drawn by a
        // later test that writes a different sheet of the same name. A path written twice is
        // unloaded twice.
        for (const std::string& path : written) {
            ImageManager::unloadManagedImage(path);
        }
        // The static pointer would otherwise carry this test's rat into the next test.
        Creature::polymorphed = nullptr;
        ImageDefines::setTileSize(32);
        GameTest::TearDown();
    }

    int tile() const { return ImageDefines::TILE_WIDTH; }
    // A humanoid picture is an eighth taller than wide: 32 by 36, or 48 by 54.
    int high() const { return tile() * 9 / 8; }

    // Writes a sheet of columns x rows cells of w x h under the current tile size's folder;
    // paint(cellX, cellY, x, y) gives each pixel's colour (0 for clear).
    void writeSheet(const std::string& name, int columns, int rows, int w, int h,
                    const std::function<std::uint32_t(int, int, int, int)>& paint) {
        auto sheet = Image::create(columns * w, rows * h);
        for (int y = 0; y < rows * h; ++y) {
            for (int x = 0; x < columns * w; ++x) {
                sheet->setRGB(x, y, paint(x / w, y / h, x % w, y % h));
            }
        }
        const std::string path = *ImageDefines::getImagePath(name);
        std::filesystem::create_directories((dir / path).parent_path());
        // A failed assertion leaves this helper alone, not the calling test, and needs the helper
        // to return void.
        ASSERT_TRUE(sheet->savePng((dir / path).string()));
        // Drops a copy loaded earlier, so that the next picture reads the file just written. The
        // rat test relies on this when it replaces its sheet under the same path.
        ImageManager::unloadManagedImage(path);
        written.push_back(path);
    }

    // The humanoid sheet in which cell (c, r) marks only its own block of the picture: the
    // picture then shows exactly which cells were drawn.
    void writeBlockSheet(const std::string& name) {
        // At tile size 32 a block is 2 by 4 pixels, and 16 by 9 blocks fill the 32 by 36 picture
        // exactly. Cell (3, 8) paints x 6 to 7 and y 32 to 35, so layers from different cells
        // never cover each other.
        const int bw = tile() / 16;
        const int bh = high() / 9;
        writeSheet(name, 16, 9, tile(), high(), [bw, bh](int c, int r, int x, int y) {
            return x / bw == c && y / bh == r ? cellColour(c, r) : 0u;
        });
    }
    // The humanoid sheet in which every cell covers the whole picture: the picture shows the
    // cell drawn last.
    void writeSolidSheet(const std::string& name) {
        writeSheet(name, 16, 9, tile(), high(),
                   [](int c, int r, int, int) { return cellColour(c, r); });
    }
    // The cloak sheet: the left front part paints the top third, the right front the middle
    // third, the back the bottom third.
    void writeCloakSheet() {
        // Columns are the cloak's parts and rows its colours. At tile size 32 a third is 12 pixels
        // high, so the back, column 2, paints y 24 to 35.
        const int third = high() / 3;
        writeSheet("creatures/cloaks.png", 3, 6, tile(), high(), [third](int c, int r, int, int y) {
            return y / third == c ? cloakColour(c, r) : 0u;
        });
    }

    // Reads the block's top left pixel and wants the exact colour, so a layer drawn half
    // transparent does not count as drawn.
    bool drawn(const std::shared_ptr<Image>& picture, int column, int row) const {
        const int bw = tile() / 16;
        const int bh = high() / 9;
        return picture->getRGB(column * bw, row * bh) == cellColour(column, row);
    }

    // The blocks drawn, as (column, row) pairs in scan order.
    std::vector<std::pair<int, int>> drawnCells(const std::shared_ptr<Image>& picture) const {
        // Scan order goes row by row and says nothing about which layer was drawn first.
        std::vector<std::pair<int, int>> cells;
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 16; ++c) {
                if (drawn(picture, c, r)) {
                    cells.emplace_back(c, r);
                }
            }
        }
        return cells;
    }

    std::shared_ptr<SpriteCreature> humanoid(const std::string& sheet = "creatures/humans.png") {
        return std::make_shared<SpriteCreature>(sheet);
    }

    std::shared_ptr<Item> item(const std::string& name) {
        auto made = Item::createItem(name, true);
        // An ASSERT cannot be used in a function that returns a value, so a null item is noted
        // here and still handed to the caller.
        EXPECT_NE(made, nullptr) << name;
        return made;
    }

    std::vector<std::string> written;
};

using Cells = std::vector<std::pair<int, int>>;

TEST_F(CreatureSpriteTest, AHumanoidIsComposedOfBodyHairAndEmptyHands) {
    writeBlockSheet("creatures/humans.png");
    auto woman = humanoid();
    woman->setFemale(true);
    woman->setBaseColor(3);
    woman->setHairStyle(2);
    woman->setHairColor(1);
    auto picture = woman->getImage();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getWidth(), 32);
    EXPECT_EQ(picture->getHeight(), 36);
    // The empty hands are (0, 1) and (0, 2). Hair colour 1 lies in row 6 - 1 = 5, and a woman's
    // cells start at column 8, so style 2 is (10, 5) and base colour 3 is (11, 8).
    EXPECT_EQ(drawnCells(picture), (Cells{{0, 1}, {0, 2}, {10, 5}, {11, 8}}));
    EXPECT_FALSE(woman->needsRedraw());

    woman->setFemale(false);
    woman->setFaceCover(true);
    woman->setHairColor(3);
    woman->setRedraw(true);
    EXPECT_EQ(woman->getImage(), picture) << "the picture is redrawn in place";
    // A man's cells start at column 0: hair colour 3 gives row 3, so the hair is (2, 3) and the
    // body (3, 8), while the face cover adds (8, 7). The woman's blocks must be gone, so redrawing
    // in place has to clear the old picture.
    EXPECT_EQ(drawnCells(picture), (Cells{{0, 1}, {0, 2}, {2, 3}, {8, 7}, {3, 8}}));
}

TEST_F(CreatureSpriteTest, WornGearIsDrawnAtItsPictureIndices) {
    writeBlockSheet("creatures/humans.png");
    auto guard = humanoid();
    auto armour = item("Leather Armour");
    auto helmet = item("Leather Cap");
    auto shield = item("Buckler");
    auto sword = std::dynamic_pointer_cast<Weapon>(item("Sword"));
    ASSERT_NE(sword, nullptr);
    guard->setEquippedItem(Equipment::ARMOUR, armour);
    guard->setEquippedItem(Equipment::HELMET, helmet);
    guard->setEquippedItem(Equipment::PRI_MH, sword);
    guard->setEquippedItem(Equipment::PRI_OH, shield);
    const int helmetIndex = std::dynamic_pointer_cast<Armour>(helmet)->getImageIndex();
    const int swordIndex = sword->getMainHandImage();
    const auto cells = drawnCells(guard->getImage());
    ASSERT_EQ(helmetIndex, 121);
    // An index counts cells row by row, 16 to a row: 116 is 7 * 16 + 4, cell (4, 7), and 121 is
    // (9, 7). The list must follow scan order, so the sword's cell has to sort between (8, 0) and
    // (0, 6).
    const Cells expected = {{8, 0}, {swordIndex % 16, swordIndex / 16}, {0, 6}, {4, 7}, {9, 7},
                            {0, 8}};
    EXPECT_EQ(cells, expected) << "buckler 8, sword, hair, leather armour 116, cap 121, body";

    // A picture index outside the sheet's cells draws nothing.
    std::dynamic_pointer_cast<Armour>(armour)->setImageIndex(-1);
    // The sheet has 16 * 9 = 144 cells, numbered 0 to 143, so -1 and 144 are the nearest indices
    // outside it on either side.
    std::dynamic_pointer_cast<Armour>(helmet)->setImageIndex(144);
    guard->setRedraw(true);
    EXPECT_EQ(drawnCells(guard->getImage()),
              (Cells{{8, 0}, {swordIndex % 16, swordIndex / 16}, {0, 6}, {0, 8}}));

    guard->getEquipment()->setSecondaryWeaponSet();
    guard->setRedraw(true);
    EXPECT_EQ(drawnCells(guard->getImage()), (Cells{{0, 1}, {0, 2}, {0, 6}, {0, 8}}))
        << "the empty secondary set shows empty hands";
}

TEST_F(CreatureSpriteTest, AShieldLiesUnderTheMainHandAndAnOffHandWeaponOverIt) {
    writeSolidSheet("creatures/humans.png");
    auto fighter = humanoid();
    auto sword = std::dynamic_pointer_cast<Weapon>(item("Sword"));
    auto dagger = std::dynamic_pointer_cast<Weapon>(item("Dagger"));
    fighter->setEquippedItem(Equipment::PRI_MH, sword);
    fighter->setEquippedItem(Equipment::PRI_OH, item("Buckler"));
    const int main = sword->getMainHandImage();
    // All cells cover pixel (5, 5), so its colour names the top layer: the sword, drawn after the
    // buckler.
    EXPECT_EQ(fighter->getImage()->getRGB(5, 5), cellColour(main % 16, main / 16));

    // No setRedraw follows, so changing the equipment must itself mark the picture; otherwise the
    // sword's colour would still show.
    fighter->getEquipment()->setItem(Equipment::PRI_OH, dagger);
    ASSERT_EQ(fighter->getEquippedItem(Equipment::PRI_OH), dagger);
    const int off = dagger->getOffHandImage();
    EXPECT_EQ(fighter->getImage()->getRGB(5, 5), cellColour(off % 16, off / 16));

    auto bare = humanoid();
    EXPECT_EQ(bare->getImage()->getRGB(31, 35), cellColour(0, 1)) << "the empty off hand on top";
}

TEST_F(CreatureSpriteTest, CloaksComeFromTheCloakSheetOrElseRowSevenOfTheCreaturesOwn) {
    writeBlockSheet("creatures/humans.png");
    writeCloakSheet();
    const int third = high() / 3;
    auto ranger = humanoid();
    ranger->setBaseColor(5);
    // Hair colour 3 moves the hair to block (0, 3). At the default colour 0 it would fill block
    // (0, 6), which contains the pixel (1, 25) that is expected to be clear below.
    ranger->setHairColor(3);
    ranger->setCloaked(true);
    ranger->setLeftCloak(true);
    ranger->setCloakColor(2);
    auto picture = ranger->getImage();
    // With the left side alone set, the back shows in the picture's right half. The row read is 2
    // * 12 + 1 = 25, inside the back's third, and cloak colour 2 selects sheet row 2.
    EXPECT_EQ(picture->getRGB(31, 2 * third + 1), cloakColour(2, 2)) << "right half of the back";
    EXPECT_EQ(picture->getRGB(1, 2 * third + 1), 0u) << "the left half stays clear";
    // Pixel (0, 4) also belongs to the empty off hand's block (0, 1), so it shows which of the two
    // lies on top.
    EXPECT_EQ(picture->getRGB(0, 4), cloakColour(0, 2)) << "the left front over the off hand";
    EXPECT_EQ(picture->getRGB(31, third + 1), 0u) << "no right front part";

    ranger->setLeftCloak(false);
    ranger->setRightCloak(true);
    ranger->setRedraw(true);
    ASSERT_EQ(ranger->getImage(), picture);
    // With the right side alone set everything is mirrored: the back fills the left half, and the
    // front part comes from column 1 in the middle third.
    EXPECT_EQ(picture->getRGB(1, 2 * third + 1), cloakColour(2, 2));
    EXPECT_EQ(picture->getRGB(31, 2 * third + 1), 0u);
    EXPECT_EQ(picture->getRGB(31, third + 1), cloakColour(1, 2));
    EXPECT_EQ(picture->getRGB(31, 1), 0u) << "no left front part";

    // Colour -1 selects the plain cloak. The change marks the picture by itself, so no setRedraw
    // is needed before the next getImage.
    ranger->setCloakColor(-1);
    ranger->setRightCloak(false);
    EXPECT_EQ(drawnCells(ranger->getImage()), (Cells{{0, 1}, {0, 2}, {0, 3}, {2, 7}, {5, 8}}))
        << "the plain cloak's back from row 7";
    ranger->setLeftCloak(true);
    ranger->setRightCloak(true);
    ranger->setRedraw(true);
    // In row 7 the left front is column 0, the right front column 1 and the back column 2, the
    // same order as in the cloak sheet.
    EXPECT_EQ(drawnCells(ranger->getImage()),
              (Cells{{0, 1}, {0, 2}, {0, 3}, {0, 7}, {1, 7}, {2, 7}, {5, 8}}));
}

TEST_F(CreatureSpriteTest, TheDeadShowTheirCorpseCell) {
    writeBlockSheet("creatures/humans.png");
    writeSheet("creatures/wolf.png", 2, 1, tile(), high(),
               [](int c, int, int, int) { return cellColour(c, 0); });
    auto woman = humanoid();
    woman->setFemale(true);
    woman->setEquippedItem(Equipment::PRI_MH, item("Sword"));
    woman->setHealth(0);
    // The corpse cell replaces all layers: body, hair and the sword in her hand are not drawn.
    EXPECT_EQ(drawnCells(woman->getImage()), (Cells{{1, 0}}));

    auto wolf = std::make_shared<SpriteCreature>("creatures/wolf.png");
    wolf->setHumanoid(false);
    // A creature that is not humanoid has two cells, the living one first and the corpse second.
    EXPECT_EQ(wolf->getImage()->getRGB(3, 3), cellColour(0, 0));
    wolf->setHealth(0);
    EXPECT_TRUE(wolf->needsRedraw()) << "death marks the picture";
    EXPECT_EQ(wolf->getImage()->getRGB(3, 3), cellColour(1, 0));
}

TEST_F(CreatureSpriteTest, MonstersUseTheLargeCellAndMissingSheetsDrawNothing) {
    ImageDefines::setTileSize(48);
    writeSheet("creatures/bear.png", 2, 1, 96, 72,
               [](int c, int, int, int) { return cellColour(c, 0); });
    auto bear = std::make_shared<SpriteCreature>("creatures/bear.png");
    bear->setHumanoid(false);
    bear->setMonster(true);
    auto picture = bear->getImage();
    ASSERT_NE(picture, nullptr);
    // A monster's cell is two tiles wide and one and a half high, here 96 by 72. The corner pixel
    // read below shows that the cell fills all of it.
    EXPECT_EQ(picture->getWidth(), 96);
    EXPECT_EQ(picture->getHeight(), 72);
    EXPECT_EQ(picture->getRGB(95, 71), cellColour(0, 0));

    auto lost = std::make_shared<SpriteCreature>("creatures/none.png");
    EXPECT_EQ(lost->getImage(), nullptr);
    // A draw that finds no sheet still clears the mark.
    EXPECT_FALSE(lost->needsRedraw());
    auto unnamed = std::make_shared<test::TestCreature>();
    EXPECT_EQ(unnamed->getImage(), nullptr) << "a kind without a sheet has no picture";
}

TEST_F(CreatureSpriteTest, LookSettersKeepTheirRangesAndMarkThePicture) {
    writeBlockSheet("creatures/humans.png");
    auto guard = humanoid();
    // Drawing clears the mark a new creature may carry, so the mark checked below comes from the
    // setter.
    guard->getImage();
    guard->setCloakColor(9);
    // A cloak colour out of range is not refused like the other looks but becomes -1, the plain
    // cloak.
    EXPECT_EQ(guard->getCloakColor(), -1);
    EXPECT_TRUE(guard->needsRedraw());
    guard->getImage();
    struct Case {
        const char* what;
        std::function<void(Creature&)> set;
        bool marks;
    };
    const Case cases[] = {
        {"hair colour 4", [](Creature& c) { c.setHairColor(4); }, false},
        {"hair style 8", [](Creature& c) { c.setHairStyle(8); }, false},
        {"base colour -1", [](Creature& c) { c.setBaseColor(-1); }, false},
        {"base colour 7", [](Creature& c) { c.setBaseColor(7); }, true},
        {"cloak colour 5", [](Creature& c) { c.setCloakColor(5); }, true},
        {"cloaked", [](Creature& c) { c.setCloaked(true); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the mark left by the case before, so that each case is judged by its own setter.
        guard->setRedraw(false);
        c.set(*guard);
        EXPECT_EQ(guard->needsRedraw(), c.marks);
    }
    // Refused values leave the old ones in place: the hair keeps colour 0, and the base colour is
    // the 7 that was accepted after -1 was turned away.
    EXPECT_EQ(guard->getHairColor(), 0);
    EXPECT_EQ(guard->getBaseColor(), 7);
}

TEST_F(CreatureSpriteTest, TheInvisibleHeroAndEtherealCreaturesAreSeeThrough) {
    // Each layer is drawn at the opacity; the body's block is covered by no other layer.
    writeBlockSheet("creatures/humans.png");
    // At tile size 32 this is 32, the top of block (0, 8), where a man's body of base colour 0 is
    // drawn.
    const int bodyY = 8 * (high() / 9);
    const auto alpha = [bodyY](const std::shared_ptr<Image>& picture) {
        return int(picture->getRGB(0, bodyY) >> 24);
    };
    auto hero = Player::create();
    hero->setHumanoid(true);
    EXPECT_EQ(alpha(hero->getImage()), 255);
    hero->addStatusEffect(Effects::INVISIBLE);
    hero->setRedraw(true);
    // Half opacity gives about 128 of 255. The tolerance of 2 leaves room for rounding when the
    // layer is blended.
    EXPECT_NEAR(alpha(hero->getImage()), 128, 2);
    hero->setEthereal(true);
    hero->setRedraw(true);
    // The hero is still invisible here. Both states together give a fifth of full opacity, 255 / 5
    // = 51, rather than half of half.
    EXPECT_NEAR(alpha(hero->getImage()), 51, 2);

    auto ghost = humanoid();
    ghost->setEthereal(true);
    EXPECT_NEAR(alpha(ghost->getImage()), 128, 2);
    auto unseen = humanoid();
    unseen->addStatusEffect(Effects::INVISIBLE);
    EXPECT_EQ(alpha(unseen->getImage()), 255) << "only the hero fades";
}

TEST_F(CreatureSpriteTest, TheHerosDogCarriesAHealthBarWithTheHeirloom) {
    ImageDefines::setTileSize(48);
    // The sheet is fully clear, so every coloured pixel found later belongs to the bar.
    writeSheet("creatures/dog.png", 2, 1, 48, 54, [](int, int, int, int) { return 0u; });
    auto dog = std::make_shared<SpriteCreature>("creatures/dog.png");
    dog->setName(std::string("Dog"));
    dog->setHumanoid(false);
    auto talk = std::make_shared<Dialogue>(std::nullopt);
    talk->setAlias(std::string("Woof"));
    dog->setDialogue(talk);
    dog->setKnown(true);
    dog->setStamina(20);
    const int maximum = dog->getMaxHealth();
    dog->setHealth(maximum / 2);
    // The bar has 46 pixels of the 48, one being left free on each side. Half of an even maximum
    // gives 23; with a maximum of 31, 15 / 31 * 46 is cut to 22.
    const int length = int(double(maximum / 2) / maximum * 46);
    EXPECT_EQ(dog->getImage()->getRGB(1, 50), 0u) << "no bar without the heirloom";

    keyConfig->setHeirlooms(RewardDefines::FAMILIARIPATHY);
    dog->setRedraw(true);
    auto picture = dog->getImage();
    // The filled part has a shade for each of its rows 50, 51 and 52. Right of it, and in row 53
    // below, the backing shows at three quarters opacity, 191 of 255.
    EXPECT_EQ(picture->getRGB(1, 50), 0xFFB84C42u);
    EXPECT_EQ(picture->getRGB(length, 51), 0xFF9C1705u);
    EXPECT_EQ(picture->getRGB(length, 52), 0xFFA81B07u);
    EXPECT_EQ(picture->getRGB(length + 1, 50) >> 24, 191u) << "the black backing";
    EXPECT_EQ(picture->getRGB(0, 53) >> 24, 191u);
    EXPECT_EQ(picture->getRGB(0, 48), 0u);
    if (maximum % 2 == 0) {
        EXPECT_EQ(length, 23);
    }
    dog->setName(std::string("Wolf"));
    dog->setRedraw(true);
    EXPECT_EQ(dog->getImage()->getRGB(1, 50), 0u) << "only a dog by name";
}

TEST_F(CreatureSpriteTest, EveryPolymorphedCreatureShowsTheOneRat) {
    writeSheet("creatures/rat.png", 2, 1, 32, 36,
               [](int c, int, int, int) { return cellColour(c, 0); });
    auto rat = Creature::createPolymorphedImage();
    ASSERT_NE(rat, nullptr);
    EXPECT_EQ(rat->getWidth(), 32);
    EXPECT_EQ(rat->getHeight(), 36);
    EXPECT_EQ(rat->getRGB(31, 35), cellColour(0, 0)) << "the living rat";
    // createPolymorphedImage hands the rat back and the test stores it; getImage then returns this
    // same object for every polymorphed creature, not a copy.
    Creature::polymorphed = rat;
    writeBlockSheet("creatures/humans.png");
    auto one = humanoid();
    auto two = humanoid();
    one->addStatusEffect(Effects::POLYMORPHED);
    two->addStatusEffect(Effects::POLYMORPHED);
    EXPECT_EQ(one->getImage(), rat);
    EXPECT_EQ(two->getImage(), rat);
    one->removeStatusEffect(Effects::POLYMORPHED);
    EXPECT_NE(one->getImage(), rat);

    ImageDefines::setTileSize(48);
    writeSheet("creatures/rat.png", 2, 1, 48, 54, [](int, int, int, int) { return 0u; });
    auto large = Creature::createPolymorphedImage();
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(large->getWidth(), 48);
    EXPECT_EQ(large->getHeight(), 54);
    writeSheet("creatures/rat.png", 1, 1, 65, 54, [](int, int, int, int) { return 0u; });
    // The width is taken as half the sheet, since a sheet normally holds a living and a dead cell:
    // 65 / 2 is 32.
    EXPECT_EQ(Creature::createPolymorphedImage()->getWidth(), 32) << "half, rounded down";
    // Both steps are needed: with the file alone removed, the managed copy could still supply the
    // rat.
    ImageManager::unloadManagedImage("images/48x48/creatures/rat.png");
    std::filesystem::remove(dir / "images/48x48/creatures/rat.png");
    EXPECT_EQ(Creature::createPolymorphedImage(), nullptr);
}

TEST_F(CreatureSpriteTest, DedoduIsDrawnWoundedPartByPartWithItsBarOnTop) {
    writeSheet("creatures/dedodu.png", 13, 6, 32, 32,
               [](int c, int r, int, int) { return cellColour(c, r); });
    auto saved = XMLNode::create(std::string("boss"));
    saved->addAttribute("name", std::string("Dedodu"));
    auto dedodu = std::make_shared<Boss>(saved);
    // The boss answers its sheet from its list row; this one names it directly.
    class DrawnBoss : public Boss {
    public:
        using Boss::Boss;
        std::optional<std::string> getTilesetImagePath() override {
            return std::string("creatures/dedodu.png");
        }
    };
    auto boss = std::make_shared<DrawnBoss>(saved);
    const int m = boss->getMaxHealth();
    struct Case {
        int health;
        bool firstIntact;
        bool secondIntact;
        bool bar;
    };
    // With a maximum of 100 the cases are 100, 81, 80, 60 and 0. The first part turns wounded at
    // exactly four fifths, while the second is still whole there and wounded at three fifths. At 0
    // the bar is gone as well.
    const Case cases[] = {
        {m, true, true, true},          {4 * m / 5 + 1, true, true, true},
        {4 * m / 5, false, true, true}, {3 * m / 5, false, false, true},
        {0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.health);
        boss->setHealth(c.health);
        boss->setRedraw(true);
        auto picture = boss->getImage();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->getWidth(), 160);
        EXPECT_EQ(picture->getHeight(), 160);
        // Part 1 lies at sheet tile (0, 0) and is drawn at (0, 0); part 2 lies at (2, 0) and is
        // drawn at (3, 0); their wounded copies lie three rows lower.
        EXPECT_EQ(picture->getRGB(5, 40), cellColour(0, c.firstIntact ? 1 : 4));
        // Pixel (150, 40) lies in picture tile (4, 1). Part 2 starts at picture column 3 and sheet
        // column 2, so this is sheet column 2 + (4 - 3) = 3, in row 1 when whole and row 1 + 3 = 4
        // when wounded. Row 40 is well below the bar.
        EXPECT_EQ(picture->getRGB(150, 40), cellColour(3, c.secondIntact ? 1 : 4));
        // The bar fills up to 158 of the 160 pixels, so x 5 is coloured once the fill reaches 5.
        // At three fifths of the health it is about 94.
        EXPECT_EQ(picture->getRGB(5, 1) == 0xFFB84C42u, c.bar && c.health * 158 / m >= 5);
        EXPECT_EQ(picture->getRGB(5, 2) == 0xFF9C1705u, c.bar && c.health * 158 / m >= 5);
        if (!c.bar) {
            // Without the bar the wounded copy of the top left tile shows through, three rows down
            // at (0, 3).
            EXPECT_EQ(picture->getRGB(5, 1), cellColour(0, 3));
        }
    }
    // The plain Boss does not override getTilesetImagePath, so this draw shows that its own
    // look-up leads to the sheet written above.
    const auto fromRow = dedodu->getImage();
    ASSERT_NE(fromRow, nullptr) << "its list row names the same sheet";
    EXPECT_EQ(fromRow->getWidth(), 160);
}

} // namespace
} // namespace quarn
