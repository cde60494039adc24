// Controllers, transports and their listeners hold each other until each is disposed, as the transports are
// specified; a test that fails half-way leaves some undisposed, so the leak checker of the sanitizer build is off for
// these programs. The address and undefined-behaviour checks stay on.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
