/*
 * Finds the testable input module of the current event system and turns UI entities into simulated
 * clicks on it. Awake builds the layer mask, and Update retries the search until a module turns
 * up, after which the subclass hook runs each frame. GetUIClickableElements filters by that mask,
 * while ClickOnUIVelderEntity projects an entity to screen coordinates and queues a press there.
 */
#include "framework/ui/testingbot/base_testing_bot.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/events/event_handlers.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "framework/collections/extensions/velder_entity_extension.h"
#include "framework/ui/control/layers/ui_layers_controller.h"
#include "framework/ui/testingbot/mouse_action_extensions.h"
#include "framework/ui/testingbot/testable_action_standalone_input_module.h"

namespace Tessaro::TestingBot {

using namespace Velder;

constexpr float ClickDuration = 0.1f;

VELDER_REGISTER(BaseTestingBot);

void BaseTestingBot::Awake() {
    RefreshInputModule();
    InitGuiMask();
    // The module search and the mask come first, so the subclass hook may use both. A module found
    // by then has already raised InputModuleChanged, so the hook should read InputModule() as
    // well.
    OnAwake();
}

void BaseTestingBot::Update() {
    RefreshInputModule();
    if (_inputModule) {
        OnUpdate();
    }
}

void BaseTestingBot::RefreshInputModule() {
    if (_inputModule) {
        return;
    }
    const Ref<EventSystem> system = EventSystem::Current();
    if (!system) {
        return;
    }
    _inputModule = system->Entity()->GetComponent<TestableActionStandaloneInputModule>();
    if (_inputModule) {
        InputModuleChanged.Raise(_inputModule);
    }
}

void BaseTestingBot::InitGuiMask() {
    for (const char* name : GUIControl::UILayersController::LayerNames) {
        // An unknown name is layer -1, which wraps around to the last bit.
        const int layer = Layers::NameToLayer(name);
        // The unsigned cast matters: -1 % 32 stays -1 as an int, which is no valid shift, but
        // gives 31 here.
        _guiMask.bits |= static_cast<int>(1u << (static_cast<unsigned>(layer) % 32));
    }
}

std::vector<Ref<VelderEntity>> BaseTestingBot::GetUIClickableElements() const {
    std::vector<Ref<VelderEntity>> clickable;
    for (const Ref<Component>& component : FindObjectsOfType<Component>()) {
        // The cast goes sideways, from the component to an interface it may also implement, so it
        // has to be checked at run time.
        if (dynamic_cast<IPointerClickHandler*>(component.Get()) && _guiMask.Contains(component->Entity()->Layer())) {
            clickable.push_back(component->Entity());
        }
    }
    return clickable;
}

Vector3 BaseTestingBot::GetUIVelderEntityPosition(const Ref<VelderEntity>& go) const {
    if (const auto rect = go->GetTransform().As<RectTransform>()) {
        return rect->WorldCenter();
    }
    return go->GetTransform()->Position();
}

void BaseTestingBot::ClickOnUIVelderEntity(const Ref<VelderEntity>& go) {
    const Ref<Canvas> canvas = Base::VelderEntityExtension::GetObjectOfTypeRecursiveUp<Canvas>(go);
    if (!canvas || !_inputModule) {
        return;
    }
    const Vector2 point =
        RectTransformUtility::WorldToScreenPoint(canvas->WorldCamera(), GetUIVelderEntityPosition(go));
    MouseActionExtensions::SimulateDrag(_inputModule, point, point, ClickDuration);
}

} // namespace Tessaro::TestingBot
