#pragma once

namespace quarn {

// Measures the map editor's frame against the dungeon view's steady frame and prints the
// verdict; true when the goals are met.
bool editorVerdict();

} // namespace quarn
