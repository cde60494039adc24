/*
 * Builds resource bars from prefabs that are loaded once and kept in function statics, and
 * computes the curved path for resource particles. A missing prefab raises an exception at the
 * first creation instead of passing on an empty reference.
 */
#include "game/meta/hud/resources/resource_bar_component_utils.h"

#include "engine/assets/resources.h"
#include "engine/core/exception.h"
#include "engine/core/text/format.h"
#include "engine/scene/instantiate.h"
#include "game/meta/hud/resources/resource_bar_component.h"
#include "game/meta/hud/resources/resource_top_bar_component.h"

#include <cmath>
#include <numbers>

using namespace Velder;

namespace ResourceBarComponentUtils {

namespace {

template <class T>
Ref<T> LoadTemplate(const char* path) {
    const Ref<T> prefab = Resources::Load<T>(path);
    if (!prefab) {
        throw InvalidOperationException(Format("There is no {0} at '{1}'", TypeOf<T>().Name(), path));
    }
    return prefab;
}

} // namespace

Ref<ResourceBarComponent> CreateResourceBar(const Ref<Transform>& parent) {
    // If the load throws, the static stays uninitialised, so the next call tries again.
    static const Ref<ResourceBarComponent> prefab = LoadTemplate<ResourceBarComponent>(kResourceBarComponent);
    const Ref<ResourceBarComponent> bar = Instantiate(prefab, parent);
    const Ref<Transform> transform = bar->GetTransform();
    transform->SetLocalPosition(Vector3::Zero);
    transform->SetLocalRotation(Quaternion::Identity);
    transform->SetLocalScale(Vector3::One);
    // The layer goes to the whole hierarchy, children included; with no parent the prefab's own
    // layers stay.
    if (parent) {
        bar->Entity()->SetLayerRecursively(parent->Entity()->Layer());
    }
    return bar;
}

Ref<ResourceTopBarComponent> CreateResourceTopBar(bool isCoreDragons) {
    // The first caller's variant holds for the whole run: the map variant does not change while the game runs.
    static const Ref<ResourceTopBarComponent> prefab =
        LoadTemplate<ResourceTopBarComponent>(isCoreDragons ? kResourceTopBarComponentCore : kResourceTopBarComponent);
    return Instantiate(prefab);
}

std::vector<Vector3> GetPointsResourceParticleAnimation(Vector3 start, Vector3 end, Vector3 up, bool leftSide) {
    std::vector<Vector3> points;
    points.reserve(kMaxPoints + 1);
    const float side = leftSide ? -1.f : 1.f;
    for (int i = 0; i < kMaxPoints; ++i) {
        const float t = static_cast<float>(i) / kMaxPoints;
        // At i = 5, t is 0.5 and the sine 1, so the point lies a full `up` off the midpoint; at i
        // = 0 the sine is 0, which gives `start`.
        points.push_back(Vector3::Lerp(start, end, t) + up * (std::sin(t * std::numbers::pi_v<float>) * side));
    }
    // The loop stops at t = 0.9, so the exact end is added here, free of rounding from the sine.
    points.push_back(end);
    return points;
}

} // namespace ResourceBarComponentUtils
