#pragma once

#include "game/match3/board/contents/big_object.h"
#include "game/match3/kit/values/sorting_layer_and_order.h"
#include "game/match3/pieces/blockers/blocker_capabilities.h"

namespace Velder {
class SpriteRenderer;
}

/// A bear under a rectangle of cells. While dirt is left over any of them it takes no blow; then the first blow of any
/// of its cells frees it, and it flies to the gummy-bear goal.
class GummyBear : public IBigModifier, public IGoalExclusive, public IDestroyable {
public:
    static void Describe(Velder::TypeBuilder<GummyBear>& type);

    void Initialize() override;
    int Hit(const Velder::Ref<HitContext>& hit) override;
    /// Column by column from the anchor, `size.x` wide and `size.y` high.
    std::vector<int2> Shape() const override;
    bool IsCompatibleWithGoal(const Velder::Ref<ILevelGoal>& goal) const override;
    Velder::Routine Destroying() override;
    int DestroyReward() const override { return 10; }

    /// Where the icon is drawn once the bear is free.
    SortingLayerAndOrder cleanSorting;
    int2 size{2, 3};
    Velder::Ref<Velder::SpriteRenderer> icon;
};
