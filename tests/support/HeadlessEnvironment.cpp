// Linked into every test program: tests never open a real window, sound card or display unless
// the caller asked for one, whether they run through CTest or straight from the shell.
#include <cstdlib>

namespace {

struct HeadlessEnvironment {
    HeadlessEnvironment() {
        ::setenv("SDL_VIDEODRIVER", "dummy", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }
};

const HeadlessEnvironment headless;

} // namespace
