// Transports, their decorators and their delegates hold each other until each is disposed, as the transports are
// specified; several of these tests leave a pair undisposed at their end, so the leak checker of the sanitizer build
// is off for this program. The address and undefined-behaviour checks stay on.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
