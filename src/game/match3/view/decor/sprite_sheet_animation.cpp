/*
 * Steps a sprite renderer through sets of sprites with a routine, and separately hands a texture
 * and a size to a renderer's material. Awake fetches the renderer before it starts set 0, because
 * the routine draws through it. PlayAnimation stops the running routine before it starts another,
 * so two never compete for the renderer.
 */
#include "game/match3/view/decor/sprite_sheet_animation.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/material/material.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "engine/render/texture/sprite.h"

using namespace Velder;

VELDER_REGISTER(AnimSpriteSet);
VELDER_REGISTER(SpriteSheetAnimation);
VELDER_REGISTER(SpriteHelper);

void AnimSpriteSet::Describe(TypeBuilder<AnimSpriteSet>& type) {
    type.Field("AnimationName", &AnimSpriteSet::AnimationName);
    type.Field("Anim_Sprites", &AnimSpriteSet::Anim_Sprites);
}

void SpriteSheetAnimation::Describe(TypeBuilder<SpriteSheetAnimation>& type) {
    type.Field("AnimationSets", &SpriteSheetAnimation::AnimationSets);
    type.Field("FramePerSeconds", &SpriteSheetAnimation::FramePerSeconds);
}

void SpriteSheetAnimation::Awake() {
    _renderer = Entity()->GetComponent<SpriteRenderer>();
    _frame = 0;
    PlayAnimation(0, FramePerSeconds);
}

void SpriteSheetAnimation::PlayAnimation(int ID, float framePerSeconds) {
    FramePerSeconds = framePerSeconds;
    StopCurrentAnimation();
    _frame = 0;
    // On an inactive entity nothing starts and the set is not remembered, though the new rate is
    // kept.
    if (Entity()->IsActiveInHierarchy()) {
        _running = StartRoutine(Animate(ID));
    }
}

void SpriteSheetAnimation::StopCurrentAnimation() {
    if (_running) {
        StopRoutine(_running);
        _running = {};
    }
}

Routine SpriteSheetAnimation::Animate(int set) {
    while (true) {
        // The wait comes first, so at 10 frames a second the first sprite appears after 0.1
        // seconds. The rate is read on each turn, so a change acts from the next wait.
        co_yield WaitSeconds{1 / FramePerSeconds};
        // A missing or empty set shows nothing but keeps the routine alive, ready for sprites
        // added later.
        if (set < 0 || set >= static_cast<int>(AnimationSets.size()) || AnimationSets[set].Anim_Sprites.empty()) {
            continue;
        }
        const std::vector<Ref<Sprite>>& sprites = AnimationSets[set].Anim_Sprites;
        // The modulo on reading covers a set that shrank during the wait.
        _renderer->SetSprite(sprites[_frame % sprites.size()]);
        _frame = (_frame + 1) % static_cast<int>(sprites.size());
    }
}

void SpriteHelper::Describe(TypeBuilder<SpriteHelper>&) {}

void SpriteHelper::Awake() {
    _renderer = Entity()->GetComponent<SpriteRenderer>();
}

void SpriteHelper::SetTeture(const Ref<Texture>& texture) {
    const Ref<Material>& material = _renderer->OwnMaterial();
    material->SetTexture("_Tex", texture);
    // The size is read once per call; a later change of scale needs another call.
    const Vector3 size = _renderer->WorldBounds().size;
    material->SetVector("_Size", {size.x, size.y, size.z, 0});
}
