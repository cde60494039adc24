/*
 * Assembles the game's services in the container and connects the loader to the backend.
 * InstallBindings only records how to make things; the factory functions above it run on
 * resolution and pull their own dependencies, so a service may depend on one bound further down.
 * Once a loader exists, SetupGameLoader subscribes it to the command queue and to login restarts.
 * Initialize comes last and starts a local load when the settings ask for it.
 */
#include "game/meta/installers/game_installer.h"

#include "engine/core/application.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/scene/velder_entity.h"
#include "framework/backend/loading/i_game_error_handler.h"
#include "framework/backend/login/i_login.h"
#include "framework/backend/sync/i_command_queue.h"
#include "framework/backend/tracking/i_event_tracker.h"
#include "framework/core/dependency/binding_container.h"
#include "framework/core/restart/restarter.h"
#include "framework/core/scheduling/i_update_scheduler.h"
#include "framework/device/alert/i_alert_view.h"
#include "framework/device/appevents/i_app_events.h"
#include "framework/device/locale/localization.h"
#include "framework/scriptevents/typed/event_dispatcher.h"
#include "framework/social/services/support/i_helpshift.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/meta/analytics/track_manager.h"
#include "game/meta/economy/exchange/currency_converter.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/installers/economy_installer.h"
#include "game/meta/installers/game_model_installer.h"
#include "game/meta/loading/game_error_handler.h"
#include "game/meta/loading/game_loader.h"
#include "game/meta/map/billboards/billboards_controller.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/parsing/game_parser.h"
#include "game/meta/model/player_model.h"
#include "game/meta/navigation/scene_transition_manager.h"
#include "game/meta/news/news_manager.h"

using namespace Velder;
using namespace Tessaro;
using namespace Tessaro::Dependency;
using Tessaro::Attributes::IAttrObjParser;
using Tessaro::Attributes::IAttrObjSerializer;

namespace {

// Binding and lookup of the debug flag must use this same tag, which tells the flag from other
// bool bindings.
constexpr const char* kGameDebugTag = "game_debug";

// Shortens the lookup of a parser whose result is a Ref: ParserOf<GameModel> resolves
// IAttrObjParser<Ref<GameModel>>.
template <class Model>
Ref<IAttrObjParser<Ref<Model>>> ParserOf(IResolutionContainer& container) {
    return container.Resolve<IAttrObjParser<Ref<Model>>>();
}

Ref<GameLoading::IGameErrorHandler> CreateErrorHandler(IResolutionContainer& container) {
    return Make<GameErrorHandler>(container.Resolve<Alert::IAlertView>(), container.Resolve<Locale::Localization>(),
                                  container.Resolve<AppEvents::IAppEvents>(), container.Resolve<Restart::IRestarter>(),
                                  container.Resolve<Helpshift::IHelpshift>(),
                                  container.Resolve<bool>(kGameDebugTag, false));
}

Ref<GameLoader> CreateGameLoader(const GameInstaller::SettingsData& settings, IResolutionContainer& container) {
    // The player parser and the serializer requested here are both lookups to the one PlayerParser
    // binding in GameModelInstaller, so the player is read and written by the same class.
    return Make<GameLoader>(settings.InitialJsonGameResource, settings.InitialJsonPlayerResource,
                            ParserOf<GameModel>(container), ParserOf<ConfigModel>(container),
                            ParserOf<PlayerModel>(container), container.Resolve<IAttrObjSerializer<Ref<PlayerModel>>>(),
                            container.Resolve<GameModel>(), container.Resolve<Login::ILogin>(),
                            container.Resolve<ServerSync::ICommandQueue>());
}

Ref<SocialFramework::IPlayerData> CreatePlayerData(IResolutionContainer& container) {
    // The provider keeps weak references, so it does not hold the login data or the player model
    // alive.
    return Make<GameInstaller::PlayerDataProvider>(container.Resolve<Login::ILoginData>(),
                                                   container.Resolve<PlayerModel>());
}

Ref<PlayerManager> CreatePlayerManager(IResolutionContainer& container) {
    // Takes the container itself instead of resolved services, so what it depends on cannot be
    // read from this call.
    return Make<PlayerManager>(container);
}

Ref<BillboardsController> FindBillboardsController(IResolutionContainer&) {
    // Searched for among the live objects, not created, so the result depends on what exists in
    // the scene at the moment of the call.
    return FindObjectOfType<BillboardsController>();
}

Ref<SceneTransitionManager> CreateSceneTransitionManager(IResolutionContainer& container) {
    return Make<SceneTransitionManager>(container.Resolve<GUIControl::UIStackController>(),
                                        container.Resolve<ConfigModel>());
}

Ref<CurrencyConverter> CreateCurrencyConverter(IResolutionContainer& container) {
    // Reads a member of the config model right away, so the config must already exist when the
    // converter is first resolved.
    return Make<CurrencyConverter>(container.Resolve<ConfigModel>()->StepFunctions);
}

Ref<NewsManager> CreateNewsManager(IResolutionContainer& container) {
    return Make<NewsManager>(container.Resolve<NewsModel>(), container.Resolve<ServerSync::ICommandQueue>(),
                             container.Resolve<GameLoader>());
}

Ref<TrackManager> CreateTrackManager(IResolutionContainer& container) {
    return Make<TrackManager>(container.Resolve<ServerEvents::IEventTracker>(),
                              container.Resolve<Utils::IUpdateScheduler>(), container.Resolve<GameModel>());
}

} // namespace

