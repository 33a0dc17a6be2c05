// A loaded hero enters play: the hero is built from its element, the town's ruler is made once,
// a tampered save is marked, and the hero's health chooses between the game and the death.

#include "application/Client.h"

#include "animations/BackgroundAnimation.h"
#include "animations/CombatLogAnimation.h"
#include "creatures/Dialogue.h"
#include "creatures/King.h"
#include "creatures/Player.h"
#include "defines/Singletons.h"
#include "screens/DeathScreen.h"
#include "screens/GameScreen.h"
#include "screens/KingScreen.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <climits>

namespace quarn {

namespace {

constexpr const char* RULER_DIALOGUE = "data/dialogues/finalPhase1.xml";

} // namespace

// Called once the loaded element is known to carry a name. The caller has already taken king and
// queen off the server's element, so they arrive as arguments. The hero is published in
// Singletons::player before the later steps run.
void Client::enterHero(const std::shared_ptr<XMLNode>& element,
                       const std::optional<std::string>& king,
                       const std::optional<std::string>& queen) {
    // Read from the save itself, and this value picks the death branch further down. INT_MIN
    // counts as 0, so such a save leads to the death screen.
    const int stored = element->getIntAttribute("health");
    const int health = stored == INT_MIN ? 0 : stored;
    auto hero = std::make_shared<Player>();
    hero->fromXMLNode(element);
    Singletons::player = hero;
    // A load that finds a ruler already there keeps it, so its dialogue is not built a second
    // time.
    if (!Singletons::king) {
        Singletons::king = std::make_shared<King>();
        Singletons::king->setDialogue(std::make_shared<Dialogue>(std::string(RULER_DIALOGUE)));
    }
    // The check runs on a copy, so whatever it does to its tree leaves the element as it was
    // loaded.
    XMLTree check(XMLNode::copy(element));
    if (!Singletons::verifyChecksum(check)) {
        hero->setName(std::string("Evil Cheater"));
        hero->adjustHealth(-hero->getHealth());
        hero->setCauseOfDeath(std::string(hero->isFemale() ? "She" : "He") +
                              " died of severe anxiety caused by trying to cheat the game.");
    }
    if (health <= 0) {
        stopAllSoundsExcept(DEATH_MUSIC);
        playDeathSound();
        gameScreen->exitGame();
        setBackground(BackgroundAnimation::DEATH_SCREEN);
        deathScreen->setVisible(true);
        return;
    }
    gameScreen->enterGame();
    // The crowned hero returns here, after enterGame has run, so the ruler's naming below is
    // reached only by a hero still playing.
    if (hero->isGameOver()) {
        kingScreen->setVisible(true);
        setBackground(hero->isFemale() ? BackgroundAnimation::QUEEN_SCREEN
                                       : BackgroundAnimation::KING_SCREEN);
        playHeroSound();
        return;
    }
    showGameScreen();
    const auto& ruler = Singletons::king;
    // The king wins if both names are present. With no king and a queen "Ada", the ruler is named
    // Ada and made female; with neither, the ruler keeps its present name. A missing combat log
    // drops just the announcement.
    const auto name = king ? king : queen;
    if (name) {
        ruler->setName(*name);
        if (!king) {
            ruler->setFemale(true);
        }
        if (Singletons::combatLog) {
            Singletons::combatLog->println("Town crier:$7 All hail " + *name + "!");
        }
    }
}

} // namespace quarn
