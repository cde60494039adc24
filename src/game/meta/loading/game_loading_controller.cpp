#include "game/meta/loading/game_loading_controller.h"

#include "engine/animation/animation_player.h"
#include "engine/assets/resources.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/preferences.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/ui/canvas/canvas.h"
#include "framework/backend/crash/i_crash_reporter.h"
#include "framework/backend/loading/i_game_error_handler.h"
#include "framework/backend/login/i_login.h"
#include "framework/backend/packages/asset_bundle_manager.h"
#include "framework/collections/native/native_utils.h"
#include "framework/core/dependency/services.h"
#include "framework/core/environment/backend_environment.h"
#include "framework/core/scheduling/coroutine_runner.h"
#include "framework/core/scheduling/runners/scene_loading.h"
#include "framework/data/json/stream_reader_extensions.h"
#include "framework/device/appevents/i_app_events.h"
#include "framework/device/locale/localization.h"
#include "framework/purchase/i_game_purchase_store.h"
#include "framework/realtime/manager/i_connection_manager.h"
#include "framework/realtime/players/i_player_data.h"
#include "framework/social/realtime/social_manager.h"
#include "game/match3/levels/level_assistant.h"
#include "game/meta/analytics/track_manager.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/loading/game_loader.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/player_model.h"
#include "host/desktop/url_opener.h"

#include <limits>

using namespace Velder;
using namespace Tessaro::Attributes;
using Tessaro::Dependency::Services;
using Tessaro::GameLoading::IGameErrorHandler;
using Tessaro::GameLoading::LoadingOperation;

namespace {

constexpr const char* FirstLoadPreference = "firstLoad";
constexpr const char* Match3Scene = "Game";
/// The drawing states that the game's screens meet, a line each, in the order that a new player's first journeys
/// meet them: `playtest`'s step `states` writes them.
constexpr const char* DrawStatesResource = "Rendering/DrawStates";

} // namespace

void GameLoadingController::Describe(TypeBuilder<GameLoadingController>& type) {
    type.Field("_sceneToLoad", &GameLoadingController::_sceneToLoad);
    type.Field("_newCoreSceneToLoad", &GameLoadingController::_newCoreSceneToLoad);
    type.Field("_legalSite", &GameLoadingController::_legalSite);
    type.Field("_containerConditions", &GameLoadingController::_containerConditions);
    type.Field("_loadingBar", &GameLoadingController::_loadingBar);
    type.Field("_tweenAnimation", &GameLoadingController::_tweenAnimation);
    type.Method("AcceptButton", &GameLoadingController::AcceptButton);
    type.Method("PrivacyPolicy", &GameLoadingController::PrivacyPolicy);
    type.Method("TermsOfService", &GameLoadingController::TermsOfService);
    type.Method("UserAgreement", &GameLoadingController::UserAgreement);
}
VELDER_REGISTER(GameLoadingController);

void GameLoadingController::OnLoad() {
    Login = Services::Resolve<Tessaro::Login::ILogin>();
    CrashReporter = Services::Resolve<Tessaro::Crash::ICrashReporter>();
    Localization = Services::Resolve<Tessaro::Locale::Localization>();
    AppEvents = Services::Resolve<Tessaro::AppEvents::IAppEvents>();
    NativeUtils = Services::Resolve<Tessaro::Utils::INativeUtils>();
    ErrorHandler = Services::Resolve<IGameErrorHandler>();
    _firstLoad = Preferences::GetInt(FirstLoadPreference) == 0;

    // These must exist from the start: one stamps every event, one saves, and billing takes a while to connect.
    Services::Resolve<TrackManager>();
    Services::Resolve<IGameLoader>();
    Services::Resolve<Tessaro::Purchase::IGamePurchaseStore>();

    Tessaro::GameLoading::GameLoadingController::OnLoad();
}

