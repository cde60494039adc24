#include "framework/ui/control/tooltips/ui_tooltip_controller.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/screen.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/rect_transform.h"
#include "framework/collections/pooling/object_pool_extensions.h"
#include "framework/core/dependency/services.h"
#include "framework/device/hardware/i_device_info.h"
#include "framework/ui/control/transitions/fade_animation.h"
#include "framework/ui/eventsystems/tq_standalone_input_module.h"

namespace Tessaro::GUIControl {

using namespace Velder;
using Dependency::Services;
using EventSystems::TQStandaloneInputModule;

void UITooltipController::Describe(TypeBuilder<UITooltipController>& type) {
    type.Field("AnimationTime", &UITooltipController::AnimationTime);
    type.Field("UsePooling", &UITooltipController::UsePooling);
    type.Field("ScreenBoundsDelta", &UITooltipController::ScreenBoundsDelta);
    type.Field("_ignoreDispatcherMask", &UITooltipController::_ignoreDispatcherMask);
}
VELDER_REGISTER(UITooltipController);

void UITooltipController::OnAwake() {
    _rectTransform = RectTransform::Of(Entity());
}

void UITooltipController::OnStart() {
    UIViewController::OnStart();
    AnimationTime = Services::Resolve<float>(ToolTipAnimationTime, DefaultAnimationTime);
    if (!AppearAnimationFactory) {
        AppearAnimation = Make<FadeAnimation>(AnimationTime, 0.f, 1.f);
    }
    if (!DisappearAnimationFactory) {
        DisappearAnimation = Make<FadeAnimation>(AnimationTime, 1.f, 0.f);
    }
    _screenBounds = ComputeScreenBounds();
    const Ref<TQStandaloneInputModule> module = Services::Resolve<TQStandaloneInputModule>();
    _eventSystem = module;
    if (module) {
        module->RegisterEventReceiver(EventTriggerType::PointerDown, Entity(), _ignoreDispatcherMask);
    }
}

void UITooltipController::OnDestroy() {
    if (const Ref<TQStandaloneInputModule> module = _eventSystem) {
        module->UnRegisterEventReceiver(EventTriggerType::PointerDown, Entity());
    }
    UIViewController::OnDestroy();
}

Rect UITooltipController::ComputeScreenBounds() const {
    const auto deviceInfo = DeviceInfo.Get();
    const Vector2 screen = deviceInfo ? deviceInfo->ScreenSize() : Screen::Size();
    // The margin narrows only the left and the bottom side.
    return {ScreenBoundsDelta.x, ScreenBoundsDelta.y, screen.x - ScreenBoundsDelta.x, screen.y - ScreenBoundsDelta.y};
}

void UITooltipController::OnPointerDown(PointerEventData&) {
    HideTooltip(false);
}

void UITooltipController::ShowTooltip(const Ref<VelderEntity>& prefab, const Ref<RectTransform>& triggerTransform,
                                      TQTooltipViewController::SpikePosition spikePosition, Vector3 offset,
                                      float timeToClose) {
    HideTooltip(true);
    if (!prefab) {
        return;
    }
    _currentTooltipGO = UsePooling ? Pooling::ObjectPoolExtensions::Spawn(prefab) : Velder::Instantiate(prefab);
    const Ref<TQTooltipViewController> tooltip = _currentTooltipGO->GetComponent<TQTooltipViewController>();
    if (!tooltip) {
        return;
    }
    tooltip->HideTimedCallback = {this, [this] { HideTooltip(false); }};
    tooltip->Init(_screenBounds, _rectTransform, triggerTransform, spikePosition, offset, timeToClose);
    tooltip->SetupAppearAnimation(AppearAnimationFactory, AppearAnimation);
    tooltip->Show();
}

void UITooltipController::HideTooltip(bool immediate) {
    if (!_currentTooltipGO) {
        return;
    }
    const Ref<VelderEntity> shown = std::exchange(_currentTooltipGO, nullptr);
    const Ref<TQTooltipViewController> tooltip = shown->GetComponent<TQTooltipViewController>();
    if (!tooltip) {
        return;
    }
    const bool onItsWay = !tooltip->IsStable();
    if (!onItsWay) {
        tooltip->SetupDisappearAnimation(DisappearAnimationFactory, DisappearAnimation);
    }
    tooltip->FinishHideCallback = {this, [this, shown] { Release(shown); }};
    if (onItsWay || immediate) {
        tooltip->HideImmediate(false);
    } else {
        tooltip->Hide();
    }
}

void UITooltipController::Release(const Ref<VelderEntity>& tooltip) const {
    if (UsePooling) {
        Pooling::ObjectPoolExtensions::Recycle(tooltip, true);
    } else {
        Destroy(tooltip);
    }
}

} // namespace Tessaro::GUIControl