// A setting is known to reflection only through its line here; a new field of the struct needs one
// too.
void GameInstaller::SettingsData::Describe(TypeBuilder<SettingsData>& type) {
    type.Field("InitialJsonGameResource", &SettingsData::InitialJsonGameResource);
    type.Field("InitialJsonPlayerResource", &SettingsData::InitialJsonPlayerResource);
    type.Field("EditorDebug", &SettingsData::EditorDebug);
    type.Field("LoadLocalJson", &SettingsData::LoadLocalJson);
}

void GameInstaller::Describe(TypeBuilder<GameInstaller>& type) {
    type.Field("Settings", &GameInstaller::Settings);
}
VELDER_REGISTER(GameInstaller);

std::string GameInstaller::PlayerDataProvider::Id() const {
    // The numeric user id becomes decimal text, so 42 is given as "42". It is read at each call,
    // not stored.
    return std::to_string(_loginData->UserId());
}

int GameInstaller::PlayerDataProvider::Level() const {
    return _playerModel->Level;
}

// Each service is tested before use, so a container that yields no queue or no login still gets a
// working loader without those hooks.
void GameInstaller::SetupGameLoader(IResolutionContainer& container, const Ref<GameLoader>& loader) {
    if (const Ref<ServerSync::ICommandQueue> queue = container.Resolve<ServerSync::ICommandQueue>()) {
        // The queue has one auto-sync handler, which is set, while responses go to an event that
        // the loader joins as a listener.
        queue->SetAutoSync({loader, &GameLoader::OnAutoSync});
        queue->CommandResponse.Add(loader, &GameLoader::OnCommandResponse);
    }
    // A link that moves the device to another account restarts the game, which must not merge this player into it.
    if (const Ref<Login::ILogin> login = container.Resolve<Login::ILogin>()) {
        login->RestartEvent.Add(loader, &GameLoader::SetLocalPlayerAside);
    }
}

void GameInstaller::InstallBindings(IBindingContainer& container) {
    container.Bind<IInitializable>().ToInstance(this);
    // The flag is fixed at install time as an instance, so the error handler gets the value read
    // here.
    container.Bind<bool>(kGameDebugTag).ToInstance(Application::Settings().isDevelopmentBuild);
    // Supplies the models and parsers that CreateGameLoader resolves. Its reward parsing in turn
    // relies on EconomyInstaller, installed further down, which works because nothing is resolved
    // yet.
    container.Install<GameModelInstaller>();
    container.Bind<GameLoading::IGameErrorHandler>().ToMethod(&CreateErrorHandler);
    // A lookup leads to the handler bound above instead of making a second one, so the object
    // disposed of is the one in use.
    container.Bind<IDisposable>().ToLookup<GameLoading::IGameErrorHandler>();
    // The factory lambda captures this copy by value, so it does not reach back into the
    // installer. Changes made to Settings after this point do not reach the loader, whereas
    // Initialize reads the member itself.
    const SettingsData settings = Settings;
    container.Bind<GameLoader>().ToMethod(
        [settings](IResolutionContainer& resolver) { return CreateGameLoader(settings, resolver); });
    // Both types must give the same loader, or a load started through the interface would run on
    // an object other than the one the queue and login talk to.
    container.Bind<IGameLoader>().ToLookup<GameLoader>();
    container.Listen<GameLoader>().Then(&GameInstaller::SetupGameLoader);
    container.Bind<SocialFramework::IPlayerData>().ToMethod(&CreatePlayerData);
    container.Install<EconomyInstaller>();
    container.Bind<PlayerManager>().ToMethod(&CreatePlayerManager);
    container.Bind<ScriptEvents::IEventDispatcher>().ToSingle<ScriptEvents::EventDispatcher>();
    container.Bind<BillboardsController>().ToMethod(&FindBillboardsController);
    container.Bind<SceneTransitionManager>().ToMethod(&CreateSceneTransitionManager);
    container.Bind<CurrencyConverter>().ToMethod(&CreateCurrencyConverter);
    container.Bind<NewsManager>().ToMethod(&CreateNewsManager);
    container.Bind<TrackManager>().ToMethod(&CreateTrackManager);
}

// Without LoadLocalJson the method returns before it resolves anything, so it does not cause the
// loader to be made. With it, resolving the interface creates the loader through its factory and
// then starts the load.
void GameInstaller::Initialize(IResolutionContainer& container) {
    if (!Settings.LoadLocalJson) {
        return;
    }
    if (const Ref<IGameLoader> loader = container.Resolve<IGameLoader>()) {
        loader->Load(nullptr);
    }
}
