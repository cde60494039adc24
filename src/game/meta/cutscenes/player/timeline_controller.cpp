#include "game/meta/cutscenes/player/timeline_controller.h"

#include "engine/assets/resources.h"
#include "engine/core/debug.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/input/input.h"
#include "engine/scene/instantiate.h"
#include "engine/timeline/playable_director.h"
#include "framework/core/dependency/services.h"
#include "game/match3/levels/level_assistant.h"
#include "game/meta/analytics/track_strings.h"
#include "game/meta/cutscenes/dialogue/ui_timeline_bubbles_controller.h"
#include "game/meta/cutscenes/dialogue/ui_timeline_controller.h"
#include "game/meta/cutscenes/player/cutscene_end_state.h"
#include "game/meta/cutscenes/player/cutscene_stage.h"
#include "game/meta/cutscenes/player/setup_timeline.h"
#include "game/meta/cutscenes/registry/cached_timeline_objects_controller.h"
#include "game/meta/dragons/owned/dragons_model.h"
#include "game/meta/hud/hud_tile_map.h"
#include "game/meta/map/camera/base_camera_controller.h"
#include "game/meta/map/camera/camera_manager.h"
#include "game/meta/map/humans/human_characters_model.h"
#include "game/meta/map/map_manager.h"
#include "game/meta/missions/model/missions_type_model.h"
#include "game/meta/model/player_model.h"
#include "game/meta/navigation/scene_transition_manager.h"
#include "game/meta/navigation/screen_transition_image_effect.h"

using namespace Velder;
using namespace CutsceneStage;
using Tessaro::Dependency::Services;

namespace {

void SetHudShown(bool shown) {
    if (const auto hud = Map()->HUDTileMap) {
        hud->Entity()->SetActive(shown);
    }
}

void StartPuzzleLevel() {
    LevelAssistant::PlayLevel(Services::Resolve<PlayerModel>()->Level + 1, TrackStrings::kNormal);
}

} // namespace

void TimelineController::Describe(TypeBuilder<TimelineController>& type) {
    type.Field("_testTimeline", &TimelineController::_testTimeline);
}
VELDER_REGISTER(TimelineController);

bool TimelineController::WasTapped() {
    return Input::GetMouseButtonUp(0) || (Input::TouchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Ended);
}

void TimelineController::Start() {
    if (!_testTimeline.empty()) {
        Play(_testTimeline);
    }
}

void TimelineController::Update() {
    if (CutscenePlaying && !_awaitingInput && WasTapped()) {
        ResumeDirector();
    }
}

Ref<PlayableDirector> TimelineController::GetCutsceneByName(const std::string& name) {
    const Ref<SetupTimeline> setup = Resources::Load<SetupTimeline>(name);
    const Ref<PlayableDirector> prefab = setup ? setup->GetComponent<PlayableDirector>() : nullptr;
    if (!prefab || !prefab->timeline || !setup->CameraStartPosition) {
        Debug::LogError("'" + name + "' is no cutscene: it needs a timeline, and a set-up with a start for the camera");
        return nullptr;
    }
    const Ref<PlayableDirector> director = Instantiate(prefab);
    director->Entity()->SetName(prefab->Name());
    return director;
}

void TimelineController::Play(const std::string& name) {
    _playableDirector = GetCutsceneByName(name);
    if (!_playableDirector) {
        OnCompleteTimeline.Raise(name, false);
        return;
    }
    _nameCutsene = name;
    _setupTimeline = _playableDirector->GetComponent<SetupTimeline>();
    SetHudShown(false);
    DisableNonActingCharacters();
    if (_setupTimeline->BlackStripes) {
        SetStripesShown(true);
    }

    const Callback<> arrived{this, &TimelineController::OnEndCameraTransition};
    Cameras()->CreateTransitionToWorldObject(CameraPositionFor(_setupTimeline->OpeningView()),
                                             _setupTimeline->CameraTransitionTime, 0, true, arrived, arrived);
    CurrentCamera()->ScaleOrthoSize(_setupTimeline->CutsceneZoomLevel);
}

void TimelineController::DisableNonActingCharacters() {
    _disabledCharacters = Registry()->Characters;
    std::erase_if(_disabledCharacters, [this](const Ref<TimelineCharacter>& character) {
        return _setupTimeline->CharacterNames.Contains(character->Name());
    });
    for (const Ref<TimelineCharacter>& character : _disabledCharacters) {
        character->Entity()->SetActive(false);
    }
}

