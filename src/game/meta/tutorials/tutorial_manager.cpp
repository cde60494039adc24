/*
 * Decides which tutorial may start, runs its steps one after another and records it as completed.
 * The Check methods match triggers against the player's state and pass the winner to InitTutorial,
 * which replaces whatever is running. From there Update drives the current step, and NextStep
 * moves on until CompleteTutorial closes the views, saves and raises the finished event. The
 * running state is the step list, the index, the current step and the name; ClearTutorial empties
 * them together. Steps can call back into the manager, so methods hold a local handle and look at
 * _currentStep again afterwards.
 */
#include "game/meta/tutorials/tutorial_manager.h"

#include "engine/assets/resources.h"
#include "engine/core/debug.h"
#include "engine/core/text/format.h"
#include "engine/render/graphics.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/velder_entity.h"
#include "framework/scriptevents/typed/i_event_dispatcher.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/meta/dragons/hatching/hatching_manager.h"
#include "game/meta/economy/popups/not_enough_lives_popup.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/loading/game_loader.h"
#include "game/meta/map/map_manager.h"
#include "game/meta/missions/cells/mission_cell.h"
#include "game/meta/missions/managers/mission_manager.h"
#include "game/meta/missions/model/mission_model.h"
#include "game/meta/missions/model/missions_model.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/player_model.h"
#include "game/meta/navigation/popup_creation_utils.h"
#include "game/meta/tutorials/global_per_session_data_manager.h"
#include "game/meta/tutorials/model/tutorial_model.h"
#include "game/meta/tutorials/model/tutorial_step_type_model.h"
#include "game/meta/tutorials/model/tutorials_trigger_type_model.h"
#include "game/meta/tutorials/model/tutorials_type_model.h"
#include "game/meta/tutorials/overlay/tutorial_screen_view.h"
#include "game/meta/tutorials/steps/tutorial_step_base.h"
#include "game/meta/tutorials/steps/tutorial_steps_manager.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <utility>

using namespace Velder;
using Tessaro::GUIControl::UIStackController;

namespace {

/// The step that waits for a tap on what it points at.
constexpr std::string_view kClickButtonStep = "click_button";

// A missing prefab throws with its path, so callers get an instance or an exception and need no
// null check.
Ref<TutorialScreenView> CreateView(const char* path) {
    const Ref<TutorialScreenView> prefab = Resources::Load<TutorialScreenView>(path);
    if (!prefab) {
        throw InvalidOperationException(Format("There is no tutorial view at '{0}'", path));
    }
    return Instantiate(prefab);
}

} // namespace

// The configuration and the player manager must be alive here, since both are read at once. The
// step objects are built here too, before any tutorial is triggered.
TutorialManager::TutorialManager(Weak<ConfigModel> config, const Ref<PlayerManager>& playerManager,
                                 Weak<UIStackController> stackController, Weak<TrackManager> trackManager,
                                 Weak<Tessaro::Locale::Localization> localization, Weak<GameLoader> gameLoader,
                                 Weak<Tessaro::ScriptEvents::IEventDispatcher> dispatcher)
    : _configModel(config),
      _playerManager(playerManager),
      _stackController(stackController),
      _localization(localization),
      _gameLoader(gameLoader),
      _dispatcher(dispatcher) {
    const Ref<ConfigModel> configModel = config;
    // The model is the player's own, so completions recorded here land in the player's data.
    // Without a player it stays null, and IsTutorialCompleted then answers false for every id.
    if (const Ref<PlayerModel> player = playerManager->PlayerModel) {
        _tutorialModel = player->Tutorials;
    }
    _tutorialStepsManager = Make<TutorialStepsManager>(configModel->TutorialSteps, trackManager);
    _tutorialsConfig = configModel->TutorialConfig;
    if (const Ref<UIStackController> stack = stackController) {
        // Dispose removes this same pair of object and method, so the two calls must be changed
        // together.
        stack->OnStackEmpty.Add({this, &TutorialManager::CheckTutorialsAfterClose});
    }
}

void TutorialManager::Dispose() {
    if (const Ref<UIStackController> stack = _stackController) {
        stack->OnStackEmpty.Remove({this, &TutorialManager::CheckTutorialsAfterClose});
    }
}

