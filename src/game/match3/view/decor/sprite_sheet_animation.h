#pragma once

#include "engine/scene/routine.h"
#include "engine/scene/velder_behaviour.h"

namespace Velder {
class Sprite;
class SpriteRenderer;
class Texture;
} // namespace Velder

/// One named run of frames.
struct AnimSpriteSet {
    static void Describe(Velder::TypeBuilder<AnimSpriteSet>& type);

    std::string AnimationName;
    std::vector<Velder::Ref<Velder::Sprite>> Anim_Sprites;
};

/// Plays a set of sprites frame by frame on its sprite renderer, for ever.
class SpriteSheetAnimation final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<SpriteSheetAnimation>& type);

    /// Starts set `ID` from its first sprite.
    void PlayAnimation(int ID, float framePerSeconds);
    void StopCurrentAnimation();

    std::vector<AnimSpriteSet> AnimationSets;
    float FramePerSeconds = 10;

private:
    void Awake() override;
    Velder::Routine Animate(int set);

    Velder::Ref<Velder::SpriteRenderer> _renderer;
    Velder::RoutineHandle _running;
    int _frame = 0;
};

/// Hands its sprite renderer's material a texture and the renderer's size.
class SpriteHelper final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<SpriteHelper>& type);

    void SetTeture(const Velder::Ref<Velder::Texture>& texture);

private:
    void Awake() override;

    Velder::Ref<Velder::SpriteRenderer> _renderer;
};
