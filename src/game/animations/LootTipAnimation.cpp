/*
 * Describes one item in a panel whose size follows its content. Each change of item, anchor or
 * pivot goes through layout, which measures the content, places the panel against its anchor and
 * marks it for redrawing; update then has render paint the picture again. layout and render walk
 * through the same parts separately, so a line added to one needs its height or its drawing in the
 * other. Showing and hiding run through one scaler, whose end event switches the panel's
 * visibility off once it has shrunk to nothing.
 */
#include "animations/LootTipAnimation.h"

#include "animations/GameAnimation.h"
#include "animations/InventoryAnimation.h"
#include "animations/InventoryHost.h"
#include "animations/TownAnimation.h"
#include "creatures/Player.h"
#include "defines/ColorDefines.h"
#include "defines/FontDefines.h"
#include "defines/ImageDefines.h"
#include "defines/Singletons.h"
#include "equipment/Armour.h"
#include "equipment/Coin.h"
#include "equipment/Enchantable.h"
#include "equipment/Item.h"
#include "equipment/Poisonable.h"
#include "equipment/Tome.h"
#include "gfx/MutatorEvent.h"
#include "knowledge/Enchants.h"
#include "knowledge/Poisons.h"
#include "platform/FontMetrics.h"
#include "util/FalseAlarms.h"

#include <algorithm>

