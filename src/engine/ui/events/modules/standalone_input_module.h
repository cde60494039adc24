#pragma once

#include "engine/ui/events/modules/pointer_input_module.h"

namespace Velder {

/// The standard input module: press, click, drag, drop and scroll from fingers or the mouse, and move, submit and
/// cancel from the keys to the selected entity.
class StandaloneInputModule : public PointerInputModule {
public:
    static void Describe(TypeBuilder<StandaloneInputModule>& type);

    void Process() override;
    void UpdateModule() override;
    bool IsModuleSupported() const override;
    bool ShouldActivateModule() const override;
    void ActivateModule() override;
    void DeactivateModule() override;

    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    std::string submitButton = "Submit";
    std::string cancelButton = "Cancel";
    /// Move events while a key is held, after the first repeat.
    float inputActionsPerSecond = 10;
    float repeatDelay = 0.5f;
    bool forceModuleActive = false;

protected:
    /// An entity that also gets each event that this class sends, right after its target and even when there is none.
    /// That leaves out begin drag, drag, and the enter and exit of a pointer that moves.
    virtual Ref<VelderEntity> MirrorTarget() const { return nullptr; }
    /// What was under the mouse when it was last processed.
    const Weak<VelderEntity>& EntityUnderMouse() const { return _entityUnderMouse; }

    /// These three say whether the event was used.
    bool SendUpdateEventToSelectedObject();
    bool SendMoveEventToSelectedObject();
    bool SendSubmitEventToSelectedObject();

    /// Says whether there was any touch.
    bool ProcessTouchEvents();
    void ProcessTouchPress(PointerEventData& pointer, bool pressed, bool released);
    void ProcessMouseEvent(int id = 0);
    void ProcessMousePress(const MouseButtonEventData& button);

private:
    template <class Data, class Event>
    void Send(const Ref<VelderEntity>& target, Data& data, Event event);
    void Press(PointerEventData& pointer);
    void Release(PointerEventData& pointer);
    Vector2 RawMoveVector() const;

    float _previousActionTime = 0;
    Vector2 _lastMoveVector;
    int _consecutiveMoveCount = 0;
    Vector2 _lastMousePosition;
    Vector2 _mousePosition;
    Weak<VelderEntity> _entityUnderMouse;
};

} // namespace Velder
