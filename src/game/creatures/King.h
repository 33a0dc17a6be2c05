#pragma once

#include "creatures/Creature.h"

#include <memory>
#include <optional>
#include <string>

namespace quarn {

class XMLTree;

// The realm's ruler of the end game: built from the one-row king list, always in the same
// royal gear, named with its title, and calling one more of the nine oath-bound heroes back
// from the dead at the end of each of its turns until all have come.
class King : public Creature {
public:
    // The default king "Mercen" at the highest level, with random looks and the royal gear.
    King();
    King(const King& other) = default;
    // Loaded from a saved creature element; create(node) also makes it the current king.
    explicit King(const std::shared_ptr<XMLNode>& node);

    // Makes the king and registers it, as loading a save does.
    static std::shared_ptr<King> create();
    // The king of a saved element, registered as the current king: loading the hero's levels
    // brings back the king that stood on them.
    static std::shared_ptr<King> create(const std::shared_ptr<XMLNode>& node);

    // The file "data/kings.xml" when it reads and its checksum verifies; else the built-in
    // list, written back (a failed write leaves the built-in list in use).
    static std::shared_ptr<XMLTree> createKingList();
    // The built-in list alone, without the file.
    static std::shared_ptr<XMLTree> builtInKingList();
    // The king list of this run, read or rebuilt on first use.
    static const std::shared_ptr<XMLTree>& getKingList();

    std::shared_ptr<Creature> duplicate() const override { return std::make_shared<King>(*this); }

    // "King Mercen", or "Queen Mercen" for a female ruler; the dialogue's alias once known
    // takes the place of the stored name.
    std::optional<std::string> getName() const override;
    // The title and name, never an article, whatever the capital flag.
    std::optional<std::string> getTheName(bool capitalise) const override;
    // "dead " in front while health is 0 or less; no article.
    std::optional<std::string> getPrefixedName(bool capitalise) const override;
    // The title and name with "'s".
    std::optional<std::string> getSuffixedName(bool capitalise) const override;

    // The common rule, then the court: the "Archmage", a "Knight", "Prince Morvek", "Master
    // Gifin-Gif" and "Blackhand" among the humans.
    bool isFriendlyTowards(const std::shared_ptr<Creature>& other) const override;
    // The common rule, then every creature that is neither a human nor the hero (dogs too).
    bool isHostileTowards(const std::shared_ptr<Creature>& other) const override;
    // The king holds its place.
    bool isSentry() const override { return true; }

    // The common end of turn, then one oath-bound hero not yet called rises near the king.
    void finishTurn(const std::shared_ptr<Area>& level) override;

    int getKillExperience() const override { return 20; }
    int getBaseAbilityScore() const override { return 28; }
    std::optional<std::string> getTilesetImagePath() override {
        return std::string("creatures/humans.png");
    }
    std::optional<std::string> getMoveSoundPath() override { return std::nullopt; }

private:
    void initEquipment();
    // The stored name, or the dialogue's alias once the hero knows the king.
    std::optional<std::string> getCommonName() const;
    void callOathBoundHero(const std::shared_ptr<Area>& level);
};

} // namespace quarn
