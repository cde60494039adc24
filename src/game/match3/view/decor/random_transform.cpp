/*
 * Draws a random turn and scale once, in Awake. The axis scales are set before the overall factor
 * multiplies them, so the order of the steps matters.
 */
#include "game/match3/view/decor/random_transform.h"

#include "engine/core/random.h"
#include "engine/core/reflection/type_builder.h"

using namespace Velder;

VELDER_REGISTER(RandomTransform);

void RandomTransform::Describe(TypeBuilder<RandomTransform>& type) {
    type.Field("rotationZ", &RandomTransform::rotationZ);
    type.Field("scaleX", &RandomTransform::scaleX);
    type.Field("scaleY", &RandomTransform::scaleY);
    type.Field("scale", &RandomTransform::scale);
}

namespace {

float Draw(const FloatRange& range) {
    return Random::Range(range.Min(), range.Max());
}

} // namespace

void RandomTransform::Awake() {
    const Ref<Transform>& transform = GetTransform();
    if (rotationZ.Interval() != 0) {
        transform->SetLocalRotation(transform->LocalRotation() * Quaternion::Euler({0, 0, Draw(rotationZ)}));
    }
    // A range without width counts as unset: 2 to 2 leaves the scale alone instead of making it 2.
    if (scaleX.Interval() != 0) {
        Vector3 local = transform->LocalScale();
        local.x = Draw(scaleX);
        transform->SetLocalScale(local);
    }
    if (scaleY.Interval() != 0) {
        Vector3 local = transform->LocalScale();
        local.y = Draw(scaleY);
        transform->SetLocalScale(local);
    }
    if (scale.Interval() != 0) {
        // An x drawn as 1.5 and a factor of 2 end at 3.
        transform->SetLocalScale(transform->LocalScale() * Draw(scale));
    }
}
