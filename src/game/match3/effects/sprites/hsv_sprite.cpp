/*
 * Copies hue, saturation and value into the material of the sprite renderer on waking, then
 * destroys the component. The fields are read only at that moment, so they must be set before it.
 */
#include "game/match3/effects/sprites/hsv_sprite.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/material/material.h"
#include "engine/render/renderers/sprite_renderer.h"

void HSVSprite::Describe(Velder::TypeBuilder<HSVSprite>& type) {
    type.Field("hue", &HSVSprite::hue);
    type.Field("saturation", &HSVSprite::saturation);
    type.Field("value", &HSVSprite::value);
}
VELDER_REGISTER(HSVSprite);

void HSVSprite::Awake() {
    if (const auto renderer = GetComponent<Velder::SpriteRenderer>()) {
        const Velder::Ref<Velder::Material>& material = renderer->OwnMaterial();
        material->SetFloat("_Hue", hue);
        material->SetFloat("_Saturation", saturation);
        material->SetFloat("_Value", value);
    }
    // Runs without a renderer too, and removes only this component, not its entity.
    Velder::Destroy(this);
}
