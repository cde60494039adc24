#pragma once

#include "engine/tween/animated_field.h"

#include <unordered_map>
#include <vector>

namespace Velder {

class AnimationClip;
class Component;
class VelderEntity;
struct DataNode;
struct KeyTrack;
struct PropertyPath;

/// Blends weighted clips and writes the result to one entity's hierarchy. Weight that no clip takes goes to a
/// property's rest value, which is what it held when a clip first drove it.
class Pose {
public:
    /// A track that names nothing below `root` is skipped, so that one clip can serve differing bodies.
    void Add(VelderEntity& root, const Ref<AnimationClip>& clip, float time, float weight);
    /// Writes what was added since the last call, and leaves all else alone.
    void Apply();

private:
    /// What the clips have added to one property.
    struct Blend {
        float sums[4] = {};
        float weights[4] = {};
        /// A bit for each number that is driven.
        int axes = 0;
        /// For a value that cannot be blended.
        const DataNode* written = nullptr;
    };

    struct Property {
        enum class Kind { Position, Rotation, Scale, Active, Field };

        Vector4 Get() const;
        void Set(Vector4 numbers) const;
        void Apply() const;

        Kind kind = Kind::Field;
        Weak<Component> owner;
        AnimatedField field;
        Vector4 rest;
        Blend blend;
    };

    struct Binding {
        /// -1 when the track names nothing.
        int property = -1;
        int firstAxis = 0;
        int axisCount = 0;
    };

    static Property Locate(VelderEntity& entity, const PropertyPath& path);
    Binding Bind(VelderEntity& root, const KeyTrack& track);
    void Accumulate(const KeyTrack& track, const Binding& binding, float time, float weight);

    std::vector<Property> _properties;
    std::unordered_map<Ref<AnimationClip>, std::vector<Binding>> _bindings;
};

} // namespace Velder
