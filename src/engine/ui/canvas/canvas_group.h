#pragma once

#include "engine/scene/component.h"
#include "engine/ui/canvas/canvas_state.h"

namespace Velder {

/// Fades or locks all the UI on and below its entity. It may stand above a canvas.
class CanvasGroup final : public Component, public ICanvasModifier {
public:
    static void Describe(TypeBuilder<CanvasGroup>& type);

    /// Whether the groups on and above the entity let its widgets work.
    static bool AllowInteraction(const VelderEntity& entity);

    void Modify(CanvasState& state) const override;

    /// False lets pointers pass through.
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { SetHitSetting(_blocksRaycasts, blocks); }
    bool IgnoresParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool ignores) { SetHitSetting(_ignoreParentGroups, ignores); }

    float alpha = 1;
    bool interactable = true;

private:
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

} // namespace Velder
