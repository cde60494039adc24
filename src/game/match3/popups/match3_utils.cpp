/*
 * Backs the buttons of a test panel on the board scene, ranks special pieces for sorting, and
 * starts a session from a button. The panel's buttons act on the shared SessionInfo::current: they
 * change its moves, complete its target or choose the special piece under test. The level buttons
 * all go through GoToLevel, which reloads the board scene and starts the level once that is done.
 * The priority functions are static and need no panel.
 */
#include "game/match3/popups/match3_utils.h"

#include "engine/core/preferences.h"
#include "engine/core/reflection/type.h"
#include "engine/core/reflection/type_builder.h"
#include "framework/collections/extensions/transform_extension.h"
#include "framework/core/dependency/services.h"
#include "game/match3/board/contents/i_slot_content.h"
#include "game/match3/board/slot.h"
#include "game/match3/goals/panel/c_panel.h"
#include "game/match3/levels/level_assistant.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/rules/level_rule.h"
#include "game/match3/rules/playing_mode.h"
#include "game/match3/session/session_assistant.h"
#include "game/meta/navigation/scene_transition_manager.h"

#include <algorithm>

using namespace Velder;
using Pieces = SessionInfo::SpecialPieces;

VELDER_REGISTER(Match3Utils);
VELDER_REGISTER(StartLevelButton);

// The strings are the keys by which reflection finds the members, so they have to stay as they
// are, spelling included, even when a C++ member is renamed.
void Match3Utils::Describe(TypeBuilder<Match3Utils>& type) {
    type.Field("_currentLevel", &Match3Utils::_currentLevel);
    type.Field("_highlightObj", &Match3Utils::_highlightObj);
    type.Field("_horizontalBombObj", &Match3Utils::_horizontalBombObj);
    type.Field("_verticalBombObj", &Match3Utils::_verticalBombObj);
    type.Field("_bombObj", &Match3Utils::_bombObj);
    type.Field("_airplaneObj", &Match3Utils::_airplaneObj);
    type.Field("_colorBombObj", &Match3Utils::_colorBombObj);
    type.Method("AddMoves", &Match3Utils::AddMoves);
    type.Method("RemoveMoves", &Match3Utils::RemoveMoves);
    type.Method("CompletLevel", &Match3Utils::CompletLevel);
    type.Method("RestartLevel", &Match3Utils::RestartLevel);
    type.Method("PlayNextLevel", &Match3Utils::PlayNextLevel);
    type.Method("PlayPreviousLevel", &Match3Utils::PlayPreviousLevel);
    type.Method("ActiveHorizontalBomb", &Match3Utils::ActiveHorizontalBomb);
    type.Method("ActiveVerticalBomb", &Match3Utils::ActiveVerticalBomb);
    type.Method("ActiveBomb", &Match3Utils::ActiveBomb);
    type.Method("ActiveColorBomb", &Match3Utils::ActiveColorBomb);
    type.Method("ActiveAirplaneBomb", &Match3Utils::ActiveAirplaneBomb);
    type.Method("ShowAdminPanel", &Match3Utils::ShowAdminPanel);
}

namespace {

/// The special pieces are the board's, and are known here by their class.
bool IsA(const Ref<ISlotContent>& content, std::string_view className) {
    // An unregistered class name gives no type and counts as no match, so the piece falls through
    // to the next test.
    const Type* type = Type::Find(className);
    return type && type->IsInstance(content.Get());
}

} // namespace

// Lower numbers sort first, and empty content ranks with ordinary pieces at 2. The first match
// wins, so a piece that is an instance of several of these classes takes the lowest number.
int Match3Utils::GetPriorityByType(const Ref<ISlotContent>& content) {
    if (!content) {
        return 2;
    }
    if (IsA(content, "Airplane")) {
        return -1;
    }
    if (IsA(content, "CrossGrayBomb")) {
        return 0;
    }
    if (IsA(content, "GrayBomb")) {
        return 1;
    }
    return 2;
}

int Match3Utils::GetPriorityByType(const Ref<Slot>& slot) {
    return slot ? GetPriorityByType(slot->GetCurrentContent()) : 2;
}

// A strict comparison, as std::sort requires: an airplane (-1) against a GrayBomb (1) gives true,
// while two pieces of equal priority give false both ways and count as equivalent.
bool Match3Utils::SortByPowerUpType(const Ref<Slot>& a, const Ref<Slot>& b) {
    return GetPriorityByType(a) < GetPriorityByType(b);
}