void TimelineController::OnEndCameraTransition() {
    StartRoutine(StartDirector());
}

Routine TimelineController::StartDirector() {
    co_yield NextFrame{};
    if (_playableDirector && !CutscenePlaying) {
        _playableDirector->Play();
        CurrentCamera()->SetEnabled(false);
        CutscenePlaying = true;
        Map()->CheckSkipEnable();
    }
}

bool TimelineController::IsPaused() const {
    return _playableDirector && _playableDirector->State() != PlayState::Playing;
}

void TimelineController::PauseDirector() {
    if (_playableDirector) {
        _playableDirector->Pause();
    }
}

void TimelineController::ResumeDirector() {
    if (_playableDirector) {
        _playableDirector->Resume();
    }
}

void TimelineController::SkipCutscene() {
    if (!CutscenePlaying || _awaitingInput) {
        return;
    }
    _isSkipped = true;
    // Walkers, temporary copies and the camera must not carry on from the end state.
    _playableDirector->Stop();
    Cameras()->StopTransition();
    CutsceneEndState::EvaluateTimeline(*_playableDirector);
    ResetAnimations();
    FinishDirector();
}

void TimelineController::FinishDirector() {
    if (!CutscenePlaying || !_playableDirector) {
        return;
    }
    const bool playNextLevel = _setupTimeline->PlayNextMatch3Level;
    OnComplete();
    if (playNextLevel) {
        Services::Resolve<SceneTransitionManager>()->GoToMatch3("Game", &StartPuzzleLevel);
    }
    CutscenePlaying = false;
}

void TimelineController::OnComplete() {
    // A listener may start the next cutscene, so this one is put away first.
    Destroy(std::exchange(_playableDirector, nullptr)->Entity());
    RestoreMap();
    SaveTimelineObjects();
    SaveCamera();
    OnCompleteTimeline.ForEachListener(
        [name = std::exchange(_nameCutsene, {}), skipped = std::exchange(_isSkipped, false)](const auto& listener) {
            Debug::Guard([&] { listener(name, skipped); });
        });
    Dialogue()->FinishCinematic();
}

void TimelineController::RestoreMap() {
    for (const Ref<TimelineCharacter>& character : std::exchange(_disabledCharacters, {})) {
        if (character) {
            character->Entity()->SetActive(true);
        }
    }
    Map()->UIBubbles->ClearBubbles();
    Dialogue()->SetActiveDialoguePanel(false);
    Dialogue()->DisableSkipButton();
    SetStripesShown(false);
    if (const Ref<ScreenTransitionImageEffect> fader = Fader()) {
        fader->SetEnabled(false);
        fader->UpdateMaskValue(0);
    }
    SetHudShown(true);
    CurrentCamera()->SetEnabled(true);
}

void TimelineController::SaveTimelineObjects() {
    const Ref<DragonsModel> dragons = Services::Resolve<PlayerModel>()->Dragons;
    for (const Ref<TimelineCharacter>& character : Registry()->Characters) {
        const auto save = [&](const auto& model) {
            if (model) {
                model->SetTransform(character->GetTransform()->Position(),
                                    character->GetTransform()->LocalEulerAngles());
            }
        };
        if (character->IsDragon) {
            save(dragons->GetDragonByAsset(character->Name()));
        } else {
            save(Map()->GetHumanCharacterByAsset(character->Name()));
        }
    }
}

void TimelineController::ApplyMissionCutscenes(const Ref<MissionTypeModel>& missionConfig, int numSteps) {
    for (int step = 0; step < numSteps && step < std::ssize(missionConfig->Cutscenes); ++step) {
        if (const Ref<PlayableDirector> director = GetCutsceneByName(missionConfig->Cutscenes[step])) {
            CutsceneEndState::EvaluateTimeline(*director);
            SaveTimelineObjects();
            // Were it to start, it would put its cast back on their marks.
            DestroyImmediate(director->Entity());
        }
    }
}

void TimelineController::ResetAnimations() {
    for (const Ref<TimelineCharacter>& character : Registry()->Characters) {
        CharacterAnimation::SetMovement(character->Animator, ECharacterAnimation::IDLE);
    }
}
