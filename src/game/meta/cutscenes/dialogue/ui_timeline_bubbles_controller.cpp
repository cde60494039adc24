/*
 * Keeps one pooled bubble for each target name and holds it over its character on the canvas.
 * ShowBubble finds or spawns the bubble and sets it up. Update then places the bubbles, sorts them
 * by distance and, unless the player is paused, runs their timers. An expired bubble reports back
 * through OnBubbleExpired, which only queues its name for removal after the timer loop.
 */
#include "game/meta/cutscenes/dialogue/ui_timeline_bubbles_controller.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/camera.h"
#include "engine/scene/layers.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/rect_transform.h"
#include "framework/core/dependency/services.h"
#include "framework/ui/control/layers/ui_layers_controller.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/meta/cutscenes/player/cutscene_stage.h"
#include "game/meta/cutscenes/player/timeline_controller.h"
#include "game/meta/cutscenes/pool/scene_object_pool_extensions.h"
#include "game/meta/map/camera/base_camera_controller.h"

#include <algorithm>

using namespace Velder;
using namespace Tessaro::GUIControl;
namespace Pool = ObjectPool::ObjectPoolExtensions;

void UITimelineBubblesController::Describe(TypeBuilder<UITimelineBubblesController>& type) {
    type.Field("_bubblePrefab", &UITimelineBubblesController::_bubblePrefab);
}
VELDER_REGISTER(UITimelineBubblesController);

void UITimelineBubblesController::Awake() {
    Pool::CreatePool(_bubblePrefab, kMaxBubbles);
    _canvas = GetComponent<Canvas>();
    _rectTransform = GetComponent<RectTransform>();
    _canvasCenter = _rectTransform->GetRect().Size() * 0.5f;
    const Ref<UILayersController> layers =
        Tessaro::Dependency::Services::Resolve<UIStackController>()->LayersController();
    const int layer = Layers::NameToLayer(UILayersController::LayerNames[kFirstLevelGUILayer]);
    Entity()->SetLayerRecursively(layer);
    _canvas->SetWorldCamera(layers->GetCameraDataByLayer(layer)->Camera->GetComponent<Camera>());
}

// Without a current camera `_camera` stays null; UpdateBubble then still shows and hides bubbles
// but does not move them.
void UITimelineBubblesController::Start() {
    if (const Ref<BaseCameraController> controller = CutsceneStage::CurrentCamera()) {
        _camera = controller->Camera();
    }
    _timelineController = CutsceneStage::Player();
}

Ref<UITimelineBubble> UITimelineBubblesController::ShowBubble(const Ref<Transform>& target, Vector3 offset,
                                                              float duration, const std::string& text,
                                                              const std::string& track) {
    // A new name gets an empty slot, which is filled through this reference. For a known name the
    // bubble is used again, and Setup replaces its text, track and time, so two targets of the
    // same name share one bubble.
    Ref<UITimelineBubble>& bubble = _bubbleInstances[target->Name()];
    if (!bubble) {
        bubble = Pool::Spawn(_bubblePrefab, _rectTransform);
        bubble->GetTransform()->SetLocalScale(Vector3::One);
        // The bubble is spawned after Awake has set the layer on the children, so it has to be
        // given the layer here.
        bubble->Entity()->SetLayerRecursively(Entity()->Layer());
    }
    bubble->Setup(target, duration, offset, text, track, {this, &UITimelineBubblesController::OnBubbleExpired});
    // Placed at once, so that it does not stand where the pool left it until the next Update.
    UpdateBubble(*bubble);
    return bubble;
}

void UITimelineBubblesController::ClearBubbles() {
    for (const Ref<UITimelineBubble>& bubble : _bubbleInstances.Values()) {
        Pool::Recycle(bubble);
    }
    _bubbleInstances.Clear();
}

