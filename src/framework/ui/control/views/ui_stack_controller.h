#pragma once

#include "engine/core/ordered_map.h"
#include "framework/ui/control/views/ui_parent_controller.h"

namespace Tessaro::AppEvents {
class IAppEvents;
}
namespace Tessaro::Utils {
class ICoroutineRunner;
}

namespace Tessaro::GUIControl {

/// One controller's place in a stack.
class StackNode final : public Velder::Object {
public:
    StackNode(const Velder::Ref<UIViewController>& controller, const Velder::Ref<Velder::VelderEntity>& entity,
              bool hideControllersBelow)
        : Controller(controller), VelderEntity(entity), HideControllersBelow(hideControllersBelow) {}

    static bool IsValid(const Velder::Ref<StackNode>& node) { return node && node->Controller && node->VelderEntity; }

    Velder::Ref<UIViewController> Controller;
    Velder::Ref<Velder::VelderEntity> VelderEntity;
    /// While it is visible, the popups below it are not.
    bool HideControllersBelow;
    bool IsDesiredToShow = true;
};

enum class StackActionType {
    None,
    Push,
    PushImmediate,
    Replace,
    ReplaceImmediate,
    Pop,
    PopImmediate,
    PopUntilType,
    PopUntilPos,
    PopUntilCheck,
};

/// The stack of screens and popups. It runs one animated action at a time, blocking input meanwhile; a new one
/// interrupts it, while the immediate operations run beside it.
class UIStackController : public UIParentController {
    using ControllerRef = Velder::Ref<UIViewController>;
    using EntityRef = Velder::Ref<Velder::VelderEntity>;
    using NodeRef = Velder::Ref<StackNode>;

public:
    using ActionType = StackActionType;

    static void Describe(Velder::TypeBuilder<UIStackController>& type);

    static bool IsPushAction(ActionType action);
    static bool IsReplaceAction(ActionType action);
    static bool IsPopAction(ActionType action);
    static bool IsImmediateAction(ActionType action);

    ControllerRef Push(const ControllerRef& controller, bool hideControllersBelow = true);
    ControllerRef Push(const EntityRef& entity, bool hideControllersBelow = true) {
        return Push(ControllerOf(entity), hideControllersBelow);
    }
    ControllerRef Push(const Velder::Type& type, bool hideControllersBelow = true) {
        return Push(CreateChild(type), hideControllersBelow);
    }
    template <class T>
    Velder::Ref<T> Push(bool hideControllersBelow = true) {
        return Push(Velder::TypeOf<T>(), hideControllersBelow).template As<T>();
    }

    ControllerRef PushImmediate(const ControllerRef& controller, bool hideControllersBelow = true);
    ControllerRef PushImmediate(const EntityRef& entity, bool hideControllersBelow = true) {
        return PushImmediate(ControllerOf(entity), hideControllersBelow);
    }
    ControllerRef PushImmediate(const Velder::Type& type, bool hideControllersBelow = true) {
        return PushImmediate(CreateChild(type), hideControllersBelow);
    }
    template <class T>
    Velder::Ref<T> PushImmediate(bool hideControllersBelow = true) {
        return PushImmediate(Velder::TypeOf<T>(), hideControllersBelow).template As<T>();
    }

    /// An empty stack replaces nothing and gives none.
    ControllerRef Replace(const ControllerRef& controller, bool hideControllersBelow = true);
    ControllerRef Replace(const EntityRef& entity, bool hideControllersBelow = true) {
        return Replace(ControllerOf(entity), hideControllersBelow);
    }
    ControllerRef Replace(const Velder::Type& type, bool hideControllersBelow = true) {
        return Replace(CreateChild(type), hideControllersBelow);
    }
    template <class T>
    Velder::Ref<T> Replace(bool hideControllersBelow = true) {
        return Replace(Velder::TypeOf<T>(), hideControllersBelow).template As<T>();
    }

    /// Raises no `ActionEvent`, and leaves the replaced controller alive and hidden.
    ControllerRef ReplaceImmediate(const ControllerRef& controller, bool hideControllersBelow = true);
    ControllerRef ReplaceImmediate(const EntityRef& entity, bool hideControllersBelow = true) {
        return ReplaceImmediate(ControllerOf(entity), hideControllersBelow);
    }
    ControllerRef ReplaceImmediate(const Velder::Type& type, bool hideControllersBelow = true) {
        return ReplaceImmediate(CreateChild(type), hideControllersBelow);
    }
    template <class T>
    Velder::Ref<T> ReplaceImmediate(bool hideControllersBelow = true) {
        return ReplaceImmediate(Velder::TypeOf<T>(), hideControllersBelow).template As<T>();
    }

    void Pop();
    void PopImmediate();
    /// Down to the nearest controller of exactly that type, or to the position, where 0 is the bottom.
    void PopUntil(const Velder::Type& type);
    void PopUntil(int position);
    template <class T>
    void PopUntil() {
        PopUntil(Velder::TypeOf<T>());
    }
    void Clear() { PopUntil(-1); }

    void SetCheckPoint(const std::string& name);
    bool CheckPointExists(const std::string& name) const { return _checkpoints.Contains(name); }
    void PopUntilCheckPoint(const std::string& name);