std::string TutorialManager::BuildingStepId() const {
    if (!_currentStep || _currentStep->StepModel->StepType != "click_building") {
        return {};
    }
    return _currentStep->StepModel->ElementNameToPoint;
}

std::string TutorialManager::TutorialStepType() const {
    return _currentStep ? _currentStep->StepModel->TutorialType : std::string();
}

// Looks at the text in the step's row, not at the screen; IsMentorShown asks the views instead.
bool TutorialManager::StepGivesTheMentorALine() const {
    return IsTutorialStarted() && _currentStep && !_currentStep->StepModel->TextMentor.empty();
}

int TutorialManager::TutorialStepId() const {
    return _currentStep ? _currentStep->StepModel->TutorialId : -1;
}

bool TutorialManager::IsTutorialCompleted(int persistId) const {
    return _tutorialModel && _tutorialModel->IsTutorialCompleted(persistId);
}

// An id that the configuration does not know counts as not enabled.
bool TutorialManager::IsTutorialEnabled(int persistId) const {
    const Ref<TutorialTriggerTypeModel> trigger =
        _tutorialsConfig ? _tutorialsConfig->GetTutorialById(persistId) : nullptr;
    return trigger && trigger->Enabled;
}

bool TutorialManager::CanHandleTouch(const std::string& buttonId) {
    // The step may finish, or even end the tutorial, while it answers.
    const Ref<TutorialStepBase> step = _currentStep;
    // With no step running, every button may be touched.
    return !step || step->CanHandleTouch(buttonId);
}

// Makes the lesson done last available again if it points at the button of a mission that has not
// moved since. Runs through the lesson's rows, takes the mission's number from the button name and
// forgets the lesson when that mission has made no progress.
void TutorialManager::ReopenLessonsOfUnpaidMissions() {
    const Ref<PlayerManager> hub = _playerManager;
    const Ref<PlayerModel> player = hub ? Ref<PlayerModel>(hub->PlayerModel) : nullptr;
    const Ref<ConfigModel> config = _configModel;
    const Ref<TutorialModel> completed = _tutorialModel;
    if (!player || !player->Missions || !config || !config->TutorialSteps || !_tutorialsConfig || !completed) {
        return;
    }
    // Only the lesson done last: the game closed during that very cutscene. One done further back has had later
    // lessons after it, so the player went on past it some other way.
    const int doneLast = completed->GetTutorialIdByIndex(completed->Count() - 1);
    // Zero means that there is no last lesson, so a PersistId of 0 is never reopened. With nothing
    // completed, the index asked for above is -1.
    if (doneLast == 0) {
        return;
    }
    const std::string_view missionButton = MissionCell::kNameButton;
    for (const auto& [name, trigger] : *_tutorialsConfig) {
        const Ref<TutorialTypeModel> steps = config->TutorialSteps->GetTutorialSteps(trigger->TutorialStepTab);
        if (!steps || trigger->PersistId != doneLast) {
            continue;
        }
        for (int index = 0; index < steps->Count(); ++index) {
            const Ref<TutorialStepTypeModel> step = steps->GetTutorialStep(index);
            const std::string_view element = step->ElementNameToPoint;
            int missionId = 0;
            // The number is read right after the button prefix: prefix plus "12" gives mission 12.
            // Parsing stops at the first character that is not a digit, so "12_a" gives 12 as
            // well, while a name with no digit after the prefix is an error and the row is passed
            // over.
            if (step->StepType != kClickButtonStep || !element.starts_with(missionButton) ||
                std::from_chars(element.data() + missionButton.size(), element.data() + element.size(), missionId).ec !=
                    std::errc{}) {
                continue;
            }
            const Ref<MissionModel> mission = player->Missions->GetMissionById(missionId);
            if (mission && mission->CurrentStep == 0 && !mission->ProgressPending) {
                completed->ForgetTutorial(trigger->PersistId);
            }
        }
    }
}

