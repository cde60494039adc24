#include "game/meta/tutorials/steps/tutorial_timed_steps.h"

#include "engine/scene/velder_entity.h"
#include "framework/core/dependency/services.h"
#include "framework/data/attributes/attr.h"
#include "framework/scriptevents/conditions/script_condition.h"
#include "game/meta/dragons/hatching/hatching_manager.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/missions/cells/mission_cell.h"
#include "game/meta/missions/cells/mission_core_cell.h"
#include "game/meta/tutorials/global_per_session_data_manager.h"
#include "game/meta/tutorials/model/tutorial_step_type_model.h"
#include "game/meta/tutorials/overlay/tutorial_screen_view.h"

#include <type_traits>

using namespace Velder;
using Tessaro::Attributes::AttrDic;
using Tessaro::Dependency::Services;
using Tessaro::ScriptEvents::IScriptCondition;

TutorialTimedStep::TutorialTimedStep(Ref<TutorialStepTypeModel> row)
    : TutorialStepBase(std::move(row)), _conditions(StepModel->Conditions), _dictData(Make<AttrDic>()) {}

void TutorialTimedStep::OnUpdate(float frameTime) {
    const int count = static_cast<int>(_conditions.size());
    const int matched = _conditionsSuccessful;
    if (count == 0) {
        // Nothing to wait for: a mentor takes the tap at once, and a pause is over.
        if (!_waitedWithoutConditions) {
            _waitedWithoutConditions = true;
            OnConditionsMet();
        }
    } else if (matched != count) {
        _currentTimeDelay += frameTime;
        for (const Ref<IScriptCondition>& condition : _conditions) {
            _dictData->SetValue("current_time", _currentTimeDelay);
            if (condition->Matches({}, _dictData)) {
                OnWaitTimeCompleted();
            }
        }
    }
    const bool ready = count == 0 ? _waitedWithoutConditions : matched == count;
    if (!WaitsForTap() || Finished || !ready) {
        return;
    }
    const Ref<TutorialScreenView> view = TapView();
    if (view && view->TouchedAnyWhere) {
        Finish();
    }
}

void TutorialTimedStep::OnWaitTimeCompleted() {
    ++_conditionsSuccessful;
    if (_conditionsSuccessful == static_cast<int>(_conditions.size())) {
        OnConditionsMet();
    }
}

void TutorialTimedStep::OnConditionsMet() {
    if (!WaitsForTap()) {
        Finish();
    } else if (const Ref<TutorialScreenView> view = TapView()) {
        view->AllowTouchesAnyWhere();
    }
}

void TutorialTimedStep::Reset() {
    TutorialStepBase::Reset();
    _conditionsSuccessful = 0;
    _currentTimeDelay = 0;
    _waitedWithoutConditions = false;
}

void TutorialStepTextMentor::OnBegin() {
    if (_tutorialScreenView) {
        // Until he may be tapped away, taps stop at the overlay: a button under it would open its screen under him.
        _tutorialScreenView->ShowBlockerScreen();
        _tutorialScreenView->ShowMentor(StepModel, false);
    }
}

void TutorialStepCutsceneTextMentor::OnBegin() {
    if (_tutorialCutscenesScreenView) {
        _tutorialCutscenesScreenView->ShowBlockerScreen();
        _tutorialCutscenesScreenView->ShowMentor(StepModel, true);
    }
}

