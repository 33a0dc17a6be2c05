#pragma once

#include "dungeons/Tile.h"

#include <memory>
#include <optional>
#include <string>

namespace quarn::test {

// A map feature of any kind word with nothing of its own: the level's rules that go by kind
// word ("door", "trap", "trigger" ...) and by the status flags can be tried on it before the
// real kinds exist.
class TestTile : public Tile {
public:
    explicit TestTile(const std::string& kind) : Tile(kind) {}
    TestTile(const TestTile& other) = default;

    static std::shared_ptr<TestTile> make(const std::string& kind) {
        return std::make_shared<TestTile>(kind);
    }

    std::shared_ptr<Tile> duplicate() const override { return std::make_shared<TestTile>(*this); }
    int getImageIndex() const override { return -1; }
    std::optional<std::string> onEntry() override { return std::nullopt; }
    std::optional<std::string> onLook() override { return std::nullopt; }
    void playEntrySound(const std::shared_ptr<Creature>&) override {}
};

} // namespace quarn::test
