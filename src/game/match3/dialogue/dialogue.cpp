/*
 * Runs a level's mentor script as one coroutine. Setup reads the steps and subscribes Show to the
 * level's creation; Show starts Showing, which takes the level over, runs each step's logic in
 * turn and ends in Kill. The controls are given back in OnKill, so a script that is cut short
 * returns them the same way as one that ends. The list of steps and the started flag together hold
 * the state: a list without the flag is a dialogue about to begin, both are a running one, and no
 * list is a finished one.
 */
#include "game/match3/dialogue/dialogue.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/widgets/button.h"
#include "framework/core/dependency/services.h"
#include "framework/ui/control/views/back_button_listener.h"
#include "game/match3/board/slot.h"
#include "game/match3/dialogue/action_info.h"
#include "game/match3/dialogue/mentor_level.h"
#include "game/match3/dialogue/speech_bubble.h"
#include "game/match3/effects/players/content_animator.h"
#include "game/match3/hud/ui_assistant.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/mentor/action_mentor.h"
#include "game/match3/mentor/board_actions.h"
#include "game/match3/rules/match_three_swap_rule.h"
#include "game/match3/session/project.h"
#include "game/match3/session/session_info.h"
#include "game/match3/view/camera/game_camera.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/model/player_model.h"

#include <pugixml.hpp>

using namespace Velder;
using Tessaro::Dependency::Services;

VELDER_REGISTER(Dialogue);

void Dialogue::Describe(TypeBuilder<Dialogue>& type) {}

namespace {

Ref<MatchThreeSwapRule> SwapRule() {
    const Ref<SessionInfo> session = SessionInfo::current;
    // Null without a session or a rule, so callers test the result before they touch the swap
    // flag.
    return session && session->rule ? session->rule.As<MatchThreeSwapRule>() : nullptr;
}

void SetAllowsToSave(bool allowed) {
    if (const Ref<SessionInfo> session = SessionInfo::current) {
        session->settings.allowsToSave = allowed;
    }
}

/// The early levels of the core variant keep the pause button for later.
bool PauseButtonHeldBack() {
    const Ref<PlayerManager> hub = Services::Resolve<PlayerManager>({}, nullptr);
    // Without the hub or its results the button is not held back.
    if (!hub || !hub->ABResults) {
        return false;
    }
    const Ref<PlayerModel> player = hub->PlayerModel;
    // At player level 4 the button still stays away; from level 5 on it comes back with the rest.
    return hub->IsCoreDragons() && player && player->Level <= 4;
}

} // namespace

Ref<LevelParameter> Dialogue::GetActionParameter(const Ref<LevelExtensionInfo>& info) {
    return LevelParameterList::Get(info->levelParameters, "actions");
}

std::vector<Ref<ActionInfo>> Dialogue::GetActionList(const Ref<LevelExtensionInfo>& info) {
    std::vector<Ref<ActionInfo>> list;
    const Ref<LevelParameter> parameter = GetActionParameter(info);
    pugi::xml_document document;
    if (!document.load_string(parameter->Text.c_str()) || !document.document_element()) {
        return list;
    }
    for (const pugi::xml_node& element : document.document_element().children()) {
        // Text between the tags is a child node too, and only elements are steps.
        if (element.type() != pugi::node_element) {
            continue;
        }
        // An element that gives no action is left out, and the steps around it still run.
        if (Ref<ActionInfo> action = ActionInfo::Parse(element)) {
            list.push_back(std::move(action));
        }
    }
    return list;
}

std::vector<std::string> Dialogue::GetAnimationNames() const {
    return {"Show", "Hide"};
}

void Dialogue::Setup(const Ref<LevelExtensionInfo>& info) {
    animator = GetComponent<ContentAnimator>();
    _coroutineStarter = Ref<VelderBehaviour>(Services::Instance());
    actions = GetActionList(info);
    canvas = GetComponentInChildren<Canvas>(true);
    if (canvas) {
        canvas->SetWorldCamera(GameCamera::camera);
        canvas->Entity()->SetActive(false);
    }
    // The first of the steps' callbacks. Later come OnDialogueStart, then OnActionStart and
    // OnActionComplete around each step's logic, and OnDialogueComplete last.
    for (const Ref<ActionInfo>& action : *actions) {
        action->OnDialogueCreated();
    }
    Project::onLevelCreate.Add(this, &Dialogue::Show);
}

void Dialogue::Show() {
    // The script plays once, however often the board is announced.
    Project::onLevelCreate.Remove(this, &Dialogue::Show);
    StartRoutine(Showing());
}

