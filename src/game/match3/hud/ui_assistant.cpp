/*
 * Runs the HUD of a running level: it refreshes the gold figure, the flights camera and the back
 * key each frame, and carries out the effects that the level asks for. Start resolves the screen
 * stack and the localization, which the pause menu and the popups are handed later. Coins and
 * trails fly alike: a prefab is instantiated, points of the board are carried into the HUD
 * camera's view, a path tween moves the object, and its completion runs the caller's callback and
 * hides the object. Small flags stop a punch or blink from starting twice, while a count of
 * resource bars and the gold flag decide which counters show.
 */
#include "game/match3/hud/ui_assistant.h"

#include "engine/core/random.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/text/strings.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/renderers/trail_renderer.h"
#include "engine/render/screen.h"
#include "engine/scene/instantiate.h"
#include "engine/tween/tween_animation.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas/canvas.h"
#include "framework/collections/extensions/transform_extension.h"
#include "framework/core/dependency/services.h"
#include "framework/device/locale/localization.h"
#include "framework/ui/control/text/tq_text.h"
#include "framework/ui/control/text/zarn_text_pro.h"
#include "framework/ui/control/views/back_button_listener.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/match3/goals/panel/c_panel.h"
#include "game/match3/hud/audio_assistant.h"
#include "game/match3/hud/boosters/booster_panel.h"
#include "game/match3/hud/boosters/dragon_booster.h"
#include "game/match3/popups/drop_down_pause.h"
#include "game/match3/popups/match3_popup_utils.h"
#include "game/match3/popups/popup_target_is_reached.h"
#include "game/match3/popups/popup_win.h"
#include "game/match3/rules/level_rule.h"
#include "game/match3/session/session_assistant.h"
#include "game/match3/session/session_info.h"
#include "game/match3/view/camera/game_camera.h"
#include "game/match3/view/camera/screen_space.h"
#include "game/match3/view/dina_label.h"
#include "game/meta/dragons/config/dragon_type_model.h"
#include "game/meta/dragons/config/elements_type_model.h"
#include "game/meta/dragons/owned/dragons_model.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/hud/hud_camera.h"
#include "game/meta/hud/resources/resource_bar_component_utils.h"
#include "game/meta/levels/puzzle_levels_type_model.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/player_model.h"

#include <algorithm>
#include <cctype>
#include <utility>

using namespace Velder;
using Tessaro::Dependency::Services;
using Tessaro::GUIControl::StackNode;
using Tessaro::GUIControl::UIStackController;

VELDER_REGISTER(UIAssistant::Page);
VELDER_REGISTER(UIAssistant);

void UIAssistant::Page::Describe(TypeBuilder<Page>& type) {
    type.Field("name", &Page::name);
    type.Field("soundtrack", &Page::soundtrack);
    type.Field("tags", &Page::tags);
    type.Field("default_page", &Page::default_page);
}

