#pragma once

#include <array>
#include <cstdint>

namespace Host {

/// Which of the 32 collision layers meet. The broadphase asks it when two bodies start to overlap, so a pair whose
/// layers may not collide never reaches contact detection. A layer always meets itself.
class LayerCollisionMatrix {
public:
    static constexpr int numLayers = 32;

    /// Indices outside 0 to 31 raise `OutOfRangeException`.
    bool IsCollisionEnabled(int layerIdxA, int layerIdxB) const;
    void SetCollisionBetweenLayers(int layerIdxA, int layerIdxB, bool enable);

    /// Only the low five bits of the index count.
    static bool IsMaskCollisionEnabled(std::int32_t mask, int layerIdx);

private:
    /// Bit j of `masks[i]` set: layer i collides with layer j. Kept symmetric.
    std::array<std::int32_t, numLayers> masks{};
};

} // namespace Host
