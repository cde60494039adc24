/*
 * Keeps the dirt under the chips and draws it as one region per layer. A blow passes the group and
 * cover checks, then goes to the common `ISlotContent::Hit`, which lowers the layer and leads to
 * `OnChangeLayer` or `Destroying`; both redraw the regions. The region renderers sit in a static
 * map shared by all dirt, so a single piece can create or redraw them for the whole board.
 */
#include "game/match3/board/contents/dirt.h"

#include "engine/core/exception.h"
#include "engine/core/reflection/type_builder.h"
#include "game/match3/board/field_assistant.h"
#include "game/match3/board/hit_context.h"
#include "game/match3/board/slot.h"
#include "game/match3/chips/content_kind.h"
#include "game/match3/chips/destroyable_chip.h"
#include "game/match3/effects/i_effect.h"
#include "game/match3/effects/players/content_animator.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/kit/utils/text_utils.h"
#include "game/match3/kit/utils/transform_utils.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/view/meshes/slot_renderer.h"

#include <algorithm>
#include <pugixml.hpp>

void Dirt::Describe(Velder::TypeBuilder<Dirt>& type) {
    type.Field("slotRendererList", &Dirt::slotRendererList);
    type.Field("layer", &Dirt::layer);
}
VELDER_REGISTER(Dirt);

namespace {

/// The cells of the dirt that still shows at least `layer` layers.
std::vector<int2> CellsWithLayers(int layer) {
    std::vector<int2> cells;
    for (const Velder::Ref<Dirt>& dirt : ILiveContent::GetAll<Dirt>()) {
        // Layers nest: with one dirt at layer 1 and another at layer 2, level 1 covers both cells
        // and level 2 only the second. A piece being destroyed is left out, so its cell goes from
        // the region while the object still lives.
        if (dirt && !dirt->destroying && dirt->layer >= layer && dirt->slot) {
            cells.push_back(dirt->slot->position);
        }
    }
    return cells;
}

bool HasLayersLeft(const Velder::Ref<ISlotContent>& content) {
    const ILayered* layered = dynamic_cast<const ILayered*>(content.Get());
    return layered && layered->layer > 1;
}

} // namespace

bool Dirt::IsCovered() const {
    if (!slot) {
        return false;
    }
    // Destroyable chips, sandwich and ground shield the dirt whatever their state; the lock, ice
    // and honey do so only with more than one layer left. Ice at layer 2 shields it, ice at layer
    // 1 does not.
    return std::ranges::any_of(slot->Content(), [](const Velder::Ref<ISlotContent>& content) {
        const Velder::Object* object = content.Get();
        return content.Is<DestroyableChip>() || ContentKind::Is(object, ContentKind::sandwich) ||
               ContentKind::Is(object, ContentKind::ground) ||
               ((ContentKind::Is(object, ContentKind::liquoriceLock) || ContentKind::Is(object, ContentKind::ice) ||
                 ContentKind::Is(object, ContentKind::honey)) &&
                HasLayersLeft(content));
    });
}

int Dirt::Hit(const Velder::Ref<HitContext>& hit) {
    // Only a blow aimed at this very cell cleans it, not what a match next door splashes around.
    if (hit && hit->group && std::ranges::find(*hit->group, slot) == hit->group->end()) {
        return 0;
    }
    // Returns before `clean` is raised, so a blow that the cover absorbs is not saved up for
    // later.
    if (IsCovered()) {
        return 0;
    }
    int reward = 0;
    ++clean;
    while (clean > 0) {
        // Taken off before the hit runs, so that the count holds only the cleanings still to come.
        // If nothing else has raised it, the loop makes one pass.
        --clean;
        reward += ISlotModifier::Hit(hit);
    }
    return reward;
}

void Dirt::OnChangeLayer(int) {
    PlayClip("LayerDown");
    PlaySound("LayerDown");
    if (destroyingEffect) {
        if (const Velder::Ref<IEffect> effect = Content::Emit<IEffect>(destroyingEffect)) {
            effect->GetTransform()->SetPosition(GetTransform()->Position());
            effect->Play(true);
        }
    }
    // The common hit has already lowered `layer`, so this takes the cell out of the upper region
    // and leaves it in the lower one.
    Rebuild();
}

