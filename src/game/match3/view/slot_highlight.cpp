#include "game/match3/view/slot_highlight.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/renderers/renderer.h"
#include "engine/render/sorting_layer.h"
#include "game/match3/board/slot.h"
#include "game/match3/effects/players/content_animator.h"
#include "game/match3/session/session_info.h"
#include "game/match3/view/meshes/slot_renderer.h"

using namespace Velder;

VELDER_REGISTER(SlotHighlight);

void SlotHighlight::Describe(TypeBuilder<SlotHighlight>& type) {
    type.Field("autohide", &SlotHighlight::autohide);
    type.Field("Background", &SlotHighlight::Background);
}

namespace {

/// How far lifted pieces rise within their new layer.
constexpr int kLift = 20;

} // namespace

void SlotHighlight::Initialize() {
    ILiveContent::Initialize();
    _renderer = Entity()->GetComponent<SlotRenderer>();
    _animator = Entity()->GetComponent<ContentAnimator>();
}

std::vector<std::string> SlotHighlight::GetAnimationNames() const {
    return {"Show", "Hide"};
}

Routine SlotHighlight::Show(std::vector<int2> slots) {
    Background->SetActive(true);
    Lift(slots);
    _renderer->Rebuild(std::move(slots));
    _hidden = false;
    if (_animator) {
        co_yield _animator->PlayAndWait("Show");
    }
    if (autohide) {
        StartRoutine(Autohide());
    }
}

Routine SlotHighlight::Hide(bool kill) {
    if (_hidden) {
        if (kill) {
            Kill();
        }
        co_return;
    }
    if (_animator) {
        co_yield _animator->PlayAndWait("Hide");
    }
    Background->SetActive(false);
    _renderer->Rebuild(std::vector<int2>{});
    _hidden = true;
    Restore();
    if (kill) {
        Kill();
    }
}

void SlotHighlight::HideAndKill() {
    StartRoutine(Hide(true));
}

Routine SlotHighlight::Autohide() {
    const Ref<SessionInfo> session = SessionInfo::current;
    if (!session) {
        co_return;
    }
    const int moves = session->GetMovesCount();
    const int boosters = session->GetBoostersCount();
    while (session->GetMovesCount() == moves && session->GetBoostersCount() == boosters) {
        co_yield NextFrame{};
    }
    co_yield Hide(false);
}

void SlotHighlight::Lift(const std::vector<int2>& slots) {
    const int chips = SortingLayer::Require("Chips");
    const int slotFront = SortingLayer::Require("SlotFront");
    const int foreground = SortingLayer::Require("Foreground");
    for (const int2 coord : slots) {
        const Ref<Slot> slot = Slot::HasSlot(coord);
        if (!slot) {
            continue;
        }
        for (const Ref<Renderer>& renderer : slot->Entity()->GetComponentsInChildren<Renderer>()) {
            // Each renderer is put back as it was found, whatever layer that was. Lowering whatever stands in the
            // foreground onto the chips' layer would sink an effect's renderer 20 below the chips and leave the
            // renderers of a piece that has left the cell in the foreground.
            _lifted.push_back({renderer, SortingLayerAndOrder::Of(*renderer)});
            if (renderer->sortingLayerId == chips || renderer->sortingLayerId == slotFront) {
                renderer->sortingOrder += kLift;
            }
            renderer->sortingLayerId = foreground;
        }
    }
}

void SlotHighlight::Restore() {
    for (const Lifted& lifted : _lifted) {
        if (const Ref<Renderer> renderer = lifted.renderer) {
            lifted.sorting.ApplyTo(*renderer);
        }
    }
    _lifted.clear();
}
