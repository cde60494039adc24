#include "game/meta/dragons/popups/dragon_popup.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/rect_transform.h"
#include "framework/ui/control/text/tq_text.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/meta/dragons/popups/info_popups.h"

using namespace Velder;
using Tessaro::GUIControl::UIStackController;
using Tessaro::GUIControl::UIViewController;

VELDER_REGISTER(DragonPopup);
VELDER_REGISTER(BreedingInfoPopup);
VELDER_REGISTER(MoveDragonsInfoPopup);
VELDER_REGISTER(BuildHabitatInfoPopup);

void DragonPopup::Describe(TypeBuilder<DragonPopup>& type) {
    type.Method("OnClose", &DragonPopup::OnClose);
}

void DragonPopup::PushOn(const StackRef& stackController) {
    _stackController = stackController;
    stackController->Push(Ref<UIViewController>(this), true);
}

void DragonPopup::OnClose() {
    // The rest of a double tap on the button that closed it would land on what stood under it, or on what its close
    // brings up: the hatchery's button, which the opened island's Claim and the busy hatchery's "Go there" lead to,
    // buys the egg's hatching at a tap.
    if (const Ref<RectTransform> area = Entity()->GetComponent<RectTransform>()) {
        EventSystem::HoldPressesOver(*area);
    }
    if (const Ref<UIStackController> stack = _stackController) {
        stack->PopImmediate();
    }
}

void MoveDragonsInfoPopup::Describe(TypeBuilder<MoveDragonsInfoPopup>& type) {
    type.Field("_description", &MoveDragonsInfoPopup::_description);
}

void MoveDragonsInfoPopup::InitForMove(const StackRef& stackController) {
    // As a key, so that the label keeps this text when it starts and when the language changes.
    _description->SetKey("LID_MOVE_DRAGON_NO_ROOM_DESC");
    PushOn(stackController);
}

void BuildHabitatInfoPopup::Init(const StackRef& stackController, Callback<> closeCallback) {
    _closeCallback = std::move(closeCallback);
    PushOn(stackController);
}

void BuildHabitatInfoPopup::OnClose() {
    // Leaving the stack lets go of the popup; what runs after holds its own copy.
    const Callback<> closeCallback = _closeCallback;
    DragonPopup::OnClose();
    closeCallback();
}
