// The creature's picture for the dungeon view: composed once per visible change from its kind's
// sprite sheet and kept until the next change.
#include "creatures/Creature.h"

#include "creatures/CreatureLock.h"
#include "defines/ImageDefines.h"
#include "defines/KeyConfig.h"
#include "defines/RewardDefines.h"
#include "defines/Singletons.h"
#include "equipment/Armour.h"
#include "equipment/Arrow.h"
#include "equipment/Equipment.h"
#include "equipment/Item.h"
#include "equipment/Shield.h"
#include "equipment/Weapon.h"
#include "gfx/ImageManager.h"
#include "gfx/Sequencer.h"
#include "platform/Graphics.h"
#include "platform/Image.h"
#include "util/Debugger.h"
#include "util/Random.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <algorithm>
#include <mutex>

namespace quarn {

// One picture shared by the polymorphed creatures. getImage returns it as it stands, so it is null
// until it has been set.
std::shared_ptr<Image> Creature::polymorphed;

namespace {

constexpr const char* CLOAK_SHEET = "creatures/cloaks.png";
constexpr int SHEET_COLUMNS = 16;
// Sixteen columns by nine rows, so the last valid index is 143 and BODY_ROW, 8, is the bottom row.
constexpr int SHEET_CELLS = 144;
constexpr int CLOAK_ROW = 7;
constexpr int FACE_COVER_COLUMN = 8;
constexpr int BODY_ROW = 8;
// Indices for CellPainter::picture: 32 is column 0 of row 2, and 16 below is column 0 of row 1.
constexpr int EMPTY_MAIN_HAND = 32;
constexpr int EMPTY_OFF_HAND = 16;
constexpr int NO_PICTURE = -1;

// One cell of a sheet over the whole picture, or a part of it over the same part.
struct CellPainter {
    // Both references are borrowed, so the graphics and the sheet must outlive the painter.
    Graphics& g;
    const Image& sheet;
    int width;
    int height;

