/*
 * Reads an animator's states from data and checks that they fit together. ReadData fills a single
 * state; OnLoaded works on the whole set, so it is there that names of other states are checked
 * and the implied triggers and parameters are added.
 */
#include "engine/animation/animator_controller.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/core/text/format.h"

#include <algorithm>

namespace Velder {

void AnimatorController::State::ReadData(const DataNode& node, LoadContext& context) {
    *this = {};
    const auto addClip = [&](float threshold, const DataNode& written) {
        if (Ref<AnimationClip> clip; ReadValue(clip, written, context), clip) {
            clips.emplace_back(threshold, clip);
        }
    };
    // A map with `keys` is a clip written in place, and anything that is not a map stands for a
    // clip too, so the node itself is read as one.
    if (!node.IsMap() || node.Find("keys")) {
        addClip(0, node);
        return;
    }
    for (const DataNode& member : node.Members()) {
        if (member.key == "clip") {
            addClip(0, member);
        } else if (member.key == "blend") {
            parameter = member.Text();
        } else if (member.key == "speed") {
            ReadValue(speed, member, context);
        } else if (member.key == "next") {
            next = member.Text();
        } else if (const std::optional<float> threshold = ParseFloat(member.key)) {
            // Any other name must be a number: `0.5: path` adds a clip at 0.5, whereas `clip` puts
            // its own at 0.
            addClip(*threshold, member);
        } else {
            member.Fail("a state has no " + member.key);
        }
    }
    // Stable, so that clips with equal thresholds stay in the order written.
    std::ranges::stable_sort(clips, {}, [](const auto& entry) { return entry.first; });
}

void AnimatorController::Describe(TypeBuilder<AnimatorController>& type) {
    type.Field("states", &AnimatorController::states);
    type.Field("triggers", &AnimatorController::triggers);
    type.Field("floats", &AnimatorController::floats);
    type.Field("fade", &AnimatorController::fade);
}
VELDER_REGISTER(AnimatorController);

void AnimatorController::OnLoaded() {
    const auto require = [&](const std::string& state) {
        if (!states.Contains(state)) {
            throw DataException("the controller has no state named " + state);
        }
    };
    // Only written triggers need the check, since those added below lead to states that exist.
    for (const auto& [trigger, state] : triggers) {
        require(state);
    }
    for (const auto& [name, state] : states) {
        if (!state.next.empty()) {
            require(state.next);
        }
        // A first value given in the data is kept.
        if (!state.parameter.empty() && !floats.Contains(state.parameter)) {
            floats.Set(state.parameter, 0);
        }
        if (!triggers.Contains(name)) {
            triggers.Set(name, name);
        }
    }
}

} // namespace Velder
