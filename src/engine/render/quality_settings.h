#pragma once

namespace Velder {

/// How much effort drawing may take. The window follows `vSyncCount` and textures follow `masterTextureLimit`;
/// the other settings concern features that this renderer does not have, and are only kept.
struct QualitySettings {
    static QualitySettings& Current();

    int vSyncCount = 1;
    /// The number of most detailed mip levels that textures leave off the device, whatever a draw shows: they are
    /// neither read nor uploaded. A texture that holds them already keeps them until it is next put on the device.
    int masterTextureLimit = 0;
    int antiAliasing = 0;
    int maximumShaderLod = 0x7fffffff;
    int asyncUploadBufferSize = 4;
    int asyncUploadTimeSlice = 2;
    int blendWeights = 2;
    float lodBias = 1;
    int maximumLodLevel = 0;
};

} // namespace Velder
