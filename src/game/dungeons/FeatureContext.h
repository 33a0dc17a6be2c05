#pragma once

#include <memory>
#include <string>

namespace quarn {

class Creature;
class Player;

// What the map features ask of the game around them when they answer the rules: the hero and
// its state, the trap talents, whether the map editor is on screen, and the particle layer of
// the dungeon view. Every question has a safe answer while the hero, the profile or a view is
// missing, so that a feature can be asked from a saved level, the editor or a test alone.
class FeatureContext {
public:
    FeatureContext() = delete;

    static const std::shared_ptr<Player>& hero();
    static bool isHero(const std::shared_ptr<Creature>& creature);
    // False without a hero.
    static bool heroIsBlinded();
    static bool heroIsDeafened();
    static bool heroIsLevitated();
    static bool heroIsEthereal();
    // The hero's capitalised subject pronoun that begins a cause of death ("He" without one).
    static std::string heroPronoun();

    // The creature knows the trap-master talent.
    static bool isTrapMaster(const std::shared_ptr<Creature>& creature);
    // The creature is the hero, a trap master, and the account owns the heritage that extends
    // the talent to magic traps.
    static bool isArcaneTrapMaster(const std::shared_ptr<Creature>& creature);

    // The map editor's view is visible (hidden traps and tripwires show their pictures there).
    static bool isEditorViewVisible();

    // The dungeon view's particle layer, when there is a view.
    static void showEffect(int effect, int x, int y, int delay);
    static void showSpellEffect(int spell, int x, int y, bool alternative);
};

} // namespace quarn
