/*
 * Picks a random sprite and gives it to the SpriteRenderer or Image on the same entity. Start does
 * this once, and Set may be called again for another pick. Set and Sprite both reach the component
 * through TargetComponent, which remembers it.
 */
#include "game/match3/effects/sprites/set_random_sprite.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "engine/ui/graphics/image.h"
#include "game/match3/kit/utils/collection_utils.h"

void SetRandomSprite::Describe(Velder::TypeBuilder<SetRandomSprite>& type) {
    type.Field("target", &SetRandomSprite::target);
    type.Field("sprites", &SetRandomSprite::sprites);
}
VELDER_REGISTER(SetRandomSprite);

void SetRandomSprite::Set() {
    // With an empty list the target keeps its sprite, and GetRandom is not asked to choose from
    // nothing.
    if (sprites.empty()) {
        return;
    }
    // Nothing excludes the sprite on show, so a repeated call may pick it again.
    const Velder::Ref<Velder::Sprite> sprite = Ondrel::GameCore::Utils::GetRandom(sprites);
    const Velder::Ref<Velder::Component> component = TargetComponent();
    if (const auto renderer = component.As<Velder::SpriteRenderer>()) {
        renderer->SetSprite(sprite);
    } else if (const auto image = component.As<Velder::Image>()) {
        image->SetSprite(sprite);
    }
}

Velder::Ref<Velder::Sprite> SetRandomSprite::Sprite() {
    const Velder::Ref<Velder::Component> component = TargetComponent();
    if (const auto renderer = component.As<Velder::SpriteRenderer>()) {
        return renderer->GetSprite();
    }
    if (const auto image = component.As<Velder::Image>()) {
        return image->GetSprite();
    }
    return nullptr;
}

Velder::Ref<Velder::Component> SetRandomSprite::TargetComponent() {
    // Only a component that was found is remembered; after a miss the next call searches again.
    // Once one is found, a change of `target` no longer has an effect.
    if (!_component) {
        _component = target == Target::Sprite ? Velder::Ref<Velder::Component>(GetComponent<Velder::SpriteRenderer>())
                                              : Velder::Ref<Velder::Component>(GetComponent<Velder::Image>());
    }
    return _component;
}
