#pragma once

namespace quarn {

// Kinds of the confirmation message box; each text is its own name.
class PopupDefines {
public:
    PopupDefines() = delete;

    static constexpr const char* HERO_DELETED = "HERO_DELETED";
    static constexpr const char* PASSWORD_CHANGED = "PASSWORD_CHANGED";
    static constexpr const char* USER_DELETED = "USER_DELETED";
};

} // namespace quarn
