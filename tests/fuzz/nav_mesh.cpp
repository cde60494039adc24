// Navigation meshes as they are stored and sent.
#include "framework/data/binary/system_binary_reader.h"
#include "framework/data/streams/memory_stream.h"
#include "framework/simulation/navigation/nav_mesh_coders.h"

#include <exception>
#include <vector>

// Parses the input as one binary navigation mesh and drops the result. A std::exception counts as
// an ordinary refusal of bad bytes, so a run fails on a crash or another kind of throw.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Tessaro::IO;
    SystemBinaryReader reader(Velder::Make<MemoryStream>(std::vector<std::uint8_t>(data, data + size)));
    try {
        Tessaro::Navigation::NavMeshParser::Instance.Parse(reader);
    } catch (const std::exception&) {
    }
    return 0;
}
