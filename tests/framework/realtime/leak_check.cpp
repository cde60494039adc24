// A websocket client and the connection manager and session that listen to it hold each other until they are
// disposed, and several of these tests end with such a pair still connected or failed; so the leak checker of the
// sanitizer build is off for this program. The address and undefined-behaviour checks stay on.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
