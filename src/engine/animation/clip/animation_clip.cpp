/*
 * Turns a clip's written keys and events into tracks and sorted calls, then tells where a playing
 * time falls in the clip and which calls a stretch of time passes. OnLoaded does the parsing and
 * settles the play length, on which both WrapTime and SendCalls depend. These two take the wrap
 * mode from their caller, not from the clip.
 */
#include "engine/animation/clip/animation_clip.h"

#include "engine/core/debug.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/text/format.h"
#include "engine/scene/velder_entity.h"

#include <algorithm>
#include <cmath>

namespace Velder {

void AnimationClip::Describe(TypeBuilder<AnimationClip>& type) {
    type.Field("length", &AnimationClip::_length);
    type.Field("wrap", &AnimationClip::_wrap);
    type.Field("ease", &AnimationClip::_ease);
    type.Field("keys", &AnimationClip::_keys);
    type.Field("events", &AnimationClip::_events);
}
VELDER_REGISTER(AnimationClip);

void AnimationClip::OnLoaded() {
    // Players find clips by name, and one that is written in place has none.
    if (static int unnamed = 0; Name().empty() || Name() == GetType().Name()) {
        SetName("Clip " + std::to_string(++unnamed));
    }
    // Must come before the length is worked out, which takes the last call's time from the back of
    // the sorted list.
    ReadCalls();
    _tracks.clear();
    float lastKey = _calls.empty() ? 0 : _calls.back().time;
    for (const DataNode& member : _keys.Members()) {
        _tracks.push_back(KeyTrack::Read(member, _ease, _length));
        lastKey = std::max(lastKey, _tracks.back().keys.back().time);
    }
    // Without a written length the clip ends at its last key or call: keys up to 0.5 and a call at
    // 0.8 give 0.8.
    _playLength = _length.value_or(lastKey);
}

void AnimationClip::ReadCalls() {
    _calls.clear();
    for (const DataNode& member : _events.Members()) {
        const std::optional<float> time = ParseFloat(member.key);
        if (!time || (member.IsList() && member.Items().size() != 2)) {
            member.Fail("expected \"time: Method\" or \"time: [Method, argument]\"");
        }
        _calls.push_back(member.IsList() ? Call{*time, member.Items()[0].Text(), member.Items()[1].Text()}
                                         : Call{*time, member.Text(), std::nullopt});
    }
    std::ranges::stable_sort(_calls, {}, &Call::time);
}

float AnimationClip::WrapTime(float time, WrapMode wrap) const {
    if (Length() <= 0) {
        return 0;
    }
    return wrap == WrapMode::Loop       ? Maths::Repeat(time, Length())
           : wrap == WrapMode::PingPong ? Maths::PingPong(time, Length())
                                        : Maths::Clamp(time, 0.f, Length());
}

void AnimationClip::SendCalls(VelderEntity& entity, float from, float to, WrapMode wrap) const {
    if (_calls.empty()) {
        return;
    }
    // A PingPong cycle runs there and back, so a call comes due once in twice the length, on the
    // way out.
    const float period = wrap == WrapMode::Loop ? Length() : wrap == WrapMode::PingPong ? 2 * Length() : 0;
    // A call at the very end of the previous cycle may still be due.
    const int firstCycle = period > 0 ? std::max(Maths::FloorToInt(from / period) - 1, 0) : 0;
    const int lastCycle = period > 0 ? Maths::FloorToInt(to / period) : 0;
    // With Loop, a length of 1 and a call at 1, playing from 1 to 1.1 visits cycles 0 and 1, and
    // cycle 0 sends the call.
    for (int cycle = firstCycle; cycle <= lastCycle; ++cycle) {
        for (const Call& call : _calls) {
            const float time = cycle * period + call.time;
            // The start counts and the end does not, so stretches that meet send a call once. The
            // entity is checked each time because an earlier call may have destroyed it.
            if (time < from || time >= to || entity.IsDestroyed()) {
                continue;
            }
            if (!entity.SendMessage(call.method, call.argument ? MethodArgument(*call.argument) : MethodArgument())) {
                Debug::LogWarning(
                    Format("The clip {0} calls {1}, which {2} lacks", Name(), call.method, entity.Path()));
            }
        }
    }
}

} // namespace Velder
