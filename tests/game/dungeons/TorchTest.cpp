/*
 * Checks a wall torch together with the light it owns: where the light lies, how lighting and
 * dousing change it, and what survives saving, loading and copying. The torch holds the direction
 * and the triggered mark, while the brightness lives in the light, so the tests read radius and
 * cell through getLight(). Lighting also reaches the hero in Singletons::player and the sounds
 * collected by output, so a test that counts experience must put its hero in place before calling
 * onUseSuccess().
 */
#include "dungeons/Torch.h"
#include "dungeons/Light.h"

#include "creatures/Player.h"
#include "logic/Dice.h"
#include "support/game/GameTest.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

#include <gtest/gtest.h>

#include <climits>

#include <memory>
#include <string>
#include <vector>

namespace quarn {
namespace {

// A hero that keeps every gain of experience.
class RecordingHero : public Player {
public:
    void gainExperience(int amount) override {
        // Noted before the base class handles it, so the list shows the amounts as the torch gave
        // them, whatever Player makes of them.
        gains.push_back(amount);
        Player::gainExperience(amount);
    }
    std::vector<int> gains;
};

class TorchTest : public test::GameTest {
protected:
    // onUseSuccess() takes no user, so the torch can find the hero only through
    // Singletons::player; the returned pointer lets the test read gains afterwards.
    std::shared_ptr<RecordingHero> makeHero() {
        auto hero = std::make_shared<RecordingHero>();
        Singletons::player = hero;
        return hero;
    }
};

// Needs a tile that writes an element of its own: toXMLTree() returns null for a lone Light, and
// the result is dereferenced here.
std::string written(const Tile& tile) {
    return tile.toXMLTree()->toString();
}

// The light is expected one cell further in the torch's direction, or on the torch itself where
// that step would go below 0 or past INT_MAX. The lit picture is the unlit one plus 8.
struct PlaceCase {
    int direction;
    int x;
    int y;
    int lightX;
    int lightY;
    int unlitImage;
    int litImage;
};

// Facing EAST at (5, 7) puts the light at (6, 7); facing WEST at (0, 4) the step would give -1, so
// the light stays at x 0. Holding back at INT_MAX avoids signed overflow, which is undefined in
// C++.
TEST_F(TorchTest, TheLightLiesOnTheCellTheTorchFaces) {
    const std::vector<PlaceCase> cases = {
        {Torch::NORTH, 3, 3, 3, 2, 272, 280},
        {Torch::SOUTH, 3, 3, 3, 4, 274, 282},
        {Torch::EAST, 5, 7, 6, 7, 276, 284},
        {Torch::WEST, 3, 3, 2, 3, 278, 286},
        {Torch::WEST, 0, 4, 0, 4, 278, 286},
        {Torch::NORTH, 4, 0, 4, 0, 272, 280},
        {Torch::EAST, 92, 5, 93, 5, 276, 284},
        // The end of the number range, as a damaged save may give it: no overflow.
        {Torch::EAST, INT_MAX, 3, INT_MAX, 3, 276, 284},
        {Torch::SOUTH, 3, INT_MAX, 3, INT_MAX, 274, 282},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.direction) + " at " + std::to_string(c.x) + ", " +
                     std::to_string(c.y));
        Torch torch(c.direction);
        torch.setLocation(c.x, c.y);
        EXPECT_EQ(torch.getX(), c.x);
        EXPECT_EQ(torch.getY(), c.y);
        EXPECT_EQ(torch.getLight()->getX(), c.lightX);
        EXPECT_EQ(torch.getLight()->getY(), c.lightY);
        EXPECT_EQ(torch.getImageIndex(), c.unlitImage);
        EXPECT_EQ(torch.onLook(), "You see an unlit wall torch.");
        torch.setLightRadius(2);
        EXPECT_EQ(torch.getImageIndex(), c.litImage);
        EXPECT_EQ(torch.onLook(), "You see a lit wall torch.");
    }
}