// Starts the lesson that belongs to the last cutscene played of an unfinished mission, if that
// lesson is still open. It starts at once, where CheckTutorialsAfterCutscene leaves the start to
// the next Update.
bool TutorialManager::ResumeLessonAfterPlayedCutscene() {
    const Ref<PlayerManager> hub = _playerManager;
    const Ref<PlayerModel> player = hub ? Ref<PlayerModel>(hub->PlayerModel) : nullptr;
    if (!player || !player->Missions || !_tutorialsConfig) {
        return false;
    }
    for (const Ref<MissionModel>& mission : player->Missions->Missions()) {
        // At step 0 no cutscene of the mission has been played, and the index below would be -1.
        if (!mission || !mission->TypeModel || mission->Completed() || mission->CurrentStep == 0) {
            continue;
        }
        // The missions cannot finish it until the hatchery is free: a player sent to them again and again, who has
        // been there and found it waiting, would be told of nothing that can be done.
        if (mission->WaitsForTheHatchery(hub->HatchingManager.Get())) {
            continue;
        }
        // CurrentStep counts the steps done, so the last one played is one before it: at
        // CurrentStep 2 the name at index 1 is taken.
        const std::string played = mission->TypeModel->CutsceneNameByIdx(mission->CurrentStep - 1);
        for (const auto& [name, trigger] : *_tutorialsConfig) {
            // An empty name must not match, or a trigger that names no cutscene would start here.
            if (!played.empty() && trigger->Trigger == TriggerType::TRIGGER_AFTER_CUTSCENE && trigger->Enabled &&
                trigger->TriggerAfterCutscene == played && !IsTutorialCompleted(trigger->PersistId)) {
                _cutSceneExecuted = played;
                InitTutorial(trigger->TutorialStepTab);
                return true;
            }
        }
    }
    return false;
}

// Map tutorials go first, and those after a mission are asked only when none of them started. True
// means that something was opened, which may be the lives popup and not a tutorial.
bool TutorialManager::CheckTutorialsToThrow() {
    bool started = CheckTutorials(TriggerType::IN_MAP);
    if (!started) {
        started = CheckTutorials(TriggerType::AFTER_MISSION);
    }
    const Ref<PlayerManager> hub = _playerManager;
    const Ref<PlayerModel> player = hub ? Ref<PlayerModel>(hub->PlayerModel) : nullptr;
    if (player && player->NotEnoughHeartsAfterLevel) {
        // The flag is cleared even when a tutorial has started, so the popup is given up in that
        // case and does not follow the lesson later.
        player->NotEnoughHeartsAfterLevel = false;
        if (!started) {
            const Ref<NotEnoughLivesPopup> popup = PopupCreationUtils::CreateNotEnoughLivesPopup();
            popup->Init(hub, Ref<UIStackController>(_stackController),
                        Ref<Tessaro::Locale::Localization>(_localization), "BuyLives", "LivesPopup", nullptr);
            return true;
        }
    }
    return started;
}

// Only reports that a tutorial is due and sets the flag; Update repeats the check and starts it.
// The name is stored first because CanThrowGenericTutorial compares triggers with it.
bool TutorialManager::CheckTutorialsAfterCutscene(const std::string& cutsceneName) {
    _cutSceneExecuted = cutsceneName;
    if (!_tutorialsConfig) {
        return false;
    }
    for (const auto& [name, trigger] : *_tutorialsConfig) {
        if (CanThrowGenericTutorial(TriggerType::TRIGGER_AFTER_CUTSCENE, *trigger)) {
            _afterCutsceneCheckDue = true;
            return true;
        }
    }
    return false;
}

// Starts a tutorial that is asked for by name, without looking at the player's level. The answer
// is also true while that tutorial is already running.
bool TutorialManager::CheckSpecificTutorial(const std::string& tutorialName) {
    if (!_tutorialsConfig) {
        return false;
    }
    for (const auto& [name, trigger] : *_tutorialsConfig) {
        if (trigger->TutorialStepTab == tutorialName && trigger->Trigger == TriggerType::SPECIFIC &&
            CanThrowSpecificTutorial(*trigger)) {
            // A screen that asks again while its tutorial already runs must not restart it.
            if (_currentTutorialName == tutorialName) {
                return true;
            }
            InitTutorial(trigger->TutorialStepTab);
            return true;
        }
    }
    return false;
}

bool TutorialManager::CheckTutorials(TriggerType type) {
    if (!_tutorialsConfig) {
        return false;
    }
    // The first trigger that fits wins, in the table's order, and the rest wait for a later check.
    for (const auto& [name, trigger] : *_tutorialsConfig) {
        if (CanThrowGenericTutorial(type, *trigger)) {
            InitTutorial(trigger->TutorialStepTab);
            return true;
        }
    }
    return false;
}

