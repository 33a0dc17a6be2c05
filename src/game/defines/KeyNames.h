#pragma once

#include <string>

namespace quarn {

// The names the screens show for the virtual-key codes the profile stores: upper case, without
// modifiers (A, 1, F5, NUMPAD8, UP, SPACE, ENTER, ALT, CONTROL, SHIFT), and the decimal code
// for a key that has no name.
class KeyNames {
public:
    KeyNames() = delete;

    // The empty text for a code of 0 or less (an unbound key).
    static std::string getKeyText(int code);
};

} // namespace quarn
