// Links: quarn_game
//
// The messages of the game server, as the session's dispatch reads them: any text handed in as
// a received message is parsed, routed by its id and handled (the handlers' own follow-up
// requests are answered offline from a throw-away user folder). Whatever the text holds, the
// handling returns, a profile stays in place, no file is written outside the user folder and
// only maps named by their map id are written in "maps".
//
// The handling goes on after the input returns: the session's replies are delivered on its
// dispatcher's thread. libFuzzer's own leak check after each input runs LeakSanitizer whenever the
// input's allocations and releases do not balance, which that thread makes true of nearly every
// input, and a full leak search per input is most of the time spent. So the harness turns that
// check off and runs LeakSanitizer itself after every LEAK_CHECK_EVERY inputs (and LeakSanitizer
// runs once more when the process ends): a leak stops the run with the input at hand, which
// made it or follows the one that did by fewer than LEAK_CHECK_EVERY inputs.
#include "FuzzFolder.h"
#include "application/Client.h"
#include "defines/Singletons.h"
#include "gfx/Sequencer.h"
#include "gfx/animations/TextFieldAnimation.h"
#include "screens/LoginScreen.h"
#include "util/Debugger.h"
#include "util/SecureHash.h"
#include "util/SocketEvent.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define SESSION_FUZZ_LEAK_CHECK 1
#endif
#endif

namespace {

constexpr int LEAK_CHECK_EVERY = 1000;

// Appends libFuzzer's flag that turns its leak check after each input off; it comes last, so it
// wins over the same flag given earlier on the command line.
void turnOffPerInputLeakCheck(int* argc, char*** argv) {
    static std::vector<char*> args;
    static char flag[] = "-detect_leaks=0";
    args.assign(*argv, *argv + *argc);
    args.push_back(flag);
    args.push_back(nullptr);
    *argc = static_cast<int>(args.size()) - 1;
    *argv = args.data();
}

void checkForLeaksNowAndThen() {
#if defined(SESSION_FUZZ_LEAK_CHECK)
    static int inputs = 0;
    if (++inputs % LEAK_CHECK_EVERY == 0 && __lsan_do_recoverable_leak_check() != 0) {
        std::fprintf(stderr, "session_fuzz: a leak within the last %d inputs\n", LEAK_CHECK_EVERY);
        std::abort();
    }
#endif
}

const std::filesystem::path& folder() {
    return quarn::fuzz::makeFolder("session");
}

// The application with its music turned off.
class Quiet : public quarn::Client {
public:
    Quiet() : Client({"-dynamic", "-uselocal"}, 1280, 800, false) {}

protected:
    bool isMusicPlaying(int) override { return false; }
    void startMusic(int) override {}
    void stopMusic(int) override {}
    void closeMusic(int) override {}
};

Quiet& application() {
    static Quiet* app = nullptr;
    if (!app) {
        app = new Quiet(); // lives until the process ends
        app->start();
        std::lock_guard lock(quarn::Sequencer::sceneLock());
        app->getLoginScreen()->getUsernameField()->setText("fuzz");
        app->getLoginScreen()->getPasswordField()->setText("pw");
    }
    return *app;
}

void write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    turnOffPerInputLeakCheck(argc, argv);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    quarn::Debugger::setDebugLevel(quarn::Debugger::SILENT);
    std::filesystem::create_directories(folder() / "users");
    write(folder() / "servers.xml",
          "<list name=\"Server list\" index=\"0\">\n  <server name=\"Offline\"/>\n</list>\n");
    write(folder() / "users/fuzz.userdata",
          "<user username=\"fuzz\" password=\"" + *quarn::SecureHash::createHash("pw") + "\"/>\n");
    quarn::Debugger::setBasePath(folder().string());
    application();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Quiet& app = application();
    std::lock_guard lock(quarn::Sequencer::sceneLock());
    if (!app.hasSession()) {
        app.connect();
    }
    const quarn::SocketEvent received(quarn::SocketEvent::DATA_RECEIVED, nullptr, nullptr, text,
                                      std::nullopt, -1);
    app.handleSocketEvent(received);
    if (!quarn::Singletons::keyConfig) {
        std::fprintf(stderr, "session_fuzz: the profile is gone\n");
        std::abort();
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder())) {
        const auto name = entry.path().filename().string();
        if (name != "users" && name != "temp" && name != "maps" && name != "servers.xml" &&
            name != "data") {
            std::fprintf(stderr, "session_fuzz: a file %s was written\n", name.c_str());
            std::abort();
        }
    }
    // Only a map named by its map id may arrive in "maps", and nothing below it.
    std::error_code missing;
    for (const auto& entry : std::filesystem::directory_iterator(folder() / "maps", missing)) {
        const auto name = entry.path().filename().string();
        if (!entry.is_regular_file() || !quarn::Client::isMapFileName(name)) {
            std::fprintf(stderr, "session_fuzz: maps/%s was written\n", name.c_str());
            std::abort();
        }
    }
    checkForLeaksNowAndThen();
    return 0;
}