Velder::Routine Dirt::Destroying() {
    PlaySound("Destroying");
    // `RunDestruction` sets `destroying` before it calls this, which is why the rebuild already
    // leaves the cell out.
    Rebuild();
    PlayClip("Destroying");
    co_yield Velder::NextFrame{};
}

void Dirt::OnSetupByContentInfo(const Velder::Ref<Slot>&, const Velder::Ref<SlotContent>& info) {
    layer = info->Item("layer")->Int();
    StartRoutine(Creating(false));
}

void Dirt::OnSetup(const Velder::Ref<Slot>&) {
    // `layer` keeps the value it has. The regions may exist already, and then `EmitRenderer` alone
    // would return early and leave the new cell undrawn; hence the full rebuild.
    StartRoutine(Creating(true));
}

Velder::Routine Dirt::Creating(bool rebuild) {
    // The wait lets other dirt set up in the same frame receive its layer and cell, so the first
    // piece to go on can draw the regions for all of it.
    co_yield Velder::NextFrame{};
    while (animator && animator->IsPlaying()) {
        co_yield Velder::NextFrame{};
    }
    if (rebuild) {
        Rebuild();
    } else {
        EmitRenderer();
    }
}

void Dirt::EmitRenderer() {
    // An empty map is as good as none: a board whose dirt showed no layer must not leave later boards undrawn.
    const bool complete = !renderers.empty() && std::ranges::all_of(renderers, [](const auto& entry) {
        return static_cast<bool>(entry.second);
    });
    if (complete) {
        return;
    }
    // One dead entry causes the whole set to be made again. The survivors are killed first, or
    // they would stay on the board beside their replacements.
    for (const auto& [level, renderer] : renderers) {
        if (renderer) {
            renderer->Kill();
        }
    }
    renderers = {};
    for (int level = 1; level <= GetLayerCount(); ++level) {
        const std::vector<int2> cells = CellsWithLayers(level);
        if (cells.empty()) {
            continue;
        }
        // Reached only for a layer that some dirt shows, so a shorter template list passes as long
        // as no dirt needs more.
        if (static_cast<int>(slotRendererList.size()) < level) {
            throw Velder::OutOfRangeException("The dirt has no renderer for layer " + std::to_string(level));
        }
        const Velder::Ref<SlotRenderer> renderer = Content::Emit<SlotRenderer>(slotRendererList[level - 1]);
        const Velder::Ref<Velder::Transform>& transform = renderer->GetTransform();
        if (FieldAssistant::main && FieldAssistant::main->sceneFolder) {
            transform->SetParent(FieldAssistant::main->sceneFolder, false);
        }
        Ondrel::GameCore::Utils::Reset(transform);
        transform->SetPosition(Velder::Vector3::Up * (static_cast<float>(level) * 0.02f));
        Ondrel::GameCore::Utils::SetLocalDepth(transform, 0);
        // Added to the order that the template brings: two templates at 10 end up at 11 and 12.
        renderer->sorting.order += level;
        renderer->Rebuild(cells);
        renderers.Set(level, renderer);
    }
}

void Dirt::Rebuild() {
    EmitRenderer();
    for (const auto& [level, renderer] : renderers) {
        if (renderer) {
            renderer->Rebuild(CellsWithLayers(level));
        }
    }
}

void Dirt::Serialize(pugi::xml_node& xContent) {
    xContent.append_attribute("layer") = layer;
}

void Dirt::Deserialize(const pugi::xml_node& xContent, const Velder::Ref<SlotContent>& slotContent) {
    const int value = Ondrel::GameCore::Utils::RequireInt(xContent.attribute("layer").as_string());
    // The number goes into the cell's `SlotContent`, not into this object; `OnSetupByContentInfo`
    // reads it from there.
    slotContent->Item("layer")->SetInt(value);
}
