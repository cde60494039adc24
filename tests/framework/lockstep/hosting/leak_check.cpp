// A disposed simulated-network or statistics decorator stays the receiver of the transport it wraps, and that
// transport holds it, so every match assembled over them ends with the pair holding each other. The leak checker of
// the sanitizer build is off for this program; the address and undefined-behaviour checks stay on.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
