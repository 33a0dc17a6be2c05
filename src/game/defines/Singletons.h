#pragma once

#include <memory>
#include <optional>
#include <string>

namespace quarn {

class Animation;
class ClientInterface;
class CombatLogAnimation;
class ConsoleAnimation;
class Creature;
class EditorAnimation;
class GameAnimation;
class KeyConfig;
class King;
class LootTipAnimation;
class Player;
class ToolTipAnimation;
class TownAnimation;
class Trainer;
class XMLTree;

// The game's registry of process-wide objects, and its gate to guarded data files: every
// guarded file carries a root attribute "checksum" with the SHA-1 digest of its own text form.
//
// The slots are shared by the window, render and dispatcher threads, which touch game state only
// while they hold the scene lock.
class Singletons {
public:
    Singletons() = delete;

    static constexpr int COMMON = 0;
    static constexpr int ORCISH = 1;
    static constexpr int DEMONIC = 2;
    static constexpr int SHOOT_ANIMATIONS = 6;
    static constexpr int PRONOUNS = 5;
    static constexpr int STR_HE = 0;
    static constexpr int STR_HIS = 1;
    static constexpr int STR_A_MAN = 2;
    static constexpr int STR_HIM = 3;
    static constexpr int STR_HIMSELF = 4;

    static std::shared_ptr<ClientInterface> client;
    static std::shared_ptr<KeyConfig> keyConfig;
    static std::shared_ptr<Player> player;
    static std::shared_ptr<King> king;
    static std::shared_ptr<Trainer> trainer;
    static std::shared_ptr<GameAnimation> gameAnimation;
    static std::shared_ptr<TownAnimation> townAnimation;
    static std::shared_ptr<EditorAnimation> editorAnimation;
    static std::shared_ptr<CombatLogAnimation> combatLog;
    static std::shared_ptr<LootTipAnimation> lootTips;
    static std::shared_ptr<ConsoleAnimation> console;
    static std::shared_ptr<ToolTipAnimation> tooltip;

    // The dungeon view's animations; none while there is no dungeon view.
    static std::shared_ptr<Animation> getMoveAnimation();
    static std::shared_ptr<Animation> getCastAnimation();
    static std::shared_ptr<Animation> getThrowAnimation();
    static std::shared_ptr<Animation> getShootAnimation(int kind);

    // The pronoun form for the current hero; none without a hero.
    static std::optional<std::string> getPronounString(int form, bool capital);
    // "he", "She", "a thing" and the like for the creature; none for no creature or a bad form.
    static std::optional<std::string> getPronounString(int form, bool capital,
                                                       const std::shared_ptr<Creature>& creature);

    // Stamps the root with the digest of the tree's text form without any earlier stamp; the
    // stamp goes last. False for a tree without root.
    static bool createChecksum(XMLTree& tree);
    // True when the root's "checksum" matches the tree; the attribute ends up last.
    static bool verifyChecksum(XMLTree& tree);
    // The tree of a data file whose checksum verifies; none otherwise.
    static std::shared_ptr<XMLTree> readData(const std::string& path);
    // Stamps the tree and writes it; true when both succeed.
    static bool writeData(const std::string& path, XMLTree& tree);
};

} // namespace quarn
