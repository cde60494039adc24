#pragma once

#include "game/match3/board/field_assistant.h"
#include "game/match3/board/slot.h"
#include "game/match3/effects/players/content_animator.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/view/meshes/slot_renderer.h"

/// Draws every live content of kind `T` as one region of cells, through one renderer made from the kind's template.
/// `T` has a `slotRenderer` template. The renderer lives in the board's scene folder and goes with the board.
template <class T>
class SharedRegion {
public:
    static inline Velder::Ref<SlotRenderer> sRenderer;

    /// Waits for the content to finish appearing, then draws it into the region.
    static Velder::Routine Creating(Velder::Ref<T> content, bool rebuild) {
        co_yield Velder::NextFrame{};
        while (content && content->animator && content->animator->IsPlaying()) {
            co_yield Velder::NextFrame{};
        }
        if (!content) {
            co_return;
        }
        EmitRenderer(content->slotRenderer);
        if (rebuild) {
            RebuildRenderer();
        }
    }

    static void EmitRenderer(const Velder::Ref<SlotRenderer>& prefab) {
        if (!prefab || (sRenderer && sRenderer->Name() == prefab->Name())) {
            return;
        }
        sRenderer = Content::Emit<SlotRenderer>(prefab);
        const Velder::Ref<Velder::Transform>& transform = sRenderer->GetTransform();
        if (FieldAssistant::main) {
            transform->SetParent(FieldAssistant::main->sceneFolder);
        }
        transform->SetLocalPosition(Velder::Vector3::Zero);
        transform->SetLocalRotation(Velder::Quaternion::Identity);
        transform->SetLocalScale(Velder::Vector3::One);
        transform->SetPosition(Velder::Vector3::Up * 0.02f);
        sRenderer->sorting.order = prefab->sorting.order + 1;
        RebuildRenderer();
    }

    static void RebuildRenderer() {
        if (!sRenderer) {
            return;
        }
        std::vector<int2> cells;
        for (const Velder::Ref<T>& content : ILiveContent::GetAll<T>()) {
            if (content && !content->destroying && content->slot) {
                cells.push_back(content->slot->position);
            }
        }
        sRenderer->Rebuild(std::move(cells));
    }
};
