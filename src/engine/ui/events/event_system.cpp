#include "engine/ui/events/event_system.h"

#include "engine/core/application.h"
#include "engine/core/borrowed_room.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/sort_in_place.h"
#include "engine/ui/events/execute_events.h"
#include "engine/ui/events/modules/base_input_module.h"
#include "engine/ui/events/raycasters/base_raycaster.h"

#include <algorithm>
#include <tuple>

namespace Velder {

namespace {

/// The current one comes first.
std::vector<Weak<EventSystem>>& EnabledSystems() {
    static std::vector<Weak<EventSystem>> systems;
    return systems;
}

/// Greater is further in front.
auto Frontness(const RaycastResult& result) {
    const float cameraDepth = result.raycaster ? result.raycaster->Depth() : -Maths::Infinity;
    const std::optional<int> canvas = result.raycaster ? result.raycaster->CanvasDrawIndex() : std::nullopt;
    return std::tuple(cameraDepth, canvas.has_value(), result.sortingLayer, result.sortingOrder, -result.distance,
                      canvas, result.depth);
}

} // namespace

void EventSystem::Describe(TypeBuilder<EventSystem>& type) {
    type.Field("firstSelected", &EventSystem::firstSelected);
    type.Field("sendNavigationEvents", &EventSystem::sendNavigationEvents);
    type.Field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
}
VELDER_REGISTER(EventSystem);

Ref<EventSystem> EventSystem::Current() {
    return EnabledSystems().empty() ? nullptr : EnabledSystems().front();
}

void EventSystem::SetCurrent(const Ref<EventSystem>& system) {
    std::ranges::stable_partition(EnabledSystems(), [&](const Weak<EventSystem>& each) { return each == system; });
}

bool EventSystem::IsFocused() const {
    return Application::IsFocused();
}

Ref<VelderEntity> EventSystem::CurrentSelected() const {
    return _selected ? _selected : nullptr;
}

void EventSystem::SetSelected(const Ref<VelderEntity>& entity) {
    SetSelected(entity, *Make<BaseEventData>(this));
}

void EventSystem::SetSelected(const Ref<VelderEntity>& entity, BaseEventData& cause) {
    if (_selecting || entity == CurrentSelected()) {
        return;
    }
    _selecting = true;
    ExecuteEvents::Execute(_selected, cause, &IDeselectHandler::OnDeselect);
    _selected = entity;
    ExecuteEvents::Execute(_selected, cause, &ISelectHandler::OnSelect);
    _selecting = false;
}

void EventSystem::RaycastAll(const PointerEventData& pointer, std::vector<RaycastResult>& results) const {
    results.clear();
    static std::vector<BaseRaycaster*> room;
    BorrowedRoom raycasters(room);
    raycasters->assign(BaseRaycaster::Enabled().begin(), BaseRaycaster::Enabled().end());
    for (BaseRaycaster* raycaster : *raycasters) {
        raycaster->Raycast(pointer, results);
    }
    // A key asks the raycaster for its camera and canvas, so each is worked out once rather than at every comparison.
    using Keyed = std::pair<decltype(Frontness(results.front())), RaycastResult>;
    static std::vector<Keyed> keyedRoom;
    BorrowedRoom keyed(keyedRoom);
    for (const RaycastResult& result : results) {
        keyed->emplace_back(Frontness(result), result);
    }
    StableSortInPlace(*keyed, std::greater(), &Keyed::first);
    for (std::size_t place = 0; place < results.size(); ++place) {
        results[place] = (*keyed)[place].second;
    }
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) {
    PointerEventData pointer(this);
    pointer.position = screenPosition;
    std::vector<RaycastResult> results;
    RaycastAll(pointer, results);
    return results;
}

bool EventSystem::IsPointerOverEntity(int pointerId) const {
    return _currentModule && _currentModule->IsPointerOverEntity(pointerId);
}

void EventSystem::OnEnable() {
    EnabledSystems().emplace_back(this);
}

void EventSystem::OnDisable() {
    ChangeModule(nullptr);
    std::erase(EnabledSystems(), this);
}

void EventSystem::Update() {
    if (Current() != this) {
        return;
    }
    BorrowedRoom modules(_modules);
    for (Component* component : Entity()->Components()) {
        if (auto* module = dynamic_cast<BaseInputModule*>(component); module && module->IsActiveAndEnabled()) {
            modules->emplace_back(module);
        }
    }
    for (const Ref<BaseInputModule>& module : *modules) {
        module->UpdateModule();
    }
    ChooseModule(*modules);
    if (_currentModule) {
        _currentModule->Process();
    }
}

void EventSystem::ChooseModule(const std::vector<Ref<BaseInputModule>>& modules) {
    Ref<BaseInputModule> choice = _currentModule && _currentModule->IsActiveAndEnabled() ? _currentModule : nullptr;
    for (const Ref<BaseInputModule>& module : modules) {
        if (!module->IsModuleSupported()) {
            continue;
        }
        if (module->ShouldActivateModule()) {
            choice = module;
            break;
        }
        if (!choice) {
            choice = module;
        }
    }
    ChangeModule(choice);
}

void EventSystem::ChangeModule(const Ref<BaseInputModule>& module) {
    if (module == _currentModule) {
        return;
    }
    if (const Ref<BaseInputModule> previous = std::exchange(_currentModule, module)) {
        previous->DeactivateModule();
    }
    if (module) {
        module->ActivateModule();
    }
}

} // namespace Velder
