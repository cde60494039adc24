#pragma once

#include "engine/animation/clip/property_path.h"
#include "engine/core/maths/vector.h"
#include "engine/core/reflection/data_node.h"
#include "engine/tween/ease.h"

#include <optional>

namespace Velder {

/// The key frames of one property of a clip.
struct KeyTrack {
    struct Key {
        float time = 0;
        /// Of the way to this key.
        Ease ease = Ease::Linear;
        Vector4 numbers;
        /// The value as written, for what is not made of numbers.
        DataNode written;
    };

    /// A map from times to values, or a list of values spread evenly over `length`.
    static KeyTrack Read(const DataNode& node, Ease defaultEase, std::optional<float> length);

    Vector4 NumbersAt(float time) const;
    /// The last key that has been reached, or else the first.
    const Key& KeyAt(float time) const;

    std::string name;
    PropertyPath path;
    std::vector<Key> keys;
    /// How many numbers the longest key gives; 0 when the keys are not numbers.
    int numberCount = 0;
};

} // namespace Velder
