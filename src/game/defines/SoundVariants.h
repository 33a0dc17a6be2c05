#pragma once

namespace quarn {

// The cues remember which of their variants played last so that none plays twice in a row.
// Forgetting that lets a replayed scene draw its cues as it did the first time.
void forgetLastSoundVariants();

} // namespace quarn
