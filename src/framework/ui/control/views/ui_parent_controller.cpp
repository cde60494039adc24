/*
 * Finds or creates child view controllers and ties them to their parent. `CreateChild` ends in
 * `AddChild`, which gives the child its transitions and subscribes the parent to its state events;
 * a subclass then reacts in `OnChildViewStateChanged`.
 */
#include "framework/ui/control/views/ui_parent_controller.h"

#include "engine/core/reflection/type_builder.h"
#include "framework/ui/control/views/missing_component_exception.h"
#include "framework/ui/control/views/ui_view_controller_factory.h"

namespace Tessaro::GUIControl {

using namespace Velder;

Ref<UIViewController> UIParentController::CreateChild(const Type& type, const std::optional<std::string>& prefab) {
    Ref<UIViewController> child;
    std::vector<Object*> candidates;
    Detail::SearchComponents(&*Entity(), type, Detail::SearchScope::Descendants, true, &candidates);
    for (Object* candidate : candidates) {
        const Ref<UIViewController> controller = dynamic_cast<UIViewController*>(candidate);
        // A controller that already has a parent is passed over, so a second request for the same
        // type does not take the first child again.
        if (controller && !controller->ParentController) {
            child = controller;
            break;
        }
    }
    if (!child) {
        child = Factory().Create(type, prefab);
    }
    child->SetLayersController(LayersController());
    AddChild(child);
    return child;
}

void UIParentController::AddChild(const Ref<UIViewController>& controller) {
    if (!controller) {
        throw ArgumentException("Controller cannot be null.");
    }
    controller->AppearAnimation =
        controller->GetAnimation(controller->AppearAnimationFactory, AppearAnimationFactory, AppearAnimation);
    controller->DisappearAnimation =
        controller->GetAnimation(controller->DisappearAnimationFactory, DisappearAnimationFactory, DisappearAnimation);
    // A child may be added more than once, as when the stack pushes what `CreateChild` made. The
    // test keeps a single subscription, or each state change would be heard twice.
    if (controller->ParentController != this) {
        controller->ParentController = this;
        controller->ViewEvent.Add(this, &UIParentController::OnChildViewStateChanged);
    }
}

Ref<UIViewController> UIParentController::ControllerOf(const Ref<VelderEntity>& entity) {
    const Ref<UIViewController> controller = entity ? entity->GetComponent<UIViewController>() : nullptr;
    if (!controller) {
        throw MissingComponentException("Could not find UIViewController component.");
    }
    return controller;
}

VELDER_REGISTER(UIParentController);

} // namespace Tessaro::GUIControl
