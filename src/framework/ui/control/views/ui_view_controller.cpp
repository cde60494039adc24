/*
 * Takes a view through its states, from loading to appearing, hiding and destruction, and keeps
 * its cameras, 3D objects and placement in step. A show loads the view, activates the entity and
 * starts a routine that runs `OnAppearing`, the transition and `OnAppeared`; a hide mirrors this
 * and may end in destruction by the factory. The immediate variants make the same state changes
 * without routines or transitions. `_viewState` decides which steps still apply, and the two
 * routine handles let a repeated call wait for the one in progress. Entering `Appearing` registers
 * the view with its layers controller, and reaching `Hidden` removes it.
 */
#include "framework/ui/control/views/ui_view_controller.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/material/material.h"
#include "engine/render/renderers/renderer.h"
#include "engine/render/screen.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/canvas/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "framework/ui/control/layers/ui_3d_container.h"
#include "framework/ui/control/layers/ui_layers_controller.h"
#include "framework/ui/control/transitions/ui_view_animation.h"
#include "framework/ui/control/views/ui_view_controller_factory.h"

#include <algorithm>

namespace Tessaro::GUIControl {

using namespace Velder;

namespace {

using Canvases = std::vector<Ref<Canvas>>;

/// The rectangles of the children that the geometry operations move and size.
std::vector<Ref<RectTransform>> RectChildren(const Ref<Canvas>& canvas) {
    std::vector<Ref<RectTransform>> children;
    for (const Ref<Transform>& child : canvas->GetTransform()->Children()) {
        if (const auto rect = child.As<RectTransform>()) {
            children.push_back(rect);
        }
    }
    return children;
}

// Each axis is replaced separately: on a 1920 by 1080 screen, {0, 200} becomes {1920, 200}.
Vector2 OrScreen(Vector2 size) {
    return {size.x == 0 ? static_cast<float>(Screen::Width()) : size.x,
            size.y == 0 ? static_cast<float>(Screen::Height()) : size.y};
}

} // namespace

void UIViewController::Describe(TypeBuilder<UIViewController>& type) {
    type.Field("IsFullScreen", &UIViewController::IsFullScreen);
    type.Field("IsOnTop", &UIViewController::IsOnTop);
    type.Field("AppearAnimationFactory", &UIViewController::AppearAnimationFactory);
    type.Field("DisappearAnimationFactory", &UIViewController::DisappearAnimationFactory);
    type.Field("DestroyOnHide", &UIViewController::DestroyOnHide);
    type.Field("_layersController", &UIViewController::_layersController);
    type.Field("_containers3d", &UIViewController::_containers3d);
    // The registered name has a leading underscore that the member lacks, so renaming one does not
    // rename the other.
    type.Field("_worldSpaceFullScreen", &UIViewController::WorldSpaceFullScreen);
    type.Method("Show", &UIViewController::Show);
    type.Method("Hide", &UIViewController::Hide);
    type.Method("Close", &UIViewController::Close);
}
VELDER_REGISTER(UIViewController);

// The factory is built on the first call, so it does not depend on the initialization order of
// other statics.
UIViewControllerFactory& UIViewController::Factory() {
    // Never freed: views are still destroyed through it while the process ends.
    static UIViewControllerFactory& factory = *new UIViewControllerFactory();
    return factory;
}

void UIViewController::Awake() {
    // Containers filled in through the described field never went through `Add3DContainer`, so
    // they are watched from here. The loop runs over a copy because the destroyed handler erases
    // from the original.
    for (const Ref<VelderEntity>& container : std::vector(_containers3d)) {
        if (container) {
            Watch3DContainer(container);
        }
    }
    AwakeEvent.Raise(this);
    OnAwake();
}

// `_loaded` is false when the view never loaded or when the factory reported success in
// `CheckDestroyOnHide`; both cases reach `OnDestroyed`.
void UIViewController::OnDestroy() {
    if (!_loaded) {
        OnDestroyed();
    }
}

// `ParentController` is read as it stands, without a search; the search happens in `Setup`, which
// `ShowImmediate` reaches through `Load`. A recorded show handle means that `Show` came first, and
// its transition must not be cut short.
void UIViewController::OnStart() {
    if (!ParentController && Entity()->IsActiveInHierarchy() && !_showCoroutine) {
        ShowImmediate();
    }
}

// `Initial`, `Shown`, `Hidden` and `Destroyed` all count as stable, so this does not tell whether
// the view is visible.
bool UIViewController::IsStable() const {
    return _viewState != ViewState::Appearing && _viewState != ViewState::Disappearing &&
           _viewState != ViewState::Destroying;
}

// Showing and hiding

bool UIViewController::Show() {
    Load();
    StartShowCoroutine();
    return true;
}

bool UIViewController::Hide() {
    StartHideCoroutine();
    return true;
}

Routine UIViewController::ShowCoroutine() {
    Load();
    // The show is a routine of its own, so `_showCoroutine` holds the handle that `Reset` stops
    // and a second show waits on. This outer routine only waits for it.
    const RoutineHandle running = StartShowCoroutine();
    co_yield running;
}

Routine UIViewController::HideCoroutine() {
    const RoutineHandle running = StartHideCoroutine();
    co_yield running;
}

RoutineHandle UIViewController::StartShowCoroutine() {
    Entity()->SetActive(true);
    const RoutineHandle handle = StartRoutine(DoShowCoroutine());
    _showCoroutine = handle;
    return handle;
}

RoutineHandle UIViewController::StartHideCoroutine() {
    // A routine cannot run on an inactive entity.
    Entity()->SetActive(true);
    const RoutineHandle handle = StartRoutine(DoHideCoroutine());
    _hideCoroutine = handle;
    return handle;
}

Routine UIViewController::DoShowCoroutine() {
    // The first step runs before the new handle is recorded, so this one belongs to an earlier show.
    const RoutineHandle earlier = _showCoroutine;
    if (_viewState == ViewState::Appearing && earlier) {
        co_yield earlier;
        co_return;
    }
    // A repeated show of a visible view ends here, with no transition and no events.
    if (_viewState == ViewState::Shown) {
        co_return;
    }
    co_yield FullAppear();
}

Routine UIViewController::DoHideCoroutine() {
    const RoutineHandle earlier = _hideCoroutine;
    if (_viewState == ViewState::Initial || _viewState == ViewState::Hidden) {
        // `StartHideCoroutine` has just activated the entity to run this routine, so a view that
        // was not showing has to be deactivated again.
        Disable();
        co_return;
    }
    if (_viewState == ViewState::Disappearing && earlier) {
        co_yield earlier;
        co_return;
    }
    // The flag is read when the hide starts. If it is set then, the view is destroyed at the end
    // even if the flag is cleared during the transition.
    co_yield FullDisappear(DestroyOnHide);
}

// The handle is cleared only after `OnAppeared`, so handlers of the `Shown` event may still see it
// set.
Routine UIViewController::FullAppear() {
    OnAppearing();
    co_yield Appear();
    OnAppeared();
    _showCoroutine = nullptr;
}

Routine UIViewController::FullDisappear(bool destroy) {
    OnDisappearing();
    co_yield Disappear();
    // Nothing may yield after this call, since the entity that runs the routine is now inactive.
    // The remaining steps complete within the same resumption.
    Disable();
    OnDisappeared();
    _hideCoroutine = nullptr;
    CheckDestroyOnHide(destroy);
}

Routine UIViewController::Appear() {
    if (!AppearAnimation) {
        co_return;
    }
    // The local reference keeps this animation in use even if `SetupAppearAnimation` replaces the
    // member while it plays.
    const Ref<UIViewAnimation> animation = AppearAnimation;
    animation->Load(Entity());
    co_yield animation->Animate();
}

Routine UIViewController::Disappear() {
    if (!DisappearAnimation) {
        co_return;
    }
    const Ref<UIViewAnimation> animation = DisappearAnimation;
    // Only a view with an animation waits here; without one, the hide finishes without leaving the
    // frame.
    co_yield WaitEndOfFrame();
    animation->Load(Entity());
    co_yield animation->Animate();
}

// Only the missing steps run: from `Initial` both events are raised, from `Appearing` only
// `Shown`, and from `Shown` none. Unlike `Show`, this raises `Appearing` before the entity is
// activated.
void UIViewController::ShowImmediate() {
    Load();
    if (_viewState != ViewState::Shown && _viewState != ViewState::Appearing) {
        OnAppearing();
    }
    Entity()->SetActive(true);
    if (_viewState != ViewState::Shown) {
        OnAppeared();
    }
}

// A view that is already `Hidden` raises no hide events but can still be destroyed by passing
// true. From `Shown`, both `Disappearing` and `Hidden` are raised first.
void UIViewController::HideImmediate(bool destroy) {
    if (_viewState != ViewState::Hidden && _viewState != ViewState::Disappearing &&
        _viewState != ViewState::Destroyed) {
        OnDisappearing();
    }
    Disable();
    if (_viewState != ViewState::Hidden && _viewState != ViewState::Destroyed) {
        OnDisappeared();
    }
    CheckDestroyOnHide(destroy);
}

void UIViewController::CheckDestroyOnHide(bool force) {
    if (!DestroyOnHide && !force) {
        return;
    }
    ChangeState(ViewState::Destroying);
    // Success clears `_loaded`, so a later `Load` would run `OnLoad` again. On failure the view
    // stays loaded, yet the state still becomes `Destroyed`.
    _loaded = !Factory().Destroy(this);
    ChangeState(ViewState::Destroyed);
}

// State changes

void UIViewController::OnAppearing() {
    _viewState = ViewState::Appearing;
    // Registration comes between the state change and the event, so handlers of `Appearing` find
    // the view already in its layers. That is why `ChangeState` is not used here.
    AddLayers();
    NotifyViewEvent();
}

void UIViewController::OnAppeared() {
    // Clearing comes before the event, so a handler of `Shown` can set the flag for the next hide.
    // A value set before the view appears does not survive.
    DestroyOnHide = false;
    ChangeState(ViewState::Shown);
}

void UIViewController::OnDisappearing() {
    ChangeState(ViewState::Disappearing);
}

void UIViewController::OnDisappeared() {
    _viewState = ViewState::Hidden;
    // As in `OnAppearing`, the layers are updated first, so handlers of `Hidden` see the view
    // already removed.
    RemoveLayers();
    NotifyViewEvent();
}

void UIViewController::ChangeState(ViewState state) {
    _viewState = state;
    NotifyViewEvent();
}

// `_loaded`, the layers and the active flag of the entity are left as they are, so the next show
// does not repeat `OnLoad`.
void UIViewController::Reset() {
    if (_showCoroutine) {
        StopRoutine(_showCoroutine);
    }
    if (_hideCoroutine) {
        StopRoutine(_hideCoroutine);
    }
    _showCoroutine = nullptr;
    _hideCoroutine = nullptr;
    _viewState = ViewState::Initial;
}

void UIViewController::Disable() {
    if (const Ref<VelderEntity> entity = Entity()) {
        entity->SetActive(false);
    }
}

void UIViewController::NotifyViewEvent() {
    ViewEvent.Raise(this, _viewState);
}

// Loading and parents

void UIViewController::Load() {
    if (!_loaded) {
        // Set before the call, so an `OnLoad` that calls `Load` or `Show` does not run itself
        // again.
        _loaded = true;
        OnLoad();
    }
    Setup();
}

void UIViewController::Setup() {
    if (!ParentController) {
        ParentController = FindParentController();
    }
    // The search walks up the ancestors and finds nothing for an entity without a parent. This
    // move therefore applies when `ParentController` was assigned from outside.
    if (!GetTransform()->Parent() && ParentController) {
        SetParent(ParentController->GetTransform());
    }
}

Ref<UIViewController> UIViewController::FindParentController() const {
    // Starts above the view's own transform, so a view cannot become its own parent. The nearest
    // ancestor with a controller wins.
    for (Ref<Transform> ancestor = GetTransform()->Parent(); ancestor; ancestor = ancestor->Parent()) {
        if (const auto controller = ancestor->Entity()->GetComponent<UIViewController>()) {
            return controller;
        }
    }
    return nullptr;
}

void UIViewController::SetParent(const Ref<Transform>& parent) {
    GetTransform()->SetParent(parent, false);
}

// Transitions

void UIViewController::SetupAppearAnimation(const Ref<UIViewAnimationFactory>& defaultFactory,
                                            const Ref<UIViewAnimation>& defaultAnimation) {
    AppearAnimation = GetAnimation(AppearAnimationFactory, defaultFactory, defaultAnimation);
}

void UIViewController::SetupDisappearAnimation(const Ref<UIViewAnimationFactory>& defaultFactory,
                                               const Ref<UIViewAnimation>& defaultAnimation) {
    DisappearAnimation = GetAnimation(DisappearAnimationFactory, defaultFactory, defaultAnimation);
}

Ref<UIViewAnimation> UIViewController::GetAnimation(const Ref<UIViewAnimationFactory>& viewFactory,
                                                    const Ref<UIViewAnimationFactory>& defaultFactory,
                                                    const Ref<UIViewAnimation>& defaultAnimation) const {
    if (viewFactory) {
        return viewFactory->Create();
    }
    // A null result means no transition: `Appear` and `Disappear` return at once. The default
    // animation, unlike one from a factory, is handed out as the same instance to each caller.
    if (IsFullScreen) {
        return nullptr;
    }
    return defaultFactory ? defaultFactory->Create() : defaultAnimation;
}

// Layers

Ref<UILayersController> UIViewController::LayersController() {
    if (_layersController) {
        return _layersController;
    }
    if (const Ref<UIViewController> parent = ParentController) {
        // The parent's answer is final, even when null, because the parent has already tried the
        // default and the scene. The chain of parents must not form a loop.
        return parent->LayersController();
    }
    if (DefaultLayersController) {
        return DefaultLayersController;
    }
    // Only the scene search is stored. A controller from the parent or the default is looked up
    // again on each call, so a change there takes effect.
    _layersController = FindObjectOfType<UILayersController>();
    return _layersController;
}

void UIViewController::AddLayers() {
    const Ref<UILayersController> layers = LayersController();
    if (!layers) {
        // A view without 3D objects can work without a layers controller, but 3D containers need
        // one to be placed between canvases.
        if (!_containers3d.empty()) {
            throw InvalidOperationException("You need to assign a UILayersController");
        }
        return;
    }
    layers->Add(this);
    for (const Ref<VelderEntity>& container : std::vector(_containers3d)) {
        layers->Add3DContainer(this, container);
    }
}

void UIViewController::RemoveLayers() {
    if (const Ref<UILayersController> layers = LayersController()) {
        layers->Remove(this);
    }
}

// The container must not be null, because watching it adds a component to it. A container already
// in the list is ignored.
void UIViewController::Add3DContainer(const Ref<VelderEntity>& container) {
    if (std::ranges::find(_containers3d, container) != _containers3d.end()) {
        return;
    }
    _containers3d.push_back(container);
    Watch3DContainer(container);
    if (const Ref<UILayersController> layers = LayersController()) {
        layers->Add3DContainer(this, container);
    }
}

void UIViewController::Watch3DContainer(const Ref<VelderEntity>& container) {
    const Ref<UI3DContainer> marker = container->GetOrAddComponent<UI3DContainer>();
    // Removing first keeps a single subscription when a container added before `Awake` is watched
    // a second time there.
    marker->OnDestroyed.Remove(this, &UIViewController::On3dContainerDestroyed);
    marker->OnDestroyed.Add(this, &UIViewController::On3dContainerDestroyed);
}

void UIViewController::On3dContainerDestroyed(const Ref<VelderEntity>& container) {
    std::erase(_containers3d, container);
    if (const Ref<UILayersController> layers = LayersController()) {
        layers->Remove3DContainer(this, container);
    }
}

Ref<VelderEntity> UIViewController::Instantiate(const Ref<VelderEntity>& prefab) {
    // The qualifier is needed: an unqualified name would find this member and recurse without end.
    const Ref<VelderEntity> copy = Velder::Instantiate(prefab);
    InstantiateEvent.Raise(this, copy);
    return copy;
}

// Geometry

Ref<CanvasGroup> UIViewController::GetCanvasGroup() {
    // Only a found group is kept, so a group added later is still picked up.
    if (!_canvasGroup) {
        _canvasGroup = GetComponent<CanvasGroup>();
    }
    return _canvasGroup;
}

std::vector<Ref<Material>> UIViewController::Materials3d() const {
    std::vector<Ref<Material>> materials;
    for (const Ref<VelderEntity>& container : _containers3d) {
        if (!container) {
            continue;
        }
        if (const auto renderer = container->GetComponent<Renderer>()) {
            if (const Ref<Material>& material = renderer->OwnMaterial()) {
                materials.push_back(material);
            }
        }
    }
    return materials;
}

// The most opaque part decides: a group at 0.3 with a material at 0.8 gives 0.8. With neither, the
// result is 0.
float UIViewController::Alpha() {
    const Ref<CanvasGroup> group = GetCanvasGroup();
    float alpha = group ? group->alpha : 0;
    for (const Ref<Material>& material : Materials3d()) {
        alpha = std::max(alpha, material->Tint().a);
    }
    return alpha;
}

void UIViewController::SetAlpha(float alpha) {
    if (const Ref<CanvasGroup> group = GetCanvasGroup()) {
        group->alpha = alpha;
    }
    for (const Ref<Material>& material : Materials3d()) {
        material->SetTint(material->Tint().WithAlpha(alpha));
    }
}

// The first child of the first canvas that has children stands for the whole view; otherwise the
// position is zero.
Vector2 UIViewController::Position() const {
    for (const Ref<Canvas>& canvas : UILayersController::GetCanvasFromElement(Entity())) {
        if (canvas->GetTransform()->ChildCount() > 0) {
            const Vector3 position = canvas->GetTransform()->Child(0)->LocalPosition();
            return {position.x, position.y};
        }
    }
    return {};
}

void UIViewController::SetPosition(Vector2 position) {
    for (const Ref<Canvas>& canvas : UILayersController::GetCanvasFromElement(Entity())) {
        for (const Ref<Transform>& child : canvas->GetTransform()->Children()) {
            // Every child gets the same position and a depth of 0, so offsets between siblings are
            // lost.
            child->SetLocalPosition({position.x, position.y, 0});
        }
    }
}

// Only the first canvas is measured, and width and height may come from different children: 300 by
// 100 and 200 by 400 give 300 by 400. An axis on which no child has a positive size delta falls
// back to the screen's.
Vector2 UIViewController::Size() const {
    Vector2 size;
    const Canvases canvases = UILayersController::GetCanvasFromElement(Entity());
    if (!canvases.empty()) {
        for (const Ref<RectTransform>& child : RectChildren(canvases.front())) {
            size.x = std::max(size.x, child->SizeDelta().x);
            size.y = std::max(size.y, child->SizeDelta().y);
        }
    }
    return OrScreen(size);
}

void UIViewController::SetSize(Vector2 size) {
    const Vector2 actual = OrScreen(size);
    for (const Ref<Canvas>& canvas : UILayersController::GetCanvasFromElement(Entity())) {
        for (const Ref<RectTransform>& child : RectChildren(canvas)) {
            child->SetSizeDelta(actual);
        }
    }
}

Vector2 UIViewController::ScreenPosition() const {
    for (const Ref<Canvas>& canvas : UILayersController::GetCanvasFromElement(Entity())) {
        if (canvas->GetTransform()->ChildCount() > 0) {
            const Vector3 position = canvas->GetTransform()->Child(0)->LocalPosition();
            const Vector2 scale = UILayersController::GetCanvasScale(canvas);
            // Undoes the multiplication in `SetScreenPosition`: at a scale of 0.5, a local 300
            // reads as 600. A zero scale gives 0 instead of a division by zero.
            return {scale.x == 0 ? 0 : position.x / scale.x, scale.y == 0 ? 0 : position.y / scale.y};
        }
    }
    return {};
}

void UIViewController::SetScreenPosition(Vector2 position) {
    for (const Ref<Canvas>& canvas : UILayersController::GetCanvasFromElement(Entity())) {
        // Each canvas uses its own scale, so children of different canvases can get different
        // local positions for one screen position.
        const Vector2 scale = UILayersController::GetCanvasScale(canvas);
        for (const Ref<Transform>& child : canvas->GetTransform()->Children()) {
            child->SetLocalPosition({position.x * scale.x, position.y * scale.y, 0});
        }
    }
}

// Returns the largest share of its canvas that a child takes on each axis, over all canvases: 960
// in a canvas 1920 wide gives 0.5. Axes where the canvas has no size are skipped.
Vector2 UIViewController::ScreenSizeFactor() const {
    Vector2 factor;
    for (const Ref<Canvas>& canvas : UILayersController::GetCanvasFromElement(Entity())) {
        const Vector2 canvasSize = UILayersController::GetCanvasSize(canvas);
        for (const Ref<RectTransform>& child : RectChildren(canvas)) {
            if (canvasSize.x != 0) {
                factor.x = std::max(factor.x, child->SizeDelta().x / canvasSize.x);
            }
            if (canvasSize.y != 0) {
                factor.y = std::max(factor.y, child->SizeDelta().y / canvasSize.y);
            }
        }
    }
    return factor;
}

void UIViewController::SetScreenSizeFactor(Vector2 factor) {
    for (const Ref<Canvas>& canvas : UILayersController::GetCanvasFromElement(Entity())) {
        const Vector2 canvasSize = UILayersController::GetCanvasSize(canvas);
        for (const Ref<RectTransform>& child : RectChildren(canvas)) {
            // A factor of 0 gives a size of 0 here; the screen size is not substituted as it is in
            // `SetSize`.
            child->SetSizeDelta({factor.x * canvasSize.x, factor.y * canvasSize.y});
        }
    }
}

} // namespace Tessaro::GUIControl
