/*
 * Feeds queued mouse actions to the UI's input handling in place of the real pointer.
 * SimulateMouseAction queues an action and subscribes to it; Process takes one action at a time,
 * advances it and then runs the base class, with the override here supplying the mouse state. The
 * action's own events set the flag that tells Process when to let go of it, and the real mouse is
 * read again whenever no action is current.
 */
#include "framework/ui/testingbot/testable_action_standalone_input_module.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "framework/ui/testingbot/mouse_action_extensions.h"

namespace Tessaro::TestingBot {

using namespace Velder;

VELDER_REGISTER(TestableActionStandaloneInputModule);

FramePressState TestableActionStandaloneInputModule::GetFramePressStateByMouseAction(const Ref<IMouseAction>& action,
                                                                                     bool lastClicked) {
    const bool clicked = action->Clicked();
    if (clicked && !lastClicked) {
        return FramePressState::Pressed;
    }
    if (!clicked && lastClicked) {
        return FramePressState::Released;
    }
    return FramePressState::NotChanged;
}

void TestableActionStandaloneInputModule::SimulateMouseAction(const Ref<IMouseAction>& mouseAction) {
    _pendingMouseActions.push_back(mouseAction);
    mouseAction->AddStarted({this, &TestableActionStandaloneInputModule::OnMouseActionStarted});
    mouseAction->AddFinished({this, &TestableActionStandaloneInputModule::OnMouseActionFinished});
    // Raised last, so a listener already finds the action counted in PendingMouseActions.
    MouseActionEnqueued.Raise(mouseAction);
}

void TestableActionStandaloneInputModule::OnMouseActionStarted(const Ref<IMouseAction>& action) {
    // The flag is still set from the previous action. This runs inside the new action's first
    // Update, so without the reset Process would drop that action in the same frame.
    _currentMouseActionFinished = false;
    MouseActionStarted.Raise(action);
}

void TestableActionStandaloneInputModule::OnMouseActionFinished(const Ref<IMouseAction>& action) {
    _currentMouseActionFinished = true;
    action->RemoveStarted({this, &TestableActionStandaloneInputModule::OnMouseActionStarted});
    action->RemoveFinished({this, &TestableActionStandaloneInputModule::OnMouseActionFinished});
    MouseActionFinished.Raise(action);
}

void TestableActionStandaloneInputModule::Process() {
    GetPointerData(kMouseLeftId, true);
    if (_currentMouseAction) {
        _currentMouseAction->Update(Time::UnscaledDeltaTime());
    } else if (!_pendingMouseActions.empty()) {
        _currentMouseAction = _pendingMouseActions.front();
        _pendingMouseActions.pop_front();
        _currentMouseAction->Update(Time::UnscaledDeltaTime());
    }
    // Runs after the action has advanced, so the state built for this frame carries the new
    // position and button.
    TQStandaloneInputModule::Process();
    // Let go only after the base class has run, since the finishing frame still has to report the
    // release.
    if (_currentMouseAction && _currentMouseActionFinished) {
        _currentMouseAction = nullptr;
    }
}

MouseState TestableActionStandaloneInputModule::GetMousePointerEventData(int id) {
    if (!_currentMouseAction) {
        return TQStandaloneInputModule::GetMousePointerEventData(id);
    }
    return GetMousePointerEventDataByMouseAction(_currentMouseAction);
}

MouseState TestableActionStandaloneInputModule::GetMousePointerEventDataByMouseAction(const Ref<IMouseAction>& action) {
    // Compares with the button of the previous simulated frame before that is overwritten: up,
    // down, down, up gives not changed, pressed, not changed, released.
    const FramePressState left = GetFramePressStateByMouseAction(action, _lastMouseActionClicked);
    _lastMouseActionClicked = action->Clicked();
    _mouseState = BuildMouseState(action->Position(), Vector2::Zero, left);
    return _mouseState;
}

Ref<MouseAction> MouseActionExtensions::SimulateDrag(const Ref<TestableActionStandaloneInputModule>& inputModule,
                                                     Vector2 startPosition, Vector2 endPosition, float pressDuration) {
    const Ref<MouseAction> action = Make<MouseAction>(startPosition, endPosition, pressDuration);
    inputModule->SimulateMouseAction(action);
    return action;
}

Ref<MouseAction> MouseActionExtensions::SimulateClick(const Ref<TestableActionStandaloneInputModule>& inputModule,
                                                      Vector2 position, float duration) {
    return SimulateDrag(inputModule, position, position, duration);
}

} // namespace Tessaro::TestingBot
