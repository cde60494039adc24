// Reads a navigation mesh record, prints the path between two points on it and writes the record again.
//
//     navmesh_probe MESH REWRITTEN SX SY SZ EX EY EZ

#include "navmesh_test_support.h"

#include <cstdio>
#include <fstream>
#include <iterator>

using namespace NavTesting;

int main(int argc, char** argv) {
    if (argc != 9) {
        std::fputs("usage: navmesh_probe MESH REWRITTEN SX SY SZ EX EY EZ\n", stderr);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    try {
        const Velder::Ref<TiledNavMesh> mesh = Parsed(bytes);
        const auto pathfinder = Velder::Make<Pathfinder>(mesh, searchBox, 2048);
        StraightPath path;
        const NavVector3 start{std::stof(argv[3]), std::stof(argv[4]), std::stof(argv[5])};
        const NavVector3 end{std::stof(argv[6]), std::stof(argv[7]), std::stof(argv[8])};
        if (!pathfinder->TryGetPath(start, end, path)) {
            std::fputs("no path\n", stdout);
        }
        std::fputs(Text(path).c_str(), stdout);
        const std::vector<std::uint8_t> again = Bytes(mesh);
        std::ofstream(argv[2], std::ios::binary)
            .write(reinterpret_cast<const char*>(again.data()), static_cast<std::streamsize>(again.size()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
