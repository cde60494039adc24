/*
 * Blends any number of weighted clips into the properties of a hierarchy. Add resolves a clip's
 * tracks to properties the first time it sees the clip, then adds their weighted values to
 * per-property sums; Apply writes the sums out and clears them. Clips that drive the same property
 * share one entry, which also holds the rest value. Nothing reaches the entity until Apply, so all
 * clips of a frame have to be added before it.
 */
#include "engine/animation/clip/pose.h"

#include "engine/animation/clip/animation_clip.h"
#include "engine/assets/resources.h"
#include "engine/core/debug.h"
#include "engine/core/maths/maths.h"
#include "engine/core/reflection/members.h"
#include "engine/core/text/format.h"
#include "engine/scene/transform.h"
#include "engine/tween/animated_field.h"

#include <algorithm>

namespace Velder {
namespace {

/// A clip is shared, so its references can only be resources.
struct ResourceReader final : LoadContext {
    Ref<Object> ReadObject(const DataNode& node, const Type& type) override {
        const Ref<Object> object = node.IsNull() ? nullptr : Resources::Load(node.Text(), type);
        if (!object && !node.IsNull()) {
            node.Fail("there is no " + type.Name() + " named " + node.Text());
        }
        return object;
    }
};

Vector4 Widen(Vector3 vector) {
    return {vector.x, vector.y, vector.z, 0};
}

Component* FindOwner(const VelderEntity& entity, const PropertyPath& path) {
    // Without a component name, any component that has the field will do.
    const Type* type = path.component.empty() ? &TypeOf<Component>() : Type::Find(path.component);
    return type ? AnimatedField::FindOwner(entity, path.field, *type) : nullptr;
}

} // namespace

void Pose::Add(VelderEntity& root, const Ref<AnimationClip>& clip, float time, float weight) {
    const std::vector<KeyTrack>& tracks = clip->Tracks();
    // Bindings are kept by clip alone, so a pose must be given the same root every time.
    std::vector<Binding>& bindings = _bindings[clip];
    while (bindings.size() < tracks.size()) {
        bindings.push_back(Bind(root, tracks[bindings.size()]));
    }
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        if (bindings[i].property >= 0) {
            Accumulate(tracks[i], bindings[i], time, weight);
        }
    }
}

void Pose::Apply() {
    for (std::size_t i = 0; i < _properties.size(); ++i) {
        // Properties that no clip has driven since the last call are not written, which leaves
        // them free for other code.
        if (_properties[i].blend.axes != 0 || _properties[i].blend.written) {
            // Writing may run scripts that play further clips.
            const Property property = _properties[i];
            // Cleared before the write, so that what a script adds meanwhile is not wiped. Such a
            // call may also grow the vector, hence the copy and the loop by index.
            _properties[i].blend = {};
            property.Apply();
        }
    }
}

Pose::Property Pose::Locate(VelderEntity& entity, const PropertyPath& path) {
    Property property;
    // These names have their special meaning only when no component is given; otherwise they are
    // ordinary fields of that component.
    if (path.component.empty()) {
        property.kind = path.field == "active"     ? Property::Kind::Active
                        : path.field == "position" ? Property::Kind::Position
                        : path.field == "rotation" ? Property::Kind::Rotation
                        : path.field == "scale"    ? Property::Kind::Scale
                                                   : Property::Kind::Field;
    }
    // A rect transform is placed by its anchored position.
    if (const AnimatedField anchored = AnimatedField::Find(*entity.GetTransform(), "position");
        property.kind == Property::Kind::Position && anchored && anchored.field->NumberCount() == 2) {
        property.kind = Property::Kind::Field;
    }
    if (property.kind != Property::Kind::Field) {
        property.owner = entity.GetTransform();
    } else if (Component* owner = FindOwner(entity, path)) {
        property.owner = owner;
        property.field = AnimatedField::Find(*owner, path.field);
    }
    return property;
}

