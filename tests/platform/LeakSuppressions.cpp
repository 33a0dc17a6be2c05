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