TEST_F(TorchTest, DirectionsOutsideTheTableAreIgnored) {
    Torch torch(Torch::EAST);
    torch.setLocation(5, 7);
    // 4 and -1 lie just past either end of the table; the torch keeps EAST and the light keeps its
    // cell.
    torch.setDirection(4);
    EXPECT_EQ(torch.getDirection(), Torch::EAST);
    EXPECT_EQ(torch.getLight()->getX(), 6);
    torch.setDirection(-1);
    EXPECT_EQ(torch.getDirection(), Torch::EAST);
    torch.setDirection(Torch::SOUTH);
    EXPECT_EQ(torch.getLight()->getX(), 5);
    EXPECT_EQ(torch.getLight()->getY(), 8);
    // One negative coordinate rejects the whole move: y 3 is not taken either, so the light stays
    // at y 8 from the turn to SOUTH.
    torch.setLocation(-1, 3);
    EXPECT_EQ(torch.getX(), 5);
    EXPECT_EQ(torch.getLight()->getY(), 8);

    // The constructor has no earlier direction to keep, so a bad one falls back to NORTH, unlike
    // in setDirection().
    Torch odd(9);
    EXPECT_EQ(odd.getDirection(), Torch::NORTH);
    // A subtype beyond the table from a saved element: no picture, the light on the torch.
    odd.setSubType(6);
    odd.setLocation(2, 2);
    EXPECT_EQ(odd.getImageIndex(), -1);
    EXPECT_EQ(odd.getLight()->getX(), 2);
    EXPECT_EQ(odd.getLight()->getY(), 2);
}

TEST_F(TorchTest, ANewTorchIsAnUnlitBlockingWallTorch) {
    Torch torch(Torch::WEST);
    EXPECT_EQ(torch.getPrefixedName(false), "a wall torch");
    EXPECT_TRUE(torch.isClosed());
    EXPECT_TRUE(torch.isImpassable());
    EXPECT_FALSE(torch.isTriggered());
    EXPECT_FALSE(torch.isLit());
    EXPECT_EQ(torch.getLight()->getLightRadius(), 0);
    EXPECT_EQ(torch.getLight()->getType(), "light");
    EXPECT_EQ(torch.getLight()->getName(), "light");
    EXPECT_EQ(torch.getLight()->getImageIndex(), -1);
    EXPECT_EQ(torch.onEntry(), std::nullopt);
    EXPECT_EQ(torch.getUseDifficulty(nullptr), Dice::AUTOMATIC);
    EXPECT_EQ(torch.getUseDifficulty(Player::create()), Dice::AUTOMATIC);
    torch.setUseDifficulty(Dice::HARD);
    EXPECT_EQ(torch.getUseDifficulty(nullptr), Dice::AUTOMATIC);
    EXPECT_EQ(torch.getUseDamage(), nullptr);
    EXPECT_EQ(torch.onUseFailure(), std::nullopt);
    EXPECT_EQ(torch.onUseCriticalFailure(), std::nullopt);
    EXPECT_EQ(torch.onUseCauseOfDeath(), std::nullopt);
}

TEST_F(TorchTest, TheRadiusIsTheLightsAndIsClamped) {
    Torch torch(Torch::NORTH);
    // Just the torch's opening tag is kept for comparison; the nested light follows on the next
    // line and changes with the radius.
    const std::string before = written(torch).substr(0, written(torch).find('\n'));
    torch.setLightRadius(7);
    EXPECT_EQ(torch.getLight()->getLightRadius(), 3);
    EXPECT_EQ(torch.getLightRadius(), 0) << "the torch's own bits stay clear";
    EXPECT_EQ(written(torch).substr(0, written(torch).find('\n')), before);
    torch.setLightRadius(-2);
    EXPECT_FALSE(torch.isLit());
}

