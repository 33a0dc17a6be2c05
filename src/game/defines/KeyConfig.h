#pragma once

#include "defines/KeyDefines.h"
#include "platform/InputEvent.h"
#include "xml/Extensible.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace quarn {

class Animation;
class XMLNode;
class XMLTree;

// The account-wide profile: key bindings of the 33 actions, the rewards that carry over from
// hero to hero, the tutorial pages already shown, play options, volume steps, the accepted terms
// and the personal high scores. Stored as one "keyconfig" element.
class KeyConfig : public Extensible {
public:
    static constexpr int UNDEFINED = -1;
    static constexpr int HIGHSCORES = 99;
    static constexpr int MAX_VOLUME = 11;
    // The longest search series a profile may ask for (the shortest is one search).
    static constexpr int MAX_SEARCHES = 6;
    static constexpr int KING_SCORE = 1000000000;

    // One binding: three key codes, -1 for none. A code of 0 or below never matches.
    struct Key {
        int primary = UNDEFINED;
        int secondary = UNDEFINED;
        int tertiary = UNDEFINED;

        bool primaryMatches(int code) const { return code > 0 && code == primary; }
        bool secondaryMatches(int code) const { return code > 0 && code == secondary; }
        bool tertiaryMatches(int code) const { return code > 0 && code == tertiary; }
    };

    // One high-score entry.
    struct Score {
        std::string name;
        int value = 0;
        bool female = false;
    };

    // The default profile; sets the sound manager's volumes to 0.3 and 0.2.
    KeyConfig();
    // A deep copy; the sound manager's volumes are not touched.
    KeyConfig(const KeyConfig& other);
    // A profile read from a stored element, starting from zero values rather than the defaults.
    explicit KeyConfig(const std::shared_ptr<XMLNode>& node);
    KeyConfig& operator=(const KeyConfig&) = delete;
    ~KeyConfig() override = default;

    std::shared_ptr<XMLTree> toXMLTree() const override;
    void fromXMLNode(const std::shared_ptr<XMLNode>& node) override;
    std::string toString() const;

    // Bindings.
    int getKey(int code) const;
    int getPrimaryKeyCode(int action) const;
    int getSecondaryKeyCode(int action) const;
    int getTertiaryKeyCode(int action) const;
    int getKeyCode(int action) const;
    void setKey(int action, int code);
    // A synthetic press or release of the action's key for the given node, which hands it to
    // its own key handling; none when the node is none, the action is out of range or unbound.
    std::optional<KeyEvent> createKeyPressedEvent(const std::shared_ptr<Animation>& source,
                                                  int modifiers, int action) const;
    std::optional<KeyEvent> createKeyReleasedEvent(const std::shared_ptr<Animation>& source,
                                                   int modifiers, int action) const;

    // Rewards and tutorials.
    bool getHeritage(int value) const { return (heritages & value) > 0; }
    bool getHeirloom(int value) const { return (heirlooms & value) > 0; }
    bool getChallenge(int value) const { return (challenges & value) > 0; }
    bool getTutorial(int value) const { return (tutorials & value) > 0; }
    int getHeritages() const { return heritages; }
    int getHeirlooms() const { return heirlooms; }
    int getChallenges() const { return challenges; }
    int getTutorials() const { return tutorials; }
    void setHeritage(int value, bool on);
    void setHeirloom(int value, bool on);
    void setChallenge(int value, bool on);
    void setTutorial(int value, bool on);
    void setHeritages(int bits);
    void setHeirlooms(int bits);
    void setChallenges(int bits);
    void setTutorials(int bits);

    // Options.
    int getSearches() const { return searches; }
    void setSearches(int count);
    bool isVerticalSort() const { return vsort; }
    void setVerticalSort(bool on);
    bool skipNull() const { return skipn; }
    void setSkipNull(bool on);

    // Volumes and terms.
    int getSoundVolume() const { return soundVolume; }
    int getMusicVolume() const { return musicVolume; }
    void setSoundVolume(int step);
    void setMusicVolume(int step);
    std::optional<std::string> getTermsOfUse() const;
    void setTermsOfUse(const std::optional<std::string>& version);

    // High scores.
    int getHighscores() const;
    std::optional<std::string> getHighscore(int index) const;
    bool addHighscore(const std::optional<std::string>& name, int value, bool female);
    void clearHighscores();
    static std::optional<std::string> formatHighscore(int index,
                                                      const std::optional<std::string>& name,
                                                      int value, bool female, bool decorated);

private:
    struct Blank {};
    explicit KeyConfig(Blank);

    // Sets or clears one bit of a set; true when the bit was newly set.
    static bool updateBit(int& set, int value, bool on, bool& changed);
    // The combat-log line and the sound of a reward (the completed insane challenge).
    void announceReward(const char* line);
    // The four announcements of a new heritage or heirloom.
    void announceHeritage();
    // Code 333: the application saves the profile.
    static void reportReward();
    const Key* binding(int action) const;
    std::optional<KeyEvent> createKeyEvent(const std::shared_ptr<Animation>& source, int id,
                                           int modifiers, int action) const;

    mutable std::recursive_mutex lock;
    std::array<std::optional<Key>, KeyDefines::KEYS> keys;
    int heritages = 0;
    int heirlooms = 0;
    int challenges = 0;
    int tutorials = 0;
    int searches = 1;
    bool vsort = false;
    bool skipn = false;
    std::optional<std::string> terms;
    int soundVolume = 0;
    int musicVolume = 0;
    std::vector<Score> scores;
};

} // namespace quarn
