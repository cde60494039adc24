#include "game/meta/cutscenes/player/timeline_controller.h"

#include "engine/assets/resources.h"
#include "engine/core/debug.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/geometry/box_corners.h"
#include "engine/render/graphics.h"
#include "engine/render/screen.h"
#include "engine/scene/instantiate.h"
#include "engine/timeline/playable_director.h"
#include "engine/timeline/timeline.h"
#include "framework/core/dependency/services.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/match3/levels/level_assistant.h"
#include "game/meta/analytics/track_strings.h"
#include "game/meta/cutscenes/dialogue/ui_timeline_bubbles_controller.h"
#include "game/meta/cutscenes/dialogue/ui_timeline_controller.h"
#include "game/meta/cutscenes/player/cutscene_end_state.h"
#include "game/meta/cutscenes/player/cutscene_stage.h"
#include "game/meta/cutscenes/player/setup_timeline.h"
#include "game/meta/cutscenes/registry/cached_timeline_objects_controller.h"
#include "game/meta/cutscenes/tracks/camera_tracks.h"
#include "game/meta/dragons/owned/dragons_model.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/hud/hud_tile_map.h"
#include "game/meta/installers/gui_installer.h"
#include "game/meta/map/camera/base_camera_controller.h"
#include "game/meta/map/camera/camera_manager.h"
#include "game/meta/map/camera/camera_model.h"
#include "game/meta/map/camera/pan_zoom_rotate_camera_controller.h"
#include "game/meta/map/humans/human_characters_model.h"
#include "game/meta/map/islands/island_controller.h"
#include "game/meta/map/islands/island_outline.h"
#include "game/meta/map/map_manager.h"
#include "game/meta/missions/model/missions_type_model.h"
#include "game/meta/model/player_model.h"
#include "game/meta/navigation/scene_transition_manager.h"
#include "game/meta/navigation/screen_transition_image_effect.h"
#include "game/meta/widgets/black_stripes_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

using namespace Velder;
using namespace CutsceneStage;
using Tessaro::Dependency::Services;
using Tessaro::GUIControl::UIStackController;

