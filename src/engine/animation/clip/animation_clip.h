#pragma once

#include "engine/animation/clip/key_track.h"
#include "engine/core/asset.h"
#include "engine/core/reflection/type.h"

namespace Velder {

class VelderEntity;

/// `Once` shows its last frame and stops; `ClampForever` holds that frame and counts as playing.
enum class WrapMode { Once, Loop, PingPong, ClampForever };

/// Key frames for the described fields of an entity and its descendants, and calls at given times.
class AnimationClip final : public Asset {
public:
    struct Call {
        float time = 0;
        std::string method;
        std::optional<std::string> argument;
    };

    static void Describe(TypeBuilder<AnimationClip>& type);

    void OnLoaded() override;

    float Length() const { return _playLength; }
    WrapMode Wrap() const { return _wrap; }
    const std::vector<KeyTrack>& Tracks() const { return _tracks; }
    /// Where in the clip it stands after playing for `time`.
    float WrapTime(float time, WrapMode wrap) const;
    /// Sends the entity the calls that playing from `from` up to, but not including, `to` passes.
    void SendCalls(VelderEntity& entity, float from, float to, WrapMode wrap) const;

private:
    void ReadCalls();

    std::optional<float> _length;
    float _playLength = 0;
    WrapMode _wrap = WrapMode::Once;
    Ease _ease = Ease::InOutSine;
    DataNode _keys;
    DataNode _events;
    std::vector<KeyTrack> _tracks;
    std::vector<Call> _calls;
};

} // namespace Velder
