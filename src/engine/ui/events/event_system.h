#pragma once

#include "engine/core/maths/geometry.h"
#include "engine/scene/kept_search.h"
#include "engine/scene/velder_behaviour.h"
#include "engine/ui/events/event_data.h"

#include <cstdint>
#include <functional>

namespace Velder {

class BaseInputModule;
class RectTransform;

/// Lets one of the input modules on its entity turn input into events, and keeps the selection.
/// Only the current event system does so; another can take a turn by making itself current around `Update`.
class EventSystem : public VelderBehaviour {
public:
    static void Describe(TypeBuilder<EventSystem>& type);

    /// Among the enabled ones: the last made current, or else the first enabled.
    static Ref<EventSystem> Current();
    static void SetCurrent(const Ref<EventSystem>& system);

    Ref<BaseInputModule> CurrentInputModule() const { return _currentModule; }
    bool IsFocused() const;

    Ref<VelderEntity> CurrentSelected() const;
    /// Sends deselect and select. It does nothing from inside their handlers.
    void SetSelected(const Ref<VelderEntity>& entity);
    void SetSelected(const Ref<VelderEntity>& entity, BaseEventData& cause);

    /// Fills `results` with what every enabled raycaster finds at the pointer's position, the front-most first.
    void RaycastAll(const PointerEventData& pointer, std::vector<RaycastResult>& results) const;
    std::vector<RaycastResult> RaycastAll(Vector2 screenPosition);
    /// As `RaycastAll` up to the front-most result that names an entity, and the same in that and all before it;
    /// raycasters behind it that could find only what comes after it are not asked.
    void RaycastFront(const PointerEventData& pointer, std::vector<RaycastResult>& results) const;
    std::vector<RaycastResult> RaycastFront(Vector2 screenPosition);
    /// Whether any of the results of `RaycastAll` passes the test, the raycasters asked from the front and no further
    /// than the first one that finds such a result.
    bool AnyRaycast(const PointerEventData& pointer, const std::function<bool(const RaycastResult&)>& test) const;
    /// As of the last input processed. The default is the left mouse button; a finger goes by its id.
    bool IsPointerOverEntity(int pointerId = -1) const;

    /// Presses closer together than this make a double tap.
    static constexpr float kDoubleTapSeconds = 0.3f;
    /// How long `HoldPresses` holds unless told: from the first tap's release, the second press of a double tap that
    /// a slow finger makes, with a frame of a slow device to spare.
    static constexpr float kDoubleTapHoldSeconds = 0.4f;
    /// A tap has just closed what stood over `area` of the screen, in pixels. For the next `seconds` of the unscaled
    /// clock a press that lands there, or on what a raycaster enabled since finds, reaches no entity: it is the rest
    /// of the double tap, and would land on what stood under the closed thing or came up in its place. A press
    /// elsewhere goes where it lands.
    void HoldPresses(Rect area, float seconds = kDoubleTapHoldSeconds);
    /// Over where `closed` and all that is active under it and shows or takes taps stand on the screen now.
    void HoldPresses(const RectTransform& closed, float seconds = kDoubleTapHoldSeconds);
    /// The current event system's `HoldPresses` over `closed`, where there is one.
    static void HoldPressesOver(const RectTransform& closed, float seconds = kDoubleTapHoldSeconds);
    /// Whether a press that `pointer` begins now is held, by where it is and what it is over.
    bool HoldsPress(const PointerEventData& pointer) const;
    /// Whether a press that begins now at that point of the screen, in pixels, is held by where it lands: for what
    /// reads the pointer itself rather than through the event system.
    bool HoldsPressAt(Vector2 position) const;

    Ref<VelderEntity> firstSelected;
    bool sendNavigationEvents = true;
    int pixelDragThreshold = 10;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    using Cast = void (EventSystem::*)(const PointerEventData&, std::vector<RaycastResult>&) const;

    /// A cast of a pointer made for the purpose at that position.
    std::vector<RaycastResult> CastAt(Vector2 screenPosition, Cast cast);
    /// The input modules on its entity, enabled or not.
    const std::vector<Weak<BaseInputModule>>& InputModules() const;
    void ChooseModule(const std::vector<Ref<BaseInputModule>>& modules);
    void ChangeModule(const Ref<BaseInputModule>& module);

    /// Where presses are held, until when on the unscaled clock, and the raycasters' enabled version when it began.
    struct Hold {
        Rect area;
        float until = 0;
        std::uint64_t raycasters = 0;
    };

    Weak<BaseInputModule> _currentModule;
    Weak<VelderEntity> _selected;
    bool _selecting = false;
    std::vector<Hold> _holds;
    std::vector<Ref<BaseInputModule>> _modules;
    mutable KeptSearch<std::vector<Weak<BaseInputModule>>> _inputModules;
};

} // namespace Velder