namespace {

/// How long the camera takes back to the map's own view after a cutscene.
constexpr float kBackToTheMapSeconds = 0.8f;
/// How much room a cutscene's view leaves beside its island, for the island's reach from the view's middle.
constexpr float kSubjectSideRoom = 0.1f;
/// How much two orthographic sizes may differ, in world units, and still count as one.
constexpr float kNearer = 1e-3f;

bool IsAskedToClose() {
    const Ref<GUIInstaller> gui = Services::Resolve<GUIInstaller>({}, nullptr);
    return gui && gui->IsAskingToClose();
}

bool PressWentDown() {
    return Input::GetMouseButtonDown(0) || (Input::TouchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began);
}

/// Whether the press that the pointer holds, or lets go of in this frame, went down on the question to close the game.
/// Settled by the first look in a frame, whoever looks first: a press and its release can fall in one frame.
bool PressMeantForTheQuestion() {
    static bool meant = false;
    static int settledInFrame = -1;
    if (std::exchange(settledInFrame, Time::FrameCount()) != Time::FrameCount() && PressWentDown()) {
        meant = IsAskedToClose();
    }
    return meant;
}

std::vector<Ref<VelderEntity>> IslandRootsOf(const Ref<IslandController>& builder) {
    std::vector<Ref<VelderEntity>> roots;
    if (builder) {
        for (const auto& [name, root] : builder->IslandRoots()) {
            roots.push_back(root);
        }
    }
    return roots;
}

/// The orthographic size at which the camera, flying from where it stands to `target`, shows the island, its rock as
/// drawn and the boxes of what stands on it (`IslandOutline`), between the letterbox's stripes all the way from
/// `fullAt` of its way on, where they stand grown, each `depth` of the screen's height deep.
float SizeBetweenTheStripes(const Camera& camera, const Ref<VelderEntity>& island, Vector3 target, float depth,
                            float fullAt) {
    const Vector2 screen = Screen::Size();
    const float room = 1 - 2 * depth;
    if (screen.y <= 0 || room <= 0) {
        return 0;
    }
    const IslandOutline outline = IslandOutline::Of(island, camera);
    float high = std::numeric_limits<float>::lowest();
    float low = std::numeric_limits<float>::max();
    for (const Vector2 point : outline.rock) {
        high = std::max(high, point.y);
        low = std::min(low, point.y);
    }
    for (const Rect& part : outline.parts) {
        high = std::max(high, part.YMax());
        low = std::min(low, part.y);
    }
    if (high < low) {
        return 0;
    }
    // How far above and below the view's axis the island reaches as the camera stands now, in world units, and as
    // it stands at the two ends of that stretch of its way, which bound it between them.
    const float unitsPerPixel = 2 * camera.orthographicSize / screen.y;
    const float top = (high - screen.y / 2) * unitsPerPixel;
    const float bottom = (low - screen.y / 2) * unitsPerPixel;
    const Ref<Transform> view = camera.GetTransform();
    const Vector3 from = view->Position();
    float size = 0;
    for (const Vector3 at : {Vector3::Lerp(from, target, fullAt), target}) {
        const float rise = Vector3::Dot(at - from, view->Up());
        size = std::max({size, (top - rise) / room, (rise - bottom) / room});
    }
    return size;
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
    const bool released =
        Input::GetMouseButtonUp(0) || (Input::TouchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Ended);
    return released && !PressMeantForTheQuestion() && !IsAskedToClose();
}

void TimelineController::InitCamera() {
    Initialize();
}

void TimelineController::Initialize() {
    if (_initialized) {
        return;
    }
    // Outside the game, as in a scene shown by itself, there is no player to take anything from.
    const Ref<PlayerManager> hub = Services::Resolve<PlayerManager>({}, nullptr);
    const Ref<MapManager> map = hub ? Ref<MapManager>(hub->MapManager) : nullptr;
    if (!map || !map->CameraManager) {
        return;
    }
    _initialized = true;
    _playerManager = hub;
    _mapManager = map;
    _hudTilemap = map->HUDTileMap;
    _cachedTimelineObjectsController = map->CachedTimelineObjects;
    _cameraManager = map->CameraManager;
    const Ref<BaseCameraController> current = _cameraManager->CurrentCamera();
    _mainCamera = current ? current->Camera() : nullptr;
    if (_mainCamera) {
        _mainCameraController = _mainCamera->GetComponent<PanZoomRotateCameraController>();
        _blackStripesController = _mainCamera->GetComponent<BlackStripesController>();
        _screenTransitionImageEffectController = _mainCamera->GetComponent<ScreenTransitionImageEffect>();
    }
    _cameraModel = Ref<CameraModel>(Services::Resolve<PlayerModel>()->Camera);
    _awaitingInput = false;
}

void TimelineController::Start() {
    Initialize();
    if (!_testTimeline.empty()) {
        Play(_testTimeline);
    }
}

void TimelineController::Update() {
    PressMeantForTheQuestion();
    WaitBehindTheQuestion(IsAskedToClose());
    if (CutscenePlaying && !_awaitingInput && WasTapped()) {
        ResumeDirector();
    }
}

void TimelineController::WaitBehindTheQuestion(bool asked) {
    if (asked) {
        // Also a director that starts behind the question, at the end of the camera's flight.
        if (CutscenePlaying && _playableDirector && !IsPaused()) {
            PauseDirector();
            _pausedForTheQuestion = true;
        }
    } else if (std::exchange(_pausedForTheQuestion, false) && CutscenePlaying) {
        ResumeDirector();
    }
}

Ref<VelderEntity> TimelineController::CreateCutsceneByName(const std::string& name) {
    const Ref<VelderEntity> prefab = Resources::Load<VelderEntity>(name);
    if (!prefab) {
        return nullptr;
    }
    const Ref<VelderEntity> instance = Instantiate(prefab);
    instance->SetName(prefab->Name());
    return instance;
}

Ref<PlayableDirector> TimelineController::GetCutsceneByName(const std::string& name) {
    // Checked on the template, so that nothing of an incomplete cutscene is ever created.
    const Ref<VelderEntity> prefab = Resources::Load<VelderEntity>(name);
    const Ref<SetupTimeline> setup = prefab ? prefab->GetComponent<SetupTimeline>() : nullptr;
    const Ref<PlayableDirector> director = prefab ? prefab->GetComponent<PlayableDirector>() : nullptr;
    if (!setup || !director || !director->timeline || !setup->CameraStartPosition) {
        Debug::LogError("'" + name + "' is no cutscene: it needs a timeline, and a set-up with a start for the camera");
        return nullptr;
    }
    return CreateCutsceneByName(name)->GetComponent<PlayableDirector>();
}

void TimelineController::Play(const std::string& name) {
    Initialize();
    _playableDirector = _initialized ? GetCutsceneByName(name) : nullptr;
    if (!_playableDirector) {
        OnCompleteTimeline.Raise(name, false);
        return;
    }
    _nameCutsene = name;
    _setupTimeline = _playableDirector->GetComponent<SetupTimeline>();
    if (_hudTilemap) {
        _hudTilemap->Entity()->SetActive(false);
    }
    DisableNonActingCharacters(_setupTimeline->CharacterNames.Keys());
    if (_setupTimeline->BlackStripes) {
        SetStripesShown(true);
    }

    // The zoom counts from the map's view as the player sees it, before the cutscene frames the map its own way.
    const CameraManager::View seen = Cameras()->CurrentView();
    CurrentCamera()->ScaleOrthoSize(_setupTimeline->CutsceneZoomLevel);
    const Subject subject = SubjectOf(*_playableDirector);
    Cameras()->SetSquareUpright(true, subject.reach);
    Cameras()->CentreUprightOn(subject.middle, subject.ownReach);
    const Vector3 target = CameraPositionFor(_setupTimeline->OpeningView());
    if (_setupTimeline->BlackStripes) {
        StandBackForTheStripes(subject.island, target, seen.size, seen.framing.ownBack);
    }
    const Callback<> arrived{this, &TimelineController::OnEndCameraTransition};
    Cameras()->CreateTransitionToWorldObject(target, _setupTimeline->CameraTransitionTime, 0, true, arrived, arrived);
}

void TimelineController::StandBackForTheStripes(const Ref<VelderEntity>& island, Vector3 target, float seen,
                                                float seenBack) const {
    const Ref<BaseCameraController> controller = CurrentCamera();
    const Ref<Camera> camera = controller ? controller->Camera() : nullptr;
    const Ref<BlackStripesController> stripes = _blackStripesController;
    // Where the map's view stands back to show the islands clear of the Play button, from 16:9 to 21:9, the zoom
    // counts from there and leaves the island room but for a sliver of the lighthouse's box, the glow about its lamp.
    // Wider, where the stand-back fades out, the stripes leave less room than that sliver takes: counted from the
    // stand-back, the lighthouse's box stood 36 pixels under the top stripe at 2700x1080.
    constexpr float kSliverUntil = 2.395f;
    if (!island || !camera || !stripes || (seenBack > 1 + kNearer && Screen::Aspect() <= kSliverUntil)) {
        return;
    }
    // How far along its way the flight is once the stripes stand grown; a frame sooner, as the stripes may grow a frame
    // ahead of the flight.
    const float seconds = _setupTimeline->CameraTransitionTime;
    const float grown = std::max(0.f, stripes->SecondsUntilFull() - Time::DeltaTime());
    const float fullAt = seconds > 0 ? Cameras()->linearCurve.Evaluate(std::min(1.f, grown / seconds)) : 1;
    const float needs = SizeBetweenTheStripes(*camera, island, target, stripes->FullDepth(Screen::Size()), fullAt);
    camera->orthographicSize = std::clamp(needs, camera->orthographicSize, std::max(camera->orthographicSize, seen));
}

TimelineController::Subject TimelineController::SubjectOf(const PlayableDirector& director) {
    const Ref<IslandController> builder = Islands();
    const Ref<BaseCameraController> camera = CurrentCamera();
    const Ref<SetupTimeline> setup = director.GetComponent<SetupTimeline>();
    if (!builder || !camera || !setup || !director.timeline) {
        return {};
    }
    // Where the camera looks: first at the opening view, then where each flight goes and where each follow starts.
    const Vector3 opening = setup->OpeningView();
    std::vector<Vector3> views{opening};
    for (const Ref<TrackAsset>& track : director.timeline->Tracks()) {
        for (const Ref<TimelineClip>& clip : track->muted ? std::vector<Ref<TimelineClip>>{} : track->Clips()) {
            if (const auto flight = clip->asset.As<ZarnExtension::CameraTransitionClip>()) {
                if (const Ref<Transform> point = flight->Template.goToDummy.Resolve(director)) {
                    views.push_back(point->Position());
                }
            } else if (const auto follow = clip->asset.As<ZarnExtension::CameraFollowClip>()) {
                if (const Ref<Transform>* mark = setup->CharacterNames.Find(follow->Template.followSceneObject)) {
                    views.push_back((*mark)->Position() + follow->Template.offset);
                }
            }
        }
    }
    // The island that the opening view looks at: the one under it, or else the nearest.
    std::optional<Bounds> island;
    Ref<VelderEntity> root;
    float nearest = std::numeric_limits<float>::max();
    for (const Ref<VelderEntity>& candidate : IslandRootsOf(builder)) {
        if (!candidate) {
            continue;
        }
        const Bounds drawn = CameraManager::DrawnBounds(candidate);
        const Vector3 offset = drawn.ClosestPoint({opening.x, drawn.center.y, opening.z}) - opening;
        if (const float across = Vector2{offset.x, offset.z}.SqrMagnitude(); across < nearest) {
            nearest = across;
            island = drawn;
            root = candidate;
        }
    }
    if (!island) {
        return {};
    }
    const Vector3 right = camera->GetTransform()->Right();
    float reach = 0;
    float ownReach = 0;
    for (const Vector3& corner : BoxCorners(*island)) {
        for (const Vector3& view : views) {
            reach = std::max(reach, std::abs(Vector3::Dot(corner - view, right)));
        }
        ownReach = std::max(ownReach, std::abs(Vector3::Dot(corner - island->center, right)));
    }
    return {reach * (1 + kSubjectSideRoom), island->center, ownReach * (1 + kSubjectSideRoom), root};
}

void TimelineController::DisableNonActingCharacters(const std::vector<std::string>& names) {
    _disabledCharacters = _cachedTimelineObjectsController->Characters;
    std::erase_if(_disabledCharacters, [&](const Ref<TimelineCharacter>& character) {
        return !character || std::ranges::find(names, character->Name()) != names.end();
    });
    for (const Ref<TimelineCharacter>& character : _disabledCharacters) {
        character->Entity()->SetActive(false);
    }
}

void TimelineController::RestoreDisabledCharacters() {
    for (const Ref<TimelineCharacter>& character : std::exchange(_disabledCharacters, {})) {
        if (character) {
            character->Entity()->SetActive(true);
        }
    }
}

void TimelineController::ActiveCutscenesCamera() {
    if (_mainCameraController) {
        _mainCameraController->SetEnabled(false);
    }
}

void TimelineController::ActiveMainCamera() {
    if (_mainCameraController) {
        _mainCameraController->SetEnabled(true);
    }
}

void TimelineController::OnEndCameraTransition() {
    StartRoutine(StartDirector());
}

Routine TimelineController::StartDirector() {
    co_yield NextFrame{};
    if (_playableDirector && !CutscenePlaying) {
        _playableDirector->Play();
        ActiveCutscenesCamera();
        CutscenePlaying = true;
        if (const Ref<MapManager> map = _mapManager) {
            map->CheckSkipEnable();
        }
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
    Dialogue()->HideMission();
    Dialogue()->DisableSkipButton();
    FinishDirector();
}

void TimelineController::FinishDirector() {
    if (const Ref<MapManager> map = _mapManager) {
        map->DisableSkip();
    }
    // The last cutscene's set-up still says whether a level follows, also when no cutscene is playing to complete
    // and its instance has gone. It says so once: two end clips that the playhead reaches in one frame each finish
    // the cutscene, and its level must open once.
    const Ref<SetupTimeline> setup = std::exchange(_setupTimeline, nullptr);
    const bool playNextLevel = setup.Get() && setup.Get()->PlayNextMatch3Level;
    if (CutscenePlaying && _playableDirector) {
        OnComplete();
    }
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
    if (const Ref<CameraModel> model = _cameraModel; model && _mainCamera) {
        CameraModelUtils::GetCameraModelData(_mainCamera, model);
    }
    OnCompleteTimeline.ForEachListener(
        [name = std::exchange(_nameCutsene, {}), skipped = std::exchange(_isSkipped, false)](const auto& listener) {
            Debug::Guard([&] { listener(name, skipped); });
        });
    Dialogue()->FinishCinematic();
    // The lines' portraits, the cast and the popup that led here stay off the map: what the map does not draw again
    // leaves the device, so that a cutscene leaves the map no larger than it found it.
    Graphics::LetGoOfPicturesLeftBehind();
}

void TimelineController::RestoreMap() {
    RestoreDisabledCharacters();
    if (const Ref<MapManager> map = _mapManager) {
        map->UIBubbles->ClearBubbles();
    }
    Dialogue()->SetActiveDialoguePanel(false);
    SetStripesShown(false);
    if (_screenTransitionImageEffectController) {
        _screenTransitionImageEffectController->SetEnabled(false);
        _screenTransitionImageEffectController->UpdateMaskValue(0);
    }
    if (_hudTilemap) {
        // A popup opened while the cutscene played keeps the HUD hidden; closing it shows the HUD again.
        const Ref<UIStackController> stack = Services::Resolve<UIStackController>({}, nullptr);
        _hudTilemap->Entity()->SetActive(!stack || !stack->ExistFullScreenActive());
    }
    const CameraManager::View last = Cameras()->CurrentView();
    const float stoodBack = Cameras()->StandsBack();
    Cameras()->SetSquareUpright(false);
    ActiveMainCamera();
    // A cutscene's last view is composed for one shape of screen: on a square or 4:3 screen it would cut the second
    // island at the right edge, which the map's own framing shows whole, and on a tablet held upright the islands at
    // both sides. So on those the camera glides back to the map's own view, which the next start opens on, taken
    // along its row to the island that the cutscene ended on where the own view leaves that island out, as it leaves
    // out Frostpeak. The shape that the cutscene was composed for, and phones held upright, keep its last view, but
    // for a phone's view that stood farther back than the map's own to show a wide island whole, as Frostpeak around
    // the snow shrine: kept at the map's nearer size, it would cut the island at a side, the windmill's sail with it.
    const bool wouldComeNearer = Cameras()->StandsBack() < stoodBack - kNearer;
    const Ref<IslandController> builder = Islands();
    const std::vector<Bounds> islands = builder ? builder->DrawnIslands() : std::vector<Bounds>{};
    // A flight of the cutscene may have taken the last view nearer or farther back than the size that the map shows
    // the world at.
    const Ref<BaseCameraController> camera = CurrentCamera();
    const bool otherSize = camera && std::abs(camera->AccumZoom() - 1) > kNearer;
    // Every way back starts from the very view that the last line showed, not from one that the map's own size, nearer
    // or farther back, has cut or shrunk at once.
    const CameraManager::View refitted = Cameras()->CurrentView();
    if (Cameras()->FramesOtherwiseThanACutscenesEnd() || wouldComeNearer) {
        Cameras()->HoldAt(last);
        Cameras()->ReturnToOwnViewShowing(islands, kBackToTheMapSeconds, 0, Callback<>(this, [] { SaveCamera(); }));
    } else if (Screen::Aspect() >= 1 && (otherSize || refitted.framing.ownBack > 1 + kNearer ||
                                         Cameras()->ShowsAnIslandCut(IslandRootsOf(builder)))) {
        // On the shape that it was composed for and wider, a last view that shows an island cut at an edge or under
        // the HUD glides to the view that a returning player opens on, the map's own taken along its row to that
        // island; one that shows them whole stays, as a phone held upright does, whose own view shows the next
        // island's near end at the side. So does one of another size, which at the map's size would show the islands
        // beside it otherwise. The pose stays in the player's state as the cutscene left it. Where the map's own view
        // stands back and lifts the islands clear of the Play button, from 16:9 to 3.5:1, every last view glides
        // there: kept, it would leave the button over Bloomvale's grass, and the side buttons, which that view keeps
        // clear, over an island at the screen's side.
        Cameras()->HoldAt(last);
        Cameras()->ReturnToOwnViewShowing(islands, kBackToTheMapSeconds, 0);
    } else if (otherSize) {
        // Upright the last view stays where it looks and comes back to the map's size.
        Cameras()->CreateTransitionToWorldObject(camera->GetTransform()->Position(), kBackToTheMapSeconds, 0, false,
                                                 {});
    } else if (std::abs(refitted.size - last.size) > kNearer) {
        // A last view that stays comes to the map's own size in place, where the map's own view stands farther back
        // than the cutscene's, as a screen a little wider than 21:9 does to show the islands' wide row.
        Cameras()->HoldAt(last);
        Cameras()->FlyBackTo(refitted, kBackToTheMapSeconds, 0);
    }
}

void TimelineController::SaveTimelineObjects() const {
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
        CharacterAnimation::ResetAnimations(character->Animator);
    }
}
