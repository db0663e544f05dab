// LeakSanitizer's list of allocations to overlook in this test program: the D-Bus library that
// SDL's video brings in keeps buffers it only frees at dbus_shutdown, which SDL calls from SDL_Quit,
// and SDL_Quit would unload the GL driver, whose own leftovers are worse. Only read under the
// sanitizer build.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
