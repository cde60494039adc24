#pragma once

#include "engine/core/event.h"
#include "engine/core/maths/vector.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_behaviour.h"

namespace Velder {
class CanvasGroup;
class Material;
} // namespace Velder

namespace Tessaro::GUIControl {

class UILayersController;
class UIViewAnimation;
class UIViewAnimationFactory;
class UIViewControllerFactory;
enum class StackActionType;

/// The base of every screen and popup, on the top entity of its template. It shows and hides that entity, with or
/// without a transition, and has a UI camera for as long as it is visible.
class UIViewController : public Velder::VelderBehaviour {
public:
    enum class ViewState { Initial, Shown, Hidden, Appearing, Disappearing, Destroying, Destroyed };

    static void Describe(Velder::TypeBuilder<UIViewController>& type);

    /// Makes and destroys the controllers of the whole application.
    static UIViewControllerFactory& Factory();
    /// Raised when any controller wakes.
    static inline Velder::Event<const Velder::Ref<UIViewController>&> AwakeEvent;
    /// For controllers that have neither a layers controller nor a parent.
    static inline Velder::Weak<UILayersController> DefaultLayersController;

    /// Without a transition these two are done before they return.
    bool Show();
    bool Hide();
    Velder::Routine ShowCoroutine();
    Velder::Routine HideCoroutine();
    void ShowImmediate();
    void HideImmediate(bool destroy = false);

    /// Runs `OnLoad` the first time, and `Setup` every time.
    void Load();
    /// Finds the parent controller, and moves under it when the entity has no parent.
    void Setup();
    /// Keeps the local placement.
    void SetParent(const Velder::Ref<Velder::Transform>& parent);
    void ResetState() { Reset(); }
    /// For a subclass that keeps a log of its own; the base keeps none.
    virtual void DebugLog(const std::string& message) {}
    void ShowDebugLogMessage(const std::string&) {}

    ViewState State() const { return _viewState; }
    /// Neither on its way in nor on its way out.
    bool IsStable() const;

    /// The back button closes the view only when this agrees.
    virtual bool OnBeforeClose() { return IsStable(); }
    virtual void Close() { Hide(); }
    /// For a subclass to subscribe to a stack's `ActionEvent`.
    virtual void OnStackActionEvent(const Velder::Ref<UIViewController>& controller, StackActionType action,
                                    int count) {}

    void SetupAppearAnimation(const Velder::Ref<UIViewAnimationFactory>& defaultFactory,
                              const Velder::Ref<UIViewAnimation>& defaultAnimation);
    void SetupDisappearAnimation(const Velder::Ref<UIViewAnimationFactory>& defaultFactory,
                                 const Velder::Ref<UIViewAnimation>& defaultAnimation);
    /// The view's own factory wins. A full-screen view takes neither default.
    Velder::Ref<UIViewAnimation> GetAnimation(const Velder::Ref<UIViewAnimationFactory>& viewFactory,
                                              const Velder::Ref<UIViewAnimationFactory>& defaultFactory,
                                              const Velder::Ref<UIViewAnimation>& defaultAnimation) const;

    /// Its own, else its parent's, else the default one, else any in the scene.
    Velder::Ref<UILayersController> LayersController();
    void SetLayersController(const Velder::Ref<UILayersController>& layers) { _layersController = layers; }
    /// Has a 3D object drawn above the view's canvases and below the next view's.
    void Add3DContainer(const Velder::Ref<Velder::VelderEntity>& container);
    void On3dContainerDestroyed(const Velder::Ref<Velder::VelderEntity>& container);
    std::vector<Velder::Ref<Velder::Material>> Materials3d() const;

    /// `Velder::Instantiate`, followed by `InstantiateEvent`.
    Velder::Ref<Velder::VelderEntity> Instantiate(const Velder::Ref<Velder::VelderEntity>& prefab);

    /// Of the canvas group and the 3D materials together.
    float Alpha();
    void SetAlpha(float alpha);
    /// These work on the direct children of the view's canvases. A size of zero stands for the screen's.
    Velder::Vector2 Position() const;
    void SetPosition(Velder::Vector2 position);
    Velder::Vector2 Size() const;
    void SetSize(Velder::Vector2 size);
    Velder::Vector2 ScreenPosition() const;
    void SetScreenPosition(Velder::Vector2 position);
    Velder::Vector2 ScreenSizeFactor() const;
    void SetScreenSizeFactor(Velder::Vector2 factor);

    /// In a stack it hides everything below it.
    bool IsFullScreen = true;
    /// Drawn by the on-top camera.
    bool IsOnTop = false;
    /// Whether a world-space canvas is stretched to fill the screen.
    bool WorldSpaceFullScreen = true;
    /// Cleared each time the view has appeared.
    bool DestroyOnHide = false;
    Velder::Weak<UIViewController> ParentController;
    Velder::Ref<UIViewAnimationFactory> AppearAnimationFactory;
    Velder::Ref<UIViewAnimationFactory> DisappearAnimationFactory;
    Velder::Ref<UIViewAnimation> AppearAnimation;
    Velder::Ref<UIViewAnimation> DisappearAnimation;
    Velder::Event<const Velder::Ref<UIViewController>&, ViewState> ViewEvent;
    Velder::Event<const Velder::Ref<UIViewController>&, const Velder::Ref<Velder::VelderEntity>&> InstantiateEvent;

protected:
    void Awake() override;
    void Start() override { OnStart(); }
    /// Calls `OnDestroyed` unless the view is still loaded.
    void OnDestroy() override;

    virtual void OnAwake() {}
    /// Shows a view that has no parent and that nobody has shown yet.
    virtual void OnStart();
    virtual void OnLoad() {}
    virtual void OnDestroyed() {}

    /// These four change the state, so an override calls them.
    virtual void OnAppearing();
    virtual void OnAppeared();
    virtual void OnDisappearing();
    virtual void OnDisappeared();
    /// Play the transitions.
    virtual Velder::Routine Appear();
    virtual Velder::Routine Disappear();
    /// Stops showing and hiding, and goes back to `Initial` without an event.
    virtual void Reset();
    /// Deactivates the entity.
    virtual void Disable();

private:
    Velder::Ref<UIViewController> FindParentController() const;
    Velder::RoutineHandle StartShowCoroutine();
    Velder::RoutineHandle StartHideCoroutine();
    Velder::Routine DoShowCoroutine();
    Velder::Routine DoHideCoroutine();
    Velder::Routine FullAppear();
    Velder::Routine FullDisappear(bool destroy);
    void CheckDestroyOnHide(bool force);
    void ChangeState(ViewState state);
    void NotifyViewEvent();
    void AddLayers();
    void RemoveLayers();
    void Watch3DContainer(const Velder::Ref<Velder::VelderEntity>& container);
    Velder::Ref<Velder::CanvasGroup> GetCanvasGroup();

    ViewState _viewState = ViewState::Initial;
    bool _loaded = false;
    Velder::RoutineHandle _showCoroutine;
    Velder::RoutineHandle _hideCoroutine;
    Velder::Ref<Velder::CanvasGroup> _canvasGroup;
    Velder::Weak<UILayersController> _layersController;
    std::vector<Velder::Ref<Velder::VelderEntity>> _containers3d;
};

} // namespace Tessaro::GUIControl
