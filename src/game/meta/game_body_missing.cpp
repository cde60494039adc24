#include <cstdio>
#include <cstdlib>

/// Where a call lands that reaches a part of the game which is not built yet (see cmake/link_knot.sh): the program
/// stops with a message instead of running on in an unknown state.
extern "C" [[noreturn]] void GameBodyMissing() {
    std::fputs("This part of the game is not built yet; the program stops here.\n", stderr);
    std::abort();
}
