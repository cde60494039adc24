/*
 * Sets up a resource bar's canvases on waking and tells a running level when the bar appears and
 * goes. OnEnable and OnDisable form a pair around the level's MakeWayForResourceBar and
 * ResourceBarGone, while the remaining methods pass straight through to HUDPlayerResources.
 */
#include "game/meta/hud/resources/resource_top_bar_component.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/ui/canvas/canvas.h"
#include "framework/core/dependency/services.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/match3/hud/ui_assistant.h"
#include "game/meta/hud/hud_camera.h"
#include "game/meta/hud/resources/hud_player_resources.h"

using namespace Velder;
using Tessaro::Dependency::Services;
using Tessaro::GUIControl::UIStackController;

void ResourceTopBarComponent::Describe(TypeBuilder<ResourceTopBarComponent>& type) {
    type.Field("_resourceCanvas", &ResourceTopBarComponent::_resourceCanvas);
    type.Field("_parentCanvas", &ResourceTopBarComponent::_parentCanvas);
    type.Field("CoinsResource", &ResourceTopBarComponent::CoinsResource);
    type.Field("CoinRotating", &ResourceTopBarComponent::CoinRotating);
    type.Field("StarsResource", &ResourceTopBarComponent::StarsResource);
    type.Field("HUDPlayerResources", &ResourceTopBarComponent::HUDPlayerResources);
}
VELDER_REGISTER(ResourceTopBarComponent);

void ResourceTopBarComponent::Awake() {
    const Ref<UIStackController> stack = Services::Resolve<UIStackController>({}, nullptr);
    if (_parentCanvas) {
        // With no HUD camera found, the canvas keeps the camera it has, but its sorting layer is
        // still set.
        if (const Ref<Camera> camera = HUDCamera::Find(stack)) {
            _parentCanvas->SetWorldCamera(camera);
        }
        _parentCanvas->SetSortingLayerName(kLayerDefault);
    }
    if (_resourceCanvas) {
        _resourceCanvas->SetSortingLayerName(kLayerDefault);
    }
}

void ResourceTopBarComponent::OnEnable() {
    // Outside a level `main` is empty, and a level that has not woken yet is not called.
    if (const Ref<UIAssistant> level = UIAssistant::main; level && level->HasWoken()) {
        level->MakeWayForResourceBar();
    }
}

void ResourceTopBarComponent::OnDisable() {
    // The level is looked up afresh, since the one that made way may have gone while the bar was
    // showing.
    if (const Ref<UIAssistant> level = UIAssistant::main; level && level->HasWoken()) {
        level->ResourceBarGone();
    }
}

void ResourceTopBarComponent::DisableButtons() {
    // HUDPlayerResources must be assigned on the prefab: this method and the three below use it
    // unchecked.
    HUDPlayerResources->DisableButtons();
}

void ResourceTopBarComponent::ShowOnlyGold() {
    HUDPlayerResources->ShowOnlyGoldResource();
}

void ResourceTopBarComponent::ShowOnlyFood() {
    HUDPlayerResources->ShowOnlyFoodResource();
}

void ResourceTopBarComponent::HideFood() {
    HUDPlayerResources->HideFoodResource();
}