    /// Each of these starts the action and waits for its end.
    Velder::Routine PushCoroutine(ControllerRef controller, bool hideControllersBelow = true);
    Velder::Routine ReplaceCoroutine(ControllerRef controller, bool hideControllersBelow = true);
    Velder::Routine PopCoroutine();
    Velder::Routine PopUntilCoroutine(const Velder::Type* type);
    Velder::Routine PopUntilCoroutine(int position);
    template <class T>
    Velder::Routine PopUntilCoroutine() {
        return PopUntilCoroutine(&Velder::TypeOf<T>());
    }
    Velder::Routine PopUntilCheckPointCoroutine(std::string name);

    /// Takes the controller out at once, wherever it stands, and destroys it.
    void RemoveScreen(ControllerRef controller);
    /// Destroys every controller at once.
    void Restart();
    /// The back button.
    void OnSpecialButtonClickedEvent();
    void ExecuteCloseAppCallback() const { CloseAppShow(); }

    int Count() const { return static_cast<int>(_stack.size()); }
    /// None when the stack is empty.
    NodeRef Top() const { return _stack.empty() ? nullptr : _stack.back(); }
    /// Bottom first.
    const std::vector<NodeRef>& Stack() const { return _stack; }
    /// A subclass of the type does not count.
    bool IsStacked(const Velder::Type& type) const;
    template <class T>
    bool IsStacked() const {
        return IsStacked(Velder::TypeOf<T>());
    }
    bool ExistFullScreenActive() const;

    /// While this is set, a top controller that hides itself is destroyed. It follows the component's own state.
    bool IsEnabled() const { return _enabled; }
    void SetIsEnabled(bool enabled) { _enabled = enabled; }
    /// The stack restarts when these announce that the game will.
    void SetAppEvents(const Velder::Ref<AppEvents::IAppEvents>& appEvents);

    /// Active while the stack itself is shown.
    EntityRef Background;
    /// The parents of the incoming and of the outgoing controller.
    EntityRef FrontContainer;
    EntityRef BackContainer;
    /// Active while an action runs.
    EntityRef Blocker;
    bool SimultaneousAnimations = true;
    /// Hosts the actions in the stack's place.
    Velder::Weak<Utils::ICoroutineRunner> CoroutineRunner;

    /// A pop or the back button found nothing to close.
    Velder::Event<> OnStackEmpty;
    Velder::Callback<> CloseAppShow;
    Velder::Event<> OnShowFullScreen;
    /// With whether that was the last full-screen controller.
    Velder::Event<bool> OnCloseFullScreen;
    /// With the number of nodes after the change.
    Velder::Event<const ControllerRef&, ActionType, int> ActionEvent;

protected:
    void OnStart() override { Load(); }
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnAppearing() override;
    void OnDisappeared() override;
    void OnChildViewStateChanged(const ControllerRef& child, ViewState state) override;

private:
    using PopCondition = Velder::Delegate<bool(const ControllerRef&)>;

    static NodeRef NewStackNode(const ControllerRef& controller, bool hideControllersBelow);

    /// Gives the number of the action, which names it until the next one starts.
    int StartActionCoroutine(Velder::Routine routine, ActionType action);
    void InterruptAction();
    Velder::Routine DoActionCoroutine(Velder::Routine routine, int action);
    void EndAction(int action);
    Velder::Routine WaitForAction(int action);
    Velder::Routine DoPushCoroutine(ControllerRef controller, ActionType action, bool hideControllersBelow);
    Velder::Routine DoReplaceCoroutine(ControllerRef controller, bool hideControllersBelow);
    Velder::Routine DoPopCoroutine();
    Velder::Routine DoPopUntilCondition(PopCondition condition, ActionType action);
    Velder::Routine PopUntilPosition(int position, ActionType action);
    Velder::Routine DoPopUntilCheckPoint(std::string name);
    Velder::Routine DoTransition(NodeRef from, NodeRef to, ActionType action);
    Velder::Routine DoSimultaneousTransition(NodeRef from, NodeRef to, ActionType action);
    Velder::Routine DoSequentialTransition(NodeRef from, NodeRef to);

    NodeRef Append(const ControllerRef& controller, bool hideControllersBelow);
    void MarkAsPopped(const NodeRef& node);
    bool IsPopped(const ControllerRef& controller) const;
    void SetupTransition(const NodeRef& from, const NodeRef& to);
    /// Sets `IsDesiredToShow`, and lists the valid nodes from the top down.
    std::vector<NodeRef> CheckStackVisibility();
    void UpdateStackVisibility(ActionType action);
    void NotifyActionEvent(const ControllerRef& controller, ActionType action);
    void NotifyFullScreenClosed();

    std::vector<NodeRef> _stack;
    Velder::OrderedMap<std::string, int> _checkpoints;
    Velder::Weak<AppEvents::IAppEvents> _appEvents;
    Velder::Routine _actionCoroutine;
    ActionType _action = ActionType::None;
    int _actionNumber = 0;
    /// The controller that the running action takes out.
    Velder::Weak<UIViewController> _popped;
    /// Tops that hide themselves (the back button, a close of their own) and leave once the hide ends.
    std::vector<Velder::Weak<UIViewController>> _closingThemselves;
    bool _poppingImmediately = false;
    bool _enabled = false;
};

} // namespace Tessaro::GUIControl
