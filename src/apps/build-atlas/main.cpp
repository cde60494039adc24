/*
 * Builds an atlas from the drawings named on the command line; exit code 2 means too few
 * arguments, 1 a failed build.
 */
#include "tools/atlas_builder/atlas_builder.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fputs("Usage: build-atlas OUTPUT_FOLDER CACHE_FOLDER DRAWING.svg...\n", stderr);
        return 2;
    }
    try {
        ArtBuild::AtlasBuilder(argv[1], argv[2]).Build({argv + 3, argv + argc});
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "error: %s\n", failure.what());
        return 1;
    }
    return 0;
}
