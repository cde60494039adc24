#pragma once

#include "engine/animation/clip/animation_clip.h"
#include "engine/core/ordered_map.h"

namespace Velder {

/// The states and parameters of an animator. The first state is the one that it starts in.
class AnimatorController final : public Asset {
public:
    /// One clip, or several among which a float parameter blends. In data, a clip's path alone will do.
    struct State {
        void ReadData(const DataNode& node, LoadContext& context);

        /// By rising value of `parameter`. A state may have none.
        std::vector<std::pair<float, Ref<AnimationClip>>> clips;
        std::string parameter;
        float speed = 1;
        /// The state that follows when the clip has played once.
        std::string next;
    };

    static void Describe(TypeBuilder<AnimatorController>& type);

    void OnLoaded() override;

    OrderedMap<std::string, State> states;
    /// The state that each trigger leads to. Every state also has a trigger of its own name.
    OrderedMap<std::string, std::string> triggers;
    /// With their first values. The parameters of blends are added by themselves.
    OrderedMap<std::string, float> floats;
    /// Seconds that a change by trigger or by `next` takes.
    float fade = 0.15f;
};

} // namespace Velder
