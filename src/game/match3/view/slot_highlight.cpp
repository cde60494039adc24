#include "game/match3/view/slot_highlight.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/renderers/renderer.h"
#include "engine/render/sorting_layer.h"
#include "game/match3/board/slot.h"
#include "game/match3/effects/players/content_animator.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/session/session_info.h"
#include "game/match3/view/meshes/slot_renderer.h"

#include <algorithm>

using namespace Velder;

VELDER_REGISTER(SlotHighlight);

void SlotHighlight::Describe(TypeBuilder<SlotHighlight>& type) {
    type.Field("autohide", &SlotHighlight::autohide);
    type.Field("Background", &SlotHighlight::Background);
    type.Field("regions", &SlotHighlight::regions);
}

namespace {

/// How far lifted pieces rise within their new layer.
constexpr int kLift = 20;
/// How far below the frame, in the foreground, the regions are drawn in it, each keeping its place among the others.
constexpr int kRegionsBelowTheFrame = 100;

} // namespace

void SlotHighlight::Initialize() {
    ILiveContent::Initialize();
    _renderer = Entity()->GetComponent<SlotRenderer>();
    _animator = Entity()->GetComponent<ContentAnimator>();
}

void SlotHighlight::OnKill() {
    HideRegions();
    ILiveContent::OnKill();
}

std::vector<std::string> SlotHighlight::GetAnimationNames() const {
    return {"Show", "Hide"};
}

Routine SlotHighlight::Show(std::vector<int2> slots) {
    Background->SetActive(true);
    Lift(slots);
    ShowRegions(slots);
    _renderer->Rebuild(std::move(slots));
    _hidden = false;
    StartRoutine(FollowRegions(++_showing));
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
    HideRegions();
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
    const int board = SortingLayer::Require("Board");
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
            } else if (renderer->sortingLayerId == board) {
                // The board's own layer is the regions' layer: lifted as they are drawn again in the frame, what lies
                // under the grass in play, as a gummy bear, stays hidden under it.
                renderer->sortingOrder -= kRegionsBelowTheFrame;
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

void SlotHighlight::ShowRegions(const std::vector<int2>& slots) {
    HideRegions();
    _framed = slots;
    const int foreground = SortingLayer::Require("Foreground");
    for (const Ref<SlotRenderer>& region : ILiveContent::GetAll<SlotRenderer>()) {
        const bool listed = region && region->original && std::ranges::any_of(regions, [&](const auto& prefab) {
                                return prefab && prefab->Entity() == region->original;
                            });
        if (!listed) {
            continue;
        }
        RegionInFrame shown{region, Content::Emit<SlotRenderer>(region), {}};
        const Ref<Transform> drawn = shown.copy->GetTransform();
        const Ref<Transform> from = region->GetTransform();
        drawn->SetParent(GetTransform(), false);
        drawn->SetPosition(from->Position());
        drawn->SetRotation(from->Rotation());
        drawn->SetLocalScale(from->LocalScale());
        shown.copy->sorting = {foreground, region->sorting.order - kRegionsBelowTheFrame};
        DrawInFrame(shown);
        _regions.push_back(std::move(shown));
    }
}

Routine SlotHighlight::FollowRegions(int showing) {
    while (showing == _showing && !_hidden) {
        co_yield NextFrame{};
        for (RegionInFrame& shown : _regions) {
            DrawInFrame(shown);
        }
    }
}

void SlotHighlight::DrawInFrame(RegionInFrame& shown) const {
    std::vector<int2> cells;
    if (const Ref<SlotRenderer> region = shown.region) {
        for (const int2 cell : region->slots) {
            if (std::ranges::find(_framed, cell) != _framed.end() && std::ranges::find(cells, cell) == cells.end()) {
                cells.push_back(cell);
            }
        }
    }
    if (cells != shown.cells || !shown.copy->mesh) {
        shown.cells = cells;
        shown.copy->Rebuild(std::move(cells));
    }
}

void SlotHighlight::HideRegions() {
    for (const RegionInFrame& shown : _regions) {
        // The board's end may have killed it first, with every other live content.
        if (shown.copy && std::ranges::find(ILiveContent::all, shown.copy) != ILiveContent::all.end()) {
            shown.copy->Kill();
        }
    }
    _regions.clear();
    _framed.clear();
}
