#pragma once

#include "engine/core/event.h"
#include "engine/scene/velder_behaviour.h"

class MissionTypeModel;
class SetupTimeline;
class TimelineCharacter;

namespace Velder {
class PlayableDirector;
}

/// Plays the story's cutscenes on the narrative map. A cutscene is a template with a director and a `SetupTimeline`;
/// the map is cleared for it, and given back when its end clip is reached or the player skips it.
class TimelineController final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<TimelineController>& type);

    /// Whether the player released the mouse button or lifted the first finger in this frame.
    static bool WasTapped();

    /// Returns at once: the director starts when the camera has flown to the opening view. A cutscene that cannot be
    /// loaded is logged and counts as completed.
    void Play(const std::string& name);
    void SkipCutscene();
    void FinishDirector();

    /// Also while the camera is still on its way.
    bool IsPaused() const;
    void PauseDirector();
    void ResumeDirector();
    /// While this is set, taps do not resume the director.
    void SetAwaitInput(bool value) { _awaitingInput = value; }

    /// Leaves the map as the mission's first cutscenes would, without playing them.
    void ApplyMissionCutscenes(const Velder::Ref<MissionTypeModel>& missionConfig, int numSteps);
    /// Has every character stand still.
    void ResetAnimations();

    /// From the director's start to the completion.
    bool CutscenePlaying = false;
    /// The cutscene's name, and whether it was skipped.
    Velder::Event<const std::string&, bool> OnCompleteTimeline;

private:
    /// The director of a new instance; empty, after logging why, when the template is no complete cutscene.
    static Velder::Ref<Velder::PlayableDirector> GetCutsceneByName(const std::string& name);
    static void SaveTimelineObjects();

    void Start() override;
    void Update() override;

    void DisableNonActingCharacters();
    void OnEndCameraTransition();
    Velder::Routine StartDirector();
    void RestoreMap();
    void OnComplete();

    /// Played as soon as the scene starts, for trying a cutscene out.
    std::string _testTimeline;
    Velder::Ref<Velder::PlayableDirector> _playableDirector;
    Velder::Ref<SetupTimeline> _setupTimeline;
    std::vector<Velder::Ref<TimelineCharacter>> _disabledCharacters;
    std::string _nameCutsene;
    bool _awaitingInput = false;
    bool _isSkipped = false;
};
