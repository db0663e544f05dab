// The sanitizer build's leak checker, told about the one allocation SDL's X11 video start leaves in
// the system D-Bus library for the life of the process (not ours to free: SDL_Quit makes the
// unloaded GL driver's own leftovers show instead). Unused in other builds.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
