/*
 * Layered blockers, and the pinecone that honey holds. Setup reads a layer count from the design
 * record, clamps it and picks the picture; OnChangeLayer redraws with what remains, and Destroying
 * plays the end. Ice, ground and honey also listen to project events and hit their own slot when a
 * suitable chip goes within one step. Serialize writes the layer to XML, while Deserialize fills a
 * design record and not the object, so the values count only once setup reads that record.
 */
#include "engine/core/reflection/type_builder.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "game/match3/board/hit_context.h"
#include "game/match3/board/slot.h"
#include "game/match3/chips/destroyable_chip.h"
#include "game/match3/chips/simple_chip.h"
#include "game/match3/effects/i_effect.h"
#include "game/match3/goals/blocker_goals.h"
#include "game/match3/goals/collection_goal.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/pieces/blockers/glass.h"
#include "game/match3/pieces/blockers/ground.h"
#include "game/match3/pieces/blockers/honey.h"
#include "game/match3/pieces/blockers/ice.h"
#include "game/match3/pieces/blockers/liquorice_lock.h"
#include "game/match3/pieces/blockers/pinecone.h"
#include "game/match3/session/project.h"

#include <pugixml.hpp>

#include <algorithm>

using namespace Velder;

VELDER_REGISTER(Ice);
VELDER_REGISTER(LiquoriceLock);
VELDER_REGISTER(Ground);
VELDER_REGISTER(GoldBar);
VELDER_REGISTER(Glass);
VELDER_REGISTER(Honey);
VELDER_REGISTER(Pinecone);