    void cell(int column, int row) const {
        g.drawImage(sheet, 0, 0, width, height, column * width, row * height, width, height);
    }
    // Part of a cell: source columns from sx (relative to the cell), drawn at the same place.
    void part(int column, int row, int sx, int partWidth) const {
        // The offset sx applies to source and target alike, which keeps the part exactly where the
        // whole cell would have put it.
        g.drawImage(sheet, sx, 0, partWidth, height, column * width + sx, row * height, partWidth,
                    height);
    }
    // An item picture: cell (index mod 16, index div 16); nothing outside the sheet's cells.
    void picture(int index) const {
        // The lower bound is what makes NO_PICTURE draw nothing. Index 35 becomes column 3, row 2.
        if (index >= 0 && index < SHEET_CELLS) {
            cell(index % SHEET_COLUMNS, index / SHEET_COLUMNS);
        }
    }
};

// The cast of a null item is null too, so an empty slot and an item that is no armour both give
// NO_PICTURE.
int armourPicture(const std::shared_ptr<Item>& item) {
    auto armour = std::dynamic_pointer_cast<Armour>(item);
    return armour ? armour->getImageIndex() : NO_PICTURE;
}

// An empty hand has a cell of its own, while a held item that is no weapon draws nothing.
int mainHandPicture(const std::shared_ptr<Item>& item) {
    if (!item) {
        return EMPTY_MAIN_HAND;
    }
    auto weapon = std::dynamic_pointer_cast<Weapon>(item);
    return weapon ? weapon->getMainHandImage() : NO_PICTURE;
}

int offHandPicture(const std::shared_ptr<Item>& item) {
    if (!item) {
        return EMPTY_OFF_HAND;
    }
    // Arrows bring their own picture index and are tested ahead of the weapon cast. Shields do not
    // get this far, as drawHumanoid handles them itself.
    if (auto arrows = std::dynamic_pointer_cast<Arrow>(item)) {
        return arrows->getImageIndex();
    }
    auto weapon = std::dynamic_pointer_cast<Weapon>(item);
    return weapon ? weapon->getOffHandImage() : NO_PICTURE;
}

bool ownsHeirloom(int heirloom) {
    return Singletons::keyConfig && Singletons::keyConfig->getHeirloom(heirloom);
}

// A path from a list row stays below its folder; a step sound may name two paths.
bool isConfined(const std::string& paths) {
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = paths.find(',', start);
        // A single refused piece refuses the whole text, so "a,b" passes only if both a and b do.
        if (!Item::isSafeImagePath(paths.substr(start, comma - start))) {
            return false;
        }
        if (comma == std::string::npos) {
            return true;
        }
        start = comma + 1;
    }
}

// The attribute of the first class of the list whose name is the creature's stored name.
std::optional<std::string> rowAttribute(int listIndex, const std::optional<std::string>& name,
                                        const char* attribute) {
    if (listIndex < 0 || listIndex >= Creature::CREATURE_TYPES || !name) {
        return std::nullopt;
    }
    const auto list = Creature::getCreatureListData(listIndex);
    const auto root = list ? list->getRoot() : nullptr;
    if (!root) {
        return std::nullopt;
    }
    for (const auto& row : root->children()) {
        // The name is known to be set here, so a row without a name attribute cannot match.
        if (row->getName() == "class" && row->getAttribute("name") == name) {
            auto value = row->getAttribute(attribute);
            // A refused path ends the search; later rows of the same name are not tried.
            if (value && !isConfined(*value)) {
                Debugger::println(std::string("Creature.getTilesetImagePath: refused the ") +
                                      attribute + " path " + *value + " of " + *name,
                                  3);
                return std::nullopt;
            }
            return value;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> Creature::getTilesetImagePath(int listIndex) {
    // The text "null" marks a path that is still to be looked up; an absent value means there is
    // none. The result is stored even when nothing was found, so the list is searched once and
    // later calls return at this test.
    if (!tilesetPath || *tilesetPath != "null") {
        return tilesetPath;
    }
    tilesetPath = rowAttribute(listIndex, name, "tileset");
    return tilesetPath;
}

std::optional<std::string> Creature::getMoveSoundPath(int listIndex) {
    // Uses the same "null" mark as the tileset path. The stored text may hold two paths separated
    // by a comma.
    if (!moveSound || *moveSound != "null") {
        return moveSound;
    }
    moveSound = rowAttribute(listIndex, name, "movesnd");
    return moveSound;
}

void Creature::drawRandomLooks() {
    // Truncation turns a draw u from 0 up to but excluding 1 into 0 to BASE_COLORS - 1. The
    // setters ignore anything outside their range.
    setBaseColor(int(Random::uniform() * BASE_COLORS));
    setHairStyle(int(Random::uniform() * HAIR_STYLES));
    setHairColor(int(Random::uniform() * HAIR_COLORS));
}

std::shared_ptr<Image> Creature::createPolymorphedImage() {
    auto sheet = ImageDefines::loadImage("creatures/rat.png");
    if (!sheet) {
        return nullptr;
    }
    // Keeps the left half at full height, in line with drawSingleCell, which takes column 0 for a
    // living creature.
    return ImageManager::clipImage(sheet, 0, 0, sheet->getWidth() / 2, sheet->getHeight());
}

// A colour out of range is ignored and the old one stays, so the column arithmetic in drawHumanoid
// can rely on a value set here. Hair style and hair colour follow the same rule.
void Creature::setBaseColor(int color) {
    if (color < 0 || color >= BASE_COLORS) {
        return;
    }
    CreatureLock guard(mutex);
    baseColor = color;
    redraw = true;
}

void Creature::setHairStyle(int style) {
    if (style < 0 || style >= HAIR_STYLES) {
        return;
    }
    CreatureLock guard(mutex);
    hairStyle = style;
    redraw = true;
}

void Creature::setHairColor(int color) {
    if (color < 0 || color >= HAIR_COLORS) {
        return;
    }
    CreatureLock guard(mutex);
    hairColor = color;
    redraw = true;
}

void Creature::setCloakColor(int color) {
    CreatureLock guard(mutex);
    // Unlike the other looks, a value out of range is not ignored but stored as -1, which makes
    // drawHumanoid take the cloak from the creature's own sheet.
    cloakColor = color >= 0 && color < CLOAK_COLORS ? color : -1;
    redraw = true;
}

// Width and height are both the size of the picture and the size of a cell in the sheet, so the
// sheets must be laid out to match. With a tile of 32, a monster that is not humanoid gets 64 by
// 48 and any other creature 32 by 36.
int Creature::getSpriteWidth() const {
    const int tile = ImageDefines::TILE_WIDTH;
    return isMonster() && !isHumanoid() ? 2 * tile : tile;
}

int Creature::getSpriteHeight() const {
    const int tile = ImageDefines::TILE_WIDTH;
    return isMonster() && !isHumanoid() ? tile * 3 / 2 : tile * 9 / 8;
}

std::shared_ptr<Image> Creature::getImage() {
    if (isPolymorphed()) {
        return polymorphed;
    }
    // If no sheet can be loaded the image stays null, and the next call tries again.
    if (!image || redraw) {
        redrawImage();
    }
    return image;
}

std::shared_ptr<Image> Creature::loadSheet(const std::optional<std::string>& path) {
    return path ? ImageDefines::loadImage(*path) : nullptr;
}

// The size counts only on the first call. Later redraws paint into the same image, so whoever
// holds the pointer from getImage sees the new look without asking again.
std::shared_ptr<Image>& Creature::ensureImage(int width, int height) {
    if (!image) {
        image = ImageManager::createImage(width, height);
    }
    return image;
}

void Creature::redrawImage() {
    // The scene lock first, as everywhere: the render thread draws the picture while it holds it.
    std::lock_guard scene(Sequencer::sceneLock());
    CreatureLock guard(mutex);
    // Tested again under the locks, because getImage looked before taking them.
    if (!isPolymorphed()) {
        if (auto sheet = loadSheet(getTilesetImagePath())) {
            if (isHumanoid()) {
                drawHumanoid(*sheet);
            } else {
                drawSingleCell(*sheet);
            }
        }
    }
    // Cleared while the mutex is still held: a setter waiting for it raises the flag afterwards,
    // and the next getImage repaints.
    redraw = false;
}

// Paints from back to front, each layer covering the earlier ones: back of the cloak, body,
// armour, hair, face cover, helmet, hands, front of the cloak.
void Creature::drawHumanoid(Image& sheet) {
    const int w = getSpriteWidth();
    const int h = getSpriteHeight();
    auto& picture = ensureImage(w, h);
    if (!picture) {
        return;
    }
    Graphics g(picture);
    // The image is reused, so without clearing the old look would show through wherever the new
    // one is transparent.
    g.clearRect(0, 0, picture->getWidth(), picture->getHeight());
    ImageManager::setMaxGraphicsQuality(&g);
    const bool hero = isHero();
    // Invisibility fades the hero alone, being ethereal fades anyone. An invisible hero gets 0.5,
    // one who is also ethereal 0.2, and another creature that is merely invisible stays at 1.0.
    const double opacity = hero && isInvisible() && isEthereal()     ? 0.2
                           : (hero && isInvisible()) || isEthereal() ? 0.5
                                                                     : 1.0;
    g.setComposite(Graphics::Composite::SourceOver, opacity);
    const int s = isFemale() ? 1 : 0;
    const CellPainter own{g, sheet, w, h};
    // A dead creature is one complete cell of row 0, chosen by sex, with no equipment or cloak
    // over it.
    if (isDead()) {
        own.cell(s, 0);
        g.release();
        return;
    }
    // With a cloak colour the shared sheet is used and the colour is its row, so colour 3 reads
    // row 3. If there is no colour or the sheet does not load, row 7 of the creature's own sheet
    // takes its place. The pointer must stay in scope because cloakSheet refers to its image.
    auto cloaks = cloakColor >= 0 ? ImageDefines::loadImage(CLOAK_SHEET) : nullptr;
    const CellPainter cloakSheet{g, cloaks ? *cloaks : sheet, w, h};
    const int cloakRow = cloaks ? cloakColor : CLOAK_ROW;
    const bool left = isLeftCloak();
    const bool right = isRightCloak();
    if (isCloaked()) {
        // A cloak on the left alone fills the right half of the picture, and the reverse; both or
        // neither fill it whole. Taking w - w / 2 keeps an odd width covered: 33 splits into 16
        // and 17.
        if (left && !right) {
            cloakSheet.part(2, cloakRow, w / 2, w - w / 2);
        } else if (right && !left) {
            cloakSheet.part(2, cloakRow, 0, w / 2);
        } else {
            cloakSheet.cell(2, cloakRow);
        }
    }
    // Each sex has a block of eight columns, so colour 3 is column 3 or, for a female, column 11.
    // A ninth colour would run into the other block.
    own.cell(baseColor + 8 * s, BODY_ROW);
    own.picture(armourPicture(equipment->getItem(Equipment::ARMOUR)));
    // The hair rows count upwards from row 6: colour 0 is row 6 and colour 2 is row 4.
    own.cell(hairStyle + 8 * s, 6 - hairColor);
    if (isFaceCover()) {
        own.cell(FACE_COVER_COLUMN, CLOAK_ROW);
    }
    own.picture(armourPicture(equipment->getItem(Equipment::HELMET)));
    const auto main = equipment->getMainHandItem();
    const auto off = equipment->getOffhandItem();
    // A shield goes beneath the main hand, whereas any other item in the off hand is painted over
    // it.
    if (auto shield = std::dynamic_pointer_cast<Shield>(off)) {
        own.picture(shield->getImageIndex());
        own.picture(mainHandPicture(main));
    } else {
        own.picture(mainHandPicture(main));
        own.picture(offHandPicture(off));
    }
    if (left) {
        cloakSheet.cell(0, cloakRow);
    }
    if (right) {
        cloakSheet.cell(1, cloakRow);
    }
    g.release();
}

void Creature::drawSingleCell(Image& sheet) {
    const int w = getSpriteWidth();
    const int h = getSpriteHeight();
    auto& picture = ensureImage(w, h);
    if (!picture) {
        return;
    }
    Graphics g(picture);
    g.clearRect(0, 0, picture->getWidth(), picture->getHeight());
    g.setComposite(Graphics::Composite::SourceOver, isHero() && isInvisible() ? 0.5 : 1.0);
    const CellPainter own{g, sheet, w, h};
    own.cell(isDead() ? 1 : 0, 0);
    // Released before drawHealthBar opens a Graphics of its own on the same picture.
    g.release();
    const bool playerDog = isInstanceOf(std::string("dog")) && getName() == "Woof";
    // The bar becomes part of the kept picture, so a change of health shows up there only after
    // the next redraw.
    if (!isDead() && playerDog && ownsHeirloom(RewardDefines::FAMILIARIPATHY)) {
        drawHealthBar(*picture);
    }
}

void Creature::drawHealthBar(Image& picture) const {
    const int w = picture.getWidth();
    const int h = picture.getHeight();
    // The bar may be w - 2 pixels long, leaving one free at either end: 15 of 30 health on a width
    // of 64 gives 31. A maximum of zero or less gives length 0 without dividing, and negative
    // health is clamped to 0.
    const int maximum = getMaxHealth();
    // A loaded health above the maximum fills the bar and no more.
    const int length =
        maximum > 0 ? std::clamp(int(double(health) / double(maximum) * double(w - 2)), 0, w - 2)
                    : 0;
    const bool high = ImageDefines::isHighResolution();
    const int band = high ? 5 : 4;
    // shared_from_this requires the picture to be owned by a shared_ptr, as the one from
    // ensureImage is.
    Graphics g(picture.shared_from_this());
    g.setColor(Color(0, 0, 0, 191));
    g.fillRect(0, h - band, w, band);
    const Color lines[3] = {Color(184, 76, 66), Color(156, 23, 5), Color(168, 27, 7)};
    // The band keeps one dark row above and one below the coloured lines, so 5 rows hold three
    // lines and 4 rows hold two. A taller band would read past the three colours.
    for (int i = 0; i < band - 2; ++i) {
        g.setColor(lines[i]);
        g.fillRect(1, h - band + 1 + i, length, 1);
    }
    g.release();
}

} // namespace quarn
