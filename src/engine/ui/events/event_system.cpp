#include "engine/ui/events/event_system.h"

#include "engine/core/application.h"
#include "engine/core/borrowed_room.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/sort_in_place.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/events/execute_events.h"
#include "engine/ui/events/modules/base_input_module.h"
#include "engine/ui/events/raycasters/base_raycaster.h"
#include "engine/ui/graphics/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

#include <algorithm>
#include <functional>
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

/// Front-most first, in the engine's order: no result of a raycaster can come before one of a raycaster of greater
/// depth, so a query that needs only the front stops at the first depth that finds anything.
void SortFrontFirst(std::vector<RaycastResult>& results) {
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

using DepthAndRaycaster = std::pair<float, BaseRaycaster*>;

/// The enabled raycasters in the order of their depths, and what those depths came from. A pointer is cast in every
/// frame, often more than once, and asking each raycaster for its camera takes a search through its entity's
/// components and canvases at each cast: the order is kept until a raycaster is enabled or disabled, the hierarchy's
/// structure changes, a canvas is given another camera or render mode, the main camera changes, or a camera that a
/// raycaster sees through goes or takes another depth.
class RaycasterOrder {
public:
    const std::vector<DepthAndRaycaster>& FrontFirst() {
        if (!IsCurrent()) {
            Sort();
        }
        return _sorted;
    }

private:
    bool IsCurrent() const {
        if (_raycasters != BaseRaycaster::EnabledVersion() || _structure != Transform::StructureVersion() ||
            _canvases != Canvas::CameraSettingsVersion() || Ref<Camera>(_main) != Camera::Main()) {
            return false;
        }
        return std::ranges::all_of(_cameras, [](const auto& seen) {
            const Ref<Camera> camera = seen.first;
            return camera && camera->depth == seen.second;
        });
    }

    void Sort() {
        _raycasters = BaseRaycaster::EnabledVersion();
        _structure = Transform::StructureVersion();
        _canvases = Canvas::CameraSettingsVersion();
        _main = Camera::Main();
        _sorted.clear();
        _cameras.clear();
        for (BaseRaycaster* raycaster : BaseRaycaster::Enabled()) {
            _sorted.emplace_back(raycaster->Depth(), raycaster);
            if (const Ref<Camera> camera = raycaster->EventCamera()) {
                _cameras.emplace_back(camera, camera->depth);
            }
        }
        StableSortInPlace(_sorted, std::greater(), &DepthAndRaycaster::first);
    }

    std::uint64_t _raycasters = 0;
    std::uint64_t _structure = 0;
    std::uint64_t _canvases = 0;
    Weak<Camera> _main;
    std::vector<DepthAndRaycaster> _sorted;
    std::vector<std::pair<Weak<Camera>, float>> _cameras;
};

/// The enabled raycasters, those of the greatest depth first and, among equals, in the order that they were enabled.
/// A copy, since a raycaster may enable or disable others while it casts.
void RaycastersFrontFirst(std::vector<DepthAndRaycaster>& raycasters) {
    static RaycasterOrder order;
    const std::vector<DepthAndRaycaster>& sorted = order.FrontFirst();
    raycasters.assign(sorted.begin(), sorted.end());
}

/// Casts the raycasters of one depth, from `group` on, and returns where the next depth begins.
std::vector<DepthAndRaycaster>::iterator CastOneDepth(std::vector<DepthAndRaycaster>::iterator group,
                                                      std::vector<DepthAndRaycaster>::iterator end,
                                                      const PointerEventData& pointer,
                                                      std::vector<RaycastResult>& results) {
    const float depth = group->first;
    do {
        group->second->Raycast(pointer, results);
        ++group;
    } while (group != end && group->first == depth);
    return group;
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
    // The others keep their order. Called twice a frame by the world's event system, so nothing is allocated.
    std::vector<Weak<EventSystem>>& systems = EnabledSystems();
    if (const auto found = std::ranges::find_if(systems, [&](const Weak<EventSystem>& each) { return each == system; });
        found != systems.end()) {
        std::rotate(systems.begin(), found, std::next(found));
    }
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
    SortFrontFirst(results);
}

void EventSystem::RaycastFront(const PointerEventData& pointer, std::vector<RaycastResult>& results) const {
    results.clear();
    static std::vector<DepthAndRaycaster> room;
    BorrowedRoom raycasters(room);
    RaycastersFrontFirst(*raycasters);
    const auto hitsAnEntity = [](const RaycastResult& result) { return bool(result.entity); };
    for (auto group = raycasters->begin(); group != raycasters->end() && !std::ranges::any_of(results, hitsAnEntity);) {
        group = CastOneDepth(group, raycasters->end(), pointer, results);
    }
    SortFrontFirst(results);
}

bool EventSystem::AnyRaycast(const PointerEventData& pointer,
                             const std::function<bool(const RaycastResult&)>& test) const {
    static std::vector<DepthAndRaycaster> room;
    BorrowedRoom raycasters(room);
    RaycastersFrontFirst(*raycasters);
    static std::vector<RaycastResult> resultsRoom;
    BorrowedRoom results(resultsRoom);
    for (auto group = raycasters->begin(); group != raycasters->end();) {
        group = CastOneDepth(group, raycasters->end(), pointer, *results);
        if (std::ranges::any_of(*results, test)) {
            return true;
        }
        results->clear();
    }
    return false;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) {
    return CastAt(screenPosition, &EventSystem::RaycastAll);
}

std::vector<RaycastResult> EventSystem::RaycastFront(Vector2 screenPosition) {
    return CastAt(screenPosition, &EventSystem::RaycastFront);
}

std::vector<RaycastResult> EventSystem::CastAt(Vector2 screenPosition, Cast cast) {
    PointerEventData pointer(this);
    pointer.position = screenPosition;
    std::vector<RaycastResult> results;
    (this->*cast)(pointer, results);
    return results;
}

bool EventSystem::IsPointerOverEntity(int pointerId) const {
    return _currentModule && _currentModule->IsPointerOverEntity(pointerId);
}

void EventSystem::HoldPresses(Rect area, float seconds) {
    const float now = Time::UnscaledNow();
    std::erase_if(_holds, [now](const Hold& hold) { return hold.until <= now; });
    _holds.push_back({area, now + seconds, BaseRaycaster::EnabledVersion()});
}

void EventSystem::HoldPresses(const RectTransform& closed, float seconds) {
    Rect area = RectTransformUtility::ScreenRect(closed);
    // A close button often stands out over its frame's corner. A part that shows nothing and takes no tap, such as
    // the room that a window keeps free beside it, leaves the presses there alone.
    for (const Ref<RectTransform>& part : closed.Entity()->GetComponentsInChildren<RectTransform>()) {
        if (part->GetComponent<Graphic>()) {
            area = area.Union(RectTransformUtility::ScreenRect(*part));
        }
    }
    HoldPresses(area, seconds);
}

void EventSystem::HoldPressesOver(const RectTransform& closed, float seconds) {
    if (const Ref<EventSystem> system = Current()) {
        system->HoldPresses(closed, seconds);
    }
}

bool EventSystem::HoldsPress(const PointerEventData& pointer) const {
    const float now = Time::UnscaledNow();
    const Ref<BaseRaycaster> raycaster =
        pointer.pointerCurrentRaycast.raycaster ? pointer.pointerCurrentRaycast.raycaster : nullptr;
    return std::ranges::any_of(_holds, [&](const Hold& hold) {
        return now < hold.until &&
               (hold.area.Contains(pointer.position) || (raycaster && raycaster->EnabledAt() > hold.raycasters));
    });
}

bool EventSystem::HoldsPressAt(Vector2 position) const {
    const float now = Time::UnscaledNow();
    return std::ranges::any_of(_holds,
                               [&](const Hold& hold) { return now < hold.until && hold.area.Contains(position); });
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
    for (const Weak<BaseInputModule>& module : InputModules()) {
        if (module && module->IsActiveAndEnabled()) {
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

const std::vector<Weak<BaseInputModule>>& EventSystem::InputModules() const {
    // Asked in every frame: the modules beside it are looked for again only once the hierarchy's structure, which
    // counts every component added or taken away, has changed.
    return _inputModules.Get([&] {
        const std::vector<Ref<BaseInputModule>> found = GetComponents<BaseInputModule>();
        return std::vector<Weak<BaseInputModule>>(found.begin(), found.end());
    });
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
