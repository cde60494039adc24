#pragma once

#include "engine/tween/tween.h"

#include <vector>

namespace Velder {

/// Tweens, pauses and calls on one clock; `Tweens::NewSequence` starts one. Set a tween up before adding it.
class Sequence final : public Tween {
public:
    Sequence();

    Ref<Sequence> Append(const Ref<Tween>& tween);
    /// Starts together with what was appended last.
    Ref<Sequence> Join(const Ref<Tween>& tween);
    /// Throws `ArgumentException` for a tween that loops forever.
    Ref<Sequence> Insert(float time, const Ref<Tween>& tween);
    Ref<Sequence> AppendInterval(float seconds);
    Ref<Sequence> AppendCallback(Callback<> callback);

private:
    struct Step {
        float start = 0;
        Ref<Tween> tween;
    };

    void Apply(float progress) override;
    void OnBackAtStart() override;

    std::vector<Step> _steps;
    float _lastAppended = 0;
};

} // namespace Velder
