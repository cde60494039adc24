#pragma once

#include "engine/core/ordered_map.h"
#include "game/meta/cutscenes/dialogue/ui_timeline_bubble.h"

class TimelineController;

namespace Velder {
class Camera;
class Canvas;
class RectTransform;
}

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
    /// Noted now, removed at the end of the frame's update.
    void OnBubbleExpired(const std::string& bubbleKey);
    /// Below 0 when `b1` is nearer the camera; missing bubbles sort last.
    int CompareByDistanceToCam(const Velder::Ref<UITimelineBubble>& b1, const Velder::Ref<UITimelineBubble>& b2) const;

private:
    void Awake() override;
    void Start() override;
    void Update() override;
    void UpdateBubble(UITimelineBubble& bubble);
    void UpdateChildrenDrawOrder() const;

    Velder::Ref<UITimelineBubble> _bubblePrefab;
    Velder::Ref<Velder::Canvas> _canvas;
    Velder::Ref<Velder::RectTransform> _rectTransform;
    Velder::Vector2 _canvasCenter;
    Velder::Ref<Velder::Camera> _camera;
    Velder::Weak<TimelineController> _timelineController;
    /// By the name of the character.
    Velder::OrderedMap<std::string, Velder::Ref<UITimelineBubble>> _bubbleInstances;
    std::vector<std::string> _removalPendingBubbles;
};
