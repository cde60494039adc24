#pragma once

#include "engine/core/maths/color.h"
#include "engine/core/ordered_map.h"
#include "engine/scene/velder_behaviour.h"
#include "game/match3/board/contents/item_color.h"

namespace Velder {
class Sprite;
}

/// Tints or re-skins one renderer of its entity for a chip colour.
class SetSpriteColor final : public Velder::VelderBehaviour {
public:
    enum class Target { Sprite, Image, Text, ParticleSystem, TrailRenderer };
    enum class Action { ChangeColor, ChangeSprite };

    static void Describe(Velder::TypeBuilder<SetSpriteColor>& type);
    /// Applies the colour through every such component on and below an entity, active or not.
    static void PaintAll(const Velder::VelderEntity& root, ItemColor itemColor);

    void SetColor(ItemColor itemColor, bool changeAlpha = false);
    /// None unless it changes sprites and has one for the colour.
    Velder::Ref<Velder::Sprite> GetSprite(ItemColor itemColor) const;

    /// These four read and write the driven component.
    Velder::Color GetColor() const;
    void SetColor(Velder::Color color);
    Velder::Ref<Velder::Sprite> GetSprite() const;
    void SetSprite(const Velder::Ref<Velder::Sprite>& sprite);

    Target target = Target::Sprite;
    Action action = Action::ChangeColor;
    Velder::OrderedMap<ItemColor, Velder::Ref<Velder::Sprite>> sprites;
};
