#include "scripted_run.h"

#include <cstdio>
#include <cstdlib>

/// Prints the scripted run's bytes in hexadecimal, for a test to compare across builds.
int main(int argc, char** argv) {
    const int steps = argc > 1 ? std::atoi(argv[1]) : 0;
    for (const std::uint8_t byte : Testing::FixedScriptedRun(steps)) {
        std::printf("%02x", byte);
    }
    std::printf("\n");
    return 0;
}
