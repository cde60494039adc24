/*
 * A modifier over a rectangle of cells that refuses hits while dirt covers it and reports to its
 * goal when it breaks. Hit asks all its cells for dirt before the base class takes the blow.
 * Destroying then frees the cells, lowers the goal's count, waits for the clip and at last hands
 * the icon to the goal's collection effect.
 */
#include "game/match3/pieces/blockers/gummy_bear.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "framework/collections/extensions/transform_extension.h"
#include "game/match3/board/contents/dirt.h"
#include "game/match3/board/slot.h"
#include "game/match3/effects/players/content_animator.h"
#include "game/match3/goals/special_goals.h"
#include "game/match3/session/session_info.h"

#include <algorithm>

using namespace Velder;

VELDER_REGISTER(GummyBear);

void GummyBear::Describe(TypeBuilder<GummyBear>& type) {
    type.Field("cleanSorting", &GummyBear::cleanSorting);
    type.Field("size", &GummyBear::size);
}

void GummyBear::Initialize() {
    IBigModifier::Initialize();
    // The icon is found by its name at any depth. Without such a child it stays null, which
    // Destroying allows for.
    if (const Ref<Transform> found = Tessaro::Base::TransformExtension::FindChildRecursive(GetTransform(), "Icon")) {
        icon = found->GetComponent<SpriteRenderer>();
    }
}

std::vector<int2> GummyBear::Shape() const {
    return BigObjectHelper::RectangleShape(size);
}

int GummyBear::Hit(const Ref<HitContext>& hit) {
    // Dirt on one cell shields the whole bear: with size {2, 3}, one dirty cell of six makes Hit
    // return 0. Dirt that is already breaking no longer counts.
    const bool dirty = std::ranges::any_of(slots, [](const Ref<Slot>& cell) {
        const Ref<Dirt> dirt = cell ? cell->Find<Dirt>() : nullptr;
        return dirt && !dirt->destroying;
    });
    return dirty ? 0 : IBigModifier::Hit(hit);
}

bool GummyBear::IsCompatibleWithGoal(const Ref<ILevelGoal>& goal) const {
    return goal.Is<GummyBearGoal>();
}

Routine GummyBear::Destroying() {
    const Ref<ISlotContent> self = this;
    for (const Ref<Slot>& cell : slots) {
        if (cell) {
            cell->DetachContent(self);
        }
    }
    if (icon) {
        cleanSorting.ApplyTo(*icon);
    }
    PlaySound("Destroying");
    // Its columns fall again while it leaves.
    std::erase(gravityLockers, Ref<ILiveContent>(self));

    Ref<GummyBearGoal> goal;
    if (const Ref<SessionInfo>& session = SessionInfo::current) {
        for (const Ref<ILevelGoal>& each : session->GetGoals()) {
            // Each turn overwrites `goal`, so after a loop without a match it is null again and
            // both goal calls are skipped.
            if ((goal = each.As<GummyBearGoal>())) {
                break;
            }
        }
    }
    // The count drops before the clip starts, so the goal does not wait for the animation.
    if (goal) {
        goal->DecreaseGummyGoal();
    }
    PlayClip("Destroying");
    // Without an animator the wait ends at once.
    while (animator && animator->IsPlaying("Destroying")) {
        co_yield NextFrame{};
    }
    if (goal) {
        goal->CollectionEffect(Ref<GummyBear>(this), icon);
    }
    co_yield NextFrame{};
}
