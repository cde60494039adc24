#pragma once

#include "engine/scene/velder_behaviour.h"

#include <string>

namespace Velder {
class AnimationPlayer;
}

/// Shows and hides a panel through its clips, on real time. While any panel plays a clip the level waits.
class CPanel final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<CPanel>& type);

    void SetVisible(bool visible, bool immediate);
    /// Ignored while a clip plays.
    void PlayClip(const std::string& clip);

    bool IsPlaying() const { return _isPlaying; }
    void SetIsPlaying(bool playing);

    /// How many panels play a clip now, in the whole application.
    static inline int uiAnimation = 0;

    bool freez = false;
    std::string hide;
    std::string show;
    std::string currentClip;
    Velder::Ref<Velder::AnimationPlayer> anim;

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void JumpToEnd(const std::string& clip, bool visible);
    Velder::Routine PlayClipRoutine(std::string clip);

    bool _isPlaying = false;
};
