#include "framework/collections/native/image_utils.h"

#include "engine/render/texture/texture.h"
#include "framework/data/files/file_utils.h"

using namespace Velder;

namespace Tessaro::Utils::ImageUtils {

Base::Error SaveTextureToFile(const Ref<Texture>& texture, const std::string& fileName) {
    try {
        const Picture pixels = texture->ReadPixels();
        if (pixels.Pixels().empty()) {
            throw InvalidOperationException("The texture has no pixels to read.");
        }
        IO::FileUtils::WriteAllBytes(fileName, pixels.EncodePng());
        return {};
    } catch (const std::exception& error) {
        return Base::Error(std::string("Could not write the file. ") + error.what());
    }
}

} // namespace Tessaro::Utils::ImageUtils
