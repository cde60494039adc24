/*
 * Runs blocks that react to what happens in the cells around them. They listen to the
 * prepare-to-destroy event of Project: a sandwich answers a matched chip beside it by hitting its
 * own cell, which peels a layer, while the music generator raises a destroyed event in its own
 * name. A linked sandwich also listens to destroyed events, and so the end of one passes to the
 * linked ones next to it. The subscriptions made in Initialize are undone in OnKill with the same
 * object and method.
 */
#include "game/match3/pieces/blockers/sandwich.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/velder_entity.h"
#include "game/match3/board/hit_context.h"
#include "game/match3/board/slot.h"
#include "game/match3/effects/i_effect.h"
#include "game/match3/goals/blocker_goals.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/pieces/blockers/music_generator.h"
#include "game/match3/rules/level_rule.h"
#include "game/match3/session/project.h"
#include "game/match3/session/session_info.h"
#include "game/match3/view/camera/game_camera.h"

#include <pugixml.hpp>

#include <algorithm>

using namespace Velder;

VELDER_REGISTER(Sandwich);
VELDER_REGISTER(SandwichLinked);
VELDER_REGISTER(MusicGenerator);

namespace {

// A distance of 0 passes as well as 1, so content in the cell itself counts as beside it.
bool Beside(const Ref<ISlotContent>& content, const Ref<Slot>& cell) {
    return content && content->slot && cell && content->slot->position.FourSideDistanceTo(cell->position) <= 1;
}

bool MatchedChip(const Ref<ISlotContent>& content) {
    return content && content->context && content->context->reason == HitReason::Matching && content.Is<IChip>();
}

} // namespace

// Sandwich

void Sandwich::Describe(TypeBuilder<Sandwich>& type) {
    type.Field("layerObjects", &Sandwich::layerObjects);
    type.Field("layerDestroyedEffect", &Sandwich::layerDestroyedEffect);
    type.Field("layer", &Sandwich::layer);
}

void Sandwich::Initialize() {
    IBlock::Initialize();
    Project::onSlotContentPrepareToDestroy.Add(this, &Sandwich::OnContentPrepareToDestroy);
}

void Sandwich::OnKill() {
    Project::onSlotContentPrepareToDestroy.Remove(this, &Sandwich::OnContentPrepareToDestroy);
    IBlock::OnKill();
}

void Sandwich::OnSetupByContentInfo(const Ref<Slot>&, const Ref<SlotContent>& info) {
    // Kept to the layers that there are pictures of.
    layer = std::clamp(info->Item("layer")->Int(), 1, std::max(1, GetLayerCount()));
    // With four layer objects and layer 2, elements 3 and 2 are destroyed here, the loop switches
    // element 0 off, and element 1 is switched on as the picture of two layers.
    DropLayersFrom(layer);
    for (int i = 0; i + 1 < layer && i < GetLayerCount(); ++i) {
        if (layerObjects[i]) {
            layerObjects[i]->SetActive(false);
        }
    }
    if (layer >= 1 && layer <= GetLayerCount() && layerObjects[layer - 1]) {
        layerObjects[layer - 1]->SetActive(true);
    }
}

// Destroyed entries are set to null but stay in the vector, so GetLayerCount keeps its first value
// and the index of a layer does not shift. A `from` of 0 or less clears the whole list.
void Sandwich::DropLayersFrom(int from) {
    for (int i = GetLayerCount() - 1; i >= std::max(0, from); --i) {
        if (layerObjects[i]) {
            Destroy(layerObjects[i]);
            layerObjects[i] = nullptr;
        }
    }
}

void Sandwich::OnContentPrepareToDestroy(const Ref<ISlotContent>& content) {
    if (!slot || !MatchedChip(content) || !Beside(content, slot)) {
        return;
    }
    slot->AddCarpet(nullptr);
    slot->Hit();
}

