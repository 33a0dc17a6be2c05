// fontconfig (under Qt's font database) keeps its configuration and caches for the life of the
// process, and GLib's bus and type registry singletons (asked for the Secret Service) are never
// freed either. Tell LeakSanitizer these are not leaks of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libglib-2.0.so\n"
           "leak:libgobject-2.0.so\n"
           "leak:libgio-2.0.so\n";
}