// Lights, douses and lights one torch again. The first lighting sets the triggered mark and pays
// the experience; dousing leaves the mark alone, so the second lighting pays nothing but still
// clears the challenge.
TEST_F(TorchTest, OnlyTheFirstLightingEarnsExperienceAndEveryLightingCostsTheChallenge) {
    const auto hero = makeHero();
    hero->setChallenge(Player::DARK_PASSENGER, true);
    Torch torch(Torch::SOUTH);

    EXPECT_EQ(torch.onUseSuccess(), "You light the wall torch.");
    EXPECT_TRUE(torch.isLit());
    EXPECT_EQ(torch.getLight()->getLightRadius(), Torch::LIT_RADIUS);
    EXPECT_TRUE(torch.isTriggered());
    EXPECT_EQ(hero->gains, std::vector<int>{1});
    EXPECT_EQ(hero->getChallenges() & Player::DARK_PASSENGER, 0);
    // take() also empties the collected sounds, so a later check sees just the cue of the use
    // before it.
    EXPECT_EQ(output->take(), std::vector<std::string>{"sounds/actions/lightTorch.wav"});

    // Given back by hand because the first lighting cleared it; otherwise the check after dousing
    // would prove nothing.
    hero->setChallenge(Player::DARK_PASSENGER, true);
    EXPECT_EQ(torch.onUseSuccess(), "You douse the wall torch.");
    EXPECT_FALSE(torch.isLit());
    EXPECT_TRUE(torch.isTriggered()) << "dousing keeps the mark of the first lighting";
    EXPECT_NE(hero->getChallenges() & Player::DARK_PASSENGER, 0) << "dousing costs nothing";
    EXPECT_EQ(output->take(), std::vector<std::string>{"sounds/actions/douseTorch.wav"});

    EXPECT_EQ(torch.onUseSuccess(), "You light the wall torch.");
    EXPECT_EQ(hero->gains, std::vector<int>{1}) << "no experience the second time";
    EXPECT_EQ(hero->getChallenges() & Player::DARK_PASSENGER, 0);
    EXPECT_EQ(output->take(), std::vector<std::string>{"sounds/actions/lightTorch.wav"});
}

TEST_F(TorchTest, ATorchLitByTheMapEarnsExperienceWhenTheHeroFirstLightsIt) {
    const auto hero = makeHero();
    Torch torch(Torch::EAST);
    // Setting the radius directly lights the torch without the triggered mark, so the reward is
    // still open. Dousing and relighting then gives LIT_RADIUS, 2, and not the 3 set here.
    torch.setLightRadius(3);
    EXPECT_EQ(torch.onUseSuccess(), "You douse the wall torch.");
    EXPECT_TRUE(hero->gains.empty());
    EXPECT_EQ(torch.onUseSuccess(), "You light the wall torch.");
    EXPECT_EQ(torch.getLight()->getLightRadius(), 2);
    EXPECT_EQ(hero->gains, std::vector<int>{1});
}

TEST_F(TorchTest, WithoutAHeroTheTorchStillLights) {
    Torch torch(Torch::EAST);
    EXPECT_EQ(torch.onUseSuccess(), "You light the wall torch.");
    EXPECT_TRUE(torch.isTriggered());
    EXPECT_TRUE(torch.isLit());
}

TEST_F(TorchTest, TheTorchWritesItsLightInsideItsOwnElement) {
    Torch torch(Torch::EAST);
    torch.setLocation(5, 7);
    torch.setLightRadius(2);
    const std::string once = written(torch);
    // The direction sits above the two lowest status bits, hence the shift by 2. The radius is
    // missing here because it is written as the status of the nested light.
    const int status = Tile::CLOSED | Tile::IMPASSABLE | (Torch::EAST << 2);
    EXPECT_EQ(once, "<torch name=\"wall torch\" x=\"5\" y=\"7\" status=\"" +
                        std::to_string(status) +
                        "\">\n  <light name=\"light\" x=\"6\" y=\"7\" status=\"2\"/>\n</torch>\n");
    EXPECT_EQ(torch.getLight()->toXMLTree(), nullptr) << "no light element of its own";

    // Read, written, read and written again.
    const auto back = Tile::createSubClass(XMLTree(once).getRoot());
    auto* torchBack = dynamic_cast<Torch*>(back.get());
    ASSERT_NE(torchBack, nullptr);
    EXPECT_TRUE(torchBack->isLit());
    EXPECT_EQ(torchBack->getLight()->getX(), 6);
    EXPECT_EQ(written(*torchBack), once);
    const auto again = Tile::createSubClass(XMLTree(written(*torchBack)).getRoot());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(written(*again), once);
}