Pose::Binding Pose::Bind(VelderEntity& root, const KeyTrack& track) {
    const PropertyPath& path = track.path;
    const Ref<Transform> node = path.entity.empty() ? root.GetTransform() : root.GetTransform()->Find(path.entity);
    if (!node) {
        // The empty binding is stored like any other, so the search is not repeated for this clip.
        return {};
    }
    Property located = Locate(*node->Entity(), path);
    const int available = located.field ? located.field.field->NumberCount() : 3;
    // A field that holds numbers cannot take keys without them. The reverse is allowed: a field
    // with no numbers takes a key such as `5` as it was written.
    if (!located.owner || (available > 0 && track.numberCount == 0)) {
        const DataNode& key = track.keys.front().written;
        Debug::LogError(Format("{0}:{1}: {2} has no {3} that takes these keys", key.file, key.line,
                               node->Entity()->Path(), path.field));
        return {};
    }

    // One number spreads over all axes the property has, while [1, 2] on a position drives x and y
    // and leaves z alone.
    Binding binding{.firstAxis = 0,
                    .axisCount = track.numberCount == 1 ? available : std::min(available, track.numberCount)};
    // A single axis, named in the path or given by the field itself, overrides the count of
    // numbers.
    if (const int axis = std::max(path.axis, located.field.axis); axis >= 0) {
        binding = {.firstAxis = axis, .axisCount = 1};
    } else if (located.kind == Property::Kind::Rotation && track.numberCount == 1) {
        binding = {.firstAxis = 2, .axisCount = 1};
    }

    // Tracks for `position.x` and `position.y`, or from different clips, meet in one entry here,
    // so that they blend and are written together.
    const auto known = std::ranges::find_if(_properties, [&](const Property& other) {
        return other.owner == located.owner && other.kind == located.kind && other.field.field == located.field.field;
    });
    binding.property = static_cast<int>(known - _properties.begin());
    if (known == _properties.end()) {
        // Read before this pose first writes the property, as later reads would return animated
        // values.
        located.rest = located.Get();
        _properties.push_back(located);
    }
    return binding;
}

void Pose::Accumulate(const KeyTrack& track, const Binding& binding, float time, float weight) {
    Property& property = _properties[binding.property];
    if (binding.axisCount == 0) {
        // A value that cannot be blended comes from a clip with at least half the weight. When two
        // clips have exactly half, the one added last wins.
        if (weight >= 0.5f) {
            property.blend.written = &track.KeyAt(time).written;
        }
        return;
    }
    Vector4 numbers = track.NumbersAt(time);
    for (int axis = binding.firstAxis; axis < binding.firstAxis + binding.axisCount; ++axis) {
        const float keyed = NumberAt(numbers, axis);
        const float rest = NumberAt(property.rest, axis);
        // With a rest of 2 and a key of 3, Add gives 5, Multiply gives 6 and Set gives 3.
        const float value = track.path.mode == PropertyPath::Mode::Add        ? rest + keyed
                            : track.path.mode == PropertyPath::Mode::Multiply ? rest * keyed
                                                                              : keyed;
        property.blend.sums[axis] += value * weight;
        // Weights are summed per axis because clips may drive different axes of one property.
        property.blend.weights[axis] += weight;
        property.blend.axes |= 1 << axis;
    }
}

Vector4 Pose::Property::Get() const {
    switch (kind) {
    case Kind::Position:
        return Widen(owner->GetTransform()->LocalPosition());
    case Kind::Rotation: {
        const Vector3 angles = owner->GetTransform()->LocalEulerAngles();
        // Angles are taken as signed turns from 0, so 350 reads as -10 and blends with 10 by way
        // of 0 instead of 180.
        return {Maths::DeltaAngle(0, angles.x), Maths::DeltaAngle(0, angles.y), Maths::DeltaAngle(0, angles.z), 0};
    }
    case Kind::Scale:
        return Widen(owner->GetTransform()->LocalScale());
    case Kind::Active:
        return {owner->Entity()->IsActiveSelf() ? 1.f : 0.f};
    case Kind::Field:
        return field.field->GetNumbers(field.instance);
    }
    return {};
}

void Pose::Property::Set(Vector4 numbers) const {
    const Vector3 vector(numbers.x, numbers.y, numbers.z);
    switch (kind) {
    case Kind::Position:
        return owner->GetTransform()->SetLocalPosition(vector);
    case Kind::Rotation:
        return owner->GetTransform()->SetLocalEulerAngles(vector);
    case Kind::Scale:
        return owner->GetTransform()->SetLocalScale(vector);
    case Kind::Active:
        // Fading from a rest of 1 to a key of 0 turns the entity off once the blend falls below
        // half: at weight 0.6 it is 0.4.
        return owner->Entity()->SetActive(numbers.x >= 0.5f);
    case Kind::Field:
        return field.field->SetNumbers(field.instance, numbers);
    }
}

void Pose::Property::Apply() const {
    // The owner is held weakly and may have been destroyed since it was bound.
    if (!owner) {
        return;
    }
    if (blend.written) {
        ResourceReader reader;
        field.field->Read(field.instance, *blend.written, reader);
        return;
    }
    // Starting from the present value keeps the axes that no clip drives as they are.
    Vector4 value = Get();
    Vector4 resting = rest;
    for (int axis = 0; axis < 4; ++axis) {
        if (blend.axes >> axis & 1) {
            const float weight = blend.weights[axis];
            // Weights of 1 or more are averaged: 10 and 20 at 0.75 each give 22.5 / 1.5 = 15.
            // Below 1 the rest value fills the gap: 10 at 0.25 over a rest of 2 gives 2.5 + 1.5 =
            // 4.
            NumberAt(value, axis) =
                weight >= 1 ? blend.sums[axis] / weight : blend.sums[axis] + NumberAt(resting, axis) * (1 - weight);
        }
    }
    Set(value);
}

} // namespace Velder
