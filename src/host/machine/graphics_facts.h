#pragma once

#include <string>

namespace Host::Machine {

struct GraphicsFacts {
    std::string Vendor;
    std::string Name;
    std::string Version;
    /// 30 for shading language 3.0.
    int ShaderLevel = 0;
    int MaxTextureSize = 0;
    /// 0 when the driver does not tell.
    int MemoryMegabytes = 0;
};

/// All empty in a run without a graphics context.
GraphicsFacts Graphics();

} // namespace Host::Machine