void GameLoadingController::OnStart() {
    TrackFirstLoad("00-10000");
    // The board's scene wakes under this screen a few frames later, while the intro moves over it: its templates are
    // parsed meanwhile on another thread, or that frame would parse them all.
    SceneManager::ReadAhead(Match3Scene);
    Tessaro::GameLoading::GameLoadingController::OnStart();

    _loadModelOperation = AddOperation(ExpectedLoadModelDuration, "loading game model...", {});
    _loadSceneOperation1 = AddOperation(ExpectedLoadSceneDuration, "loading match-3...",
                                        {this, &GameLoadingController::OnMatch3SceneLoad});
    _loadSceneOperation2 = AddOperation(ExpectedLoadSceneDuration, "loading main scene...",
                                        {this, &GameLoadingController::OnMainSceneLoad});
    _loadAcceptTermConditions = AddOperation(ExpectedLoadSceneDuration, "loading...",
                                             {this, &GameLoadingController::OnAcceptTermsAndConditions});
    _hideOperation = AddOperation(0, "loading main scene...", {this, [this] { StartRoutine(FinishAndHide()); }});

    Login->NewUserStreamEvent.Add(this, &GameLoadingController::OnLoginNewUser);
    SceneManager::SceneUnloaded().Add(this, &GameLoadingController::OnSceneUnloaded);
    // Links are confirmed long after this screen has gone, so the handler listens for itself.
    const decltype(Login->ConfirmLinkEvent)::Listener confirm{ErrorHandler, &IGameErrorHandler::ShowLink};
    if (!Login->ConfirmLinkEvent.Contains(confirm)) {
        Login->ConfirmLinkEvent.Add(confirm);
    }
}

void GameLoadingController::OnDisappearing() {
    CoverScreen(false);
    // What the terms left, or all of it for a returning player, who sees none, during the map's first frames, which
    // are still until the player's first tap: each state built then is one that the level's popup and board would
    // stall on, and the scenes' loading is not delayed by it.
    WarmDrawStates();
    SceneManager::SceneUnloaded().Remove(this, &GameLoadingController::OnSceneUnloaded);
    Login->NewUserStreamEvent.Remove(this, &GameLoadingController::OnLoginNewUser);
    Tessaro::GameLoading::GameLoadingController::OnDisappearing();
}

Ref<LoadingOperation> GameLoadingController::AddOperation(float duration, const char* message, Callback<> start) {
    const auto operation = Make<LoadingOperation>(duration, start);
    operation->SetMessage(message);
    RegisterOperation(operation);
    return operation;
}

void GameLoadingController::TrackFirstLoad(const char* step) const {
    if (_firstLoad) {
        Services::Resolve<TrackManager>()->TrackFunnel(step, TrackManager::InitialFunnel);
    }
}

bool GameLoadingController::OnLoginNewUser(const Ref<IStreamReader>& reader) {
    const Ref<Attr> data = reader ? StreamReaderExtensions::ParseElement(*reader) : nullptr;
    Services::Resolve<IGameLoader>()->Load(data);
    if (data) {
        ParseSFLocalPlayerData(data);
        ParseAssetBundlesData(data);
    }
    _loadModelOperation->Finish("game model loaded");
    return true;
}

void GameLoadingController::ParseSFLocalPlayerData(const Ref<Attr>& data) {
    using namespace Tessaro::SocialFramework;
    if (const auto social = Services::Resolve<SocialManager>({}, nullptr)) {
        social->SetLocalPlayerData(data->AsDic(), Services::Resolve<IPlayerData>());
        // The login has just named the endpoints and the player whom the social backend expects.
        if (const auto connection = Services::Resolve<Tessaro::Connection::IConnectionManager>({}, nullptr)) {
            connection->Connect();
        }
    }
}

void GameLoadingController::ParseAssetBundlesData(const Ref<Attr>& data) {
    if (const auto packages = Services::Resolve<Tessaro::AssetBundlesClient::AssetBundleManager>({}, nullptr)) {
        packages->Init(data);
    }
}

void GameLoadingController::OnMatch3SceneLoad() {
    CoverScreen(true);
    // The board comes up here with no level asked of it. A restart from inside the game still holds the last level
    // asked for, which would start under this screen and keep bringing it back.
    LevelAssistant::testLevel = false;
    OnLoadSceneStart(Match3Scene, _loadSceneOperation1, "00-10100", "00-10200");
}

void GameLoadingController::CoverScreen(bool covers) {
    const Ref<Canvas> canvas = GetComponent<Canvas>();
    const Ref<Camera> camera = canvas ? canvas->WorldCamera() : nullptr;
    if (!camera) {
        return;
    }
    camera->coversScreen = covers;
}

void GameLoadingController::DrawOverEverything(bool over) {
    const Ref<Canvas> canvas = GetComponent<Canvas>();
    if (!canvas) {
        return;
    }
    if (over) {
        _sortingLayer = canvas->SortingLayerId();
    }
    canvas->SetSortingLayerId(over ? std::numeric_limits<int>::max() : _sortingLayer);
}

