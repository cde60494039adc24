/*
 * Implements a block over several cells that carries its layers as a list of sprites, and a
 * variant that turns random coloured chips into other pieces when it is destroyed. Setup collects
 * the cells bordering on the block, and a chip destroyed on one of them hits the block. A layer
 * change hides that layer's sprite and launches an effect towards the goal's counter, which is
 * cached whenever the counters are updated. Destruction collects sprite 0, lets a clip play out
 * and ends in DestroyingGoal. Both project-wide events are joined in Initialize and left in
 * OnKill.
 */
#include "game/match3/pieces/blockers/apples.h"

#include "engine/core/random.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "game/match3/board/field_assistant.h"
#include "game/match3/board/hit_context.h"
#include "game/match3/board/slot.h"
#include "game/match3/effects/players/content_animator.h"
#include "game/match3/effects/strikes/collection_effect.h"
#include "game/match3/goals/blocker_goals.h"
#include "game/match3/goals/panel/target_counter.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/session/project.h"
#include "game/match3/session/session_info.h"

#include <pugixml.hpp>

#include <algorithm>

using namespace Velder;

VELDER_REGISTER(Apples);
VELDER_REGISTER(ExplodingTarget);

// Apple tree

void Apples::Describe(TypeBuilder<Apples>& type) {
    type.Field("collectionEffect", &Apples::collectionEffect);
    type.Field("appleList", &Apples::appleList);
    type.Field("layer", &Apples::layer);
}

void Apples::Initialize() {
    IBigBlock::Initialize();
    Project::onSlotContentPrepareToDestroy.Add(this, &Apples::OnContentDestroyed);
    Project::onTargetCountersUpdated.Add(this, &Apples::OnTargetCountersUpdated);
}

// Mirrors Initialize in reverse: the handlers point at this object, so they go before the base
// class takes it down.
void Apples::OnKill() {
    Project::onSlotContentPrepareToDestroy.Remove(this, &Apples::OnContentDestroyed);
    Project::onTargetCountersUpdated.Remove(this, &Apples::OnTargetCountersUpdated);
    IBigBlock::OnKill();
}

// Gathers the neighbours on the four sides, not the diagonal ones. A block of 2 by 2 in the open
// has eight, two along each side. Clearing first lets the setup run again without leftovers.
void Apples::OnSetup(const Ref<Slot>&) {
    hitterSlots.clear();
    const std::vector<Ref<Slot>>& own = GetSlots();
    for (const Ref<Slot>& cell : own) {
        for (const Side side : {Side::Right, Side::Top, Side::Left, Side::Bottom}) {
            const Ref<Slot> near = cell ? cell->nearSlot.GetOr(side) : nullptr;
            // Leaves out the block's own cells and those already listed. A repeat occurs where the
            // shape has a notch: in an L of three cells, the cell in the corner touches two of
            // them.
            if (near && std::ranges::find(own, near) == own.end() &&
                std::ranges::find(hitterSlots, near) == hitterSlots.end()) {
                hitterSlots.push_back(near);
            }
        }
    }
}

// For a tree that can carry five, a stored 0 becomes 1 and a stored 9 becomes 5. GetLayerCount
// must be at least 1, because std::clamp needs ordered bounds.
void Apples::OnSetupByContentInfoOverride(const Ref<Slot>& cell, const Ref<SlotContent>& info) {
    OnSetup(cell);
    // Kept between one apple and as many as the tree can carry.
    layer = std::clamp(info->Item("layer")->Int(), 1, GetLayerCount());
}

bool Apples::IsCompatibleWithGoalOverride(const Ref<ILevelGoal>& goal) const {
    return goal.Is<ApplesGoal>();
}

void Apples::Serialize(pugi::xml_node& xContent) {
    xContent.append_attribute("layer") = layer;
}

// Stores the number in the level's content description, not in this object; it reaches layer
// through OnSetupByContentInfoOverride. A missing attribute reads as 0, which the setup then
// raises to 1.
void Apples::Deserialize(const pugi::xml_node& xContent, const Ref<SlotContent>& slotContent) {
    slotContent->Item("layer")->SetInt(xContent.attribute("layer").as_int());
}

// Takes the counter of the first apples goal. If the session has none, the cached counter stays as
// it was.
void Apples::OnTargetCountersUpdated() {
    const Ref<SessionInfo>& session = SessionInfo::current;
    if (!session) {
        return;
    }
    for (const Ref<ILevelGoal>& goal : session->GetGoals()) {
        if (const Ref<ApplesGoal> apples = goal.As<ApplesGoal>()) {
            _counter = apples->TargetCounter();
            return;
        }
    }
}

void Apples::OnChangeLayer(int appleLayer) {
    ShowCollectionEffect(appleLayer);
}