// Without a child the torch makes its own light, radius 0, in front of itself: facing SOUTH from
// (8, 2) gives (8, 3). The triggered mark still comes from the status, so a torch can be unlit and
// yet have been lit before.
TEST_F(TorchTest, ATorchElementWithoutAChildLoadsUnlitWithItsLightInFront) {
    const int status = Tile::CLOSED | Tile::IMPASSABLE | Tile::TRIGGERED | (Torch::SOUTH << 2);
    Torch torch(XMLTree("<torch name=\"wall torch\" x=\"8\" y=\"2\" status=\"" +
                        std::to_string(status) + "\"/>")
                    .getRoot());
    EXPECT_FALSE(torch.isLit());
    ASSERT_NE(torch.getLight(), nullptr);
    EXPECT_EQ(torch.getLight()->getLightRadius(), 0);
    EXPECT_EQ(torch.getLight()->getX(), 8);
    EXPECT_EQ(torch.getLight()->getY(), 3);
    EXPECT_TRUE(torch.isTriggered());
    EXPECT_NE(written(torch).find("<light name=\"light\" x=\"8\" y=\"3\" status=\"0\"/>"),
              std::string::npos);
}

// The child is chosen by position, not by tag. The second child would give radius 1 and y 9; the
// glow element gives y 0 and radius 3. The missing name attribute stays missing instead of
// becoming the usual wall torch.
TEST_F(TorchTest, TheLightIsReadFromTheFirstChildWhateverItIsCalled) {
    Torch torch(XMLTree("<torch x=\"1\" y=\"1\" status=\"0\">\n  <glow x=\"1\" y=\"0\" "
                        "status=\"7\"/>\n  <light x=\"9\" y=\"9\" status=\"1\"/>\n</torch>")
                    .getRoot());
    EXPECT_EQ(torch.getLight()->getLightRadius(), 3);
    EXPECT_EQ(torch.getLight()->getY(), 0);
    EXPECT_EQ(torch.getLight()->getType(), "light");
    EXPECT_EQ(torch.getName(), std::nullopt);
}

TEST_F(TorchTest, ALightAloneIsNoTileOfASavedLevel) {
    EXPECT_EQ(Tile::createSubClass(XMLTree("<light x=\"1\" y=\"1\" status=\"3\"/>").getRoot()),
              nullptr);
    Light light;
    light.setLightRadius(9);
    EXPECT_EQ(light.getLightRadius(), 3);
    EXPECT_EQ(light.toXMLTree(), nullptr);
    // toXMLTree() is null for a light, so this other method is the way to get an element of the
    // shape that a torch nests.
    EXPECT_EQ(light.toSuperXMLTree()->toString(),
              "<light name=\"light\" x=\"0\" y=\"0\" status=\"3\"/>\n");
    const auto copy = light.duplicate();
    EXPECT_EQ(copy->getLightRadius(), 3);
    EXPECT_EQ(copy->getType(), "light");
}

// If copy and original shared one light, dousing and moving the copy would also change the
// original. The texts are compared first, while both still hold the same state.
TEST_F(TorchTest, ACopyOwnsACopyOfTheLight) {
    Torch torch(Torch::NORTH);
    torch.setLocation(4, 4);
    torch.setLightRadius(1);
    const auto copy = torch.duplicate();
    auto* copied = dynamic_cast<Torch*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied->getLight(), torch.getLight());
    EXPECT_EQ(written(*copied), written(torch));
    copied->setLightRadius(0);
    copied->setLocation(10, 10);
    EXPECT_TRUE(torch.isLit());
    EXPECT_EQ(torch.getLight()->getX(), 4);
    EXPECT_EQ(torch.getLight()->getY(), 3);
}

} // namespace
} // namespace quarn
