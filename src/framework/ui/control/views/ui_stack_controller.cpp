/*
 * Keeps a stack of views and moves between them, either with animated actions or at once. An
 * animated call goes through `StartActionCoroutine`, which interrupts the running action, numbers
 * the new one and has its routine stepped until the transition ends. A popped or replaced view
 * leaves the stack in `OnChildViewStateChanged`, when it reports that it is being destroyed, and
 * not in the action itself. `UpdateStackVisibility` then decides which of the remaining views
 * show. `_action`, `_actionNumber` and `_popped` describe the running action, and the immediate
 * operations leave them alone.
 */
#include "framework/ui/control/views/ui_stack_controller.h"

#include "engine/core/reflection/type.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/render/graphics.h"
#include "framework/core/scheduling/coroutine_runner.h"
#include "framework/device/appevents/i_app_events.h"

#include <algorithm>

namespace Tessaro::GUIControl {

using namespace Velder;

namespace {

// The states that a transition waits out. Initial, Shown, Hidden and Destroyed do not hold it up.
bool IsBusy(UIViewController::ViewState state) {
    using ViewState = UIViewController::ViewState;
    return state == ViewState::Appearing || state == ViewState::Disappearing || state == ViewState::Destroying;
}

} // namespace

void UIStackController::Describe(TypeBuilder<UIStackController>& type) {
    type.Field("Background", &UIStackController::Background);
    type.Field("FrontContainer", &UIStackController::FrontContainer);
    type.Field("BackContainer", &UIStackController::BackContainer);
    type.Field("Blocker", &UIStackController::Blocker);
    type.Field("SimultaneousAnimations", &UIStackController::SimultaneousAnimations);
    // Registered by name so that a template can bind them, as the back button listener does.
    type.Method("Pop", &UIStackController::Pop);
    type.Method("OnSpecialButtonClickedEvent", &UIStackController::OnSpecialButtonClickedEvent);
}
VELDER_REGISTER(UIStackController);

bool UIStackController::IsPushAction(ActionType action) {
    return action == ActionType::Push || action == ActionType::PushImmediate;
}

bool UIStackController::IsReplaceAction(ActionType action) {
    return action == ActionType::Replace || action == ActionType::ReplaceImmediate;
}

bool UIStackController::IsPopAction(ActionType action) {
    return action == ActionType::Pop || action == ActionType::PopImmediate || action == ActionType::PopUntilType ||
           action == ActionType::PopUntilPos || action == ActionType::PopUntilCheck;
}

bool UIStackController::IsImmediateAction(ActionType action) {
    return action == ActionType::PushImmediate || action == ActionType::ReplaceImmediate ||
           action == ActionType::PopImmediate;
}

Ref<StackNode> UIStackController::NewStackNode(const ControllerRef& controller, bool hideControllersBelow) {
    return controller ? Make<StackNode>(controller, controller->Entity(), hideControllersBelow) : nullptr;
}

// Animated actions

UIStackController::ControllerRef UIStackController::Push(const ControllerRef& controller, bool hideControllersBelow) {
    // Raised before the transition starts, while the closing of a full-screen view is announced
    // only after its transition has ended.
    if (controller && controller->IsFullScreen) {
        OnShowFullScreen.Raise();
    }
    StartActionCoroutine(DoPushCoroutine(controller, ActionType::Push, hideControllersBelow), ActionType::Push);
    return controller;
}

UIStackController::ControllerRef UIStackController::Replace(const ControllerRef& controller,
                                                            bool hideControllersBelow) {
    if (_stack.empty()) {
        return nullptr;
    }
    StartActionCoroutine(DoReplaceCoroutine(controller, hideControllersBelow), ActionType::Replace);
    return controller;
}

void UIStackController::Pop() {
    // With nothing to pop, no action starts, so one that is already running is not interrupted.
    if (!StackNode::IsValid(Top())) {
        OnStackEmpty.Raise();
        CloseAppShow();
        return;
    }
    StartActionCoroutine(DoPopCoroutine(), ActionType::Pop);
}

void UIStackController::PopUntil(const Type& type) {
    // Types are compared by address, so a subclass of the wanted type does not match. The
    // condition keeps only the pointer, so the type must outlive the action.
    const Type* wanted = &type;
    const PopCondition condition =
        PopCondition::Unowned([wanted](const ControllerRef& controller) { return &controller->GetType() == wanted; });
    StartActionCoroutine(DoPopUntilCondition(condition, ActionType::PopUntilType), ActionType::PopUntilType);
}

void UIStackController::PopUntil(int position) {
    StartActionCoroutine(PopUntilPosition(position, ActionType::PopUntilPos), ActionType::PopUntilPos);
}

void UIStackController::SetCheckPoint(const std::string& name) {
    if (!_stack.empty()) {
        // A checkpoint is a position and not a controller: set with three nodes on the stack, it
        // stores 2, whatever later stands there.
        _checkpoints.Set(name, Count() - 1);
    }
}

void UIStackController::PopUntilCheckPoint(const std::string& name) {
    StartActionCoroutine(DoPopUntilCheckPoint(name), ActionType::PopUntilCheck);
}

Routine UIStackController::PushCoroutine(ControllerRef controller, bool hideControllersBelow) {
    co_yield WaitForAction(
        StartActionCoroutine(DoPushCoroutine(controller, ActionType::Push, hideControllersBelow), ActionType::Push));
}

Routine UIStackController::ReplaceCoroutine(ControllerRef controller, bool hideControllersBelow) {
    co_yield WaitForAction(
        StartActionCoroutine(DoReplaceCoroutine(controller, hideControllersBelow), ActionType::Replace));
}

Routine UIStackController::PopCoroutine() {
    co_yield WaitForAction(StartActionCoroutine(DoPopCoroutine(), ActionType::Pop));
}

Routine UIStackController::PopUntilCoroutine(const Type* type) {
    // `PopUntil` gives no number back, so the counter that it has just advanced is read straight
    // after the call.
    PopUntil(*type);
    co_yield WaitForAction(_actionNumber);
}

Routine UIStackController::PopUntilCoroutine(int position) {
    PopUntil(position);
    co_yield WaitForAction(_actionNumber);
}

Routine UIStackController::PopUntilCheckPointCoroutine(std::string name) {
    PopUntilCheckPoint(name);
    co_yield WaitForAction(_actionNumber);
}

// Ends when the action ends or when a newer one replaces it: a wait for action 3 stops once the
// number is 4, even though `_action` is then not None. The caller of an interrupted action so
// never waits for its successor.
Routine UIStackController::WaitForAction(int action) {
    while (_actionNumber == action && _action != ActionType::None) {
        co_yield nullptr;
    }
}

int UIStackController::StartActionCoroutine(Routine routine, ActionType action) {
    // Must come before `_action` changes, because the clean-up depends on what kind of action is
    // being interrupted.
    InterruptAction();
    _action = action;
    const int number = ++_actionNumber;
    if (!Entity()->IsActiveInHierarchy()) {
        return number;
    }
    // Stored before it is started, so that an action that ends within its first step finds the
    // member set and clears it in `EndAction`.
    _actionCoroutine = DoActionCoroutine(std::move(routine), number);
    if (const auto runner = CoroutineRunner.Get()) {
        runner->StartCoroutine(_actionCoroutine);
    } else {
        StartRoutine(_actionCoroutine);
    }
    return number;
}

void UIStackController::InterruptAction() {
    // Only pops need finishing here. An interrupted push or replace leaves its new view on the
    // stack, and the next action starts from there.
    if (IsPopAction(_action)) {
        // Only what the pop takes out goes at once: the controller that it revealed stays.
        if (const ControllerRef popped = _popped;
            popped && popped->State() != ViewState::Destroying && popped->State() != ViewState::Destroyed) {
            popped->HideImmediate(true);
        } else if (!StackNode::IsValid(Top())) {
            Hide();
        }
    }
    // The member is emptied before the routine is stopped, so nothing called meanwhile can find
    // the old routine and stop it again.
    if (const Routine running = std::exchange(_actionCoroutine, {})) {
        if (const auto runner = CoroutineRunner.Get()) {
            runner->StopCoroutine(running);
        } else {
            StopRoutine(running);
        }
    }
    _popped = nullptr;
}

Routine UIStackController::DoActionCoroutine(Routine routine, int action) {
    if (Blocker) {
        Blocker->SetActive(true);
    }
    // Stepped by hand, so that an action that fails still ends as every action ends.
    while (routine) {
        bool more = false;
        try {
            more = routine.MoveNext();
        } catch (...) {
            EndAction(action);
            throw;
        }
        if (!more) {
            break;
        }
        // What the inner routine yields is passed on, so that the runner waits for it as if it ran
        // that routine itself.
        co_yield routine.Current();
    }
    EndAction(action);
}

// Say that action 4 starts action 5 from one of its events. `EndAction(4)` then finds 5 in
// `_actionNumber` and returns, so the blocker stays up for action 5.
void UIStackController::EndAction(int action) {
    // An action that was interrupted while it ran leaves the state to the one that interrupted it.
    if (_actionNumber != action) {
        return;
    }
    if (Blocker) {
        Blocker->SetActive(false);
    }
    _actionCoroutine = {};
    _action = ActionType::None;
    _popped = nullptr;
}

// The old top is read before the new node goes on, and is null for an empty stack. A null
// controller makes `AddChild` throw before the stack has changed, so the stack never holds a null
// node.
Routine UIStackController::DoPushCoroutine(ControllerRef controller, ActionType action, bool hideControllersBelow) {
    const NodeRef node = NewStackNode(controller, hideControllersBelow);
    const NodeRef outgoing = Top();
    AddChild(controller);
    _stack.push_back(node);
    NotifyActionEvent(controller, action);
    co_yield DoTransition(outgoing, node, action);
}

Routine UIStackController::DoReplaceCoroutine(ControllerRef controller, bool hideControllersBelow) {
    // The old top is only marked here, and the new view goes on above it. Replacing B by C turns
    // [A, B] into [A, B, C], and into [A, C] once B has hidden and reports Destroying.
    // `ActionEvent` is raised for each of the two changes, with counts 3 and 2.
    if (const NodeRef top = Top(); StackNode::IsValid(top)) {
        top->Controller->DestroyOnHide = true;
    }
    co_yield DoPushCoroutine(controller, ActionType::Replace, hideControllersBelow);
}

Routine UIStackController::DoPopCoroutine() {
    NodeRef top = Top();
    // The view below the top comes back: for [A, B, C] that is B. A single node has none below it,
    // and the transition then only hides.
    const NodeRef incoming = _stack.size() >= 2 ? _stack[_stack.size() - 2] : nullptr;
    bool wasFullScreen = false;
    if (StackNode::IsValid(top)) {
        // Read now, because the controller may be destroyed by the time the transition has ended.
        wasFullScreen = top->Controller->IsFullScreen;
        MarkAsPopped(top);
        // A view whose push was cut short before it began to show has no hide to wait for, and a hide would only
        // deactivate it, leaving it on the stack unseen: it goes at once.
        if (const ViewState state = top->Controller->State();
            state == ViewState::Initial || state == ViewState::Hidden) {
            top->Controller->HideImmediate(true);
            top = nullptr;
        }
    }
    co_yield DoTransition(top, incoming, ActionType::Pop);
    if (wasFullScreen) {
        NotifyFullScreenClosed();
    }
}

Routine UIStackController::PopUntilPosition(int position, ActionType action) {
    // Decided when the pop is asked for, not when it runs.
    if (position >= Count()) {
        // With three nodes, position 3 gives an empty routine. The running action is still
        // interrupted, and `DoActionCoroutine` then ends the new one at once.
        return {};
    }
    const PopCondition condition =
        PopCondition::Unowned([this, position, weakSelf = Weak<UIStackController>(this)](const ControllerRef& tested) {
            // The position is looked up anew for each test. Nodes are tested from the top down and
            // removed only after they failed, so the positions below them do not shift. A negative
            // position, such as the -1 of `Clear`, matches no node, and everything goes.
            if (!weakSelf || position < 0 || position >= Count()) {
                return false;
            }
            const NodeRef& node = _stack[position];
            return StackNode::IsValid(node) && node->Controller == tested;
        });
    return DoPopUntilCondition(condition, action);
}

Routine UIStackController::DoPopUntilCheckPoint(std::string name) {
    const int* position = _checkpoints.Find(name);
    if (!position) {
        throw KeyNotFoundException("Could not find checkpoint '" + name + "'.");
    }
    // The stack may have become shorter since the checkpoint was set. A position that is no longer
    // there pops nothing.
    if (*position < Count()) {
        co_yield PopUntilPosition(*position, ActionType::PopUntilCheck);
    }
}

Routine UIStackController::DoPopUntilCondition(PopCondition condition, ActionType action) {
    const NodeRef top = Top();
    const bool topIsValid = StackNode::IsValid(top);
    if (topIsValid) {
        MarkAsPopped(top);
    }
    NodeRef target;
    // Walks a copy, because nodes are erased on the way. For [A, B, C] down to position 0, C fails
    // but stays for its animation, B fails and goes at once, and A becomes the target, so only C
    // and A take part in the transition.
    for (const NodeRef& node : std::vector(_stack.rbegin(), _stack.rend())) {
        if (!StackNode::IsValid(node)) {
            continue;
        }
        if (condition(node->Controller)) {
            target = node;
            break;
        }
        if (topIsValid && node != top) {
            // Erased before it hides, so `OnChildViewStateChanged` no longer finds the node and
            // raises no `ActionEvent` for it. Only the old top's leaving is reported.
            std::erase(_stack, node);
            node->Controller->HideImmediate(true);
        }
    }
    if (target && target == top) {
        co_return;
    }
    co_yield DoTransition(top, target, action);
}

// Transitions

Routine UIStackController::DoTransition(NodeRef from, NodeRef to, ActionType action) {
    // Both nodes can hold one controller, as when the view on top is pushed again. A transition
    // would hide and show the same view at once.
    if (StackNode::IsValid(from) && StackNode::IsValid(to) && from->Controller == to->Controller) {
        co_return;
    }
    SetupTransition(from, to);
    if (StackNode::IsValid(to)) {
        to->VelderEntity->SetActive(false);
        // This frame would show neither view whole: the view that comes has not yet come, while what a full-screen
        // view hides, such as the map's buttons, has gone already.
        Graphics::HoldPicture();
    }
    co_yield nullptr;
    // Tested again, because the view may have been destroyed during the frame that has passed.
    if (StackNode::IsValid(to)) {
        to->VelderEntity->SetActive(true);
    }
    if (SimultaneousAnimations) {
        co_yield DoSimultaneousTransition(from, to, action);
    } else {
        co_yield DoSequentialTransition(from, to);
    }
}

Routine UIStackController::DoSimultaneousTransition(NodeRef from, NodeRef to, ActionType action) {
    const bool hasFrom = StackNode::IsValid(from);
    const bool hasTo = StackNode::IsValid(to);
    if (hasFrom && hasTo) {
        const ControllerRef outgoing = from->Controller;
        const ControllerRef incoming = to->Controller;
        // A push does not hide the outgoing view here: `UpdateStackVisibility` keeps it when the
        // new view is a popup that lets it show, and otherwise hides it without destroying it.
        if (IsReplaceAction(action) || IsPopAction(action)) {
            outgoing->Hide();
        }
        UpdateStackVisibility(action);
        // While a popped view plays its hide it is still the top of the stack, so the view below
        // may not be shown yet. When the popped view reports Destroyed, `OnChildViewStateChanged`
        // updates the visibility and the new top starts to appear, which keeps this loop going
        // until that ends too.
        while (IsBusy(outgoing->State()) || IsBusy(incoming->State())) {
            co_yield nullptr;
        }
    } else if (hasTo) {
        const ControllerRef incoming = to->Controller;
        incoming->Show();
        while (IsBusy(incoming->State()) || IsBusy(State())) {
            co_yield nullptr;
        }
    } else if (hasFrom) {
        const ControllerRef outgoing = from->Controller;
        outgoing->Hide();
        while (IsBusy(outgoing->State()) || IsBusy(State())) {
            co_yield nullptr;
        }
    }
}

// Each step ends before the next begins. Between two views the stack itself stays as it is; it
// shows itself before its first view and hides itself after its last.
Routine UIStackController::DoSequentialTransition(NodeRef from, NodeRef to) {
    const bool hasFrom = StackNode::IsValid(from);
    const bool hasTo = StackNode::IsValid(to);
    if (hasFrom && hasTo) {
        const ControllerRef incoming = to->Controller;
        co_yield from->Controller->HideCoroutine();
        co_yield incoming->ShowCoroutine();
    } else if (hasTo) {
        co_yield ShowCoroutine();
        co_yield to->Controller->ShowCoroutine();
    } else if (hasFrom) {
        co_yield from->Controller->HideCoroutine();
        co_yield HideCoroutine();
    }
}

// Puts the incoming view in the front container and the outgoing one in the back container.
// Without a container the view keeps its parent.
void UIStackController::SetupTransition(const NodeRef& from, const NodeRef& to) {
    if (FrontContainer && StackNode::IsValid(to)) {
        to->Controller->SetParent(FrontContainer->GetTransform());
    }
    if (BackContainer && StackNode::IsValid(from)) {
        from->Controller->SetParent(BackContainer->GetTransform());
    }
}

void UIStackController::MarkAsPopped(const NodeRef& node) {
    // The flag makes the end of the hide destroy the view, which takes its node off the stack.
    // `_popped` lets `InterruptAction` finish the job early, and keeps `UpdateStackVisibility`
    // from showing the view again.
    node->Controller->DestroyOnHide = true;
    _popped = node->Controller;
}

bool UIStackController::IsPopped(const ControllerRef& controller) const {
    return IsPopAction(_action) && _popped && _popped == controller;
}

// Visibility

std::vector<Ref<StackNode>> UIStackController::CheckStackVisibility() {
    std::vector<NodeRef> views;
    const NodeRef top = Top();
    if (!StackNode::IsValid(top)) {
        return views;
    }
    bool hidingBelow = false;
    bool fullScreenMet = false;
    // Take, from the bottom, a full-screen F, a popup P and a popup Q that hides what is below it.
    // Q shows, P does not, F does, and anything under F does not. If Q does not hide what is below
    // it, P shows too. If the top is itself full-screen, it alone shows.
    for (const NodeRef& node : std::vector(_stack.rbegin(), _stack.rend())) {
        if (!StackNode::IsValid(node)) {
            continue;
        }
        views.push_back(node);
        if (node == top) {
            node->IsDesiredToShow = true;
            hidingBelow = !top->Controller->IsFullScreen && top->HideControllersBelow;
        } else if (top->Controller->IsFullScreen || fullScreenMet) {
            node->IsDesiredToShow = false;
        } else if (node->Controller->IsFullScreen) {
            // The nearest full-screen view stays behind the popups, even those that hide the popups below them.
            node->IsDesiredToShow = true;
            fullScreenMet = true;
        } else if (hidingBelow) {
            node->IsDesiredToShow = false;
        } else {
            node->IsDesiredToShow = true;
            // A popup that shows passes its own setting on to those below it, while the setting of
            // a hidden popup has no effect.
            hidingBelow = node->HideControllersBelow;
        }
    }
    return views;
}

void UIStackController::UpdateStackVisibility(ActionType action) {
    const std::vector<NodeRef> views = CheckStackVisibility();
    if (views.empty()) {
        return;
    }
    const ControllerRef top = views.front()->Controller;
    // Goes from the bottom up over a separate list, since showing or hiding a view raises state
    // changes that can alter `_stack` on the way. For the same reason each node's validity is
    // tested again.
    for (const NodeRef& node : std::vector(views.rbegin(), views.rend())) {
        if (!StackNode::IsValid(node)) {
            continue;
        }
        const ControllerRef controller = node->Controller;
        if (node->IsDesiredToShow && controller->State() != ViewState::Shown) {
            // A popped view on its way out is not called back.
            if (IsPopped(controller) && controller->State() == ViewState::Disappearing) {
                continue;
            }
            // Only the top view plays its animation. The ones below it appear at once, as all of
            // them do in an immediate action.
            if (!IsImmediateAction(action) && controller == top) {
                controller->Show();
            } else {
                controller->ShowImmediate();
            }
        } else if (!node->IsDesiredToShow && controller->State() != ViewState::Hidden) {
            // Covered views are hidden but not destroyed, so that they can return when the views
            // above them go.
            controller->HideImmediate(false);
        }
    }
}

// Immediate operations

UIStackController::ControllerRef UIStackController::PushImmediate(const ControllerRef& controller,
                                                                  bool hideControllersBelow) {
    const NodeRef node = NewStackNode(controller, hideControllersBelow);
    const NodeRef oldTop = Top();
    AddChild(controller);
    // The new node goes on before the old top hides. With no action running, a hide of the current
    // top counts as the view closing itself, and would mark it for destruction.
    _stack.push_back(node);
    NotifyActionEvent(controller, ActionType::Push);
    SetupTransition(oldTop, node);
    if (StackNode::IsValid(oldTop) && oldTop->Controller != controller) {
        oldTop->Controller->HideImmediate(false);
    }
    // This can bring the old top back, when the new view does not hide what is below it.
    UpdateStackVisibility(ActionType::PushImmediate);
    controller->ShowImmediate();
    if (controller->IsFullScreen) {
        OnShowFullScreen.Raise();
    }
    return controller;
}

UIStackController::ControllerRef UIStackController::ReplaceImmediate(const ControllerRef& controller,
                                                                     bool hideControllersBelow) {
    if (_stack.empty()) {
        return nullptr;
    }
    const NodeRef node = NewStackNode(controller, hideControllersBelow);
    const NodeRef oldTop = Top();
    AddChild(controller);
    _stack.push_back(node);
    // As in `PushImmediate`, the new node is already on top here, so hiding the old one is not
    // taken for a view that closes itself.
    SetupTransition(oldTop, node);
    if (StackNode::IsValid(oldTop) && oldTop->Controller != controller) {
        oldTop->Controller->HideImmediate(false);
    }
    controller->ShowImmediate();
    if (Count() > 1) {
        std::erase(_stack, _stack[_stack.size() - 2]);
    }
    UpdateStackVisibility(ActionType::ReplaceImmediate);
    return controller;
}

void UIStackController::PopImmediate() {
    const NodeRef top = Top();
    if (!StackNode::IsValid(top)) {
        // Unlike `Pop`, this does not raise `OnStackEmpty`.
        CloseAppShow();
        return;
    }
    const ControllerRef popped = top->Controller;
    const bool wasFullScreen = popped->IsFullScreen;
    // The hide looks like a view that closes itself. The flag keeps it out of
    // `_closingThemselves`, or `OnCloseFullScreen` would be raised there and again below.
    _poppingImmediately = true;
    popped->HideImmediate(true);
    _poppingImmediately = false;
    NotifyActionEvent(popped, ActionType::Pop);
    // The hide has taken the popped node off through `OnChildViewStateChanged`, so `Top` now gives
    // the view below. If there is none, the stack hides itself.
    if (const NodeRef newTop = Top(); StackNode::IsValid(newTop)) {
        newTop->Controller->ShowImmediate();
    } else {
        HideImmediate(false);
    }
    if (wasFullScreen) {
        NotifyFullScreenClosed();
    }
    UpdateStackVisibility(ActionType::PopImmediate);
}

void UIStackController::RemoveScreen(ControllerRef controller) {
    // Walks a copy, because the loop erases from `_stack`, and goes on after a match, since
    // nothing keeps a controller from standing in the stack twice.
    for (const NodeRef& node : std::vector(_stack)) {
        if (node->Controller != controller) {
            continue;
        }
        // Erased first, so that the hide finds no node to remove and raises no `ActionEvent`, and
        // `NotifyFullScreenClosed` no longer counts this view.
        std::erase(_stack, node);
        const bool wasFullScreen = controller->IsFullScreen;
        controller->HideImmediate(true);
        if (wasFullScreen) {
            NotifyFullScreenClosed();
        }
    }
}

void UIStackController::Restart() {
    for (const NodeRef& node : std::vector(_stack.rbegin(), _stack.rend())) {
        if (StackNode::IsValid(node)) {
            // Each node goes before its view hides, so a restart raises no `ActionEvent` for these
            // views.
            std::erase(_stack, node);
            node->Controller->HideImmediate(true);
        }
    }
    // Drops the nodes whose controller or entity was already gone, which the loop passed over.
    _stack.clear();
    if (Background) {
        Background->SetActive(false);
    }
    if (Blocker) {
        Blocker->SetActive(false);
    }
}

void UIStackController::OnSpecialButtonClickedEvent() {
    if (_stack.empty()) {
        // Leads to `OnStackEmpty` and `CloseAppShow`, since an empty stack has no valid top.
        Pop();
        return;
    }
    const NodeRef top = Top();
    // The view can refuse by returning false from `OnBeforeClose`. Otherwise it closes itself, and
    // its node leaves through `OnChildViewStateChanged` rather than through a pop action.
    if (StackNode::IsValid(top) && top->Controller->OnBeforeClose()) {
        top->Controller->Close();
    }
}

// Queries

bool UIStackController::IsStacked(const Type& type) const {
    return std::ranges::any_of(_stack, [&](const NodeRef& node) {
        const UIViewController* controller = node->Controller.Get();
        return controller && &controller->GetType() == &type;
    });
}

// Looks at every node, shown or not. Closing a full-screen view that stands above another one
// therefore raises `OnCloseFullScreen` with false.
bool UIStackController::ExistFullScreenActive() const {
    return std::ranges::any_of(_stack, [](const NodeRef& node) {
        const UIViewController* controller = node->Controller.Get();
        return controller && controller->IsFullScreen;
    });
}

// Hooks

void UIStackController::SetAppEvents(const Ref<AppEvents::IAppEvents>& appEvents) {
    const Callback<> restart{this, &UIStackController::Restart};
    // The old source is let go first, so that the stack restarts for one source only. A null
    // argument just ends the subscription.
    if (const auto old = _appEvents.Get()) {
        old->GameWillRestart().Remove(restart);
    }
    _appEvents = appEvents;
    if (appEvents) {
        appEvents->GameWillRestart().Add(0, restart);
    }
}

void UIStackController::OnEnable() {
    _enabled = true;
    if (const NodeRef top = Top(); StackNode::IsValid(top)) {
        top->Controller->ShowImmediate();
    }
}

void UIStackController::OnDisable() {
    // Cleared before the top hides. Otherwise, with no action running, `OnChildViewStateChanged`
    // would take this hide for a view closing itself and mark it for destruction, and `OnEnable`
    // could not show it again.
    _enabled = false;
    if (const NodeRef top = Top(); StackNode::IsValid(top)) {
        top->Controller->HideImmediate(false);
    }
}

void UIStackController::OnDestroy() {
    // Unsubscribed so that a later announcement does not call `Restart` on a destroyed stack.
    if (const auto events = _appEvents.Get()) {
        events->GameWillRestart().Remove(Callback<>{this, &UIStackController::Restart});
    }
    UIParentController::OnDestroy();
}

void UIStackController::OnAppearing() {
    UIParentController::OnAppearing();
    if (Background) {
        // The background comes when the stack starts to appear and goes only when its hide has
        // ended, so it is there during both animations.
        Background->SetActive(true);
    }
}

void UIStackController::OnDisappeared() {
    if (Background) {
        Background->SetActive(false);
    }
    UIParentController::OnDisappeared();
}

void UIStackController::OnChildViewStateChanged(const ControllerRef& child, ViewState state) {
    // The node was taken off at Destroying or earlier, so the views that it covered can now be
    // shown.
    if (state == ViewState::Destroyed) {
        UpdateStackVisibility(_action);
        return;
    }
    const NodeRef top = Top();
    if (!StackNode::IsValid(top)) {
        return;
    }
    // Running actions are left out because they decide for themselves what is destroyed, and a
    // disabled stack because its hide is only temporary.
    if (state == ViewState::Disappearing && _action == ActionType::None && child == top->Controller && _enabled) {
        // A top view that closes itself leaves the stack at the end of its hide.
        child->DestroyOnHide = true;
        if (!_poppingImmediately) {
            _closingThemselves.emplace_back(child);
        }
    }
    // The one place where a view that was popped, replaced or closed by itself loses its node. A
    // node that was erased beforehand is not found, and nothing is reported.
    if (state == ViewState::Destroying && !_stack.empty()) {
        const auto node = std::ranges::find_if(_stack, [&](const NodeRef& each) { return each->Controller == child; });
        if (node != _stack.end()) {
            _stack.erase(node);
            NotifyActionEvent(child, _action);
            // A full-screen view that closed itself gives the screens below back what its push took from them, as a
            // pop would: the map's HUD would otherwise stay hidden until the map reloads.
            if (std::erase(_closingThemselves, Weak<UIViewController>(child)) > 0 && child->IsFullScreen) {
                NotifyFullScreenClosed();
            }
        }
    }
    // Forgets the views that were destroyed without passing through the branch above.
    std::erase_if(_closingThemselves, [](const Weak<UIViewController>& each) { return !each; });
}

void UIStackController::NotifyActionEvent(const ControllerRef& controller, ActionType action) {
    ActionEvent.Raise(controller, action, Count());
}

void UIStackController::NotifyFullScreenClosed() {
    // Callers take the closed view off the stack first, or it would count itself and the event
    // would never say that the last one has closed.
    OnCloseFullScreen.Raise(!ExistFullScreenActive());
}

} // namespace Tessaro::GUIControl
