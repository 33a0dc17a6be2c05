#pragma once

namespace quarn {

// Measures a game-screen frame and the filling of its effect icons and prints the verdict; true
// when the goals are met.
bool gameScreenVerdict();

} // namespace quarn
