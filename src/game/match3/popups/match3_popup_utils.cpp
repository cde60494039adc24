/*
 * Builds the popups of a level from template paths. The untyped Create loads and instantiates a
 * template and, when given a stack, pushes the entity; the typed Create calls it and hands back
 * the wanted component. A missing template or component throws, so no factory returns an empty
 * reference. No popup is initialised here: that is left to the caller, as is pushing the ones
 * whose factory takes no stack.
 */
#include "game/match3/popups/match3_popup_utils.h"

#include "engine/assets/resources.h"
#include "engine/core/exception.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/transform.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/rect_transform.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "framework/ui/control/views/ui_view_controller.h"
#include "game/match3/hud/end_screen_coins_result.h"
#include "game/match3/popups/drop_down_pause.h"
#include "game/match3/popups/goals_screen.h"
#include "game/match3/popups/open_match3_info_popup.h"
#include "game/match3/popups/popup_buy_boosters.h"
#include "game/match3/popups/popup_buy_more_moves.h"
#include "game/match3/popups/popup_level_start.h"
#include "game/match3/popups/popup_pause.h"
#include "game/match3/popups/popup_target_is_reached.h"
#include "game/match3/popups/popup_win.h"

using namespace Velder;

namespace Match3PopupUtils {

namespace {

Ref<VelderEntity> Create(const std::string& path, const Stack& stack) {
    const Ref<VelderEntity> prefab = Resources::Load<VelderEntity>(path);
    if (!prefab) {
        throw InvalidOperationException("Could not find the popup template " + path);
    }
    const Ref<VelderEntity> popup = Velder::Instantiate(prefab);
    if (stack) {
        // The push happens before the caller gets the component, so whatever runs during it meets
        // a popup whose Init has not been called yet.
        stack->Push(popup, true);
    }
    return popup;
}

template <class T>
Ref<T> Create(const std::string& path, const Stack& stack = nullptr) {
    // T cannot be deduced from the arguments, so this call resolves to the untyped overload above
    // and does not recurse.
    const Ref<T> component = Create(path, stack)->GetComponent<T>();
    if (!component) {
        throw InvalidOperationException("The template " + path + " has no " + TypeOf<T>().Name());
    }
    return component;
}

} // namespace

Ref<PopupLevelStart> CreatePopupLevelStart(const Stack& stack) {
    return Create<PopupLevelStart>(kLevelStartPopup, stack);
}

Ref<PopupWin> CreatePopupWin() {
    return Create<PopupWin>(kWinPopup);
}

Ref<PopupPause> CreatePopupPause(const Stack& stack) {
    return Create<PopupPause>(kPausePopup, stack);
}

Ref<DropDownPause> CreateDropDownPause(const Stack& stack) {
    return Create<DropDownPause>(kDropDownPause, stack);
}

Ref<PopupTargetIsReached> CreatePopupTargetIsReached(const Stack& stack) {
    return Create<PopupTargetIsReached>(kTargetIsReachedPopup, stack);
}

Ref<PopupBuyMoreMoves> CreatePopupBuyMoreMoves(const Stack& stack) {
    return Create<PopupBuyMoreMoves>(kBuyMoreMovesPopup, stack);
}

Ref<EndScreenCoinsResult> CreateEndScreenCoinsResult(const Stack& stack) {
    return Create<EndScreenCoinsResult>(kEndScreen, stack);
}

Ref<PopupBuyBoosters> CreatePopupBuyBoosters(const Stack& stack) {
    return Create<PopupBuyBoosters>(kBuyBoostersPopup, stack);
}

Ref<GoalsScreen> CreateGoalsScreen() {
    return Create<GoalsScreen>(kGoalsScreen);
}

Ref<OpenMatch3InfoPopup> CreateMatch3OpenPopup() {
    return Create<OpenMatch3InfoPopup>(kOpenMatch3Popup);
}

void HoldPressesOverFrame(const Tessaro::GUIControl::UIViewController& popup) {
    const Ref<Transform> frame = popup.GetTransform()->Find("Frame");
    // The popup's own rectangle stands in only when there is no child called "Frame". A frame
    // without a RectTransform leaves the area empty, and nothing is held.
    const Ref<RectTransform> area = frame ? frame->GetComponent<RectTransform>() : popup.GetComponent<RectTransform>();
    if (area) {
        EventSystem::HoldPressesOver(*area);
    }
}

} // namespace Match3PopupUtils
