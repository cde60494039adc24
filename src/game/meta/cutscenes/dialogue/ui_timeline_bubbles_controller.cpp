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
#include "game/meta/cutscenes/pool/scene_object_pool.h"

#include <algorithm>

using namespace Velder;
using namespace Tessaro::GUIControl;
using Pool = ObjectPool::ObjectPool;

void UITimelineBubblesController::Describe(TypeBuilder<UITimelineBubblesController>& type) {
    type.Field("_bubblePrefab", &UITimelineBubblesController::_bubblePrefab);
}
VELDER_REGISTER(UITimelineBubblesController);

void UITimelineBubblesController::Awake() {
    Pool::CreatePool(_bubblePrefab->Entity(), kMaxBubbles);
    const Ref<UILayersController> layers =
        Tessaro::Dependency::Services::Resolve<UIStackController>()->LayersController();
    const int layer = Layers::NameToLayer(UILayersController::LayerNames[kFirstLevelGUILayer]);
    Entity()->SetLayerRecursively(layer);
    GetComponent<Canvas>()->SetWorldCamera(layers->GetCameraDataByLayer(layer)->Camera->GetComponent<Camera>());
}

Ref<UITimelineBubble> UITimelineBubblesController::ShowBubble(const Ref<Transform>& target, Vector3 offset,
                                                              float duration, const std::string& text,
                                                              const std::string& track) {
    Ref<UITimelineBubble>& bubble = _bubbleInstances[target->Name()];
    if (!bubble) {
        bubble = Pool::Spawn(_bubblePrefab->Entity(), GetTransform())->GetComponent<UITimelineBubble>();
        bubble->GetTransform()->SetLocalScale(Vector3::One);
        bubble->Entity()->SetLayerRecursively(Entity()->Layer());
    }
    bubble->Setup(target, duration, offset, text, track);
    UpdateBubble(*bubble);
    return bubble;
}

void UITimelineBubblesController::ClearBubbles() {
    ClearFilteredBubbles([](const UITimelineBubble&) { return true; });
}

void UITimelineBubblesController::ClearFilteredBubbles(const Delegate<bool(const UITimelineBubble&)>& predicate) {
    for (const std::string& key : _bubbleInstances.Keys()) {
        if (const Ref<UITimelineBubble> bubble = _bubbleInstances.At(key); predicate(*bubble)) {
            _bubbleInstances.Remove(key);
            Pool::Recycle(bubble->Entity());
        }
    }
}

void UITimelineBubblesController::LateUpdate() {
    if (_bubbleInstances.empty()) {
        return;
    }
    if (const Ref<TimelineController> player = CutsceneStage::Player(); player && !player->IsPaused()) {
        for (const auto& [key, bubble] : _bubbleInstances) {
            bubble->UpdateTimer();
        }
    }
    ClearFilteredBubbles([](const UITimelineBubble& bubble) { return bubble.HasExpired(); });
    for (const auto& [key, bubble] : _bubbleInstances) {
        UpdateBubble(*bubble);
    }
    UpdateChildrenDrawOrder();
}

void UITimelineBubblesController::UpdateBubble(UITimelineBubble& bubble) const {
    const Ref<Camera> camera = Camera::Main();
    const Vector2 middle =
        camera->WorldToViewportPoint(Vector3::Lerp(bubble.target->Position(), bubble.OffsetTargetPosition(), 0.5f))
            .XY();
    bubble.Entity()->SetActive(bubble.target->Entity()->IsActiveInHierarchy() && Rect{0, 0, 1, 1}.Contains(middle));

    const Rect& area = GetComponent<RectTransform>()->GetRect();
    bubble.GetTransform()->SetLocalPosition(
        area.Min() + area.Size() * camera->WorldToViewportPoint(bubble.OffsetTargetPosition()).XY());
}

void UITimelineBubblesController::UpdateChildrenDrawOrder() const {
    const Vector3 eye = Camera::Main()->GetTransform()->Position();
    std::vector<Ref<UITimelineBubble>> bubbles = _bubbleInstances.Values();
    std::ranges::stable_sort(bubbles, {}, [eye](const Ref<UITimelineBubble>& bubble) {
        return Vector3::Distance(eye, bubble->GetTransform()->Position());
    });
    for (int i = 0; i < std::ssize(bubbles); ++i) {
        if (bubbles[i]->GetTransform()->SiblingIndex() != i) {
            bubbles[i]->GetTransform()->SetSiblingIndex(i);
        }
    }
}
