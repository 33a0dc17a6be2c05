/*
 * Holds a room as three bit maps, floor, known and overlay, with one word for each row y and bit x
 * for the column. testBit and changeBit work on single cells, reading a cell outside the room as
 * unset and ignoring writes to it. The words go to and from XML as comma-separated decimals, and
 * the overlay is turned by way of a temporary grid.
 */
#include "dungeons/Room.h"

#include "dungeons/MapUtils.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <charconv>

namespace quarn {

// Only the three bit maps are copied; name, desc and the base's state are not taken from the
// source.
Room::Room(const Room& source)
    : Extensible(), floor(source.floor), known(source.known), overlay(source.overlay) {}

Room::Room(const std::shared_ptr<XMLNode>& element) {
    fromXMLNode(element);
}

std::string Room::rowWords(const Rows& rows) {
    std::string text;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) {
            text += ',';
        }
        text += std::to_string(rows[i]);
    }
    return text;
}

std::optional<Room::Rows> Room::parseRowWords(const std::string& text) {
    Rows rows{};
    std::size_t start = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::size_t end = text.find(',', start);
        bool last = i + 1 == rows.size();
        // A comma must follow each word but the last, so too few and too many words both fail.
        if ((end == std::string::npos) != last) {
            return std::nullopt;
        }
        if (last) {
            end = text.size();
        }
        const char* first = text.data() + start;
        const char* stop = text.data() + end;
        auto [ptr, error] = std::from_chars(first, stop, rows[i]);
        // The number must fill its whole piece: an empty piece, a stray space or a value too big
        // for 32 bits rejects the list.
        if (first == stop || error != std::errc() || ptr != stop) {
            return std::nullopt;
        }
        start = end + 1;
    }
    return rows;
}

std::shared_ptr<XMLTree> Room::toXMLTree() const {
    auto root = XMLNode::create("room");
    if (name) {
        root->addAttribute("name", name);
    }
    if (desc) {
        root->addAttribute("desc", desc);
    }
    const std::pair<const char*, const Rows*> arrays[] = {
        {"floor", &floor}, {"known", &known}, {"overlay", &overlay}};
    for (const auto& [childName, rows] : arrays) {
        auto child = XMLNode::create(childName);
        child->addAttribute("values", rowWords(*rows));
        root->addChild(child);
    }
    auto tree = std::make_shared<XMLTree>();
    tree->setRoot(root);
    return tree;
}

void Room::fromXMLNode(const std::shared_ptr<XMLNode>& element) {
    if (!element) {
        return;
    }
    setName(element->getAttribute("name"));
    setDesc(element->getAttribute("desc"));
    for (const auto& child : element->children()) {
        // Children with other names are skipped, and an array with no child keeps its present
        // bits.
        Rows* target = child->getName() == "floor"     ? &floor
                       : child->getName() == "known"   ? &known
                       : child->getName() == "overlay" ? &overlay
                                                       : nullptr;
        auto values = child->getAttribute("values");
        if (!target || !values) {
            continue;
        }
        // A damaged list keeps the array as it was, whole.
        if (auto rows = parseRowWords(*values)) {
            *target = *rows;
        }
    }
}

bool Room::testBit(const Rows& rows, int x, int y) {
    // The inside test comes first because it guards both the index and the shift. Going through an
    // unsigned word makes bit 31 an ordinary bit. A word of 10 has columns 1 and 3 set.
    return inside(x, y) && (std::uint32_t(rows[std::size_t(y)]) & (1u << x)) != 0;
}

void Room::changeBit(Rows& rows, int x, int y, bool on) {
    if (!inside(x, y)) {
        return;
    }
    auto word = std::uint32_t(rows[std::size_t(y)]);
    word = on ? (word | (1u << x)) : (word & ~(1u << x));
    rows[std::size_t(y)] = std::int32_t(word);
}

void Room::setOverlay(int row, std::int32_t word) {
    if (row >= 0 && row < HEIGHT) {
        overlay[std::size_t(row)] = word;
    }
}

std::int32_t Room::getOverlay(int row) const {
    return row >= 0 && row < HEIGHT ? overlay[std::size_t(row)] : 0;
}

namespace {
std::optional<std::string> storedText(const std::optional<std::string>& text) {
    // The word null counts as no text, matching what toString prints for an absent name or desc.
    if (!text || *text == "null") {
        return std::nullopt;
    }
    return text;
}
} // namespace

void Room::setName(const std::optional<std::string>& text) {
    name = storedText(text);
}

void Room::setDesc(const std::optional<std::string>& text) {
    desc = storedText(text);
}

void Room::clearAllElements() {
    floor.fill(0);
    known.fill(0);
    overlay.fill(0);
}

void Room::clearAllElements(int x, int y) {
    if (!inside(x, y)) {
        return;
    }
    // The cell's overlay bit stays, unlike when the whole room is cleared.
    setFloor(x, y, false);
    setKnown(x, y, false);
}

void Room::clearAllElements(int x, int y, int w, int h) {
    // A rectangle that sticks out is refused whole, not clipped. The 64-bit sums cannot overflow
    // for a large x and w.
    if (x < 0 || y < 0 || w < 0 || h < 0 || std::int64_t(x) + w > WIDTH ||
        std::int64_t(y) + h > HEIGHT) {
        return;
    }
    // With w = 3, i = 5 clears (x + 2, y + 1). A zero width gives no passes, so i % w never
    // divides by zero.
    for (int i = 0; i < w * h; ++i) {
        clearAllElements(x + i % w, y + i / w);
    }
}

template <typename Turn>
void Room::turnOverlay(Turn turn) {
    // The grid is indexed column first. The turn must leave at least WIDTH columns of HEIGHT
    // cells, since the loops after it read that many back.
    MapUtils::Grid grid(WIDTH, std::vector<std::int32_t>(HEIGHT, 0));
    for (int x = 0; x < WIDTH; ++x) {
        for (int y = 0; y < HEIGHT; ++y) {
            grid[std::size_t(x)][std::size_t(y)] = isOverlay(x, y) ? 1 : 0;
        }
    }
    turn(&grid);
    for (int x = 0; x < WIDTH; ++x) {
        for (int y = 0; y < HEIGHT; ++y) {
            setOverlay(x, y, grid[std::size_t(x)][std::size_t(y)] == 1);
        }
    }
}

void Room::flipOverlay() {
    turnOverlay(MapUtils::flip);
}

void Room::mirrorOverlay() {
    turnOverlay(MapUtils::mirror);
}

void Room::rotateOverlayRight() {
    turnOverlay(MapUtils::rotateRight);
}

void Room::rotateOverlayLeft() {
    turnOverlay(MapUtils::rotateLeft);
}

// Draws floor cells as spaces and the rest as #, one line per row; known and overlay are not
// shown.
std::string Room::toString() const {
    std::string text = "name: " + name.value_or("null") + "\n";
    text += "desc: " + desc.value_or("null") + "\n";
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            text += isFloor(x, y) ? ' ' : '#';
        }
        text += '\n';
    }
    return text;
}

} // namespace quarn
