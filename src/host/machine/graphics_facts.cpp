/*
 * Describes the current graphics device from its own info, and adds the video memory that the
 * Linux driver publishes in sysfs.
 */
#include "host/machine/graphics_facts.h"

#include "engine/core/text/format.h"
#include "engine/render/device/graphics_device.h"

#include <fstream>

namespace Host::Machine {
namespace {

/// 32 for "OpenGL ES GLSL ES 3.20".
int ShaderLevelOf(const std::string& language) {
    const auto dot = language.find('.');
    if (dot == std::string::npos || dot == 0) {
        return 0;
    }
    // Takes one digit from each side of the first dot: "3.20" gives "3" and "2", hence 32.
    return Velder::ParseInt(language.substr(dot - 1, 1) + language.substr(dot + 1, 1)).value_or(0);
}

int VideoMemoryMegabytes() {
    std::uint64_t bytes = 0;
    // If the file is missing, the read fails and bytes stays 0. 8589934592 bytes become 8192
    // megabytes.
    std::ifstream("/sys/class/drm/card0/device/mem_info_vram_total") >> bytes;
    return static_cast<int>(bytes / (1024 * 1024));
}

} // namespace

GraphicsFacts Graphics() {
    const Velder::GraphicsDevice* device = Velder::GraphicsDevice::Current();
    if (!device) {
        return {};
    }
    const Velder::GraphicsDeviceInfo& info = device->Info();
    return {info.vendor,         info.renderer,         info.version, ShaderLevelOf(info.shadingLanguage),
            info.maxTextureSize, VideoMemoryMegabytes()};
}

} // namespace Host::Machine
