#pragma once

#include "dungeons/Crushable.h"
#include "dungeons/Tile.h"
#include "dungeons/Usable.h"

namespace quarn {

// A practice place where the hero learns a talent: a training dummy, an archery target, a dark
// well, a magical altar or a camp fire (the subtype). Using it opens the talent choice while the
// hero has one left and records it in the registry's trainer slot; the game screen uses it up
// (TRIGGERED) once a talent is learned there. A used-up trainer is passable, shows its broken
// (or doused) picture, and a camp fire gives no more light.
class Trainer : public Tile, public Usable, public Crushable {
public:
    static constexpr int TRAINING_DUMMY = 0;
    static constexpr int ARCHERY_TARGET = 1;
    static constexpr int DARK_WELL = 2;
    static constexpr int MAGICAL_ALTAR = 3;
    static constexpr int CAMP_FIRE = 4;
    static constexpr int TRAINER_TYPES = 5;
    // The light of a camp fire that still burns.
    static constexpr int CAMP_FIRE_RADIUS = 2;

    // A random kind (one draw).
    Trainer();
    explicit Trainer(int kind);
    explicit Trainer(const std::shared_ptr<XMLNode>& node);
    Trainer(const Trainer& other) = default;

    // Stores the kind; a kind of 0..4 also names the trainer.
    void setSubType(int kind) override;
    // Used up means passable.
    void setTriggered(bool on) override;
    // A burning camp fire lights its surroundings; no other trainer does.
    int getLightRadius() const override;

    std::shared_ptr<Tile> duplicate() const override;
    // The kind's picture, the next one when used up; -1 for a kind the sheet does not have.
    int getImageIndex() const override;
    std::optional<std::string> onEntry() override;
    std::optional<std::string> onLook() override;
    void playEntrySound(const std::shared_ptr<Creature>&) override {}

    int getUseDifficulty(const std::shared_ptr<Creature>&) override;
    void setUseDifficulty(int) override {}
    std::shared_ptr<Damage> getUseDamage() override { return nullptr; }
    // With a talent choice left: tells the hero's listeners (TRAINER_ACTIVATED with the kind)
    // and records the trainer, a dark well excepted; without one the record is cleared.
    std::optional<std::string> onUseSuccess() override;
    std::optional<std::string> onUseFailure() override;
    std::optional<std::string> onUseCriticalFailure() override { return std::nullopt; }
    std::optional<std::string> onUseCauseOfDeath() override { return std::nullopt; }

    std::optional<std::string> onCrush(bool hit) override;
    bool breakOnCrush() override { return false; }
    bool removeOnCrush() override { return false; }
    bool triggerOnCrush() override { return true; }

private:
    bool hasKind() const { return getSubType() < TRAINER_TYPES; }
    // The name in lower case, empty without one.
    std::string lowerName() const;
    // "doused" for a camp fire, else "broken".
    std::string usedUpWord() const;
};

} // namespace quarn
