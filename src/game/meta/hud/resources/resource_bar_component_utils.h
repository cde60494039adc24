#pragma once

#include "engine/core/maths/vector.h"
#include "engine/core/object.h"

#include <vector>

class ResourceBarComponent;
class ResourceTopBarComponent;

namespace Velder {
class Transform;
}

namespace ResourceBarComponentUtils {

inline constexpr const char* kResourceBarComponent = "Components/ResourceBarComponent";
inline constexpr const char* kResourceTopBarComponent = "Components/ResourceTopBarComponent";
inline constexpr const char* kResourceTopBarComponentCore = "Components/ResourceTopBarComponentCore";
inline constexpr int kMaxPoints = 10;

Velder::Ref<ResourceBarComponent> CreateResourceBar(const Velder::Ref<Velder::Transform>& parent);
/// The first call chooses the variant for the whole run.
Velder::Ref<ResourceTopBarComponent> CreateResourceTopBar(bool isCoreDragons);

/// Eleven points from `start` to `end` on an arc that bulges by `up` in its middle, or against it for `leftSide`.
std::vector<Velder::Vector3> GetPointsResourceParticleAnimation(Velder::Vector3 start, Velder::Vector3 end,
                                                                Velder::Vector3 up, bool leftSide);

} // namespace ResourceBarComponentUtils
