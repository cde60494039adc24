/*
 * Copies and reorders components through reflection, and holds small transform and maths helpers.
 * AddComponent inserts in the middle by parking copies of the later components on a scratch
 * entity, destroying the originals and adding everything again in the new order. GetCopyOf carries
 * the values on both trips, there and back. Pointers to the rebuilt components are stale
 * afterwards, so callers must fetch them again.
 */
#include "framework/ui/animation/utilities/velder_entity_utility.h"

#include "engine/core/maths/maths.h"
#include "engine/core/reflection/members.h"
#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

namespace Tessaro::GUIAnimation {

using namespace Velder;

namespace VelderEntityUtility {
namespace {

/// Copies values as they are: handles keep pointing where they point.
class KeepReferences final : public CloneContext {
public:
    Ref<Object> Remap(const Ref<Object>& original) override { return original; }
};

/// The transform stays first, whatever the caller asks.
std::size_t FirstMovable(int offsetStartPos) {
    return static_cast<std::size_t>(std::max(offsetStartPos, 1));
}

} // namespace

void SetLayerRecursively(const Ref<VelderEntity>& obj, int layer) {
    if (obj) {
        obj->SetLayerRecursively(layer);
    }
}

Vector3 GetAccumulatedLocalPosition(const Ref<Transform>& trans) {
    Vector3 sum;
    for (Ref<Transform> step = trans; step; step = step->Parent()) {
        sum += step->LocalPosition();
    }
    return sum;
}

Ref<VelderEntity> CopyVelderEntity(const Ref<VelderEntity>& target, const Ref<VelderEntity>& source) {
    // Loops over a copy of the list, so that adding components cannot disturb it when target and
    // source are the same entity. The cast also matches classes derived from Transform, so those
    // are skipped too.
    for (Component* component : std::vector(source->Components())) {
        if (dynamic_cast<Transform*>(component)) {
            continue;
        }
        target->AddComponent(component->GetType());
    }
    return target;
}

Ref<Component> GetCopyOf(const Ref<Component>& dest, const Ref<Component>& src) {
    if (!dest || !src || dest->GetType() != src->GetType()) {
        return nullptr;
    }
    const Type& type = dest->GetType();
    std::vector<const Field*> own;
    for (const Field* field : type.Fields()) {
        if (&field->Owner() == &type) {
            own.push_back(field);
        }
    }
    void* to = type.Cast(dest.Get());
    const void* from = type.Cast(src.Get());
    // Properties first, as their setters may reset fields.
    const auto isProperty = [to](const Field* field) { return field->Address(to) == nullptr; };
    // Stable, so the order of Fields() is kept among the properties and among the plain fields.
    std::ranges::stable_partition(own, isProperty);
    KeepReferences context;
    for (const Field* field : own) {
        // A property that throws is passed over and the rest are still copied. An exception from a
        // plain field reaches the caller, with dest then partly written.
        try {
            field->Copy(to, from, context);
        } catch (const Exception&) {
            if (!isProperty(field)) {
                throw;
            }
        }
    }
    return dest;
}

// With components Transform, A, B, C, an offset of 2 and a position of 1, B and C are parked, the
// new one goes between them, and the entity ends as Transform, A, B, new, C. The result is then
// read from index 2 + 1 = 3. A position beyond the parked components is cut down to their number,
// which puts the new one last.
Ref<Component> AddComponent(const Ref<VelderEntity>& obj, const Type& type, int offsetStartPos,
                            int positionFromOffset) {
    // Held by value, because the entity's own list changes as components are destroyed and added
    // below.
    const std::vector<Component*> existing = obj->Components();
    const Ref<VelderEntity> scratch = VelderEntity::Create("AddComponent");
    // Switched off before any component is added, so the parked copies are never made on an active
    // entity.
    scratch->SetActive(false);
    std::vector<Ref<Component>> moved;
    const std::size_t first = FirstMovable(offsetStartPos);
    for (std::size_t i = first; i < existing.size(); ++i) {
        const Ref<Component> copy = scratch->AddComponent(existing[i]->GetType());
        GetCopyOf(copy, Ref<Component>(existing[i]));
        moved.push_back(copy);
    }
    const auto at = std::min<std::size_t>(std::max(positionFromOffset, 0), moved.size());
    moved.insert(moved.begin() + static_cast<std::ptrdiff_t>(at), scratch->AddComponent(type));
    for (std::size_t i = first; i < existing.size(); ++i) {
        DestroyImmediate(Ref<Component>(existing[i]));
    }
    for (const Ref<Component>& entry : moved) {
        GetCopyOf(obj->AddComponent(entry->GetType()), entry);
    }
    DestroyImmediate(scratch);
    const std::size_t index = first + at;
    const std::vector<Component*>& components = obj->Components();
    // An offset past the end parks nothing, and the index can then lie beyond the list: offset 5
    // on two components appends the new one at 2 and returns null.
    return index < components.size() ? Ref<Component>(components[index]) : nullptr;
}

} // namespace VelderEntityUtility

namespace AnimationTransformUtility {

Ref<RectTransform> CreateRectTransform(const std::string& name) {
    return RectTransform::Of(VelderEntity::Create(name));
}

Ref<RectTransform> GetAddRectTransform(const Ref<VelderEntity>& obj) {
    return obj ? RectTransform::Of(obj) : nullptr;
}

Ref<RectTransform> GetAddRectTransform(const Ref<Transform>& trans) {
    return trans ? RectTransform::Of(trans->Entity()) : nullptr;
}

} // namespace AnimationTransformUtility

namespace AnimationMathUtility {

double Abs(double val) {
    return std::abs(val);
}

Vector3 Lerp(Vector3 from, Vector3 to, float t) {
    return from * (1 - t) + to * t;
}

float Lerp(float from, float to, float t) {
    return to * t + (1 - t) * from;
}

// The result is linear, with no easing at the ends: 3 between 2 and 6 gives 0.25.
float SmoothStep(float from, float to, float t) {
    return Maths::InverseLerp(from, to, t);
}

bool IsZero(float value) {
    return value == 0;
}

bool IsEquals(float a, float b) {
    // The tolerance is absolute and inclusive, whatever the size of the numbers. It is a shared
    // variable, so changing it affects later comparisons everywhere.
    return std::abs(a - b) <= kEpsilon;
}

} // namespace AnimationMathUtility
} // namespace Tessaro::GUIAnimation
