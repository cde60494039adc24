// The debug session's controllers are resolved from the process-wide services, which nothing disposes before the
// process ends, and they hold their transports and scenes as those hold them, so the leak checker of the sanitizer
// build is off for this program. The address and undefined-behaviour checks stay on, and the scene host program
// runs with all of them.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