bool TutorialManager::CanThrowGenericTutorial(TriggerType type, const TutorialTriggerTypeModel& trigger) const {
    if (trigger.Trigger != type || !trigger.Enabled || IsTutorialCompleted(trigger.PersistId)) {
        return false;
    }
    const Ref<PlayerManager> hub = _playerManager;
    const Ref<PlayerModel> player = hub ? Ref<PlayerModel>(hub->PlayerModel) : nullptr;
    if (!player) {
        return false;
    }
    // The start-level popup wants an exact match: at Level 4 only a trigger for level 5 fits, and
    // at Level 5 it no longer does.
    switch (type) {
    case TriggerType::STARTLEVEL_POPUP:
        return trigger.LevelTriggeredStartLevelPopup == player->Level + 1;
    case TriggerType::TRIGGER_AFTER_CUTSCENE:
        return trigger.TriggerAfterCutscene == _cutSceneExecuted;
    case TriggerType::AFTER_MISSION: {
        const Ref<MissionModel> mission =
            player->Missions ? player->Missions->GetMissionById(trigger.LevelTriggeredAfterMission) : nullptr;
        return mission && mission->Completed();
    }
    default:
        // A minimum, not an exact level: a trigger for level 3 still fits at Level 7, so a map
        // tutorial that was missed stays on offer until it is completed.
        return player->Level >= trigger.LevelTriggeredInMap;
    }
}

bool TutorialManager::CanThrowSpecificTutorial(const TutorialTriggerTypeModel& trigger) const {
    return trigger.Enabled && !IsTutorialCompleted(trigger.PersistId);
}

// Returns whether a tutorial is running afterwards, which is false when it completed within its
// own start. EndStep must come before ClearTutorial, which drops the current step without calling
// its OnEnd.
bool TutorialManager::InitTutorial(std::string name) {
    // The tutorial that this one replaces gives back its listeners and its highlighted element.
    EndStep();
    ClearTutorial();
    // Before the start: a tutorial that completes inside its own start switches saving back on, and stays so.
    if (const Ref<GameLoader> loader = _gameLoader) {
        loader->DisableAutoSync();
    }
    const Ref<TutorialTriggerTypeModel> trigger = _tutorialsConfig->GetTutorialByName(name);
    // One that is already completed takes the completing route without running a step, so
    // listeners still get its finished event.
    if (trigger && IsTutorialCompleted(trigger->PersistId)) {
        CompleteTutorial(name);
    } else {
        StartTutorial(name);
    }
    return IsTutorialStarted();
}

void TutorialManager::StartTutorial(const std::string& name) {
    const Ref<TutorialStepsManager> steps = _tutorialStepsManager;
    const std::vector<Ref<TutorialStepBase>>* list = steps ? steps->GetTutorialByName(name) : nullptr;
    if (!list || list->empty()) {
        Debug::LogError(Format("The tutorial '{0}' has no steps, so it counts as completed", name));
        CompleteTutorial(name);
        return;
    }
    _currentTutorialName = name;
    // Copies the handles, not the steps: the objects belong to the steps manager's lists as well
    // and are used again on each run. That is why every one is reset before the first begins;
    // otherwise a timed step would keep its old time and matched conditions.
    _tutorialSteps = *list;
    for (const Ref<TutorialStepBase>& step : _tutorialSteps) {
        step->Reset();
    }
    InitTutorialScreen();
    InitStep();
    if (const Ref<Tessaro::ScriptEvents::IEventDispatcher> dispatcher = _dispatcher) {
        // Uses the parameter because _currentTutorialName is already empty if the first step
        // completed the tutorial inside InitStep.
        dispatcher->Raise(TutorialStartedEvent{name});
    }
}

// Views are made on first need and kept for later tutorials. Only core dragons have the separate
// cutscene view; elsewhere that handle stays null.
void TutorialManager::InitTutorialScreen() {
    const Ref<PlayerManager> hub = _playerManager;
    if (hub && hub->IsCoreDragons()) {
        if (!_tutorialScreenView) {
            _tutorialScreenView = CreateView(kTutoCoreScreen);
        }
        if (!_tutorialCutscenesView) {
            _tutorialCutscenesView = CreateView(kTutoCutsceneCoreScreen);
        }
    } else if (!_tutorialScreenView) {
        _tutorialScreenView = CreateView(kTutoScreen);
    }
    InitScreenTutorialStep();
}