namespace {

/// The design's layers, kept between one and the most the content can have: a level that asks for none would
/// otherwise break at the first hit.
int ReadLayers(const Ref<SlotContent>& info, const ILayered& layers) {
    // With a maximum of 3, a record of 0 gives 1, 2 stays 2 and 7 gives 3. The inner max keeps the
    // upper bound from falling below the lower one, for which std::clamp is undefined.
    return std::clamp(info->Item("layer")->Int(), 1, std::max(1, layers.GetLayerCount()));
}

/// Element `layer - 1` shows `layer` layers; more layers than pictures show the last picture, and none shows none.
void ShowLayer(const Ref<SpriteRenderer>& renderer, const std::vector<Ref<Sprite>>& sprites, int layer) {
    if (renderer) {
        // With three pictures, 5 layers show sprites[2], 1 shows sprites[0], and 0 clears the
        // sprite. An empty list clears it too, so the index never leaves the list.
        const int shown = std::min(layer, static_cast<int>(sprites.size()));
        renderer->SetSprite(shown >= 1 ? sprites[shown - 1] : nullptr);
    }
}

/// A coloured block over a plain chip wears the chip's colour; over anything else it has none.
ItemColor ColourOver(const Ref<Slot>& cell, ItemColor own) {
    const Ref<IChip>& chip = cell->Chip();
    if (!chip || !chip.Is<SimpleChip>()) {
        return ItemColor::Uncolored;
    }
    // Only a block whose own colour is physical takes the chip's; any other own colour is kept as
    // it is.
    return ItemColorUtils::IsPhysicalColor(own) ? chip.As<SimpleChip>()->color : own;
}

void PlayLayerEffect(const Ref<IEffect>& prefab, Vector3 position) {
    if (!prefab) {
        return;
    }
    if (const Ref<IEffect> effect = Content::Emit<IEffect>(prefab)) {
        // The effect is moved before it plays, so that it starts at the block.
        effect->GetTransform()->SetPosition(position);
        effect->Play();
    }
}

/// What ice and locks share: the colour of the chip they hold, a cell that keeps its chip, and their layers.
void SetUpBlock(IColored& block, ILayered& layers, const Ref<Slot>& cell, const Ref<SlotContent>& info,
                const Ref<SpriteRenderer>& renderer, const std::vector<Ref<Sprite>>& sprites) {
    // The colour is both read and written here, so the block must hold its own colour before this
    // call. The cell must not be null.
    block.color = ColourOver(cell, block.color);
    // This is what holds the chip in place; FreeCell turns gravity on again.
    cell->gravity = false;
    layers.layer = ReadLayers(info, layers);
    ShowLayer(renderer, sprites, layers.layer);
}

void ShowLayerLost(const ISlotContent& block, const Ref<SpriteRenderer>& renderer,
                   const std::vector<Ref<Sprite>>& sprites, const Ref<IEffect>& effect, int remaining) {
    block.PlaySound("LayerDown");
    block.PlayClip("LayerDown");
    // `remaining` is the count after the loss: with 2 left, sprites[1] is shown.
    ShowLayer(renderer, sprites, remaining);
    PlayLayerEffect(effect, block.GetTransform()->Position());
}

/// The broken block leaves its cell, whose chip may fall again.
void FreeCell(const ISlotContent& block) {
    // The cell is let go before the sound and the clip start, so its chip need not wait for them.
    if (block.slot) {
        block.slot->block = nullptr;
        block.slot->gravity = true;
    }
    block.PlaySound("Destroying");
    block.PlayClip("Destroying");
}

void WriteColourAndLayer(pugi::xml_node& element, const Ref<Slot>& cell, ItemColor color, int layer) {
    const Ref<IChip> chip = cell ? cell->Chip() : nullptr;
    // There are three outcomes: without a plain chip the block is written as uncoloured, a
    // physical colour is written as it is, and over a plain chip any other colour writes no
    // attribute, which reads back as uncoloured.
    if (!chip || !chip.Is<SimpleChip>()) {
        element.append_attribute("color") = static_cast<int>(ItemColor::Uncolored);
    } else if (ItemColorUtils::IsPhysicalColor(color)) {
        element.append_attribute("color") = static_cast<int>(color);
    }
    element.append_attribute("layer") = layer;
}

void ReadColourAndLayer(const pugi::xml_node& element, const Ref<SlotContent>& record) {
    // Without the attribute there is no own colour to keep.
    const auto color =
        static_cast<ItemColor>(element.attribute("color").as_int(static_cast<int>(ItemColor::Uncolored)));
    record->Item("color")->ItemColor = ItemColorUtils::IsPhysicalColor(color) ? color : ItemColor::Uncolored;
    // A missing attribute reads as 0, which ReadLayers raises to one layer at setup.
    record->Item("layer")->SetInt(element.attribute("layer").as_int());
}

} // namespace

// Ice

void Ice::Describe(TypeBuilder<Ice>& type) {
    type.Field("iceSprites", &Ice::iceSprites);
    type.Field("renderer", &Ice::renderer);
    type.Field("iceLayerDestroyed", &Ice::iceLayerDestroyed);
    type.Field("layer", &Ice::layer);
    type.Field("color", &Ice::color);
}

void Ice::Initialize() {
    IBlock::Initialize();
    Project::onSlotContentPrepareToDestroy.Add(this, &Ice::OnContentPrepareToDestroy);
}

void Ice::OnKill() {
    // Removed before the base class shuts down, the reverse of the order in Initialize.
    Project::onSlotContentPrepareToDestroy.Remove(this, &Ice::OnContentPrepareToDestroy);
    IBlock::OnKill();
}

void Ice::OnSetupByContentInfo(const Ref<Slot>& cell, const Ref<SlotContent>& info) {
    // The ice is passed twice, once for its colour and once for its layers.
    SetUpBlock(*this, *this, cell, info, renderer, iceSprites);
    if (renderer) {
        renderer->Entity()->SetActive(true);
    }
}