namespace {

/// What `read` sees of a mission's row in the missions list, the dragons map's cell or the story map's; `otherwise`
/// where there is no such row.
template <class Result, class Read>
Result ReadMissionRow(const std::string& row, Result otherwise, const Read& read) {
    const Ref<VelderEntity> cell = row.empty() ? nullptr : VelderEntity::Find(row);
    if (!cell) {
        return otherwise;
    }
    if (const Ref<MissionCoreCell> core = cell->GetComponent<MissionCoreCell>()) {
        return read(*core);
    }
    if (const Ref<MissionCell> story = cell->GetComponent<MissionCell>()) {
        return read(*story);
    }
    return otherwise;
}

/// The part of a mission's row in the missions list that shows the dragon it asks for.
Ref<VelderEntity> NeededDragonOf(const std::string& row) {
    return ReadMissionRow(row, Ref<VelderEntity>(), [](const auto& cell) { return cell.NeededDragon(); });
}

/// Whether that row is one of the story map's missions list.
bool IsStoryMission(const std::string& row) {
    return ReadMissionRow(
        row, false, [](const auto& cell) { return std::is_same_v<std::remove_cvref_t<decltype(cell)>, MissionCell>; });
}

/// What the mentor says of a needed dragon whose egg is in the hatchery.
constexpr const char* kNeededDragonHatchingText = "LID_TUT_DRAGON_REQUIRED_HATCHING";

/// Whether that row's button says Hatch: the dragon that it needs is in the hatchery already, and breeding is done.
bool HatchesNeededDragon(const std::string& row) {
    return ReadMissionRow(row, false, [](const auto& cell) { return cell.HatchesNeededDragon(); });
}

/// What the mentor says of a needed dragon while another egg waits in the hatchery: bred first, its egg would find the
/// hatchery busy.
constexpr const char* kNeededDragonAfterTheEggText = "LID_TUT_DRAGON_REQUIRED_OPEN_EGG";

bool HatcheryHoldsAnEgg() {
    const Ref<PlayerManager> hub = Services::Resolve<PlayerManager>({}, nullptr);
    const Ref<HatchingManager> hatching = hub ? Ref<HatchingManager>(hub->HatchingManager) : nullptr;
    return hatching && hatching->HatchingState() != HatchingModel::HatchingStateEnum::EMPTY;
}

GlobalPerSessionDataManager::TutorialSessionData* SessionData() {
    const Ref<PlayerManager> hub = Services::Resolve<PlayerManager>({}, nullptr);
    return hub && hub->GlobalPerSessionDataManager ? &hub->GlobalPerSessionDataManager->Tutorials : nullptr;
}

} // namespace

void TutorialStepRequiredDragon::OnBegin() {
    if (!_tutorialScreenView) {
        return;
    }
    const GlobalPerSessionDataManager::TutorialSessionData* session = SessionData();
    const std::string mission = session ? session->NamePrefabMission : std::string();
    // Until the mentor may be tapped away, taps stop at the overlay: the screen under it would open over the lesson,
    // whose next tap would end it unread. The lifted element stands above the blocker.
    _tutorialScreenView->ShowBlockerScreen();
    _tutorialScreenView->ShowHighlightElement(StepModel, mission);
    // The mentor speaks of the dragon that the mission needs: the hand shows it, not the middle of the mission's row.
    if (const Ref<VelderEntity> dragon = NeededDragonOf(mission)) {
        // Above the story map's first row stand the island's name and its progress: there the hand comes from below.
        if (IsStoryMission(mission)) {
            _tutorialScreenView->PointArrowAtPartFromBelow(dragon);
        } else {
            _tutorialScreenView->PointArrowAtPart(dragon);
        }
    }
    if (StepModel->TextMentor.empty()) {
        return;
    }
    _tutorialScreenView->ShowMentor(StepModel, false);
    // "Breed it first" would send the player away from the Hatch button that the row shows. A lesson that shows no
    // mission's row, as the one that sends the player to the missions through the dragons button, keeps its words.
    if (HatchesNeededDragon(mission)) {
        _tutorialScreenView->ShowMentorText(kNeededDragonHatchingText);
    } else if (!mission.empty() && HatcheryHoldsAnEgg()) {
        _tutorialScreenView->ShowMentorText(kNeededDragonAfterTheEggText);
    }
}

void TutorialStepRequiredDragon::OnEnd() {
    if (GlobalPerSessionDataManager::TutorialSessionData* session = SessionData()) {
        session->NamePrefabMission.clear();
    }
    if (_tutorialScreenView) {
        _tutorialScreenView->HideElementHightlighted();
    }
}

void TutorialStepWaitTime::OnBegin() {
    if (_tutorialScreenView) {
        _tutorialScreenView->ShowBlockerScreen();
    }
}
