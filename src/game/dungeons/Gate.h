#pragma once

#include "dungeons/Tile.h"

namespace quarn {

class Area;

// A barrier on a floor cell, worked from afar by a lever or a tripwire. It is closed exactly
// while it is impassable. Closing it during play comes down on whatever stands beneath: an
// ethereal creature lets it pass, a nimble one steps aside, any other is mangled; corpses and
// items there are crushed away.
class Gate : public Tile {
public:
    static constexpr int CLOSED_IMAGE = 56;
    static constexpr int OPEN_IMAGE = 57;

    // An open gate.
    Gate();
    // Open or closed as given, silently and harming nothing.
    explicit Gate(bool closed);
    explicit Gate(const std::shared_ptr<XMLNode>& node);
    Gate(const Gate& other) = default;

    // The same as setImpassable.
    void setClosed(bool closed) override;
    // Stores the flag, then, unless the map editor is open, plays the gate's cue and, when
    // closing on the level shown with the hero, applies the closing rule to the cell.
    void setImpassable(bool closed) override;

    std::shared_ptr<Tile> duplicate() const override;
    int getImageIndex() const override { return isImpassable() ? CLOSED_IMAGE : OPEN_IMAGE; }
    std::optional<std::string> onEntry() override;
    std::optional<std::string> onLook() override;
    void playEntrySound(const std::shared_ptr<Creature>&) override {}

private:
    static bool editorIsOpen();
    // The level shown when it holds this very gate and there is a hero; none otherwise.
    std::shared_ptr<Area> ownShownLevel() const;
    void comeDown(const std::shared_ptr<Area>& level);
};

} // namespace quarn
