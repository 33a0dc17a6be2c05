#pragma once

namespace quarn {

// Kinds of the failure message box; each text is its own name and travels as the box's command.
class ErrorDefines {
public:
    ErrorDefines() = delete;

    static constexpr const char* LOGIN_ERROR = "LOGIN_ERROR";
    static constexpr const char* HERO_CREATE_ERROR = "HERO_CREATE_ERROR";
    static constexpr const char* HERO_DELETE_ERROR = "HERO_DELETE_ERROR";
    static constexpr const char* HERO_SAVE_ERROR = "HERO_SAVE_ERROR";
    static constexpr const char* HERO_LOAD_ERROR = "HERO_LOAD_ERROR";
    static constexpr const char* HERO_CROWN_ERROR = "HERO_CROWN_ERROR";
    static constexpr const char* MAP_IMPORT_ERROR = "MAP_IMPORT_ERROR";
    static constexpr const char* MAP_UPLOAD_ERROR = "MAP_UPLOAD_ERROR";
};

} // namespace quarn
