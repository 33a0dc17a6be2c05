#pragma once

#include <string>

namespace quarn {

// What fires sound events: an effect or a music stream. Its text form is its file's path.
class SoundSource {
public:
    virtual ~SoundSource() = default;
    virtual std::string toString() const = 0;
};

} // namespace quarn
