#pragma once

#include "game/match3/effects/strikes/node_effect.h"

namespace Velder {
class Sprite;
class SpriteRenderer;
} // namespace Velder

/// The icon of a collected piece on its way to a goal counter.
class CollectionEffect : public NodeEffect {
public:
    static void Describe(Velder::TypeBuilder<CollectionEffect>& type);

    /// Takes the look of the item's "IconSprite" or "Icon".
    void SetItem(const Velder::Ref<Velder::Component>& item, ItemColor color = ItemColor::Unknown);
    void SetIcon(const Velder::Ref<Velder::SpriteRenderer>& spriteRenderer, const Velder::Ref<Velder::Sprite>& sprite);
    /// Adds to the icon's sorting order.
    void SetOrder(int v);

    Velder::Ref<Velder::SpriteRenderer> icon;
    Velder::Ref<Velder::SpriteRenderer> shadow;

protected:
    /// Where a camera draws flights over the HUD, the icon moves to its layer, so that it is seen landing on its
    /// counter rather than passing under the panel that holds it.
    void Launch() override;
};
