// LeakSanitizer's list of allocations to overlook in this test program: the D-Bus library that
// SDL's video brings in (for the windowed script run) keeps buffers it only frees at dbus_shutdown,
// which SDL_Quit would call after unloading the GL driver. Only read under the sanitizer build.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
