/*
 * Runs three small HUD controls that resolve a service at start, hold it weakly and turn it into a
 * Ref before use, so that a missing service means the work is skipped. The first follows the
 * command queue's sync state and asks it to send on a tap. The second pushes a settings view that
 * it creates once and keeps for later taps. The third pops the top of the screen stack.
 */
#include "game/meta/hud/hud_buttons.h"

#include "engine/core/reflection/type_builder.h"
#include "framework/backend/sync/i_command_queue.h"
#include "framework/core/dependency/services.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "framework/ui/control/views/ui_view_controller_factory.h"
#include "game/meta/audio/audio_manager.h"
#include "game/meta/economy/popups/settings_controller.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/map/buildings/buildings_core_manager.h"
#include "game/meta/map/map_core_manager.h"

using namespace Velder;
using Tessaro::Dependency::Services;
using Tessaro::GUIControl::UIStackController;
using Tessaro::GUIControl::UIViewControllerFactory;
using Tessaro::ServerSync::ICommandQueue;

namespace {

constexpr const char* kSettingsTemplate = "GUI_Settings";

} // namespace

void HUDSyncIndicator::Describe(TypeBuilder<HUDSyncIndicator>& type) {}
VELDER_REGISTER(HUDSyncIndicator);

void HUDSyncIndicator::Start() {
    const Ref<ICommandQueue> queue = Services::Resolve<ICommandQueue>({}, nullptr);
    _commandQueue = queue;
    if (queue) {
        queue->SyncChange.Add(this, &HUDSyncIndicator::OnSyncChange);
    }
    // Hidden until the first SyncChange, whose handler reads Synced() and may show the entity
    // again. The queue's present state is not read here.
    Entity()->SetActive(false);
}

void HUDSyncIndicator::OnDestroy() {
    if (const Ref<ICommandQueue> queue = _commandQueue) {
        queue->SyncChange.Remove(this, &HUDSyncIndicator::OnSyncChange);
    }
}

void HUDSyncIndicator::OnSyncChange() {
    if (const Ref<ICommandQueue> queue = _commandQueue) {
        Entity()->SetActive(!queue->Synced());
    }
}

void HUDSyncIndicator::OnPointerUp(PointerEventData&) {
    if (const Ref<ICommandQueue> queue = _commandQueue) {
        queue->Send();
    }
}

void HUDSettingsButton::Describe(TypeBuilder<HUDSettingsButton>& type) {
    type.Method("OnClick", &HUDSettingsButton::OnClick);
}
VELDER_REGISTER(HUDSettingsButton);

void HUDSettingsButton::OnStarted() {
    ZarnButton::OnStarted();
    _stackController = Services::Resolve<UIStackController>({}, nullptr);
}

void HUDSettingsButton::OnClick() {
    const Ref<PlayerManager> hub = _playerManager;
    const Ref<UIStackController> stack = _stackController;
    if (hub) {
        hub->DeselectMapBuilding();
    }
    // The stack is asked by type, not by instance, so a view must have been made before the
    // question makes sense; on the first tap the test is skipped.
    if (!stack || (_settings && stack->IsStacked(_settings->GetType()))) {
        // Settings already on the stack would be pushed twice, and closing them once would leave the HUD hidden.
        return;
    }
    if (!_settings) {
        _settings = UIViewControllerFactory::CreateFromResource(kSettingsTemplate).As<SettingsController>();
        if (!_settings) {
            return;
        }
        _settings->SetParent(stack->GetTransform());
        // The view has to outlive its closing so that the next tap can push the same one.
        // OnDestroyed takes this back.
        _settings->KeptWhenClosed = true;
        if (hub && hub->AudioManager) {
            hub->AudioManager->PlaySound("btn_settings");
        }
    }
    stack->Push(_settings, true);
}

void HUDSettingsButton::OnDestroyed() {
    const Ref<SettingsController> settings = _settings;
    if (!settings) {
        return;
    }
    // With the flag cleared, settings that are still open are no longer held for a later tap that
    // cannot come.
    settings->KeptWhenClosed = false;
    // Settings that still show go when they close; hidden ones have nothing more to wait for.
    const Ref<UIStackController> stack = _stackController;
    // A missing stack counts as not stacked, so the view is destroyed here then too.
    if (!stack || !stack->IsStacked(settings->GetType())) {
        Destroy(settings->Entity());
    }
}

void HUDCloseButton::Describe(TypeBuilder<HUDCloseButton>& type) {
    type.Method("OnClick", &HUDCloseButton::OnClick);
}
VELDER_REGISTER(HUDCloseButton);

void HUDCloseButton::Start() {
    _stackController = Services::Resolve<UIStackController>({}, nullptr);
}

void HUDCloseButton::OnClick() {
    if (const Ref<UIStackController> stack = _stackController) {
        stack->PopImmediate();
    }
}
