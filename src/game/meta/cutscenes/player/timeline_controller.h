#pragma once

#include "engine/core/event.h"
#include "engine/scene/velder_behaviour.h"

class BlackStripesController;
class CachedTimelineObjectsController;
class CameraManager;
class CameraModel;
class HUDTileMap;
class MapManager;
class MissionTypeModel;
class PanZoomRotateCameraController;
class PlayerManager;
class ScreenTransitionImageEffect;
class SetupTimeline;
class TimelineCharacter;

namespace Velder {
class Camera;
class PlayableDirector;
}

/// Plays the story's cutscenes on the narrative map. A cutscene is a template with a director and a `SetupTimeline`;
/// the map is cleared for it, and given back when its end clip is reached or the player skips it.
class TimelineController final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<TimelineController>& type);

    /// Whether the player released the mouse button or lifted the first finger in this frame. A press made while the
    /// question to close the game stood in front was meant for it, and is no tap.
    static bool WasTapped();

    /// The map calls this once it has found the player.
    void InitCamera();
    /// Takes the map's camera, HUD and registry, once the map has a camera manager.
    void Initialize();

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
    /// A new instance of the template of that name, or empty.
    static Velder::Ref<Velder::VelderEntity> CreateCutsceneByName(const std::string& name);
    /// The director of a new instance; empty, after logging why, when the template is no complete cutscene.
    static Velder::Ref<Velder::PlayableDirector> GetCutsceneByName(const std::string& name);
    void SaveTimelineObjects() const;

    void Start() override;
    void Update() override;

    /// The story waits behind the question to close the game, and goes on, where it was playing, once the player
    /// stays.
    void WaitBehindTheQuestion(bool asked);

    /// The island that a cutscene's opening view looks at, as its views frame it.
    struct Subject {
        /// How far, along the view's width from the middle of each of the cutscene's views, the island reaches at
        /// most, with a little room beside it, in world units; 0 without islands.
        float reach = 0;
        /// The island's middle, and how far it reaches along the view's width from there, with the same room.
        Velder::Vector3 middle;
        float ownReach = 0;
        /// The island's root.
        Velder::Ref<Velder::VelderEntity> island;
    };
    static Subject SubjectOf(const Velder::PlayableDirector& director);
    /// Where the zoom at a cutscene's start would show its island taller than the room between the letterbox's
    /// stripes, or under one of them, on the flight to `target` once they stand grown, the camera stands back at once
    /// as far as keeps it clear, though never farther than the map's view as the player saw it, `seen` large, which
    /// stood `seenBack` back to show the islands clear of the Play button: on screens wider than 21:9, where the map's
    /// view stands no farther back than the cutscene's or hardly, the whole zoom had shown the lighthouse's top and the
    /// rock's foot under the stripes for half a second.
    void StandBackForTheStripes(const Velder::Ref<Velder::VelderEntity>& island, Velder::Vector3 target, float seen,
                                float seenBack) const;
    void DisableNonActingCharacters(const std::vector<std::string>& names);
    void RestoreDisabledCharacters();
    void ActiveCutscenesCamera();
    void ActiveMainCamera();
    void OnEndCameraTransition();
    Velder::Routine StartDirector();
    void RestoreMap();
    void OnComplete();

    /// Played as soon as the scene starts, for trying a cutscene out.
    std::string _testTimeline;
    bool _initialized = false;
    Velder::Weak<PlayerManager> _playerManager;
    Velder::Weak<MapManager> _mapManager;
    Velder::Ref<HUDTileMap> _hudTilemap;
    Velder::Ref<CachedTimelineObjectsController> _cachedTimelineObjectsController;
    Velder::Ref<CameraManager> _cameraManager;
    Velder::Ref<Velder::Camera> _mainCamera;
    Velder::Ref<PanZoomRotateCameraController> _mainCameraController;
    Velder::Ref<BlackStripesController> _blackStripesController;
    Velder::Ref<ScreenTransitionImageEffect> _screenTransitionImageEffectController;
    Velder::Weak<CameraModel> _cameraModel;
    Velder::Ref<Velder::PlayableDirector> _playableDirector;
    Velder::Ref<SetupTimeline> _setupTimeline;
    std::vector<Velder::Ref<TimelineCharacter>> _disabledCharacters;
    std::string _nameCutsene;
    bool _awaitingInput = false;
    bool _isSkipped = false;
    /// The director was playing when the question to close the game came up, and paused for it.
    bool _pausedForTheQuestion = false;
};