void Ice::OnContentPrepareToDestroy(const Ref<ISlotContent>& content) {
    // Only matches crack the ice from beside it; chips broken for another reason are ignored here.
    if (!content || !slot || !content->context || content->context->reason != HitReason::Matching) {
        return;
    }
    // An ice in or beside the match itself is hit by the match.
    if (const auto& group = content->context->group) {
        // If the match holds an iced cell at distance 0 or 1, this ice takes no blow from beside
        // it. For ice at (3,3) and a match over (3,4), (3,5) and (3,6), ice on (3,4) is at
        // distance 1 and ends the call; with ice on (3,5) alone, at distance 2, the chip from
        // (3,4) still hits this one.
        for (const Ref<Slot>& cell : *group) {
            if (cell && cell->Has<Ice>() && cell->position.FourSideDistanceTo(slot->position) < 2) {
                return;
            }
        }
    }
    if (content.Is<IChip>() && content->slot && content->slot->position.FourSideDistanceTo(slot->position) <= 1) {
        // The match's own context goes along with the hit, whereas ground and honey call this
        // without an argument.
        slot->HitAndScore(content->context);
    }
}

void Ice::OnChangeLayer(int remaining) {
    ShowLayerLost(*this, renderer, iceSprites, iceLayerDestroyed, remaining);
}

Routine Ice::Destroying() {
    FreeCell(*this);
    co_yield NextFrame{};
}

void Ice::Serialize(pugi::xml_node& xContent) {
    WriteColourAndLayer(xContent, slot, color, layer);
}

void Ice::Deserialize(const pugi::xml_node& xContent, const Ref<SlotContent>& slotContent) {
    ReadColourAndLayer(xContent, slotContent);
}

// Liquorice lock

void LiquoriceLock::Describe(TypeBuilder<LiquoriceLock>& type) {
    type.Field("lockSprites", &LiquoriceLock::lockSprites);
    type.Field("renderer", &LiquoriceLock::renderer);
    type.Field("lockSpriteLayerDestroyed", &LiquoriceLock::lockSpriteLayerDestroyed);
    type.Field("layer", &LiquoriceLock::layer);
    type.Field("color", &LiquoriceLock::color);
}

void LiquoriceLock::OnSetupByContentInfo(const Ref<Slot>& cell, const Ref<SlotContent>& info) {
    SetUpBlock(*this, *this, cell, info, renderer, lockSprites);
}

void LiquoriceLock::OnChangeLayer(int remaining) {
    ShowLayerLost(*this, renderer, lockSprites, lockSpriteLayerDestroyed, remaining);
}

Routine LiquoriceLock::Destroying() {
    // Gives the cell back the gravity that SetUpBlock took away.
    FreeCell(*this);
    co_yield NextFrame{};
}

void LiquoriceLock::Serialize(pugi::xml_node& xContent) {
    WriteColourAndLayer(xContent, slot, color, layer);
}

void LiquoriceLock::Deserialize(const pugi::xml_node& xContent, const Ref<SlotContent>& slotContent) {
    ReadColourAndLayer(xContent, slotContent);
}

// Ground and gold

void Ground::Describe(TypeBuilder<Ground>& type) {
    type.Field("groundSprites", &Ground::groundSprites);
    type.Field("spriteRenderer", &Ground::spriteRenderer);
    type.Field("layer", &Ground::layer);
}

void GoldBar::Describe(TypeBuilder<GoldBar>& type) {}

void Ground::Initialize() {
    IChip::Initialize();
    Project::onSlotContentPrepareToDestroy.Add(this, &Ground::OnContentPrepareToDestroy);
}

void Ground::OnKill() {
    Project::onSlotContentPrepareToDestroy.Remove(this, &Ground::OnContentPrepareToDestroy);
    IChip::OnKill();
}

void Ground::OnSetupByContentInfo(const Ref<Slot>& cell, const Ref<SlotContent>& info) {
    // Unlike ice and locks, ground lets its cell fall, even if gravity was off there before.
    cell->gravity = true;
    layer = ReadLayers(info, *this);
    ShowLayer(spriteRenderer, groundSprites, layer);
}

