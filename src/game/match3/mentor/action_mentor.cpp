/*
 * Runs one tutorial step that shows an overlay, waits for a tap or a move, and hides the overlay
 * again. `OnDialogueStart` creates the overlay inactive, `Logic` fills it and waits, `Finish`
 * hides it, and `OnDialogueComplete` kills it. They share `screenView`, without which `Logic` ends
 * at once, and `buttonClicked`, which ends the tap waits.
 */
#include "game/match3/mentor/action_mentor.h"

#include "engine/assets/resources.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/graphics/image.h"
#include "framework/core/dependency/services.h"
#include "game/match3/dialogue/mentor_level.h"
#include "game/match3/goals/panel/c_panel.h"
#include "game/match3/hud/boosters/booster_panel.h"
#include "game/match3/hud/ui_assistant.h"
#include "game/match3/session/project.h"
#include "game/match3/session/session_info.h"
#include "game/match3/view/camera/game_camera.h"
#include "game/meta/hub/player_manager.h"

#include <pugixml.hpp>

using namespace Velder;
using Tessaro::Dependency::Services;

VELDER_REGISTER(ActionMentor);
VELDER_REGISTER(TapToContinueRelay);

void TapToContinueRelay::OnPointerDown(PointerEventData&) {
    if (const Ref<TutorialScreenView> view = overlay) {
        view->TapSkip();
    }
}

namespace {

// Picks the core screen only when the hub exists, has `ABResults` and reports core dragons. The
// tests run in that order, so a missing hub falls back to the plain tutorial screen without being
// dereferenced.
const char* OverlayPath() {
    const Ref<PlayerManager> hub = Services::Resolve<PlayerManager>({}, nullptr);
    return hub && hub->ABResults && hub->IsCoreDragons() ? ActionMentor::kTutoCoreScreen : ActionMentor::kTutoScreen;
}

} // namespace

// The wait type is stored as its number, so reordering the enum would change the meaning of saved
// steps. Attribute names must stay the same as in `Deserialize`.
void ActionMentor::Serialize(pugi::xml_node& element) const {
    ActionXml::WriteInt(element, "waitType", static_cast<int>(waitType));
    ActionXml::WriteText(element, "elementToPoint", elementToPoint);
    ActionXml::WriteText(element, "text", text);
    ActionXml::WriteFlag(element, "showBackground", showBackground);
    ActionXml::WriteFloat(element, "positionOffsetArrowX", positionOffsetArrow.x);
    ActionXml::WriteFloat(element, "positionOffsetArrowY", positionOffsetArrow.y);
    ActionXml::WriteFloat(element, "positionOffsetMentorX", positionOffsetMentor.x);
    ActionXml::WriteFloat(element, "positionOffsetMentorY", positionOffsetMentor.y);
    ActionXml::WriteFloat(element, "rotationArrow", rotationArrow);
    ActionXml::WriteText(element, "pose", pose);
}

void ActionMentor::Deserialize(const pugi::xml_node& element) {
    waitType = static_cast<WaitType>(ActionXml::ReadInt(element, "waitType", static_cast<int>(waitType)));
    elementToPoint = ActionXml::ReadText(element, "elementToPoint", elementToPoint);
    text = ActionXml::ReadText(element, "text", text);
    showBackground = ActionXml::ReadFlag(element, "showBackground", showBackground);
    positionOffsetArrow.x = ActionXml::ReadFloat(element, "positionOffsetArrowX", positionOffsetArrow.x);
    positionOffsetArrow.y = ActionXml::ReadFloat(element, "positionOffsetArrowY", positionOffsetArrow.y);
    positionOffsetMentor.x = ActionXml::ReadFloat(element, "positionOffsetMentorX", positionOffsetMentor.x);
    positionOffsetMentor.y = ActionXml::ReadFloat(element, "positionOffsetMentorY", positionOffsetMentor.y);
    rotationArrow = ActionXml::ReadFloat(element, "rotationArrow", rotationArrow);
    pose = ActionXml::ReadText(element, "pose", pose);
}

void ActionMentor::OnDialogueStart() {
    // An overlay left from an earlier start is reused; only `OnDialogueComplete` clears the field
    // here.
    if (!screenView) {
        if (const Ref<VelderEntity> prefab = Resources::Load<VelderEntity>(OverlayPath())) {
            const Ref<VelderEntity> overlay = Instantiate(prefab);
            screenView = overlay->GetComponent<TutorialScreenView>();
            if (screenView) {
                // `Logic` sets up the overlay only while it is inactive, so a fresh instance has
                // to start that way.
                overlay->SetActive(false);
            } else {
                // A prefab without the view component is of no use, so its instance is removed and
                // `screenView` stays null.
                Destroy(overlay);
            }
        }
    }
    if (screenView && MentorLevel::GoalsAnimating()) {
        screenView->Entity()->SetActive(false);
    }
}

