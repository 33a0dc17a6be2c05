// Linked into every test program. fontconfig keeps its configuration and font caches for the
// life of the process and frees them only on an explicit FcFini, which nothing here calls while
// Pango (or Qt's font database) may still use them; SDL's video layer keeps a D-Bus connection
// until SDL_Quit, which the audio side may still need; GLib's bus and type registry singletons
// (asked for the Secret Service) are never freed. Tell LeakSanitizer these are not leaks of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libpango-1.0.so\n"
           "leak:libpangoft2-1.0.so\n"
           "leak:libpangocairo-1.0.so\n"
           "leak:libharfbuzz.so\n"
           "leak:libglib-2.0.so\n"
           "leak:libgobject-2.0.so\n"
           "leak:libgio-2.0.so\n"
           "leak:libdbus-1.so\n";
}

// Pango initialises fontconfig on a thread of its own and hands results over through GLib's
// atomics, and GLib, HarfBuzz and cairo (its pools of freed contexts and patterns, which the
// asset painters' threads share) recycle memory between threads the same way; Mesa's software
// renderer, which SDL draws through under a virtual X server, runs worker threads of its own.
// Inside these uninstrumented libraries ThreadSanitizer cannot see that synchronisation.
extern "C" const char* __tsan_default_suppressions() {
    return "race:libfontconfig.so\n"
           "race:libpango-1.0.so\n"
           "race:libpangoft2-1.0.so\n"
           "race:libglib-2.0.so\n"
           "race:libgobject-2.0.so\n"
           "race:libharfbuzz.so\n"
           "race:libcairo.so\n"
           "race:swrast_dri.so\n"
           "race:libGLX_mesa.so\n"
           "race:libglapi.so\n";
}