void Sandwich::OnChangeLayer(int remaining) {
    PlaySound("LayerDown");
    PlayClip("LayerDown");
    DropLayersFrom(remaining);
    // Going from three layers to two drops element 2, shows element 1 and plays effect 1. With 0
    // left, the method ends here, after the sound, the clip and the last object's removal.
    if (remaining < 1 || remaining > GetLayerCount()) {
        return;
    }
    if (layerObjects[remaining - 1]) {
        layerObjects[remaining - 1]->SetActive(true);
    }
    const std::size_t index = static_cast<std::size_t>(remaining - 1);
    if (index < layerDestroyedEffect.size() && layerDestroyedEffect[index]) {
        if (const Ref<IEffect> effect = Content::Emit<IEffect>(layerDestroyedEffect[index])) {
            effect->GetTransform()->SetPosition(GetTransform()->Position());
            effect->Play();
        }
    }
}

Routine Sandwich::Destroying() {
    OnChangeLayer(0);
    co_return;
}

void Sandwich::Serialize(pugi::xml_node& xContent) {
    xContent.append_attribute("layer") = layer;
}

void Sandwich::Deserialize(const pugi::xml_node& xContent, const Ref<SlotContent>& slotContent) {
    // pugixml reads a missing attribute as 0, which OnSetupByContentInfo then raises to 1.
    slotContent->Item("layer")->SetInt(xContent.attribute("layer").as_int());
}

// Linked sandwich

void SandwichLinked::Describe(TypeBuilder<SandwichLinked>& type) {}

void SandwichLinked::Initialize() {
    Sandwich::Initialize();
    Project::onSlotContentDestroyed.Add(this, &SandwichLinked::OnContentDestroyed);
}

void SandwichLinked::OnKill() {
    Sandwich::OnKill();
    Project::onSlotContentDestroyed.Remove(this, &SandwichLinked::OnContentDestroyed);
}

void SandwichLinked::OnContentDestroyed(const Ref<ISlotContent>& content) {
    if (!slot || !content.Is<SandwichLinked>() || !Beside(content, slot)) {
        return;
    }
    // The whole stack goes with its neighbour, so the count is zeroed first and not peeled layer
    // by layer. The delay of 0.1 in the context spaces the links of the chain.
    layer = 0;
    const Ref<HitContext> chain = Make<HitContext>(slot, slot, HitReason::BombExplosion);
    chain->delay = 0.1f;
    slot->AddCarpet(chain);
    slot->Hit(chain);
}

// Music generator

void MusicGenerator::Describe(TypeBuilder<MusicGenerator>& type) {}

void MusicGenerator::Initialize() {
    IBlock::Initialize();
    Project::onSlotContentPrepareToDestroy.Add(this, &MusicGenerator::OnContentPrepareToDestroy);
}

void MusicGenerator::OnKill() {
    Project::onSlotContentPrepareToDestroy.Remove(this, &MusicGenerator::OnContentPrepareToDestroy);
    IBlock::OnKill();
}

int MusicGenerator::Hit(const Ref<HitContext>& hit) {
    // Matches are counted in OnContentPrepareToDestroy, so they are turned away here and do not
    // sound twice.
    if (!IsActiveContent() || !hit || hit->reason == HitReason::Matching) {
        return 0;
    }
    if (const Ref<GameCamera> camera = GameCamera::main; camera && camera->IsMoving) {
        return 0;
    }
    // A generator born on match date 5 stays silent under hits until the rule's date has reached
    // 6.
    if (SessionInfo::current && SessionInfo::current->rule && birthDate >= SessionInfo::current->rule->matchDate) {
        return 0;
    }
    StartRoutine(Note(hit->delay));
    return 0;
}

Routine MusicGenerator::Note(float delay) {
    if (delay > 0) {
        co_yield WaitSeconds{delay};
    }
    // The event names the generator as destroyed though it stays on the board, so a listener must
    // not take it for the block's removal.
    Project::onSlotContentDestroyed.Raise(this);
}

void MusicGenerator::OnContentPrepareToDestroy(const Ref<ISlotContent>& content) {
    if (!slot || !content || !content->context) {
        return;
    }
    const HitReason reason = content->context->reason;
    if (reason == HitReason::Matching) {
        if (content.Is<IChip>() && Beside(content, slot)) {
            Project::onSlotContentDestroyed.Raise(this);
        }
    } else if (reason == HitReason::BombExplosion && content->slot == slot) {
        Project::onSlotContentDestroyed.Raise(this);
    }
}

bool MusicGenerator::IsCompatibleWithGoal(const Ref<ILevelGoal>& goal) const {
    return goal.Is<MusicGoal>();
}
