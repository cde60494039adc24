/*
 * Dresses a flying icon in the look of a board item, then hands the flight to NodeEffect. SetItem
 * looks up the item's sprite and passes it through SetIcon, SetOrder shifts the drawing order, and
 * Launch picks the layer before the base class starts moving the icon.
 */
#include "game/match3/effects/strikes/collection_effect.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "engine/scene/layers.h"
#include "engine/scene/velder_entity.h"
#include "framework/collections/extensions/transform_extension.h"
#include "game/match3/effects/sprites/set_sprite_color.h"

#include <algorithm>

void CollectionEffect::Describe(Velder::TypeBuilder<CollectionEffect>& type) {
    type.Field("icon", &CollectionEffect::icon);
    type.Field("shadow", &CollectionEffect::shadow);
}
VELDER_REGISTER(CollectionEffect);

void CollectionEffect::SetItem(const Velder::Ref<Velder::Component>& item, ItemColor color) {
    Velder::Ref<Velder::Transform> found =
        Tessaro::Base::TransformExtension::FindChildRecursive(item->GetTransform(), "IconSprite");
    if (!found) {
        found = item->GetTransform()->Find("Icon");
    }
    if (!found) {
        return;
    }
    // For a physical color the sprite comes from SetSpriteColor by the color passed in, not from
    // what the item shows now. The shadow asks its own SetSpriteColor, so its picture can differ
    // from the icon's.
    if (ItemColorUtils::IsPhysicalColor(color)) {
        if (shadow) {
            if (const auto painter = shadow->GetComponent<SetSpriteColor>()) {
                SetIcon(shadow, painter->GetSprite(color));
            }
        }
        if (const auto painter = found->GetComponent<SetSpriteColor>()) {
            SetIcon(icon, painter->GetSprite(color));
        }
        return;
    }
    if (const auto renderer = found->GetComponent<Velder::SpriteRenderer>()) {
        SetIcon(icon, renderer->GetSprite());
    }
}

void CollectionEffect::SetIcon(const Velder::Ref<Velder::SpriteRenderer>& spriteRenderer,
                               const Velder::Ref<Velder::Sprite>& sprite) {
    if (spriteRenderer) {
        spriteRenderer->SetSprite(sprite);
    }
}

// Repeated calls add up: 5 and then 3 raise the order by 8.
void CollectionEffect::SetOrder(int v) {
    if (icon) {
        icon->sortingOrder += v;
    }
}

void CollectionEffect::Launch() {
    const int flights = Velder::Layers::NameToLayer("Flights");
    const std::vector<Velder::Ref<Velder::Camera>> cameras = Velder::Camera::All();
    // On a layer that no camera draws the icon would be invisible, so without such a camera it
    // keeps its own.
    if (flights >= 0 && std::ranges::any_of(cameras, [&](const Velder::Ref<Velder::Camera>& camera) {
            return camera->cullingMask.Contains(flights);
        })) {
        Entity()->SetLayerRecursively(flights);
    }
    NodeEffect::Launch();
}