void UITimelineBubblesController::ClearFilteredBubbles(const Delegate<bool(const UITimelineBubble&)>& predicate) {
    // The keys are gathered first, so that the map does not change while it is being walked.
    std::vector<std::string> keys;
    for (const auto& [key, bubble] : _bubbleInstances) {
        if (predicate(*bubble)) {
            keys.push_back(key);
        }
    }
    for (const std::string& key : keys) {
        Pool::Recycle(_bubbleInstances.At(key));
        _bubbleInstances.Remove(key);
    }
}

void UITimelineBubblesController::OnBubbleExpired(const std::string& bubbleKey) {
    _removalPendingBubbles.push_back(bubbleKey);
}

void UITimelineBubblesController::Update() {
    for (const auto& [key, bubble] : _bubbleInstances) {
        UpdateBubble(*bubble);
    }
    // Comes after the placing, because the order is taken from the bubbles' new positions. It also
    // runs while the player is paused.
    UpdateChildrenDrawOrder();
    // Bubbles wait with the line that waits for a tap.
    const Ref<TimelineController> player = _timelineController;
    if (!player || player->IsPaused()) {
        return;
    }
    for (const Ref<UITimelineBubble>& bubble : _bubbleInstances.Values()) {
        bubble->UpdateTimer();
    }
    for (const std::string& key : _removalPendingBubbles) {
        if (_bubbleInstances.Contains(key)) {
            Pool::Recycle(_bubbleInstances.At(key));
            _bubbleInstances.Remove(key);
        }
    }
    _removalPendingBubbles.clear();
}

void UITimelineBubblesController::UpdateBubble(UITimelineBubble& bubble) {
    const bool visible = bubble.IsTargetVisible();
    // A hidden bubble stays in the map and its time runs on, so it can expire without being seen.
    bubble.Entity()->SetActive(visible);
    if (!visible || !_camera) {
        return;
    }
    const Vector2 size = _rectTransform->GetRect().Size();
    // The window may change its shape during a cutscene, and the layer's centre with it.
    _canvasCenter = size * 0.5f;
    // The viewport point is scaled to the canvas and then measured from its centre: on a canvas of
    // 1000 by 600, the point (0.75, 0.5) becomes (750, 300) and then (250, 0).
    const Vector2 point = _camera->WorldToViewportPoint(bubble.OffsetTargetPosition()).XY() * size - _canvasCenter;
    bubble.GetTransform()->SetLocalPosition({point.x, point.y, 0});
}

int UITimelineBubblesController::CompareByDistanceToCam(const Ref<UITimelineBubble>& b1,
                                                        const Ref<UITimelineBubble>& b2) const {
    if (!b1 && !b2) {
        return 0;
    }
    if (!b2) {
        return -1;
    }
    if (!b1) {
        return 1;
    }
    // The distances are those of the bubbles on the canvas, not of their characters. Without a
    // camera they are measured from the world's origin.
    const Vector3 eye = _camera ? _camera->GetTransform()->Position() : Vector3::Zero;
    const float first = Vector3::Distance(eye, b1->GetTransform()->Position());
    const float second = Vector3::Distance(eye, b2->GetTransform()->Position());
    return first < second ? -1 : (second < first ? 1 : 0);
}

void UITimelineBubblesController::UpdateChildrenDrawOrder() const {
    std::vector<Ref<UITimelineBubble>> bubbles = _bubbleInstances.Values();
    // The nearest bubble gets index 0. Equal distances keep the map's order, so such bubbles do
    // not swap places from frame to frame: 5, 3, 5 gives the 3, then the first 5, then the second.
    std::ranges::stable_sort(bubbles, [this](const Ref<UITimelineBubble>& b1, const Ref<UITimelineBubble>& b2) {
        return CompareByDistanceToCam(b1, b2) < 0;
    });
    for (int i = 0; i < std::ssize(bubbles); ++i) {
        // Leaves the hierarchy untouched while the order is still right.
        if (bubbles[i]->GetTransform()->SiblingIndex() != i) {
            bubbles[i]->GetTransform()->SetSiblingIndex(i);
        }
    }
}
