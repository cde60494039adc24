#pragma once

#include "framework/core/base/error.h"

namespace Velder {
class Texture;
}

namespace Tessaro::Utils::ImageUtils {

/// Writes a PNG file. A failure is returned, never raised.
Base::Error SaveTextureToFile(const Velder::Ref<Velder::Texture>& texture, const std::string& fileName);

} // namespace Tessaro::Utils::ImageUtils
