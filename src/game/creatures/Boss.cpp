/*
 * Gives a boss a body of several cells when its name calls for one, and draws that body with its
 * wounds and health. The named, copying and loading paths go through initVariables, which sets
 * size, centre and hit box together; the cell test and the drawing both rely on them. Health
 * drives the picture: getMaxHealth scales the common maximum, and redrawImage compares current
 * health with it to choose intact or wounded parts and the length of the bar. Losing a power item
 * happens under the creature's lock, while its log line waits until the locks are released.
 */
#include "creatures/Boss.h"

#include "animations/CombatLogAnimation.h"
#include "creatures/CreatureGear.h"
#include "creatures/CreatureLock.h"
#include "defines/ImageDefines.h"
#include "defines/Singletons.h"
#include "equipment/Equipment.h"
#include "gfx/ImageManager.h"
#include "gfx/Sequencer.h"
#include "platform/Graphics.h"
#include "platform/Image.h"
#include "xml/XMLNode.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <mutex>

namespace quarn {

namespace {

constexpr int DEDODU_MULTIPLIER = 5;
// Sheet row where the wounded pictures start, right below the intact ones, which are three rows
// high like every part.
constexpr int WOUNDED_ROWS = 3;

// One of Dedodu's body parts: intact while health * 5 > maximum * share, where it lies on the
// sheet and where it is drawn, in tiles.
struct BodyPart {
    int share;
    int sheetColumn;
    int drawColumn;
    int drawRow;
    int columns;
    int rows;
};

// Drawn in this order, so later parts lie over earlier ones where their tiles overlap. With a
// maximum of 500 the first part turns wounded at 400 health, the second at 300, and the third,
// with share 0, only at 0.
const BodyPart DEDODU_PARTS[] = {
    {4, 0, 0, 0, 2, 3}, {3, 2, 3, 0, 2, 3}, {0, 10, 1, 0, 3, 3},
    {2, 4, 0, 2, 3, 3}, {1, 7, 2, 2, 3, 3},
};

struct PowerItem {
    int slot;
    const char* line;
};

// The order here is the order in which removePowerUp takes the items.
const PowerItem POWER_ITEMS[] = {
    {Equipment::AMULET, "You feel as if there is no hope remaining."},
    {Equipment::RING_1, "You feel as if there is still some hope remaining."},
    {Equipment::RING_2, "You feel as if a shadow has been lifted from your shoulders."},
};

// The line is captured by value because the work may run after the caller's string is gone. The
// log is looked up only then, and without one the line is dropped.
void logLater(const std::string& line) {
    CreatureLock::later([line] {
        if (Singletons::combatLog) {
            Singletons::combatLog->println(line);
        }
    });
}

} // namespace

Boss::Boss() : Creature(std::string("boss")) {
    setName(std::string("Boss"));
    setLevel(MAX_LEVEL);
    initEverything(getCreatureListData(BOSSES));
}

// Inside this body virtual calls already reach Boss's overrides, while Creature's constructor, run
// earlier, used its own getMaxHealth.
Boss::Boss(const std::string& listedName) : Creature(std::string("boss")) {
    setName(std::string("Boss"));
    setLevel(MAX_LEVEL);
    initEverything(getCreatureListData(BOSSES), listedName);
    initVariables(listedName);
    if (listedName == "Dedodu") {
        CreatureGear::fitJewel(*this, Equipment::AMULET, "Amulet of Protection", true, true, false);
        CreatureGear::fitJewel(*this, Equipment::RING_1, "Ring of Regeneration", true, true, false);
        CreatureGear::fitJewel(*this, Equipment::RING_2, "Ring of Regeneration", true, true, false);
    }
}

// Creature's copy brings the name but knows nothing of the body fields, which would otherwise keep
// their 1 x 1 defaults.
Boss::Boss(const Boss& other) : Creature(other) {
    initVariables(getUnmodifiedName());
}

Boss::Boss(const std::shared_ptr<XMLNode>& node) : Creature(std::string("boss")) {
    fromXMLNode(node);
}

std::shared_ptr<Creature> Boss::duplicate() const {
    return std::make_shared<Boss>(*this);
}

void Boss::fromXMLNode(const std::shared_ptr<XMLNode>& node) {
    Creature::fromXMLNode(node);
    if (node) {
        initVariables(node->getAttribute("name"));
    }
}

void Boss::initVariables(const std::optional<std::string>& listedName) {
    // An absent name compares unequal to the text, so it leaves here too. The match is exact,
    // unlike isDedodu, which finds the word anywhere in the lowered name.
    if (listedName != "Dedodu") {
        return;
    }
    width = 5;
    height = 5;
    centerX = 2;
    centerY = 2;
    // The top row is unmarked, so the picture reaches one row higher than the body can be met. For
    // a boss at (10, 10) the marked cells are columns 8 to 12 in rows 9 and 10, and columns 9 to
    // 11 in rows 11 and 12.
    hitBox = {{0, 0, 0, 0, 0}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {0, 1, 1, 1, 0}, {0, 1, 1, 1, 0}};
    becomeKnownAs("Dedodu");
}

bool Boss::isLocatedOver(int cellX, int cellY) const {
    // Turns the cell into an offset from the body's top left corner, in 64 bits so that extreme
    // coordinates cannot overflow. With the boss at (10, 10) and centre 2, cell (8, 9) becomes (0,
    // 1).
    const std::int64_t dx = std::int64_t(cellX) - (std::int64_t(getX()) - centerX);
    const std::int64_t dy = std::int64_t(cellY) - (std::int64_t(getY()) - centerY);
    if (dx < 0 || dy < 0 || dx >= width || dy >= height) {
        return false;
    }
    // The bounds test above keeps these indexes valid only while the hit box has exactly height
    // rows of width entries.
    return hitBox.empty() || hitBox[std::size_t(dy)][std::size_t(dx)] == 1;
}

bool Boss::isFriendlyTowards(const std::shared_ptr<Creature>& other) const {
    if (Creature::isFriendlyTowards(other)) {
        return true;
    }
    return other && (other->isNamedWith("snake") || other->isNamedWith("lasher") ||
                     other->isNamedWith("slicer"));
}

bool Boss::isHostileTowards(const std::shared_ptr<Creature>& other) const {
    return Creature::isHostileTowards(other);
}

int Boss::getHealthMultiplier() const {
    return getUnmodifiedName() == std::optional<std::string>("Dedodu") ? DEDODU_MULTIPLIER : 1;
}

int Boss::getMaxHealth() const {
    // The product is formed in 64 bits and then clamped, so a large maximum times 5 cannot wrap to
    // a negative one.
    const std::int64_t result = std::int64_t(Creature::getMaxHealth()) * getHealthMultiplier();
    return int(std::clamp<std::int64_t>(result, INT_MIN, INT_MAX));
}

void Boss::removePowerUp() {
    CreatureLock guard(lock());
    if (!isDedodu()) {
        return;
    }
    for (const PowerItem& power : POWER_ITEMS) {
        // Slots already empty are passed over, and the return after the first find limits a call
        // to one item.
        if (getEquippedItem(power.slot)) {
            getEquipment()->removeItem(power.slot);
            logLater(power.line);
            return;
        }
    }
}

void Boss::redrawImage() {
    // The scene lock comes before the creature's own; a thread taking the two the other way round
    // could deadlock with this one.
    std::lock_guard scene(Sequencer::sceneLock());
    CreatureLock guard(lock());
    auto sheet = loadSheet(getTilesetImagePath());
    if (sheet) {
        auto& picture =
            ensureImage(width * ImageDefines::TILE_WIDTH, height * ImageDefines::TILE_HEIGHT);
        if (picture) {
            Graphics g(picture);
            // The picture is reused between redraws, so old pixels must go before the parts are
            // drawn over transparent ground.
            g.clearRect(0, 0, picture->getWidth(), picture->getHeight());
            g.release();
            if (isDedodu()) {
                drawDedodu(*sheet, *picture);
            }
            if (getHealth() > 0) {
                drawHealthBarOnTop(*picture);
            }
        }
    }
    setRedraw(false);
}

void Boss::drawDedodu(Image& sheet, Image& picture) const {
    const int tw = ImageDefines::TILE_WIDTH;
    const int th = ImageDefines::TILE_HEIGHT;
    const std::int64_t h = getHealth();
    const std::int64_t m = getMaxHealth();
    Graphics g(picture.shared_from_this());
    for (const BodyPart& part : DEDODU_PARTS) {
        // Integer division gives the same answer as the fraction: with a maximum of 7 and share 4,
        // 28 / 5 is 5, so the part is intact from 6 health up.
        const bool intact = h > m * part.share / 5;
        const int sheetRow = intact ? 0 : WOUNDED_ROWS;
        g.drawImage(sheet, part.drawColumn * tw, part.drawRow * th, part.columns * tw,
                    part.rows * th, part.sheetColumn * tw, sheetRow * th, part.columns * tw,
                    part.rows * th);
    }
    g.release();
}

void Boss::drawHealthBarOnTop(Image& picture) const {
    const int w = picture.getWidth();
    const int maximum = getMaxHealth();
    // One pixel is left free at each side. At 250 of 500 health a picture 160 wide gets a bar of
    // 79; the clamp covers health below 0 or above the maximum.
    const int length =
        maximum > 0
            ? std::clamp(int(double(getHealth()) / double(maximum) * double(w - 2)), 0, w - 2)
            : 0;
    const bool high = ImageDefines::isHighResolution();
    const int band = high ? 5 : 4;
    Graphics g(picture.shared_from_this());
    g.setColor(Color(0, 0, 0, 191));
    g.fillRect(0, 0, w, band);
    const Color lines[3] = {Color(184, 76, 66), Color(156, 23, 5), Color(168, 27, 7)};
    // Fills two rows for a band of 4 and three for a band of 5, leaving a dark row above and
    // below. A band over 5 would read past the three colours.
    for (int i = 0; i < band - 2; ++i) {
        g.setColor(lines[i]);
        g.fillRect(1, 1 + i, length, 1);
    }
    g.release();
}

} // namespace quarn
