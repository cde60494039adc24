#pragma once

#include <string>
#include <vector>

#include "game/meta/tutorials/model/tutorial_trigger_type_model.h"
#include "game/meta/tutorials/tutorial_events.h"

class ConfigModel;
class GameLoader;
class PlayerManager;
class TrackManager;
class TutorialModel;
class TutorialScreenView;
class TutorialStepBase;
class TutorialStepsManager;
class TutorialsTriggerTypeModel;

namespace Tessaro::GUIControl {
class UIStackController;
}

namespace Tessaro::Locale {
class Localization;
}

namespace Tessaro::ScriptEvents {
class IEventDispatcher;
}

/// Starts tutorials when their triggers pass, runs their steps one after another, and records them as completed.
///
/// Nothing is saved while one runs, so a restart replays it from the state before it began. A step may complete or
/// replace its own tutorial from inside any call.
class TutorialManager final : public Velder::Object {
public:
    using TriggerType = TutorialTriggerTypeModel::TriggerType;

    static constexpr const char* kTutoScreen = "Tutorial/TutorialScreenView";
    static constexpr const char* kTutoCoreScreen = "Tutorial/TutorialScreenView_Core";
    static constexpr const char* kTutoCutsceneCoreScreen = "Tutorial/TutorialDialogueView_Core";

    TutorialManager(Velder::Weak<ConfigModel> config, const Velder::Ref<PlayerManager>& playerManager,
                    Velder::Weak<Tessaro::GUIControl::UIStackController> stackController,
                    Velder::Weak<TrackManager> trackManager, Velder::Weak<Tessaro::Locale::Localization> localization,
                    Velder::Weak<GameLoader> gameLoader,
                    Velder::Weak<Tessaro::ScriptEvents::IEventDispatcher> dispatcher);
    void Dispose();

    bool IsTutorialStarted() const { return !_currentTutorialName.empty(); }
    /// Whether the running tutorial's mentor is on the screen, speaking or waiting for a tap.
    bool IsMentorShown() const;
    /// Whether a lesson shows the player anything: the mentor, or the arrow and the shade of a step that points.
    bool IsLessonShown() const;
    /// Whether the running tutorial's current step gives its mentor a line to say.
    bool StepGivesTheMentorALine() const;
    bool IsLastStep() const { return _currentStepId >= static_cast<int>(_tutorialSteps.size()); }
    /// The building that the current step wants tapped; empty for any other kind of step.
    std::string BuildingStepId() const;
    /// The name of the current step's tutorial; empty without a step.
    std::string TutorialStepType() const;
    /// The current step's configured id; -1 without a step.
    int TutorialStepId() const;
    bool IsTutorialCompleted(int persistId) const;
    bool IsTutorialEnabled(int persistId) const;
    /// Whether a touch on that button or building may pass. One that does may finish the step.
    bool CanHandleTouch(const std::string& buttonId);

    /// At the map's start: a lesson that ends by paying a mission's step is saved as done at that tap, while the step
    /// counts only when its cutscene ends. After a quit in between, the mission is unpaid and the lesson that leads
    /// to it would never come back, with the missions' button still locked; such a lesson, when it is the one done
    /// last, is forgotten, to run again.
    void ReopenLessonsOfUnpaidMissions();
    /// At the map's start: a lesson that a mission's cutscene leads to starts as that cutscene ends, and is saved as
    /// done only at its own end. After a quit in between, the cutscene, counted, never plays again; while its mission
    /// is not finished, the lesson that follows the cutscene that the mission played last starts now, as it would
    /// have then. A lesson that is never saved as done comes back so at every start, and each time the player closes
    /// the missions without finishing that mission. Says whether it started one.
    bool ResumeLessonAfterPlayedCutscene();
    /// These say whether a trigger passed. Its tutorial replaces the running one. The first also counts the lives
    /// popup, which it opens when no tutorial starts and the player has just run out of lives.
    bool CheckTutorialsToThrow();
    void CheckTutorialsAfterClose() { CheckTutorialsToThrow(); }
    bool CheckTutorialsInMap() { return CheckTutorials(TriggerType::IN_MAP); }
    bool CheckTutorialsAfterMission() { return CheckTutorials(TriggerType::AFTER_MISSION); }
    bool CheckTutorialsStartLevelPopup() { return CheckTutorials(TriggerType::STARTLEVEL_POPUP); }
    /// Says whether a tutorial is due: it starts at the next update, after the other listeners of the cutscene's end
    /// have counted its step. A tutorial stops the saving of the player's state, which must not hold back that step.
    bool CheckTutorialsAfterCutscene(const std::string& cutsceneName);
    /// Leaves that tutorial alone when it is running already.
    bool CheckSpecificTutorial(const std::string& tutorialName);
    /// Says whether a tutorial is running afterwards.
    bool InitTutorial(std::string name);

    void Update(float frameTime);
    void NextStep();

    void CompleteTutorial(std::string name);
    void SkipTutorial(const std::string& name) { CompleteTutorial(name); }
    void SkipCurrentTutorial();
    /// These two record nothing.
    void CancelTutorial();
    void ClearTutorial();
    /// Forgets the current step without ending it.
    void ClearStep() { _currentStep = nullptr; }
    /// Also drops the running tutorial. It neither synchronises nor raises an event.
    void ForceCompleteTutorialById(int persistId);
    /// Completes every tutorial.
    void ForceSkipTutorial();
    void ResetTutorials();

private:
    bool CheckTutorials(TriggerType type);
    bool CanThrowGenericTutorial(TriggerType type, const TutorialTriggerTypeModel& trigger) const;
    bool CanThrowSpecificTutorial(const TutorialTriggerTypeModel& trigger) const;
    void StartTutorial(const std::string& name);
    void InitTutorialScreen();
    void InitScreenTutorialStep();
    void InitStep();
    void EndStep();
    void CloseScreens();
    std::vector<Velder::Ref<TutorialScreenView>> Views() const;

    Velder::Weak<ConfigModel> _configModel;
    Velder::Weak<PlayerManager> _playerManager;
    Velder::Weak<Tessaro::GUIControl::UIStackController> _stackController;
    Velder::Weak<Tessaro::Locale::Localization> _localization;
    Velder::Weak<GameLoader> _gameLoader;
    Velder::Weak<Tessaro::ScriptEvents::IEventDispatcher> _dispatcher;
    Velder::Ref<TutorialModel> _tutorialModel;
    Velder::Ref<TutorialsTriggerTypeModel> _tutorialsConfig;
    Velder::Ref<TutorialStepsManager> _tutorialStepsManager;

    std::string _currentTutorialName;
    std::vector<Velder::Ref<TutorialStepBase>> _tutorialSteps;
    /// Begun, and not ended yet.
    Velder::Ref<TutorialStepBase> _currentStep;
    int _currentStepId = 0;
    std::string _cutSceneExecuted;
    bool _afterCutsceneCheckDue = false;
    /// These go with their scene, and are made again when needed. Only the core map has the second.
    Velder::Ref<TutorialScreenView> _tutorialScreenView;
    Velder::Ref<TutorialScreenView> _tutorialCutscenesView;
};
