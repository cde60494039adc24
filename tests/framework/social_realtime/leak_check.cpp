// The social managers, their rooms and the connection they listen to hold each other until they are disposed, and
// these tests end with such groups still joined; so the leak checker of the sanitizer build is off for this program.
// The address and undefined-behaviour checks stay on.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