// A preference that was never set reads as 0 and leaves the panel inactive. The entity is hidden
// whatever the preference says; the flag is only kept for IsActive.
void Match3Utils::Awake() {
    _active = Preferences::GetInt(kAdminPanelKey, 0) > 0;
    Entity()->SetActive(false);
}

void Match3Utils::Start() {
    _sceneTransitionManager = Tessaro::Dependency::Services::Resolve<SceneTransitionManager>({}, nullptr);
}

// Needs a current session, as do the other buttons that work on SessionInfo::current.
void Match3Utils::AddMoves() {
    SessionInfo::current->AddTestMove();
}

void Match3Utils::RemoveMoves() {
    SessionInfo::current->RemoveTestMove();
}

void Match3Utils::CompletLevel() {
    // The target is completed before the mode changes, so that the checking mode starts with the
    // target already met.
    SessionInfo::current->TestCompleteTarget();
    SessionInfo::current->rule->SetMode(PlayingMode::TargetChecking);
}

void Match3Utils::GoToLevel(int level) {
    // Written before the transition starts, so that the reloaded scene can already read it.
    // Without a transition manager the preference and the level are still stored, but no scene is
    // loaded.
    Preferences::SetInt(kLevelFromEditorKey, 1);
    _currentLevel = level;
    if (_sceneTransitionManager) {
        // The board scene is loaded anew, and this object with it: the start must not depend on it.
        _sceneTransitionManager->GoToMatch3(
            "Game", Callback<>::Unowned([level = _currentLevel] { LevelAssistant::PlayLevel(level, "Normal"); }));
    }
}

void Match3Utils::RestartLevel() {
    GoToLevel(LevelDesign::selected->number);
}

void Match3Utils::PlayNextLevel() {
    GoToLevel(LevelDesign::selected->number + 1);
}

void Match3Utils::PlayPreviousLevel() {
    // Level 1 is the floor: from level 1 the result is max(1, 0) = 1, which restarts it.
    GoToLevel(std::max(1, LevelDesign::selected->number - 1));
}

void Match3Utils::ActiveHorizontalBomb() {
    ChangeSpecialPiece(Pieces::HorizontalGrayBomb);
}

void Match3Utils::ActiveVerticalBomb() {
    ChangeSpecialPiece(Pieces::VerticalGrayBomb);
}

void Match3Utils::ActiveBomb() {
    ChangeSpecialPiece(Pieces::GrayBomb);
}

void Match3Utils::ActiveColorBomb() {
    ChangeSpecialPiece(Pieces::Cake);
}

void Match3Utils::ActiveAirplaneBomb() {
    ChangeSpecialPiece(Pieces::Airplane);
}

// Works as a toggle. Pressing the GrayBomb button once selects that piece and moves the highlight
// to it; pressing it again finds the same piece selected, resets it to None and hides the
// highlight.
void Match3Utils::ChangeSpecialPiece(Pieces piece) {
    const Ref<SessionInfo>& session = SessionInfo::current;
    if (piece == Pieces::None || piece == session->testingSpecialPiece) {
        session->testingSpecialPiece = Pieces::None;
        if (_highlightObj) {
            _highlightObj->SetActive(false);
        }
        return;
    }
    // The last arm takes every value not named above, so a new special piece needs an arm of its
    // own or the airplane button lights up for it.
    const Ref<VelderEntity> button = piece == Pieces::HorizontalGrayBomb ? _horizontalBombObj
                                     : piece == Pieces::VerticalGrayBomb ? _verticalBombObj
                                     : piece == Pieces::GrayBomb         ? _bombObj
                                     : piece == Pieces::Cake             ? _colorBombObj
                                                                         : _airplaneObj;
    if (_highlightObj && button) {
        // The parent changes first, because the reset applies to values relative to the parent:
        // done the other way round, the highlight could keep an offset from its previous button.
        _highlightObj->GetTransform()->SetParent(button->GetTransform());
        Tessaro::Base::TransformExtension::ResetLocalTransform(_highlightObj->GetTransform());
        _highlightObj->SetActive(true);
    }
    // The choice is stored even when the highlight or the button is not set in the scene; only the
    // marking is lost.
    session->testingSpecialPiece = piece;
}

void StartLevelButton::Describe(TypeBuilder<StartLevelButton>& type) {
    type.Method("OnClick", &StartLevelButton::OnClick);
}

// A click that comes too early is dropped, not queued, so the player has to click again once the
// panels are still.
void StartLevelButton::OnClick() {
    if (CPanel::uiAnimation > 0 || !SessionAssistant::main) {
        return;
    }
    SessionAssistant::main->StartSession(Ref<SessionInfo>{});
}