void Ground::OnContentPrepareToDestroy(const Ref<ISlotContent>& content) {
    // Ground that is already breaking takes no further hits, and its own destruction must not
    // count as a neighbour's.
    if (!content || content.Get() == this || destroying || !slot || !content->context ||
        content->context->reason != HitReason::Matching) {
        return;
    }
    // Ground that breaks does not dig the ground beside it, so one match cannot run through a
    // whole field. Gold bars are ground too and are left out with it.
    if (!content.Is<IChip>() || content.Is<DestroyableChip>() || content.Is<Ground>()) {
        return;
    }
    // Each event is handled by itself: two matched chips beside the ground call HitAndScore twice.
    if (content->slot && content->slot->position.FourSideDistanceTo(slot->position) <= 1) {
        slot->HitAndScore();
    }
}

void Ground::OnChangeLayer(int remaining) {
    PlayClip("LayerDown");
    PlaySound("LayerDown");
    ShowLayer(spriteRenderer, groundSprites, remaining);
}

Routine Ground::Destroying() {
    PlaySound("Destroying");
    PlayClip("Destroying");
    co_yield NextFrame{};
}

bool Ground::IsCompatibleWithGoal(const Ref<ILevelGoal>& goal) const {
    return goal.Is<GroundGoal>() || goal.Is<GoldBarGoal>();
}

bool GoldBar::IsCompatibleWithGoal(const Ref<ILevelGoal>& goal) {
    // For a ground goal, a call on a non-const GoldBar lands here and gives false, while the same
    // call through IGoalExclusive reaches Ground's const version and gives true.
    return goal.Is<GoldBarGoal>();
}

void Ground::Serialize(pugi::xml_node& xContent) {
    xContent.append_attribute("layer") = layer;
}

void Ground::Deserialize(const pugi::xml_node& xContent, const Ref<SlotContent>& slotContent) {
    slotContent->Item("layer")->SetInt(xContent.attribute("layer").as_int());
}

// Glass

void Glass::Describe(TypeBuilder<Glass>& type) {
    type.Field("sprites", &Glass::sprites);
    type.Field("glasses", &Glass::glasses);
    type.Field("renderer", &Glass::renderer);
    type.Field("glass", &Glass::glass);
    type.Field("layer", &Glass::layer);
}

void Glass::ShowLayers(int layers) const {
    // Each list caps the count by itself: 3 layers with three `sprites` and two `glasses` show
    // sprites[2] and glasses[1].
    ShowLayer(renderer, sprites, layers);
    ShowLayer(glass, glasses, layers);
}

void Glass::OnSetupByContentInfo(const Ref<Slot>&, const Ref<SlotContent>& info) {
    layer = ReadLayers(info, *this);
    ShowLayers(layer);
}

void Glass::OnChangeLayer(int remaining) {
    PlayClip("LayerDown");
    PlaySound("LayerDown");
    ShowLayers(remaining);
}

Routine Glass::Destroying() {
    PlaySound("Destroying");
    PlayClip("Destroying");
    co_yield NextFrame{};
}

bool Glass::IsCompatibleWithGoal(const Ref<ILevelGoal>& goal) const {
    // The kind of goal is tested first, so the target is compared for collection goals only.
    return goal.Is<CollectionGoal>() && EqualContent(goal->target);
}

void Glass::Serialize(pugi::xml_node& xContent) {
    xContent.append_attribute("layer") = layer;
}

void Glass::Deserialize(const pugi::xml_node& xContent, const Ref<SlotContent>& slotContent) {
    slotContent->Item("layer")->SetInt(xContent.attribute("layer").as_int());
}

// Honey

void Honey::Describe(TypeBuilder<Honey>& type) {
    type.Field("sprites", &Honey::sprites);
    type.Field("renderer", &Honey::renderer);
    type.Field("layer", &Honey::layer);
}

