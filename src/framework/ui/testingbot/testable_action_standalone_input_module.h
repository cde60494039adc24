#pragma once

#include "framework/ui/eventsystems/tq_standalone_input_module.h"
#include "framework/ui/testingbot/mouse_action.h"

#include <deque>

namespace Tessaro::TestingBot {

/// The UI's input module, with the real mouse replaced by queued simulated presses while there are any. The
/// actions play one at a time, in the order in which they were queued.
class TestableActionStandaloneInputModule : public EventSystems::TQStandaloneInputModule {
public:
    /// Down now and before: not changed; down now only: pressed; down before only: released.
    static Velder::FramePressState GetFramePressStateByMouseAction(const Velder::Ref<IMouseAction>& action,
                                                                   bool lastClicked);

    void SimulateMouseAction(const Velder::Ref<IMouseAction>& mouseAction);
    void Process() override;

    const Velder::Ref<IMouseAction>& CurrentMouseAction() const { return _currentMouseAction; }
    int PendingMouseActions() const { return static_cast<int>(_pendingMouseActions.size()); }

    Velder::Event<const Velder::Ref<IMouseAction>&> MouseActionStarted;
    Velder::Event<const Velder::Ref<IMouseAction>&> MouseActionFinished;
    Velder::Event<const Velder::Ref<IMouseAction>&> MouseActionEnqueued;

protected:
    Velder::MouseState GetMousePointerEventData(int id) override;

private:
    void OnMouseActionStarted(const Velder::Ref<IMouseAction>& action);
    void OnMouseActionFinished(const Velder::Ref<IMouseAction>& action);
    Velder::MouseState GetMousePointerEventDataByMouseAction(const Velder::Ref<IMouseAction>& action);

    Velder::MouseState _mouseState;
    std::deque<Velder::Ref<IMouseAction>> _pendingMouseActions;
    Velder::Ref<IMouseAction> _currentMouseAction;
    bool _currentMouseActionFinished = false;
    bool _lastMouseActionClicked = false;
};

} // namespace Tessaro::TestingBot