Routine Dialogue::Showing() {
    if (const Ref<MatchThreeSwapRule> rule = SwapRule()) {
        rule->swapOnlyInWaitMode = true;
    }
    const Ref<UIAssistant> hud = UIAssistant::main;
    if (hud) {
        hud->dialogueShown = true;
        hud->HidePauseButton();
    }
    HoldBackKey(true);
    MentorLevel::SetBoostersActive(false);
    SetAllowsToSave(false);

    // The mentor speaks once the level's goals have been presented, not over them.
    co_yield WaitWhile([] { return MentorLevel::GoalsAnimating(); });
    if (animator) {
        co_yield animator->PlayAndWait("Show");
    }

    // The script runs from its own copy, as CompleteActions empties the member while this routine
    // is still going. The copy also holds the steps across the waits.
    const std::vector<Ref<ActionInfo>> script = actions ? *actions : std::vector<Ref<ActionInfo>>{};
    if (hud) {
        hud->hasTutorial = !script.empty();
    }
    // Each step knows its dialogue before the first OnDialogueStart is called, so a step may use
    // it there.
    for (const Ref<ActionInfo>& action : script) {
        action->dialogue = this;
    }
    // Set ahead of the callbacks: from the first OnDialogueStart on, IsStarting is false and
    // IsRunning is true.
    _started = true;
    for (const Ref<ActionInfo>& action : script) {
        action->OnDialogueStart();
    }
    for (const Ref<ActionInfo>& current : script) {
        // Each step hears of each step's start and end, its own included: a script of three steps
        // makes nine OnActionStart calls.
        for (const Ref<ActionInfo>& action : script) {
            action->OnActionStart(current);
        }
        const Ref<VelderBehaviour> host = _coroutineStarter;
        // Falls back to the dialogue itself when the host is gone. The handle is kept because
        // stopping the dialogue's own routines does not reach a routine on the host.
        _logic = (host ? host : Ref<VelderBehaviour>(this))->StartRoutine(current->Logic());
        co_yield _logic;
        for (const Ref<ActionInfo>& action : script) {
            action->OnActionComplete(current);
        }
    }
    // Comes before the closing animation, so the dialogue no longer counts as running while it
    // plays.
    CompleteActions();

    if (animator) {
        co_yield animator->PlayAndWait("Hide");
    }
    SetAllowsToSave(true);
    Kill();
}

void Dialogue::CompleteActions() {
    if (!actions) {
        return;
    }
    // The list leaves the member before any step is told. A callback that leads back here, or the
    // kill that follows a full run, then finds no list and tells nobody twice.
    const std::vector<Ref<ActionInfo>> script = std::move(*actions);
    actions.reset();
    for (const Ref<ActionInfo>& action : script) {
        action->OnDialogueComplete();
    }
}

// Writes fixed values and not the ones that Showing found. It can run while the level is only
// partly there, so each object is tested on its own.
void Dialogue::RestoreLevel() {
    if (const Ref<MatchThreeSwapRule> rule = SwapRule()) {
        rule->swapOnlyInWaitMode = false;
    }
    if (const Ref<SessionInfo> session = SessionInfo::current; session && session->design) {
        session->design->movesAfterTutorial = true;
    }
    const Ref<UIAssistant> hud = UIAssistant::main;
    if (hud && hud->pauseButton) {
        // In the held back case the button is switched off here, even if something switched it on
        // during the script.
        hud->pauseButton->SetActive(!PauseButtonHeldBack());
    }
    MentorLevel::SetBoostersActive(true);
    if (hud) {
        hud->dialogueShown = false;
    }
    HoldBackKey(false);
}

void Dialogue::HoldBackKey(bool held) {
    // As in the map's lessons, the back key waits while the mentor speaks: with the pause button away, the screen
    // stack would answer it on the board by asking to leave the game and by looking for the map's lessons.
    if (const auto listener = FindObjectOfType<Tessaro::GUIControl::BackButtonListener>(true)) {
        // The dialogue names itself as the holder in both calls, so the release matches the hold.
        held ? listener->Hold(this) : listener->Release(this);
    }
}

void Dialogue::OnKill() {
    ILevelExtension::OnKill();
    // A dialogue killed before the board was announced is still subscribed; after Show has run,
    // this finds nothing to remove.
    Project::onLevelCreate.Remove(this, &Dialogue::Show);
    // Its sequence would otherwise go on to the next step before the object is gone at the end of the frame.
    StopAllRoutines();
    _logic.Stop();
    // The level is restored before the steps hear that the script is over. When the script ran to
    // its end they have heard it already, and the next call does nothing.
    RestoreLevel();
    CompleteActions();
}

void Dialogue::OnDestroy() {
    // A step's logic runs on the persistent host; without this it would go on polling a level that is gone.
    _logic.Stop();
    // After a kill the list is already gone, and the statics below are left alone. They are
    // cleared only when the object is destroyed with its script still in hand.
    if (!actions) {
        return;
    }
    // The scene goes with everything that the steps made, so there is nothing left to hide: the next dialogue
    // only must not find it.
    actions.reset();
    ActionCharacter::characters.reset();
    ActionCharacter::current.reset();
    ActionSay::bubble = nullptr;
    ActionHighlightSlots::highlight = nullptr;
    ActionMentor::screenView = nullptr;
    Slot::interactive.reset();
}

bool Dialogue::IsStarting() {
    // True from Setup until the opening animation has ended, the wait for the goals included.
    return ILiveContent::Contains<Dialogue>(
        [](const Ref<Dialogue>& dialogue) { return dialogue->actions.has_value() && !dialogue->_started; });
}

bool Dialogue::TapForPlayer() {
    const Ref<SpeechBubble> bubble = ActionSay::bubble;
    // The click handler is switched on with each line and off by the click that is accepted, so
    // its state tells whether the line still waits for a tap.
    if (bubble && bubble->Entity()->IsActiveInHierarchy() && bubble->clickHandler &&
        bubble->clickHandler->Entity()->IsActiveSelf() && !(bubble->animator && bubble->animator->IsPlaying())) {
        bubble->OnClick();
        return true;
    }
    const Ref<TutorialScreenView> overlay = ActionMentor::screenView;
    if (overlay && overlay->Entity()->IsActiveInHierarchy()) {
        // Cleared first, so that the value read after the tap comes from this tap and not from an
        // earlier one.
        overlay->TouchedAnyWhere = false;
        overlay->TapSkip();
        return overlay->TouchedAnyWhere;
    }
    return false;
}