namespace {

/// The level's HUD and popups are drawn at depth 10; the board and its boosters below.
constexpr float FlightsOverHud = 10.5f;
constexpr float FlightsUnderHud = 6;

// Works on its own copy of the text. The lambda takes an unsigned char because std::toupper is
// undefined for negative values, which a plain char can hold for bytes above 127.
std::string Upper(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

/// The path that rewards and trails fly along, bulging upwards.
/// An arc from `start` to `end`, drawn by `hud`, that rises two of the board's units above the straight line as the
/// board shows them: the HUD's own units are larger, and upright a trail from the charge to the top rows arced off the
/// top of the screen.
std::vector<Vector3> FlightPath(Vector3 start, Vector3 end, const Ref<Camera>& hud) {
    // Two board points, the origin and one two units up, are carried into the HUD's view, and only
    // their difference is used, so where the cameras stand cancels out. If they land at heights 3
    // and 8, the arc rises by 5 HUD units.
    const Vector3 foot = ScreenSpace::Carry(Vector3::Zero, GameCamera::camera, hud, start.z);
    const Vector3 top = ScreenSpace::Carry(Vector3::Up * 2, GameCamera::camera, hud, start.z);
    return ResourceBarComponentUtils::GetPointsResourceParticleAnimation(start, end, top - foot, false);
}

// Shared by coins and trails. A Catmull-Rom curve passes through its waypoints, so the points from
// FlightPath are places that the object really visits.
constexpr PathOptions kFlight{.type = PathType::CatmullRom, .mode = PathMode::Full3D, .resolution = 10};

/// The fire dragon that a level shows when the player has none, or is playing from the level editor.
Ref<DragonTypeModel> DefaultDragon() {
    const Ref<DragonTypeModel> dragon = Make<DragonTypeModel>();
    dragon->Id = 1;
    dragon->Elements = {Element::Fire};
    dragon->AssetName = "DRG_Fire_01_EVO2_HIG";
    dragon->DragonName = "LID_DRAGON_1_NAME";
    dragon->Description = "LID_DRAGON_1_DESC";
    dragon->AssetNamePortrait = "DRG_Fire_01_EVO2_portrait";
    dragon->AssetNameEgg = "DRG_Fire_01_egg_portrait";
    dragon->MapScale = Vector3::One;
    dragon->ChipsNumber = 10;
    return dragon;
}

// Holds a single row, for Fire, which is the only element of DefaultDragon; giving that dragon
// another element means adding its row here. ChooseDragon also falls back on this table when the
// player holds dragons but there is no config.
Ref<ElementsTypeModel> DefaultElements() {
    const Ref<ElementTypeModel> fire = Make<ElementTypeModel>();
    fire->Element = Element::Fire;
    fire->IconName = "ic-element-fire";
    ElementsTypeModel::Table rows;
    rows.Set(Element::Fire, fire);
    return Make<ElementsTypeModel>(std::move(rows));
}

} // namespace

// Must run before HasTag is asked anything, since that compares with the capitals stored here.
// Running it again changes nothing.
void UIAssistant::Page::Initialize() {
    for (std::string& tag : tags) {
        tag = Upper(std::string(Strings::Trim(tag)));
    }
}

// Only the case of the argument is evened out, not its spaces: a tag written as " boss " is stored
// as "BOSS" and is found by "Boss", but not by "Boss ".
bool UIAssistant::Page::HasTag(const std::string& tag) const {
    return std::ranges::find(tags, Upper(tag)) != tags.end();
}

void UIAssistant::Describe(TypeBuilder<UIAssistant>& type) {
    type.Field("dragonBooster", &UIAssistant::dragonBooster);
    type.Field("boosterPanel", &UIAssistant::boosterPanel);
    type.Field("dropDownPausePanel", &UIAssistant::dropDownPausePanel);
    type.Field("pauseButton", &UIAssistant::pauseButton);
    type.Field("containerGold", &UIAssistant::containerGold);
    type.Field("panelGoals", &UIAssistant::panelGoals);
    type.Field("gold", &UIAssistant::gold);
    type.Field("coinPrefab", &UIAssistant::coinPrefab);
    type.Field("trailPrefab", &UIAssistant::trailPrefab);
    type.Field("doubleAirplanePrefab", &UIAssistant::doubleAirplanePrefab);
    type.Field("moves", &UIAssistant::moves);
    type.Field("movesPanel", &UIAssistant::movesPanel);
    type.Field("flightsCamera", &UIAssistant::flightsCamera);
    type.Field("punchGoldScale", &UIAssistant::punchGoldScale);
    type.Field("DelayBeforeStartCoutingCoins", &UIAssistant::DelayBeforeStartCoutingCoins);
    type.Field("_tweenAnimationCameraFadeOut", &UIAssistant::_tweenAnimationCameraFadeOut);
    type.Field("_textMoves", &UIAssistant::_textMoves);
    type.Field("targetTrajectoryAirplaneLeft", &UIAssistant::targetTrajectoryAirplaneLeft);
    type.Field("targetTrajectoryAirplaneRight", &UIAssistant::targetTrajectoryAirplaneRight);
    type.Field("panel", &UIAssistant::panel);
    // These two are registered by name beside the fields, so they can be reached through
    // reflection as well as by a C++ call. Renaming one means changing whatever refers to it by
    // its string.
    type.Method("ShowPausePopup", &UIAssistant::ShowPausePopup);
    type.Method("DisablePunch", &UIAssistant::DisablePunch);
}

void UIAssistant::Awake() {
    // Recorded before the first Update, so that the resize event is raised for a real change and
    // not for the size the level opened with.
    screenSize = {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

void UIAssistant::Start() {
    // Comes before PlaceUnderPopups, which looks for the camera through this stack.
    _stackController = Services::Resolve<UIStackController>({}, nullptr);
    _localization = Services::Resolve<Tessaro::Locale::Localization>({}, nullptr);
    PlaceUnderPopups();
    if (dragonBooster) {
        ChooseDragon();
    }
}

void UIAssistant::PlaceUnderPopups() {
    // Without a camera the canvas would be an overlay drawn over every popup. The stack gives the level's popups
    // this same camera from order 0 up, and the template orders the HUD below them.
    const Ref<Canvas> canvas = GetComponent<Canvas>();
    // A canvas that already has a camera keeps it.
    if (!canvas || canvas->WorldCamera()) {
        return;
    }
    if (const Ref<Camera> camera = HUDCamera::Find(_stackController)) {
        canvas->SetWorldCamera(camera);
    }
}

// Gives the booster its dragon, its elements and its chips multiplier. A missing link on the way
// from the session to the player's dragons, or an empty collection, leads to the default fire
// dragon with a multiplier of 1.
void UIAssistant::ChooseDragon() {
    const Ref<PlayerManager> hub = SessionAssistant::main ? SessionAssistant::main->PlayerManager : nullptr;
    const Ref<DragonsModel> held = hub && hub->PlayerModel ? hub->PlayerModel->Dragons : nullptr;
    if (!held || held->Count() == 0) {
        dragonBooster->Initialize(DefaultDragon(), DefaultElements(), 1);
        return;
    }
    // Drawn among the dragons the player holds, whose ids need not run from 1.
    const int drawn = Random::Range(0, held->Count());
    // The drawn number is a position in the map and not an id: with three dragons held, a drawn 1
    // takes the second entry, whatever its id.
    const Ref<DragonTypeModel> dragon = std::next(held->Dragons.begin(), drawn)->second->TypeModel;
    const Ref<ConfigModel> config = hub->ConfigModel;
    float multiplier = 1;
    if (config && config->PuzzleLevels) {
        // The row looked up is the one after the player's level: at level 4 it is row 5. When
        // there is no such row, the multiplier stays 1.
        if (const auto level = config->PuzzleLevels->GetPuzzleLevelById(hub->PlayerModel->Level + 1)) {
            multiplier = level->ChipsMultiplier;
        }
    }
    dragonBooster->Initialize(dragon, config ? config->Elements : DefaultElements(), multiplier);
}

void UIAssistant::Update() {
    const Vector2 current{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    // Comparing floats exactly is sound here, as both sides are converted from whole pixel counts
    // in the same way.
    if (current.x != screenSize.x || current.y != screenSize.y) {
        // Stored before the event is raised, so that a listener that reads screenSize finds the
        // new size, and the next frame doesn't raise the event again.
        screenSize = current;
        onScreenResize.Raise();
    }
    if (_enableRecount && SessionAssistant::main) {
        gold->SetText(std::to_string(SessionAssistant::main->CoinsEarnedThisLevel));
    }
    if (flightsCamera) {
        const Ref<UIStackController> stack = _stackController.Get();
        // Chosen anew each frame, so the flights drop behind a popup as it opens and come back
        // over the HUD once the stack is empty, with no call needed from the popup. A missing
        // stack counts as an empty one.
        flightsCamera->depth = stack && stack->Count() > 0 ? FlightsUnderHud : FlightsOverHud;
    }
    WaitOnBackKey();
}

void UIAssistant::WaitOnBackKey() {
    // On the board the back key is the pause button's. While that button is away (the first levels of the dragons
    // map, a won level) and no popup is up, the key waits: the screen stack would otherwise answer it on its empty
    // stack by asking to leave the game and by looking for the map's lessons over the board.
    if (!Input::GetKeyDown(KeyCode::Escape) || !pauseButton || pauseButton->IsActiveInHierarchy()) {
        return;
    }
    if (dropDownPausePanel && dropDownPausePanel->IsOpen()) {
        return;
    }
    const Ref<UIStackController> stack = _stackController.Get();
    // A valid node on top means that a screen or popup is up, and the key is left to it.
    if (!stack || StackNode::IsValid(stack->Top())) {
        return;
    }
    if (const auto listener = stack->Entity()->GetComponent<Tessaro::GUIControl::BackButtonListener>()) {
        listener->Take();
    }
}

void UIAssistant::OnDestroy() {
    // The event is static and outlives this object. Clearing it drops every listener, whoever
    // added it, so none from a level that has been left is called during the next one.
    onScreenResize.Clear();
}

// The count is shown as it is given, not added to the figure before it. `_canPunchMoves` is true
// while a punch is running, so a second call within its 0.3 seconds changes the text but starts no
// punch on top of the first.
void UIAssistant::AddMovement(int count) {
    _textMoves->SetText(std::to_string(count));
    if (_canPunchMoves) {
        return;
    }
    _canPunchMoves = true;
    Tweens::PunchScale(_textMoves->GetTransform(), {0.4f, 0.4f, 0.4f}, 0.3f, 10, 1)
        ->OnComplete({this, &UIAssistant::OnFinishPunchMoves});
}

void UIAssistant::OnFinishPunchMoves() {
    _canPunchMoves = false;
}

void UIAssistant::ResetMovements() {
    Tweens::KillAllOf(_textMoves->GetTransform().AsObject());
    // Cleared by hand, because a killed punch can't be counted on to reach OnFinishPunchMoves.
    // Left true, the flag would keep AddMovement from punching again.
    _canPunchMoves = false;
}

// Repeated calls while the label blinks do nothing, so the animation isn't started over each time.
void UIAssistant::ActiveBlinkEffect() {
    if (_blinkEffect) {
        return;
    }
    _blinkEffect = true;
    moves->GetComponent<TweenAnimation>()->Play();
}

void UIAssistant::DisableBlinkEffect() {
    if (!_blinkEffect) {
        return;
    }
    _blinkEffect = false;
    const Ref<TweenAnimation> blink = moves->GetComponent<TweenAnimation>();
    // The blink can be stopped at any point of its swing, so the scale is put back to one by hand;
    // the rewind then lets the next blink start from its beginning.
    blink->GetTransform()->SetLocalScale(Vector3::One);
    blink->Rewind();
    blink->Pause();
}

void UIAssistant::DisableUpdateLabel() {
    moves->GetComponent<DinaLabel>()->update = false;
}

void UIAssistant::EnableUpdateLabel() {
    moves->GetComponent<DinaLabel>()->update = true;
}

void UIAssistant::ShowMainPanel(bool immediate) {
    panel->SetVisible(true, immediate);
    // The panel is shown in any case. Without audio, a running level or a rule there is no track
    // to choose, and the music is left as it is.
    if (AudioAssistant::main && SessionInfo::current && SessionInfo::current->rule) {
        AudioAssistant::main->PlayMusic(SessionInfo::current->rule->soundTrack);
    }
}

void UIAssistant::ShowPausePopup() {
    // The pause button still takes a tap while the board is being left, when no level is running any more.
    if (!SessionInfo::current) {
        return;
    }
    // The menu is set up at its first opening, when a level is sure to be running, and once for
    // the life of this HUD.
    if (!_pausePanelInitialized) {
        _pausePanelInitialized = true;
        dropDownPausePanel->Init(_stackController.Get(), Services::Resolve<PlayerManager>({}, nullptr), _localization,
                                 SessionInfo::current->Level());
    }
    // Done at each tap and not just at set-up, because a move may have been made since the menu
    // was last used.
    dropDownPausePanel->UpdateState(SessionInfo::current->AnyMoveDone());
}

// Once the button is inactive, WaitOnBackKey begins to claim the back key, so hiding the button
// also changes what that key does.
void UIAssistant::HidePauseButton() {
    FoldPauseMenu();
    if (pauseButton) {
        pauseButton->SetActive(false);
    }
}

void UIAssistant::FoldPauseMenu() {
    if (dropDownPausePanel) {
        dropDownPausePanel->Close();
    }
}

void UIAssistant::ReadAheadTargetIsReached() {
    PopupTargetIsReached::ReadAheadDragons(Services::Resolve<PlayerManager>({}, nullptr));
}

// Call this only while a level is running, since the popup is given the current level.
void UIAssistant::ShowTargetIsReached() {
    const Ref<PopupTargetIsReached> popup = Match3PopupUtils::CreatePopupTargetIsReached(_stackController.Get());
    popup->Init(_stackController.Get(), Services::Resolve<PlayerManager>({}, nullptr), _localization,
                SessionInfo::current->Level());
    // A level without a rule still gets its popup, but then nothing is told when the coins have
    // been counted.
    if (SessionInfo::current->rule) {
        popup->FinishAnimationCoins.Add(SessionInfo::current->rule, &LevelRule::FinishStateCollectingGold);
    }
}

// A one-way switch: nothing in this class clears the flag again. From here on Update writes the
// coins earned into the label each frame, and the zero set below stands until it first does.
void UIAssistant::EnableGoldCounter() {
    _enableRecount = true;
    ShowBarCounters();
    gold->SetText("0");
}

// Bars are counted and not just flagged, because they can overlap: with two up, the first to go
// leaves a count of 1 and the counters stay hidden until the second has gone too.
void UIAssistant::MakeWayForResourceBar() {
    ++_resourceBarsOver;
    ShowBarCounters();
}

void UIAssistant::ResourceBarGone() {
    // Held at zero, so that a call without a matching bar does no harm later. At -1, the next bar
    // to show would bring the count to 0, and the counters would stay visible beneath it.
    _resourceBarsOver = std::max(_resourceBarsOver - 1, 0);
    ShowBarCounters();
}

// Works out all three counters from the current state, so the order in which bars and the gold
// stage arrive doesn't matter. Under a bar all are hidden; otherwise the moves show together with
// the goals before EnableGoldCounter, or with the gold after it.
void UIAssistant::ShowBarCounters() {
    const bool clear = _resourceBarsOver == 0;
    for (const auto& [counter, shown] : {std::pair{movesPanel, clear}, std::pair{panelGoals, clear && !_enableRecount},
                                         std::pair{containerGold, clear && _enableRecount}}) {
        if (counter) {
            counter->SetActive(shown);
        }
    }
}

void UIAssistant::ShowWinScreen() {
    // The fade set in the scene data comes first; failing that, it is looked for on the entity
    // named "MapBg", so renaming that entity can lose the fade.
    if (!_tweenAnimationCameraFadeOut) {
        if (const Ref<VelderEntity> background = VelderEntity::Find("MapBg")) {
            _tweenAnimationCameraFadeOut = background->GetComponent<TweenAnimation>();
        }
    }
    // Asked for before the fade, so that the reading ahead has the length of the fade to get done.
    if (const Ref<SessionAssistant> session = SessionAssistant::main) {
        PopupWin::ReadAheadDragons(session->PlayerManager);
    }
    // Without a fade the delay stays 0, and the popup opens without a noticeable wait.
    float duration = 0;
    if (_tweenAnimationCameraFadeOut) {
        _tweenAnimationCameraFadeOut->Play();
        duration = _tweenAnimationCameraFadeOut->duration;
    }
    StartRoutine(OpenWinPopup(duration));
}

Routine UIAssistant::OpenWinPopup(float delay) {
    co_yield WaitSeconds{delay};
    const Ref<SessionAssistant> session = SessionAssistant::main;
    // Done before the popup exists, so the won level has been kept by the time the player can go
    // on to PlayNextLevel.
    session->KeepWonLevel();
    const Ref<PopupWin> popup = Match3PopupUtils::CreatePopupWin();
    popup->Init(session->PlayerManager, _stackController.Get(), {session, &SessionAssistant::PlayNextLevel},
                session->CoinsEarnedThisLevel);
}

void UIAssistant::CollectCoin(Vector3 startPosition, Callback<> callbackEnd) {
    const Ref<VelderEntity> coin = Velder::Instantiate(coinPrefab);
    coin->SetActive(true);
    const Ref<Transform>& transform = coin->GetTransform();
    // Placed beside the gold counter, the coin shares its parent's scale and is seen by the camera
    // that ScreenSpace::CameraOf finds for it below.
    transform->SetParent(gold->GetTransform()->Parent(), false);
    Tessaro::Base::TransformExtension::ResetLocalTransform(transform);
    // The coin starts where the board shows the piece that earned it, in the plane of the gold counter.
    const Vector3 start = ScreenSpace::Carry(startPosition, GameCamera::camera, ScreenSpace::CameraOf(transform),
                                             transform->Position().z);
    transform->SetPosition(start);
    // The flight ends where the coin template itself stands, so moving the template in the scene
    // moves the landing point of every coin.
    const std::vector<Vector3> path =
        FlightPath(start, coinPrefab->GetTransform()->Position(), ScreenSpace::CameraOf(transform));
    // The coin and the callback are captured by value, as this function has long returned when the
    // flight ends.
    Tweens::Path(transform, path, 1, kFlight)->OnComplete({this, [this, coin, callbackEnd] {
                                                               OnCoinArrived(coin, callbackEnd);
                                                           }});
}

void UIAssistant::OnCoinArrived(Ref<VelderEntity> coin, Callback<> callbackEnd) {
    DoPunch();
    coin->SetActive(false);
    if (callbackEnd) {
        callbackEnd();
    }
}

// A punch asked for while the flag is down is dropped and not queued, so coins landing close
// together share one punch.
void UIAssistant::DoPunch() {
    if (!_canDoPunch) {
        return;
    }
    _canDoPunch = false;
    punchGoldScale->Rewind();
    punchGoldScale->Play();
}

// Despite its name, this allows the next punch: DoPunch lowers the flag, and further punches are
// skipped until this raises it.
void UIAssistant::DisablePunch() {
    _canDoPunch = true;
}

void UIAssistant::ThrowTrail(const Ref<Transform>& originTransform, Vector3 endPosition, Callback<> callback) {
    const Ref<VelderEntity> trail = Velder::Instantiate(trailPrefab);
    const Ref<Transform>& transform = trail->GetTransform();
    transform->SetParent(originTransform, false);
    Tessaro::Base::TransformExtension::ResetLocalTransform(transform);
    // Moves the trail in depth along the origin's own forward axis, without shifting it sideways
    // from the origin.
    transform->SetLocalPosition(Vector3::Forward * 200);
    // Takes the layer of the moves counter, so that the trail is drawn with the HUD and not with
    // the object it starts from.
    trail->SetLayerRecursively(moves->Layer());
    if (const Ref<TrailRenderer> renderer = trail->GetComponentInChildren<TrailRenderer>(true)) {
        // A trail renderer remembers the places it has been. Cleared after the move, it doesn't
        // draw a streak from where the copy was created to where the flight begins.
        renderer->Clear();
    }
    // Read once the parent and the depth are settled, since its z also sets the plane in which the
    // end point and the arc are laid.
    const Vector3 start = transform->Position();
    // The trail is drawn with the HUD and lands where the board shows the end point.
    const Vector3 end = ScreenSpace::Carry({endPosition.x, endPosition.y, start.z}, GameCamera::camera,
                                           ScreenSpace::CameraOf(transform), start.z);
    const std::vector<Vector3> path = FlightPath(start, end, ScreenSpace::CameraOf(transform));
    Tweens::Path(transform, path, 1, kFlight)->OnComplete({this, [this, trail, callback] {
                                                               OnFinishTrail(trail, callback);
                                                           }});
}

void UIAssistant::OnFinishTrail(Ref<VelderEntity> trail, Callback<> callback) {
    StartRoutine(TrailEnding(std::move(trail), std::move(callback)));
}

Routine UIAssistant::TrailEnding(Ref<VelderEntity> trail, Callback<> callback) {
    if (callback) {
        callback();
    }
    co_yield WaitSeconds{0.2f};
    trail->SetActive(false);
}

// No tween is started: the trail moves because it is a child of the parent. Nothing here hides it
// afterwards, so that is up to the caller who receives it.
Ref<VelderEntity> UIAssistant::CreateTrailForBooster(const Ref<Transform>& parent) {
    const Ref<VelderEntity> trail = Velder::Instantiate(trailPrefab, parent->Position(), Quaternion::Identity, parent);
    trail->SetLayerRecursively(moves->Layer());
    if (const Ref<TrailRenderer> renderer = trail->GetComponentInChildren<TrailRenderer>(true)) {
        renderer->Clear();
    }
    return trail;
}

Ref<VelderEntity> UIAssistant::CreateDoubleAirplaneBooster() {
    const Ref<VelderEntity> airplanes = Velder::Instantiate(doubleAirplanePrefab);
    targetTrajectoryAirplaneLeft->Entity()->SetActive(true);
    targetTrajectoryAirplaneRight->Entity()->SetActive(true);
    const Ref<Transform>& transform = airplanes->GetTransform();
    // Both children are fetched before either is moved. Once the left one had left the root, the
    // right one would no longer be at index 1.
    const Ref<Transform> left = transform->Child(0);
    const Ref<Transform> right = transform->Child(1);
    left->SetParent(targetTrajectoryAirplaneLeft, false);
    left->SetLocalPosition(Vector3::Zero);
    right->SetParent(targetTrajectoryAirplaneRight, false);
    right->SetLocalPosition(Vector3::Zero);
    // The returned root no longer holds the two planes, which now hang under the trajectory
    // targets; hiding the root alone leaves them visible.
    return airplanes;
}
