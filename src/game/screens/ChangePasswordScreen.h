#pragma once

#include "screens/StandInScreen.h"

#include <optional>
#include <string>

namespace quarn {

// Changing the account's password.
class ChangePasswordScreen : public StandInScreen {
public:
    ChangePasswordScreen(int w, int h) : StandInScreen(w, h, "Change password") {}

    // The new password: only when both fields hold the same text and it is not empty.
    std::optional<std::string> getPassword() const {
        if (first.empty() || first != second) {
            return std::nullopt;
        }
        return first;
    }
    // What the two password fields hold.
    void setFields(const std::string& password, const std::string& repeated) {
        first = password;
        second = repeated;
    }

private:
    std::string first;
    std::string second;
};

} // namespace quarn
