#pragma once

#include "xml/Extensible.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace quarn {

class XMLNode;
class XMLTree;

// One 31 x 31 block of a level: per row one word of floor bits, one of explored bits and one of
// overlay bits, cell (x, y) being bit x of word y. Bit 31 belongs to no cell. A new room is all
// rock, unexplored and without overlay. Like the level it takes no lock.
class Room : public Extensible {
public:
    static constexpr int WIDTH = 31;
    static constexpr int HEIGHT = 31;

    Room() = default;
    // The three bit arrays of the source; name and description stay none.
    Room(const Room& source);
    Room& operator=(const Room&) = delete;
    // A room read from its saved element (none gives an all-rock room).
    explicit Room(const std::shared_ptr<XMLNode>& element);

    // Cells outside the block read as rock, unexplored and without overlay; setters ignore them.
    bool isFloor(int x, int y) const { return testBit(floor, x, y); }
    bool isWall(int x, int y) const { return !isFloor(x, y); }
    bool isKnown(int x, int y) const { return testBit(known, x, y); }
    bool isOverlay(int x, int y) const { return testBit(overlay, x, y); }
    void setFloor(int x, int y, bool on) { changeBit(floor, x, y, on); }
    void setKnown(int x, int y, bool on) { changeBit(known, x, y, on); }
    void setOverlay(int x, int y, bool on) { changeBit(overlay, x, y, on); }

    // A whole overlay row as the map reader stores it; rows outside 0 to 30 read 0 and are
    // not written.
    void setOverlay(int row, std::int32_t word);
    std::int32_t getOverlay(int row) const;

    const std::optional<std::string>& getName() const { return name; }
    const std::optional<std::string>& getDesc() const { return desc; }
    // None and the exact text "null" clear the field.
    void setName(const std::optional<std::string>& text);
    void setDesc(const std::optional<std::string>& text);

    // All three bit arrays to 0.
    void clearAllElements();
    // The cell's floor and explored bits; its overlay bit stays. Nothing outside the block.
    void clearAllElements(int x, int y);
    // Every cell of the rectangle, which must lie wholly inside the block.
    void clearAllElements(int x, int y, int w, int h);

    // The overlay bits turned as a 31 x 31 code grid is turned.
    void flipOverlay();
    void mirrorOverlay();
    void rotateOverlayRight();
    void rotateOverlayLeft();

    // The "room" element: "name" and "desc" when set, then "floor", "known" and "overlay", each
    // with its 31 row words as signed decimals.
    std::shared_ptr<XMLTree> toXMLTree() const override;
    // An array is replaced only by exactly 31 decimal 32-bit words; anything else keeps it.
    void fromXMLNode(const std::shared_ptr<XMLNode>& element) override;

    // "name: ...", "desc: ..." and 31 rows of " " (floor) and "#" (rock).
    std::string toString() const;

private:
    using Rows = std::array<std::int32_t, HEIGHT>;

    static std::string rowWords(const Rows& rows);
    static std::optional<Rows> parseRowWords(const std::string& text);

    static bool inside(int x, int y) { return x >= 0 && x < WIDTH && y >= 0 && y < HEIGHT; }
    static bool testBit(const Rows& rows, int x, int y);
    static void changeBit(Rows& rows, int x, int y, bool on);
    // Reads the overlay into a grid, lets the turn run on it and writes it back.
    template <typename Turn>
    void turnOverlay(Turn turn);

    std::optional<std::string> name;
    std::optional<std::string> desc;
    Rows floor{};
    Rows known{};
    Rows overlay{};
};

} // namespace quarn
