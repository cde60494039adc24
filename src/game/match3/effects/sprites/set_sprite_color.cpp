/*
 * Adapts one component of an entity to a chip colour, either by tinting it or by swapping its
 * sprite. PaintAll hands the colour to the painters below a root, and each of them follows its own
 * `action` and `target`. The overloads that take an ItemColor choose the colour or sprite, while
 * those without one read and write the component itself. The component is looked up at each call,
 * and a missing one is skipped.
 */
#include "game/match3/effects/sprites/set_sprite_color.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/particles/particle_system.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "engine/render/renderers/trail_renderer.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "game/match3/view/real_colors.h"

void SetSpriteColor::Describe(Velder::TypeBuilder<SetSpriteColor>& type) {
    type.Field("target", &SetSpriteColor::target);
    type.Field("action", &SetSpriteColor::action);
    type.Field("sprites", &SetSpriteColor::sprites);
}
VELDER_REGISTER(SetSpriteColor);

void SetSpriteColor::PaintAll(const Velder::VelderEntity& root, ItemColor itemColor) {
    for (const Velder::Ref<SetSpriteColor>& painter : root.GetComponentsInChildren<SetSpriteColor>(true)) {
        // Passing false lets each painter keep the transparency of its own component.
        painter->SetColor(itemColor, false);
    }
}

void SetSpriteColor::SetColor(ItemColor itemColor, bool changeAlpha) {
    // In this mode the component's colour and alpha stay untouched, so changeAlpha has no effect.
    // A chip colour without a sprite leaves the current one in place.
    if (action == Action::ChangeSprite) {
        if (const Velder::Ref<Velder::Sprite> sprite = sprites.GetOr(itemColor)) {
            SetSprite(sprite);
        }
        return;
    }
    Velder::Color color = RealColors::Get(itemColor);
    // Takes over the alpha on show, so a half-faded part stays half-faded: red with alpha 1 on a
    // component with alpha 0.4 becomes red with alpha 0.4.
    if (!changeAlpha) {
        color.a = GetColor().a;
    }
    // Calls the overload for Velder::Color, which writes to the component, and not this method
    // again.
    SetColor(color);
}

// Only looks the sprite up in the map; the overload without a parameter reads the one on show.
Velder::Ref<Velder::Sprite> SetSpriteColor::GetSprite(ItemColor itemColor) const {
    return action == Action::ChangeSprite ? sprites.GetOr(itemColor) : nullptr;
}

Velder::Color SetSpriteColor::GetColor() const {
    switch (target) {
    case Target::Sprite:
        if (const auto renderer = GetComponent<Velder::SpriteRenderer>()) {
            return renderer->color;
        }
        break;
    case Target::Image:
        if (const auto image = GetComponent<Velder::Image>()) {
            return image->GetColor();
        }
        break;
    case Target::Text:
        if (const auto label = GetComponent<Velder::Label>()) {
            return label->GetColor();
        }
        break;
    case Target::ParticleSystem:
        if (const auto particles = GetComponent<Velder::ParticleSystem>()) {
            return particles->color;
        }
        break;
    case Target::TrailRenderer:
        if (const auto trail = GetComponent<Velder::TrailRenderer>()) {
            // The start colour stands for the whole trail; the end colour is not read.
            return trail->startColor;
        }
        break;
    }
    // White is the answer when the component is missing. SetColor then finds nothing to write to
    // either, so the value goes no further there.
    return Velder::Color::White;
}

void SetSpriteColor::SetColor(Velder::Color color) {
    switch (target) {
    case Target::Sprite:
        if (const auto renderer = GetComponent<Velder::SpriteRenderer>()) {
            renderer->color = color;
        }
        break;
    case Target::Image:
        if (const auto image = GetComponent<Velder::Image>()) {
            image->SetColor(color);
        }
        break;
    case Target::Text:
        if (const auto label = GetComponent<Velder::Label>()) {
            label->SetColor(color);
        }
        break;
    case Target::ParticleSystem:
        if (const auto particles = GetComponent<Velder::ParticleSystem>()) {
            particles->color = color;
        }
        break;
    case Target::TrailRenderer:
        if (const auto trail = GetComponent<Velder::TrailRenderer>()) {
            // Both ends get the same colour, so after this call the start colour that GetColor
            // reads holds for the end as well.
            trail->startColor = color;
            trail->endColor = color;
        }
        break;
    }
}

// Only sprite renderers and images carry a sprite; the other targets give null.
Velder::Ref<Velder::Sprite> SetSpriteColor::GetSprite() const {
    if (target == Target::Sprite) {
        if (const auto renderer = GetComponent<Velder::SpriteRenderer>()) {
            return renderer->GetSprite();
        }
    } else if (target == Target::Image) {
        if (const auto image = GetComponent<Velder::Image>()) {
            return image->GetSprite();
        }
    }
    return nullptr;
}

// For text, particle and trail targets this does nothing, so ChangeSprite has an effect only with
// Sprite or Image.
void SetSpriteColor::SetSprite(const Velder::Ref<Velder::Sprite>& sprite) {
    if (target == Target::Sprite) {
        if (const auto renderer = GetComponent<Velder::SpriteRenderer>()) {
            renderer->SetSprite(sprite);
        }
    } else if (target == Target::Image) {
        if (const auto image = GetComponent<Velder::Image>()) {
            image->SetSprite(sprite);
        }
    }
}