void TutorialManager::InitScreenTutorialStep() {
    const Ref<PlayerManager> hub = _playerManager;
    const Ref<UIStackController> stack = _stackController;
    for (const Ref<TutorialScreenView>& view : Views()) {
        view->InitTutorialScreen(stack, hub, _localization);
        view->InitScreenTutorialStep();
    }
}

void TutorialManager::InitStep() {
    if (_currentStepId < 0 || _currentStepId >= static_cast<int>(_tutorialSteps.size())) {
        return;
    }
    const Ref<TutorialStepBase> step = _tutorialSteps[_currentStepId];
    _currentStep = step;
    // A disabled step gets neither OnBegin nor OnEnd. InitStep and NextStep then call each other:
    // with steps 0 and 1 disabled, step 2 is the first to begin.
    if (!step->StepModel->Enabled) {
        NextStep();
        return;
    }
    // The views must be set before OnBegin, since the mentor steps show themselves there and do
    // nothing without a view.
    step->SetTutorialScreenView(_tutorialScreenView ? _tutorialScreenView : nullptr);
    step->SetTutorialCutscenesScreenView(_tutorialCutscenesView ? _tutorialCutscenesView : nullptr);
    InitScreenTutorialStep();
    step->OnBegin();
}

void TutorialManager::Update(float frameTime) {
    // The flag is taken down before the check, so one cutscene leads to one check. A tutorial
    // started here gets its first update in this same frame.
    if (std::exchange(_afterCutsceneCheckDue, false)) {
        CheckTutorials(TriggerType::TRIGGER_AFTER_CUTSCENE);
    }
    const Ref<TutorialStepBase> step = _currentStep;
    if (!step) {
        return;
    }
    step->OnUpdate(frameTime);
    // The update may have replaced the tutorial, which ended this step already.
    if (step->Finished && _currentStep == step) {
        step->OnEnd();
        // OnEnd may have started or cleared a tutorial. Moving on then would skip a step of the
        // new one.
        if (_currentStep == step) {
            NextStep();
        }
    }
}

// Does not call OnEnd. Update and ForceSkipTutorial have done so before, and a disabled step has
// never begun.
void TutorialManager::NextStep() {
    _currentStep = nullptr;
    for (const Ref<TutorialScreenView>& view : Views()) {
        view->FinishScreenTutorialStep();
    }
    ++_currentStepId;
    if (IsLastStep()) {
        CompleteTutorial(_currentTutorialName);
    } else {
        InitStep();
    }
}

// The name is taken by value because NextStep and SkipCurrentTutorial pass _currentTutorialName,
// which ClearTutorial empties before the finished event needs it. A name without a trigger records
// nothing, but the rest still runs.
void TutorialManager::CompleteTutorial(std::string name) {
    CloseScreens();
    // The mentor's portrait and the lesson's pictures are not the map's: what the map does not draw again leaves the
    // device, where it stayed until the next change of scene.
    Graphics::LetGoOfPicturesLeftBehind();
    const Ref<TutorialTriggerTypeModel> trigger =
        _tutorialsConfig ? _tutorialsConfig->GetTutorialByName(name) : nullptr;
    // Recorded before the sync below, so the model already holds the completion when Sync is
    // called.
    if (trigger && _tutorialModel) {
        _tutorialModel->CompleteTutorial(trigger->PersistId);
    }
    // InitTutorial switched automatic saving off; here only a trigger with Sync set switches it on
    // again.
    if (trigger && trigger->Sync) {
        if (const Ref<GameLoader> loader = _gameLoader) {
            loader->EnableAutoSync();
            loader->Sync();
        }
    }
    // Completing from inside a step (a skip) ends it like any other.
    if (name == _currentTutorialName) {
        // After the last step's normal end _currentStep is already null, so this does nothing and
        // OnEnd is not called twice.
        EndStep();
    }
    // The state is cleared before the next mission and the event, so whoever reacts to them finds
    // no tutorial running and may start one.
    ClearTutorial();
    const Ref<PlayerManager> hub = _playerManager;
    if (hub && !hub->IsCoreDragons() && hub->MapManager && hub->MapManager->MissionManager) {
        hub->MapManager->MissionManager->StartNextAvailableMission();
    }
    if (const Ref<Tessaro::ScriptEvents::IEventDispatcher> dispatcher = _dispatcher) {
        dispatcher->Raise(TutorialFinishedEvent{name});
    }
}