void Honey::Initialize() {
    IBlock::Initialize();
    // Honey needs both events, but their handlers split the reasons between them: a blast counts
    // at the first, all else at the second. A chip that raises both with the same reason is
    // therefore counted once.
    Project::onSlotContentPrepareToDestroy.Add(this, &Honey::OnContentPrepareToDestroy);
    Project::onSlotContentDestroyed.Add(this, &Honey::OnContentDestroyed);
}

void Honey::OnKill() {
    Project::onSlotContentPrepareToDestroy.Remove(this, &Honey::OnContentPrepareToDestroy);
    Project::onSlotContentDestroyed.Remove(this, &Honey::OnContentDestroyed);
    IBlock::OnKill();
}

void Honey::OnSetupByContentInfo(const Ref<Slot>& cell, const Ref<SlotContent>& info) {
    layer = ReadLayers(info, *this);
    ShowLayer(renderer, sprites, layer);
    // The pinecone must already lie in the cell when the honey is set up, since this is the only
    // place that looks for it. Another chip, or none, leaves the member null.
    _pineconeChip = cell->Chip().As<Pinecone>();
}

void Honey::OnContentPrepareToDestroy(const Ref<ISlotContent>& content) {
    if (content && content->context && content->context->reason == HitReason::BombExplosion) {
        OnChipGone(content);
    }
}

void Honey::OnContentDestroyed(const Ref<ISlotContent>& content) {
    if (content && content->context && content->context->reason != HitReason::BombExplosion) {
        OnChipGone(content);
    }
}

void Honey::OnChipGone(const Ref<ISlotContent>& content) {
    // Any reason for breaking will do here, not just a match. Honey that is breaking, contents
    // that are not chips, and destroyable chips are left out.
    if (destroying || content.Get() == this || !slot || !content->context || content.Is<DestroyableChip>() ||
        !content.Is<IChip>() || !content->slot) {
        return;
    }
    // Distance 0 passes as well, so a chip that breaks under the honey also costs it a layer.
    if (content->slot->position.FourSideDistanceTo(slot->position) <= 1) {
        slot->HitAndScore();
    }
}

void Honey::OnChangeLayer(int remaining) {
    PlayClip("LayerDown");
    PlaySound("LayerDown");
    ShowLayer(renderer, sprites, remaining);
}

Routine Honey::Destroying() {
    // The member is cleared before the hit, so the pinecone is struck once even if this is entered
    // again. The hit works only while the honey is still the cell's block and is marked as
    // destroying, because Pinecone::Hit checks both; the block must therefore not be cleared
    // before this point.
    if (const Ref<Pinecone> pinecone = _pineconeChip) {
        _pineconeChip = nullptr;
        pinecone->Hit(nullptr);
    }
    PlaySound("Destroying");
    PlayClip("Destroying");
    co_yield NextFrame{};
}

void Honey::Serialize(pugi::xml_node& xContent) {
    xContent.append_attribute("layer") = layer;
}

void Honey::Deserialize(const pugi::xml_node& xContent, const Ref<SlotContent>& slotContent) {
    slotContent->Item("layer")->SetInt(xContent.attribute("layer").as_int());
}

// Pinecone

void Pinecone::Describe(TypeBuilder<Pinecone>& type) {}

int Pinecone::Hit(const Ref<HitContext>& hit) {
    const Ref<Honey> honey = slot ? slot->block.As<Honey>() : nullptr;
    // Outside honey, or under honey that still holds, each hit is refused with 0. Only the blow
    // from Honey::Destroying, or one that arrives while the honey is breaking, gets through.
    if (!honey || !honey->destroying) {
        return 0;
    }
    // `hit` is null when the blow comes from the honey.
    return IChip::Hit(hit);
}

Routine Pinecone::Destroying() {
    PlaySound("Destroying");
    PlayClip("Destroying");
    co_yield NextFrame{};
}
