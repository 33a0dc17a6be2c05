#pragma once

namespace quarn {

// Measures the dungeon view's frames against the shared tile scene and prints the verdict;
// true when both goals are met.
bool dungeonViewVerdict();

// One steady frame of that dungeon view (nothing changed since the last), which other views'
// frames are held to in the same run.
void dungeonViewSteadyFrame();

} // namespace quarn