void TutorialManager::SkipCurrentTutorial() {
    if (IsTutorialStarted()) {
        CompleteTutorial(_currentTutorialName);
    }
}

// Nothing is recorded and no event is raised, so the tutorial can be triggered again.
void TutorialManager::CancelTutorial() {
    ClearTutorial();
}

void TutorialManager::ClearTutorial() {
    _tutorialSteps.clear();
    _currentStep = nullptr;
    _currentTutorialName.clear();
    _currentStepId = 0;
    const Ref<PlayerManager> hub = _playerManager;
    if (hub && hub->GlobalPerSessionDataManager) {
        hub->GlobalPerSessionDataManager->Tutorials.Reset();
    }
}

// The id need not be that of the running tutorial; whatever runs is ended as well. Unlike
// CompleteTutorial, this neither syncs nor raises the finished event.
void TutorialManager::ForceCompleteTutorialById(int persistId) {
    CloseScreens();
    if (_tutorialModel) {
        _tutorialModel->CompleteTutorial(persistId);
    }
    EndStep();
    ClearTutorial();
}

void TutorialManager::ForceSkipTutorial() {
    const Ref<PlayerManager> hub = _playerManager;
    if (hub) {
        if (const Ref<PlayerModel> player = hub->PlayerModel) {
            player->CompleteAllTutorials(Ref<ConfigModel>(_configModel));
        }
    }
    if (IsTutorialStarted()) {
        EndStep();
        // Puts the index behind the list so that no other step begins: with five steps it becomes
        // 5, and NextStep raises it to 6.
        _currentStepId = static_cast<int>(_tutorialSteps.size());
        NextStep();
    }
}

void TutorialManager::ResetTutorials() {
    CloseScreens();
    EndStep();
    // The list is emptied in place: the player's parser fills this same model when the player is read again.
    if (_tutorialModel) {
        _tutorialModel->Init({});
    }
    // A step that is running now keeps its object until it returns, through the handle that its caller holds.
    if (_tutorialStepsManager) {
        _tutorialStepsManager->Reset();
    }
    // Comes last because _tutorialSteps still holds handles to the old step objects after the
    // manager has built new ones.
    ClearTutorial();
}

// The field is emptied before OnEnd is called, so if OnEnd leads back here, the second call finds
// no step and the step is ended once.
void TutorialManager::EndStep() {
    const Ref<TutorialStepBase> step = _currentStep;
    _currentStep = nullptr;
    if (step) {
        step->OnEnd();
    }
}

void TutorialManager::CloseScreens() {
    for (const Ref<TutorialScreenView>& view : Views()) {
        view->CloseScreen();
    }
}

bool TutorialManager::IsMentorShown() const {
    // The views outlive a tutorial, so they are asked only while one is running.
    if (!IsTutorialStarted()) {
        return false;
    }
    const std::vector<Ref<TutorialScreenView>> views = Views();
    return std::ranges::any_of(views, [](const Ref<TutorialScreenView>& view) { return view->IsMentorShown(); });
}

bool TutorialManager::IsLessonShown() const {
    if (!IsTutorialStarted()) {
        return false;
    }
    const std::vector<Ref<TutorialScreenView>> views = Views();
    return std::ranges::any_of(views, [](const Ref<TutorialScreenView>& view) { return view->IsShown(); });
}

// Null views are left out, so callers may use each entry directly. The list holds its own handles,
// which keeps the views alive during a loop even if the fields change.
std::vector<Ref<TutorialScreenView>> TutorialManager::Views() const {
    std::vector<Ref<TutorialScreenView>> views;
    for (const Ref<TutorialScreenView>& view : {_tutorialScreenView, _tutorialCutscenesView}) {
        if (view) {
            views.push_back(view);
        }
    }
    return views;
}
