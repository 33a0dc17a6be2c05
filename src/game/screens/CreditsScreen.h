#pragma once

#include "gfx/Animation.h"
#include "gfx/mutators/AngleMutator.h"
#include "gfx/mutators/LocationMutator.h"
#include "platform/Color.h"
#include "screens/ScreenBase.h"

#include <memory>
#include <string>
#include <vector>

namespace quarn {

class ButtonAnimation;
class Font;
class Image;
class ImageAnimation;

// Who made the game and what it is built with. Every visible character of the two texts is a
// node of its own: on each showing they start scattered and tilted along a strip near the
// bottom of the frame and fly one after another into their places, so the text assembles itself
// line by line. Return (or any key on it) leads back to the login screen.
class CreditsScreen : public ScreenBase {
public:
    static constexpr const char* BANNER_IMAGE = "interface/creditsBanner.png";
    static constexpr const char* FRAME_IMAGE = "interface/deathFrame.png";
    // Each letter's flight, and the gaps between the starts: the first gap, shrinking by one
    // millisecond a letter down to the last.
    static constexpr int FLIGHT_TIME = 400;
    static constexpr int FIRST_GAP = 200;
    static constexpr int LAST_GAP = 30;

    // One character, rendered once into its own image, that flies to its place.
    class LetterAnimation : public Animation {
    public:
        // Where a flight starts.
        struct Start {
            int x = 0, y = 0, angle = 0;
        };

        LetterAnimation(const CreditsScreen& screen, int x, int y, char32_t character,
                        Color colour);

        // A start at random along the strip, at a random angle.
        Start randomStart() const;
        // Flies from a random start; a delay above 0 first holds the letter there.
        void startAnimation(int duration, int delay);
        void startAnimation(int duration, int delay, const Start& start);
        void stopAnimation();

        int getTargetX() const { return targetX; }
        int getTargetY() const { return targetY; }
        char32_t getLetter() const { return letter; }
        const LocationMutator& getLocationMutator() const { return *locationMutator; }
        const AngleMutator& getAngleMutator() const { return *angleMutator; }
        const std::shared_ptr<Image>& getImage() const { return image; }

        void update(Graphics& g) override;
        void handleKeyEvent(KeyEvent&) override {}
        void handleMouseEvent(MouseEvent&) override {}
        void handleFocusEvent(FocusEvent&) override {}

    private:
        void render(const std::shared_ptr<Font>& font, Color colour);

        const CreditsScreen& screen;
        int targetX;
        int targetY;
        int ascent = 0;
        char32_t letter;
        std::shared_ptr<Image> image;
        std::unique_ptr<LocationMutator> locationMutator;
        std::unique_ptr<AngleMutator> angleMutator;
    };

    CreditsScreen(int w, int h);
    // The screen with other texts in the same layout.
    CreditsScreen(int w, int h, const std::string& credits, const std::string& thanks);

    static std::string createCredits();
    static std::string createThanks();

    std::shared_ptr<Animation> getFocusTarget() override;
    void actionPerformed(ActionEvent& event) override;

    int getVerticalOffset() const { return verticalOffset; }
    const std::vector<std::shared_ptr<LetterAnimation>>& getLetters() const { return letters; }
    const std::vector<std::shared_ptr<LetterAnimation>>& getSpecials() const { return specials; }
    const std::shared_ptr<LayerAnimation>& getLetterRoot() const { return letterRoot; }
    const std::shared_ptr<ButtonAnimation>& getReturnButton() const { return returnButton; }

protected:
    void visibilityChanged(bool shown) override;

private:
    // Lays out one text from (x shift, top) and adds a letter per visible character.
    void layOut(const std::string& text, int shiftX, int top,
                std::vector<std::shared_ptr<LetterAnimation>>& into);
    void startLetters();
    void stopLetters();

    const int verticalOffset;
    std::shared_ptr<ImageAnimation> creditsBanner;
    std::shared_ptr<ButtonAnimation> returnButton;
    std::shared_ptr<LayerAnimation> letterRoot;
    std::vector<std::shared_ptr<LetterAnimation>> letters;
    std::vector<std::shared_ptr<LetterAnimation>> specials;
};

} // namespace quarn