// With three sprites the valid indexes are 0 to 2; others, and empty entries, are ignored.
void Apples::ShowCollectionEffect(int appleLayer) {
    if (appleLayer < 0 || appleLayer >= static_cast<int>(appleList.size()) || !appleList[appleLayer]) {
        return;
    }
    const Ref<SpriteRenderer>& apple = appleList[appleLayer];
    // Comes before the checks below, so the apple disappears even when no effect can be shown for
    // it.
    apple->Entity()->SetActive(false);
    if (!collectionEffect || !_counter) {
        return;
    }
    const Ref<CollectionEffect> effect = Content::Emit<CollectionEffect>(collectionEffect);
    if (!effect) {
        return;
    }
    if (FieldAssistant::main) {
        effect->GetTransform()->SetParent(FieldAssistant::main->sceneFolder);
    }
    // Set after the parenting and in world space, so the effect starts where the apple was,
    // whatever the folder's own position.
    effect->GetTransform()->SetPosition(apple->GetTransform()->Position());
    effect->SetItem(Ref<Component>(this), ItemColor::Unknown);
    effect->SetTarget(_counter->nodeTarget);
    effect->Play();
}

// The event reports content from the whole board, so this filters it: only a chip on a bordering
// cell counts, and not one destroyed by a bomb's explosion. Each chip is handled on its own, so
// three cleared along the edge hit the block three times.
void Apples::OnContentDestroyed(const Ref<ISlotContent>& content) {
    if (!content || !content->context || content->context->reason == HitReason::BombExplosion || !slot) {
        return;
    }
    if (content.Is<IChip>() && content->slot && std::ranges::find(hitterSlots, content->slot) != hitterSlots.end()) {
        slot->HitAndScore();
    }
}

// Sprite 0 is collected here as the block goes. The loop checks once per frame, and DestroyingGoal
// runs only after the clip has ended.
Routine Apples::Destroying() {
    ShowCollectionEffect(0);
    // The template may let the tree shrink away; without such a clip it goes at once.
    PlayClip("Destroying");
    while (animator && animator->IsPlaying()) {
        co_yield NextFrame{};
    }
    DestroyingGoal();
}

// Exploding target

void ExplodingTarget::Describe(TypeBuilder<ExplodingTarget>& type) {
    type.Field("pieceName", &ExplodingTarget::pieceName);
    type.Field("size", &ExplodingTarget::size);
    type.Field("hits", &ExplodingTarget::hits);
    type.Field("piecesCreated", &ExplodingTarget::piecesCreated);
}

std::vector<int2> ExplodingTarget::Shape() const {
    return BigObjectHelper::RectangleShape(size);
}

// The number of layers comes from the template's hits, not from the level's description.
void ExplodingTarget::OnSetupByContentInfoOverride(const Ref<Slot>& cell, const Ref<SlotContent>&) {
    OnSetup(cell);
    layer = hits;
    // With five sprites and three hits the last two are destroyed, leaving indexes 0 to 2. Raising
    // a negative count to 0 stops the loop at an empty list, where back() would be invalid.
    // Missing sprites are not added.
    while (static_cast<int>(appleList.size()) > std::max(0, hits)) {
        if (const Ref<SpriteRenderer> extra = appleList.back()) {
            Destroy(extra->Entity());
        }
        appleList.pop_back();
    }
}

bool ExplodingTarget::IsCompatibleWithGoalOverride(const Ref<ILevelGoal>& goal) const {
    return goal.Is<ExplodingTargetGoal>();
}

// Lists all suitable cells first and then draws from that list. With piecesCreated at 3 and two
// candidates, two pieces at most are made.
void ExplodingTarget::DestroyingGoal() {
    std::vector<Ref<Slot>> candidates;
    for (const auto& [position, cell] : Slot::allActive) {
        if (!cell || !Slot::IsInteractive(cell)) {
            continue;
        }
        const Ref<ISlotContent> current = cell->GetCurrentContent();
        const IColored* colored = current ? current->Colored() : nullptr;
        // Only coloured content that is no block qualifies, and its colour has to be a physical
        // one.
        if (current && !current.Is<IBlock>() && colored && ItemColorUtils::IsPhysicalColor(colored->color)) {
            candidates.push_back(cell);
        }
    }
    for (int made = 0; made < piecesCreated && !candidates.empty(); ++made) {
        const auto picked = candidates.begin() + Random::Range(0, static_cast<int>(candidates.size()));
        // Copied out before the erase, which invalidates the iterator. Erasing keeps a cell from
        // being drawn twice.
        const Ref<Slot> cell = *picked;
        candidates.erase(picked);
        const Ref<IChip> chip = cell->Chip();
        if (!chip) {
            // A skipped cell still uses up its round, so fewer pieces than piecesCreated can
            // result.
            continue;
        }
        // Detached before it is killed, so the slot is free when the new piece is attached.
        cell->DetachContent(chip);
        chip->Kill();
        const Ref<ISlotContent> piece = Content::Emit<ISlotContent>(pieceName);
        if (!piece) {
            continue;
        }
        piece->Entity()->SetName(pieceName);
        piece->GetTransform()->SetPosition(cell->GetTransform()->Position());
        cell->AttachContent(piece);
        piece->GetTransform()->SetParent(cell->GetTransform());
        piece->slot = cell;
    }
}
