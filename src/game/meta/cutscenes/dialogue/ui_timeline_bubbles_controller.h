#pragma once

#include "engine/core/ordered_map.h"
#include "game/meta/cutscenes/dialogue/ui_timeline_bubble.h"

/// The layer of speech bubbles over the characters on the map, one at most for each. Their time stands still while
/// the cutscene waits for a tap.
class UITimelineBubblesController final : public Velder::VelderBehaviour {
public:
    static constexpr int kMaxBubbles = 4;
    static constexpr int kFirstLevelGUILayer = 1;

    static void Describe(Velder::TypeBuilder<UITimelineBubblesController>& type);

    Velder::Ref<UITimelineBubble> ShowBubble(const Velder::Ref<Velder::Transform>& target, Velder::Vector3 offset,
                                             float duration, const std::string& text, const std::string& track);
    void ClearBubbles();
    void ClearFilteredBubbles(const Velder::Delegate<bool(const UITimelineBubble&)>& predicate);

private:
    void Awake() override;
    void LateUpdate() override;
    void UpdateBubble(UITimelineBubble& bubble) const;
    void UpdateChildrenDrawOrder() const;

    Velder::Ref<UITimelineBubble> _bubblePrefab;
    /// By the name of the character.
    Velder::OrderedMap<std::string, Velder::Ref<UITimelineBubble>> _bubbleInstances;
};