void GameLoadingController::OnSceneUnloaded(const Scene& scene) {
    // The map scene's objects wake after the scene that it replaces has gone, and are seen once the screen hides:
    // they read their pictures as they wake, and draw under the screen until then.
    if (scene.name == Match3Scene) {
        CoverScreen(false);
    }
}

void GameLoadingController::OnMainSceneLoad() {
    const bool isCore = Services::Resolve<GameModel>()->ABResults->IsCoreDragons();
    OnLoadSceneStart(isCore ? _newCoreSceneToLoad : _sceneToLoad, _loadSceneOperation2, "00-10300", "00-10400");
}

void GameLoadingController::OnLoadSceneStart(const std::string& sceneName, const Operation& operation,
                                             const char* startTrackId, const char* finishTrackId) {
    TrackFirstLoad(startTrackId);
    if (sceneName.empty()) {
        return;
    }
    const auto onProgress = [this, operation, finishTrackId](const Ref<SceneLoad>& load) {
        operation->SetProgress(load->Progress());
        if (load->IsDone()) {
            TrackFirstLoad(finishTrackId);
            operation->Finish("main scene loaded");
        }
    };
    Tessaro::Utils::VelderCoroutineRunnerExtensions::LoadSceneAsyncProgress(
        *Services::Resolve<Tessaro::Utils::ICoroutineRunner>(), sceneName, {this, onProgress});
}

void GameLoadingController::OnAcceptTermsAndConditions() {
    TrackFirstLoad("00-10420");
    const Ref<PlayerManager> hub = Services::Resolve<PlayerManager>();
    const int accepted = hub->PlayerModel->LegalVersion;
    if (accepted != 0 && accepted == hub->ConfigModel->GetIntGlobal(kLegalVersionGlobal)) {
        TrackFirstLoad("00-10450");
        _loadAcceptTermConditions->Finish();
    } else {
        ShowTerms(true);
        _tweenAnimation->Play();
    }
}

void GameLoadingController::ShowTerms(bool shown) {
    _containerConditions->SetActive(shown);
    _loadingBar->SetActive(!shown);
    // At a first start on a machine the driver builds a routine for each drawing state at its first draw, which
    // waits for it. While the terms wait for the player, no one sees how long a frame takes, so the states that the
    // screens after meet are built then, a frame or so each. The frames after the tap load the scenes, which each
    // state built there would only delay.
    if (shown) {
        WarmDrawStates();
    } else {
        Graphics::StopWarmingUp();
    }
}

void GameLoadingController::WarmDrawStates() {
    if (const Ref<TextAsset> states = Resources::Load<TextAsset>(DrawStatesResource)) {
        Graphics::WarmUp(DrawState::ListFromText(states->text));
    }
}

void GameLoadingController::AcceptButton() {
    const Ref<PlayerManager> hub = Services::Resolve<PlayerManager>();
    hub->PlayerModel->LegalVersion = hub->ConfigModel->GetIntGlobal(kLegalVersionGlobal);
    ShowTerms(false);
    TrackFirstLoad("00-10450");
    hub->GameLoader->Sync();
    _loadAcceptTermConditions->Finish();
}

std::string GameLoadingController::LegalSite() const {
    if (!_legalSite.empty()) {
        return _legalSite;
    }
    const auto backends = Services::Resolve<Tessaro::Base::IBackendEnvironment>();
    return backends ? Tessaro::Base::SecureOriginOf(backends->GetUrl()) : "";
}

void GameLoadingController::PrivacyPolicy() {
    Host::OpenUrl(LegalSite() + "/privacy/");
}

void GameLoadingController::TermsOfService() {
    Host::OpenUrl(LegalSite() + "/legal/");
}

void GameLoadingController::UserAgreement() {
    Host::OpenUrl(LegalSite() + "/eula/");
}

Routine GameLoadingController::FinishAndHide() {
    TrackFirstLoad("00-10500");
    Preferences::SetInt(FirstLoadPreference, 1);
    co_yield NextFrame{};
    DrawOverEverything(true);
    OnFinishLoad.Raise();
    // The map has two frames to arrange itself before it is seen.
    co_yield NextFrame{};
    co_yield NextFrame{};
    HideImmediate();
    DrawOverEverything(false);
}