Routine ActionMentor::Logic() {
    // The coroutine works on this local reference across its waits, so it still has the view after
    // `OnDialogueComplete` sets the field to null.
    const Ref<TutorialScreenView> overlay = screenView;
    if (!overlay) {
        co_return;
    }
    co_yield MentorLevel::HiddenWhileGoalsAnimate(overlay->Entity());

    const Ref<UIAssistant> hud = UIAssistant::main;
    const Ref<CPanel> panel = hud && hud->boosterPanel ? hud->boosterPanel->GetComponentInParent<CPanel>() : nullptr;
    if (const Ref<Image> tapButton = overlay->TapToContinueButton(); tapButton && panel) {
        const Ref<Transform> button = tapButton->GetTransform();
        button->SetParent(panel->GetTransform(), false);
        button->SetLocalPosition(Vector3::Zero);
        button->SetLocalRotation(Quaternion::Identity);
        button->SetLocalScale(Vector3::One);
        overlay->Entity()->SetLayer(panel->Entity()->Layer());
        // Among the display's panels the button no longer reaches the overlay that listens for taps.
        Ref<TapToContinueRelay> relay = tapButton->GetComponent<TapToContinueRelay>();
        // Reusing an existing relay keeps one per button; a second one would turn a single press
        // into two `TapSkip` calls.
        if (!relay) {
            relay = tapButton->Entity()->AddComponent<TapToContinueRelay>();
        }
        relay->overlay = overlay;
    }

    if (!overlay->Entity()->IsActiveSelf()) {
        // Removing first keeps a repeated run from subscribing twice.
        Project::onTutorialClicked.Remove(this, &ActionMentor::onTutorialClicked);
        Project::onTutorialClicked.Add(this, &ActionMentor::onTutorialClicked);
        const Ref<GameCamera> board = GameCamera::main;
        // Only `TapOnScreen` passes a click callback; the other wait types get an empty one and
        // end by their own condition.
        overlay->InitMatch3D(hud ? Weak<Tessaro::Locale::Localization>(hud->Localization()) : nullptr,
                             board ? board->boostersCamera : nullptr, static_cast<MentorWaitType>(waitType), pose,
                             waitType == WaitType::TapOnScreen ? Callback<>(this, &ActionMentor::OnScreenClicked)
                                                               : Callback<>());
        if (!text.empty()) {
            overlay->ShowMentor(text, showBackground, {positionOffsetMentor.x, positionOffsetMentor.y, 0}, false, true,
                                false);
        }
        // Pointing needs a named element. Boosters are switched on just for this case, and
        // `Finish` switches them off again.
        if (waitType == WaitType::TapOnTutorialButton && !elementToPoint.empty()) {
            overlay->ShowElementPointing(elementToPoint, showBackground,
                                         {positionOffsetArrow.x, positionOffsetArrow.y, 0}, rotationArrow, true);
            MentorLevel::SetBoostersActive(true);
        }
    }

    switch (waitType) {
    case WaitType::TapOnScreen:
    case WaitType::TapOnTutorialButton:
        // The lambda captures by reference, which holds across the suspension because the
        // coroutine frame keeps its locals alive.
        co_yield WaitUntil([&] { return buttonClicked; });
        Finish(overlay);
        break;
    case WaitType::WaitForMove: {
        const Ref<SessionInfo> session = SessionInfo::current;
        if (!session) {
            // Without a session there is no move to wait for. The step ends without `Finish`, and
            // the overlay stays until `OnDialogueComplete` kills it.
            break;
        }
        // Built before the wait starts, so the move is judged against the session as it stands
        // here.
        const MentorLevel::NextMove move(session);
        co_yield WaitUntil([&] { return move.HasHappened(); });
        // The overlay goes as soon as the move has happened, while the step itself lasts until the
        // settling wait is over.
        Finish(overlay);
        co_yield MentorLevel::WaitUntilSettled(session);
        break;
    }
    }
}

// Undoes what `Logic` set up. The tap button returns to the overlay first; left under the panel,
// it would neither be hidden nor go away with the overlay. Deactivating the overlay also lets a
// later `Logic` run set it up anew.
void ActionMentor::Finish(const Ref<TutorialScreenView>& overlay) {
    if (const Ref<Image> tapButton = overlay->TapToContinueButton()) {
        tapButton->GetTransform()->SetParent(overlay->GetTransform(), false);
        if (const Ref<TapToContinueRelay> relay = tapButton->GetComponent<TapToContinueRelay>()) {
            Destroy(relay);
        }
    }
    overlay->HideElementHightlighted();
    overlay->Entity()->SetActive(false);
    MentorLevel::SetBoostersActive(false);
}

// Waits for one particular button. With `elementToPoint` "hammer", a click on "rocket" changes
// nothing and the subscription stays; a click on "hammer" sets the flag and unsubscribes, so later
// clicks no longer arrive.
void ActionMentor::onTutorialClicked(const std::string& buttonId) {
    if (buttonId == elementToPoint) {
        buttonClicked = true;
        Project::onTutorialClicked.Remove(this, &ActionMentor::onTutorialClicked);
    }
}

void ActionMentor::OnDialogueComplete() {
    // Still needed when the awaited button was never clicked, since `Project::onTutorialClicked`
    // would otherwise keep this handler after the step.
    Project::onTutorialClicked.Remove(this, &ActionMentor::onTutorialClicked);
    if (screenView) {
        screenView->Kill();
    }
    // Clearing the field makes the next `OnDialogueStart` load a new overlay instead of reusing
    // the killed one.
    screenView = nullptr;
    MentorLevel::SetBoostersActive(false);
}