namespace quarn {

namespace {

constexpr const char* DOLLAR_SIGN = "interface/dollarSign.png";

const Item* asShirt(const Item& item) {
    const auto* armour = dynamic_cast<const Armour*>(&item);
    return armour && armour->isShirt() ? armour : nullptr;
}

bool unenchantableShirt(const Item& item) {
    // Without a player nothing is known about shirts, so the line is left out.
    return asShirt(item) && Singletons::player && !Singletons::player->isShirtEnchantable();
}

bool knownTome(const Item& item) {
    const auto* tome = dynamic_cast<const Tome*>(&item);
    return tome && Singletons::player && Singletons::player->isSpellKnown(tome->getSpell());
}

int enchantCount(const Item& item) {
    const auto* e = dynamic_cast<const Enchantable*>(&item);
    // An enchantment number of 0 or less means none, and the table is not asked for it.
    return e && e->getEnchant() > 0 ? Enchants::getEnchantCount(e->getEnchant()) : 0;
}

int poisonCount(const Item& item) {
    const auto* p = dynamic_cast<const Poisonable*>(&item);
    return p && p->getPoison() > 0 ? Poisons::getPoisonCount(p->getPoison()) : 0;
}

int townMode() {
    return Singletons::townAnimation ? Singletons::townAnimation->getInventoryMode() : 0;
}

int dungeonMode() {
    // Casting a null pointer gives null, so a missing game view and a view that hosts no inventory
    // both end in mode 0.
    const auto* host = dynamic_cast<const InventoryHost*>(Singletons::gameAnimation.get());
    return host ? host->getInventoryMode() : 0;
}

} // namespace

const LootTipAnimation::Metrics& LootTipAnimation::metrics() {
    // Pixel distances; titleOffset and textOffset are text baselines measured from the top of the
    // panel, while costOffset is measured up from the bottom.
    static const Metrics normal{240, 80, 8, 20, 38, 16, 6, 4, 48, 8, 12};
    static const Metrics high{360, 120, 12, 30, 57, 24, 9, 6, 72, 13, 19};
    return ImageDefines::isHighResolution() ? high : normal;
}

LootTipAnimation::LootTipAnimation(int x, int y, int pivotPoint, std::string name)
    : Animation(std::move(name)), anchorX(x), anchorY(y), pivot(pivotPoint),
      lootTipScaler(this, this) {
    const Metrics& m = metrics();
    // The base version is called on purpose: the override ends in layout, which uses the text
    // area, and that does not exist yet.
    Animation::setBounds(x, y, m.minWidth, m.minHeight);
    dollar = ImageDefines::loadImage(DOLLAR_SIGN);
    textArea =
        std::make_shared<TextAreaAnimation>(std::nullopt, m.margin, 3 * m.titleOffset,
                                            m.minWidth - 2 * m.margin, m.descHeight, nullptr);
    textArea->setFont(FontDefines::getDefaultDescFont());
    textArea->setColor(ColorDefines::DESC_COLOR);
    textArea->setVisible(true);
    textArea->setEnabled(true);
    addChild(textArea);
    // Two different pivots: this one is the middle, about which the panel scales, while the next
    // call stores which point lies on the anchor and runs the first layout.
    Animation::setPivot(0.5, 0.5);
    setPivot(pivotPoint);
}

LootTipAnimation::~LootTipAnimation() = default;

std::shared_ptr<LootTipAnimation> LootTipAnimation::create() {
    auto view = std::make_shared<LootTipAnimation>();
    Singletons::lootTips = view;
    return view;
}

void LootTipAnimation::setItem(const std::shared_ptr<Item>& next) {
    // Items are compared by pointer, so one that was changed in place is not noticed here and
    // needs refresh.
    if (next == item) {
        return;
    }
    item = next;
    layout();
}

void LootTipAnimation::setPivot(int p) {
    pivot = p;
    layout();
}

void LootTipAnimation::setX(int x) {
    anchorX = x;
    layout();
}

void LootTipAnimation::setY(int y) {
    anchorY = y;
    layout();
}

void LootTipAnimation::setLocation(int x, int y) {
    anchorX = x;
    anchorY = y;
    layout();
}

void LootTipAnimation::setWidth(int width) {
    setSize(width, getHeight());
}

void LootTipAnimation::setHeight(int height) {
    setSize(getWidth(), height);
}

void LootTipAnimation::setSize(int width, int height) {
    const Metrics& m = metrics();
    // Only a passing size: layout works out width and height from the item again and overwrites
    // both.
    Animation::setBounds(getX(), getY(), std::max(width, m.minWidth),
                         std::max(height, m.minHeight));
    layout();
}

void LootTipAnimation::setBounds(int x, int y, int width, int height) {
    anchorX = x;
    anchorY = y;
    setSize(width, height);
}

std::optional<std::string> LootTipAnimation::serviceLine() const {
    if (!item) {
        return std::nullopt;
    }
    const int town = townMode();
    // A cost of 0 or less gives no line, while a repair cost of 25 gives "Repair:$25". The '$'
    // matters, as drawPriceLine splits the text there.
    if (town == InventoryAnimation::TOWN_REPAIR) {
        const int cost = item->getRepairCost();
        return cost > 0 ? std::optional<std::string>("Repair:$" + std::to_string(cost))
                        : std::nullopt;
    }
    if (town == InventoryAnimation::TOWN_IDENTIFY ||
        dungeonMode() == InventoryAnimation::IDENTIFY_ITEM) {
        const int cost = item->getIdentifyCost();
        return cost > 0 ? std::optional<std::string>("Identify:$" + std::to_string(cost))
                        : std::nullopt;
    }
    if (town == InventoryAnimation::TOWN_ENCHANT) {
        const int cost = item->getEnchantCost();
        return cost > 0 ? std::optional<std::string>("Enchant:$" + std::to_string(cost))
                        : std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string> LootTipAnimation::getPriceLine() const {
    if (!item || dynamic_cast<const Coin*>(item.get())) {
        return std::nullopt;
    }
    const int town = townMode();
    const bool serviceMode = town == InventoryAnimation::TOWN_REPAIR ||
                             town == InventoryAnimation::TOWN_IDENTIFY ||
                             town == InventoryAnimation::TOWN_ENCHANT ||
                             dungeonMode() == InventoryAnimation::IDENTIFY_ITEM;
    // Tested before the identified check, so that an unidentified item shows its identification
    // cost here instead of "$?".
    if (serviceMode) {
        // A service the item does not need shows no price at all, not the trade price.
        return serviceLine();
    }
    if (!item->isIdentified()) {
        return "$?";
    }
    if (item->isStatic()) {
        return std::nullopt;
    }
    // GCC 12 warns falsely of an overlapping copy for a literal put in front of a fresh string.
    QUARN_GCC_FALSE_ALARM_BEGIN("-Wrestrict")
    return "$" + std::to_string(item->getTradeCost());
    QUARN_GCC_FALSE_ALARM_END
}

std::vector<std::string> LootTipAnimation::getStatusLines() const {
    std::vector<std::string> lines;
    if (!item) {
        return lines;
    }
    if (!item->isIdentified()) {
        lines.emplace_back("Unidentified");
    }
    if (unenchantableShirt(*item)) {
        lines.emplace_back("Cannot be enchanted");
    }
    if (knownTome(*item)) {
        lines.emplace_back("Already known");
    }
    return lines;
}

void LootTipAnimation::layout() {
    const Metrics& m = metrics();
    int width = m.minWidth;
    int height = m.minHeight;
    if (item) {
        const int rows = item->getViewableRowCount();
        const std::string name = item->getName().value_or("");
        // Only the name can widen the panel; the item's rows are not measured.
        width =
            std::max(m.minWidth, FontMetrics(FontDefines::getDefaultLabelFont()).stringWidth(name) +
                                     2 * m.margin);
        const bool service = serviceLine().has_value();
        // textOffset is already the baseline of the first row, so only rows - 1 further lines are
        // added. In the normal set three rows give 38 + 2 * 16 + 6 + 48 + 8 = 132. A service line
        // adds 16 for 148, and taking extra off again keeps the description's top at 76 in both
        // cases, which frees a line below it. A trade price gets no such line and is drawn at the
        // lower right, within the description's height.
        const int k = service ? 0 : 1;
        const int extra = service ? m.textHeight : 0;
        height =
            m.textOffset + (rows - k) * m.textHeight + m.statusOffset + m.descHeight + m.margin;
        if (const int n = enchantCount(*item); n > 0) {
            height += m.enchantOffset + n * m.textHeight;
        }
        if (const int n = poisonCount(*item); n > 0) {
            height += m.enchantOffset + n * m.textHeight;
        }
        const int status = int(getStatusLines().size());
        // Must match the advance used in render, or the rows and the description drift apart.
        height += status * (m.textHeight + (rows > 0 ? m.enchantOffset : 0));
        height = std::max(height, m.minHeight);
        textArea->setBounds(m.margin, height - m.descHeight - m.margin - extra,
                            width - 2 * m.margin, m.descHeight);
        textArea->setText(item->getDesc());
    } else {
        textArea->setText(std::nullopt);
    }
    int x = anchorX;
    int y = anchorY;
    // Turns the anchor into the top left corner. With the anchor at (300, 200) and a panel of 240
    // by 132, the centre pivot gives (180, 134) and the south-east one (60, 68). The default case
    // is north-west, where the anchor is that corner already.
    switch (pivot) {
    case PIVOT_CENTER:
        x -= width / 2;
        y -= height / 2;
        break;
    case PIVOT_NORTH_EAST:
        x -= width;
        break;
    case PIVOT_SOUTH_WEST:
        y -= height;
        break;
    case PIVOT_SOUTH_EAST:
        x -= width;
        y -= height;
        break;
    default:
        break;
    }
    // Must be the base version, since the override calls setSize and so would come back into
    // layout without end.
    Animation::setBounds(x, y, width, height);
    // An empty panel is made fully transparent rather than invisible, so setting an item brings it
    // back without touching its visibility.
    setOpacity(item ? 1.0 : 0.0);
    redraw = true;
}

void LootTipAnimation::startScale(double from, double to) {
    // The old run and its frame go first, so the scaler holds a single frame. It lasts SCALE_TIME
    // however short the way from the starting scale is.
    lootTipScaler.stop();
    lootTipScaler.clearKeyFrames();
    lootTipScaler.addKeyFrame(ScaleKeyFrame(SCALE_TIME, from, to));
    lootTipScaler.start();
}

void LootTipAnimation::show() {
    const double scale = getScaleX();
    // A panel caught at 0.4 while shrinking grows on from 0.4; one at full size starts again from
    // 0.
    startScale(scale < 1 ? scale : 0.0, 1.0);
    setVisible(true);
}

void LootTipAnimation::hide() {
    const double scale = getScaleX();
    startScale(scale < 1 ? scale : 1.0, 0.0);
    // Clearing the item drops the opacity to 0 at once, while the scaler runs on so that its end
    // can switch the visibility off.
    setItem(nullptr);
}

void LootTipAnimation::handleMutatorEvent(MutatorEvent& event) {
    // The scaler's end is reported for growing as well, so the scale tells the two apart: only a
    // run that finished at 0 hides the panel.
    if (event.getSource() == &lootTipScaler && event.getID() == MutatorEvent::MUTATOR_ENDED &&
        getScaleX() == 0) {
        setVisible(false);
    }
}

void LootTipAnimation::update(Graphics& g) {
    if (!buffer || buffer->getWidth() != getWidth() || buffer->getHeight() != getHeight() ||
        redraw) {
        render();
    }
    if (buffer) {
        g.drawImage(*buffer, 0, 0);
    }
}

void LootTipAnimation::render() {
    // Clearing the mark loses nothing if no picture can be made, because update also calls render
    // while there is no buffer.
    redraw = false;
    if (!buffer || buffer->getWidth() != getWidth() || buffer->getHeight() != getHeight()) {
        buffer = Image::create(getWidth(), getHeight());
        if (!buffer) {
            return;
        }
    }
    const Metrics& m = metrics();
    Graphics g(buffer);
    // The picture is reused while the size stays the same, so the last item's drawing has to be
    // wiped first.
    g.clearRect(0, 0, getWidth(), getHeight());
    g.setColor(ColorDefines::LOOT_TIP_FILL_COLOR);
    g.fillRect(0, 0, getWidth(), getHeight());
    g.setColor(ColorDefines::LOOT_TIP_BORDER_COLOR);
    g.drawRect(1, 1, getWidth() - 3, getHeight() - 3);
    if (!item) {
        return;
    }
    g.setFont(FontDefines::getDefaultLabelFont());
    g.setColor(ColorDefines::ORANGE_TEXT_COLOR);
    g.drawString(item->getName().value_or(""), m.margin, m.titleOffset);

    const int rows = item->getViewableRowCount();
    const int advance = m.textHeight + (rows > 0 ? m.enchantOffset : 0);
    int y = m.textOffset;
    g.setFont(FontDefines::getDefaultLootTipFont());
    g.setColor(ColorDefines::WHITE_TEXT_COLOR);
    // These checks repeat those of getStatusLines, whose count layout uses for the height, so keep
    // the two in step.
    if (!item->isIdentified()) {
        g.drawString("Unidentified", m.margin, y);
        y += advance;
    }
    if (unenchantableShirt(*item)) {
        g.drawString("Cannot be enchanted", m.margin, y);
        y += advance;
    }
    if (knownTome(*item)) {
        // The rows that follow keep the enchant look.
        g.setFont(FontDefines::getDefaultEnchantFont());
        g.setColor(ColorDefines::ENCHANT_TEXT_COLOR);
        g.drawString("Already known", m.margin, y);
        y += advance;
    }
    for (int i = 0; i < rows; ++i) {
        // A row without text leaves no gap, as y moves on only after a row is drawn.
        if (const auto row = item->getViewableRow(i)) {
            g.drawString(*row, m.margin, y);
            y += m.textHeight;
        }
    }
    if (const auto* e = dynamic_cast<const Enchantable*>(item.get())) {
        y += m.enchantOffset;
        g.setFont(FontDefines::getDefaultEnchantFont());
        g.setColor(ColorDefines::ENCHANT_TEXT_COLOR);
        const int n = e->getEnchant() > 0 ? Enchants::getEnchantCount(e->getEnchant()) : 0;
        for (int i = 0; i < n; ++i) {
            g.drawString(Enchants::getLootTipName(e->getEnchant(), i, item).value_or(""), m.margin,
                         y);
            y += m.textHeight;
        }
    }
    if (const auto* p = dynamic_cast<const Poisonable*>(item.get())) {
        y += m.enchantOffset;
        g.setFont(FontDefines::getDefaultEnchantFont());
        g.setColor(ColorDefines::POISON_TEXT_COLOR);
        const int n = p->getPoison() > 0 ? Poisons::getPoisonCount(p->getPoison()) : 0;
        for (int i = 0; i < n; ++i) {
            std::string line = Poisons::getLootTipName(p->getPoison(), i).value_or("");
            // The potency belongs to the poison as a whole and goes on its first line only, such
            // as a name followed by " (12)" for a potency of 12.
            if (i == 0) {
                line += " (" + std::to_string(p->getPotency()) + ")";
            }
            g.drawString(line, m.margin, y);
            y += m.textHeight;
        }
    }
    if (const auto price = getPriceLine()) {
        g.setFont(FontDefines::getDefaultEnchantFont());
        g.setColor(ColorDefines::GOLD_COLOR);
        drawPriceLine(g, *price);
    }
}

void LootTipAnimation::drawPriceLine(Graphics& g, const std::string& text) const {
    const Metrics& m = metrics();
    // "Repair:$25" is split into "Repair:" and "25", and the picture takes the place of the sign.
    // Without the picture its width counts as 0 and the two parts are drawn side by side.
    const auto sign = text.find('$');
    const std::string before = text.substr(0, sign);
    const std::string after = sign == std::string::npos ? "" : text.substr(sign + 1);
    // Measures with the font already set on g, so the caller has to choose it before this call.
    const FontMetrics fm(g.getFont());
    const int picture = sign == std::string::npos || !dollar ? 0 : dollar->getWidth();
    const int total = fm.stringWidth(before) + picture + fm.stringWidth(after);
    const int baseline = getHeight() - m.costOffset;
    // The three parts are measured together so that the line ends at the right margin: in a panel
    // 240 wide with a margin of 8, a total of 60 starts at x = 172.
    int x = getWidth() - m.margin - total;
    g.drawString(before, x, baseline);
    x += fm.stringWidth(before);
    if (picture > 0) {
        g.drawImage(*dollar, x, baseline - m.dollarOffset);
        x += picture;
    }
    g.drawString(after, x, baseline);
}

} // namespace quarn
