// fontconfig keeps its configuration and font caches for the life of the process and frees
// them only on an explicit FcFini, which nothing here calls while Pango may still use them; SDL's
// video layer keeps a D-Bus connection until SDL_Quit, which the audio side may still need.
// Tell LeakSanitizer these are not leaks of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libpango-1.0.so\n"
           "leak:libpangoft2-1.0.so\n"
           "leak:libpangocairo-1.0.so\n"
           "leak:libharfbuzz.so\n"
           "leak:libglib-2.0.so\n"
           "leak:libgobject-2.0.so\n"
           "leak:libdbus-1.so\n";
}

// Pango initialises fontconfig on a thread of its own and hands results over through GLib's
// atomics, and GLib and HarfBuzz recycle memory between threads the same way; inside these
// uninstrumented libraries ThreadSanitizer cannot see that synchronisation.
extern "C" const char* __tsan_default_suppressions() {
    return "race:libfontconfig.so\n"
           "race:libpango-1.0.so\n"
           "race:libpangoft2-1.0.so\n"
           "race:libglib-2.0.so\n"
           "race:libgobject-2.0.so\n"
           "race:libharfbuzz.so\n";
}
