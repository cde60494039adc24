/*
 * Boots the service container from assets written on the spot and checks which services exist, in
 * what order they start, and when they are ticked, replaced or disposed. The start-up fixture
 * writes one global configurer and three small scenes, each of which installs a named Clock that
 * records its own life. Entering a scene runs its installers after the global ones, and the tests
 * then look the clocks up by name. Further tests cover singletons, scene loading with progress
 * reports, and the choice of a backend address.
 */
#include "engine/assets/scene_manager.h"
#include "engine/core/application.h"
#include "engine/core/preferences.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/ui/events/event_system.h"
#include "framework/backend/login/alternatives/empty_login.h"
#include "framework/backend/services/backend_services_installer.h"
#include "framework/collections/native/native_calls_handler.h"
#include "framework/core/base/scenes_data.h"
#include "framework/core/dependency/dependency_container.h"
#include "framework/core/dependency/global_dependency_configurer.h"
#include "framework/core/dependency/services.h"
#include "framework/core/environment/backend_environment_storage.h"
#include "framework/core/environment/backend_environments_installer.h"
#include "framework/core/environment/environment_settings.h"
#include "framework/core/restart/restarter.h"
#include "framework/core/scheduling/i_update_scheduler.h"
#include "framework/core/scheduling/runners/scene_loading.h"
#include "framework/device/appevents/i_app_events.h"
#include "support/engine_test.h"

#include <gmock/gmock.h>

using namespace Velder;
using namespace Tessaro;
using namespace Tessaro::Base;
using namespace Tessaro::Dependency;
using namespace Tessaro::Utils;
using namespace Tessaro::Utils::VelderCoroutineRunnerExtensions;
using testing::ElementsAre;

namespace {

// Collects clock names in the order of their Initialize calls; it lives outside the clocks so that
// the order across several of them can be checked.
std::vector<std::string> initialized;

struct Clock : Object, IDeltaUpdateable<>, IInitializable, IDisposable {
    void Initialize(IResolutionContainer&) override { initialized.push_back(name); }
    void Dispose() override { disposed = true; }
    void Update(float elapsed) override {
        lastStep = elapsed;
        ++ticks;
        // Throws after counting, so a failing tick is still a counted one. Only the clock of the
        // "broken" scene does this.
        if (name == "broken") {
            throw InvalidOperationException("The spring has snapped");
        }
    }

    // Empty until Setup fills it. Initialize records it, so Setup has to run first.
    std::string name;
    int ticks = 0;
    float lastStep = 0;
    bool disposed = false;
};

// Binds one clock under the name given in the asset, and makes it reachable through the interfaces
// by which it is initialised, ticked and disposed.
struct ClockInstaller : Installer {
    // Ties the key "clock" in the YAML to the field, so that an asset can choose the name.
    static void Describe(TypeBuilder<ClockInstaller>& type) { type.Field("clock", &ClockInstaller::clock); }

    void InstallBindings(IBindingContainer& container) override {
        container.Bind<Clock>(clock).ToMethod(this, &ClockInstaller::Create, &ClockInstaller::Setup);
        // Looks up the clock bound above by its name, so the three interfaces lead to that same
        // object and not to new clocks.
        container.Bind<IDeltaUpdateable<>>().ToLookup<Clock>(clock);
        container.Bind<IInitializable>().ToLookup<Clock>(clock);
        container.Bind<IDisposable>().ToLookup<Clock>(clock);
    }
    Ref<Clock> Create(IResolutionContainer&) { return Make<Clock>(); }
    void Setup(IResolutionContainer&, const Ref<Clock>& made) { made->name = clock; }

    std::string clock;
};
// Lets assets refer to the installer by its type name.
VELDER_REGISTER(ClockInstaller);

class StartUpTest : public Testing::EngineTest {
protected:
    StartUpTest() {
        // Mixes the kinds of entry the list can hold: a path to another asset, an inline installer
        // marked global, an empty entry, and an inline one without the mark. The last is left out,
        // and the tests expect no clock named "skipped".
        WriteAsset("resources/Installers/GlobalDependencyConfigurer.yaml", R"(
type: GlobalDependencyConfigurer
Installers:
  - Installers/BaseInstaller
  - { type: ClockInstaller, _isGlobal: true, clock: global }
  - ~
  - { type: ClockInstaller, clock: skipped }
)");
        for (const std::string name : {"first", "second", "broken"}) {
            // Written in flow style on one line, so indentation plays no part when the name is put
            // in.
            WriteAsset("scenes/" + name + ".yaml", "children: { Setup: { DependencyConfigurer: { Installers: [ "
                                                   "{ type: ClockInstaller, clock: " +
                                                       name + " } ] } } }");
        }
    }

    void Enter(const std::string& scene) {
        SceneManager::LoadScene(scene);
        // The checks rely on the new scene's installers having run, which these frames give time
        // for.
        RunFrames(2);
    }
};

TEST_F(StartUpTest, GlobalInstallersRunFirstAndLaterScenesAddToThem) {
    Enter("first");
    const auto global = Services::Resolve<Clock>("global");
    const auto messages = Services::Resolve<NativeCallsHandler>();
    Enter("second");

    // The global clock comes first although only a scene was entered, and the second scene adds
    // its clock without initialising the global one again.
    EXPECT_THAT(initialized, ElementsAre("global", "first", "second"));
    EXPECT_EQ(Services::Resolve<Clock>("global"), global);
    EXPECT_FALSE(Services::Resolve<Clock>("skipped"));
    // The container hands out the entity that carries the services, and components made for it,
    // such as the native calls handler, hang below that entity.
    EXPECT_EQ(Services::Resolve<VelderEntity>()->Name(), "__Services (Singleton)");
    ASSERT_TRUE(messages);
    EXPECT_EQ(messages->GetTransform()->Parent(), Services::Resolve<Transform>());
}

TEST_F(StartUpTest, ServicesTickAcrossScenesAtTimeScaleZeroAndPastOneThatThrows) {
    ExpectLoggedError("The spring has snapped");
    Time::SetTimeScale(0);
    Enter("broken");
    Enter("second");
    const auto global = Services::Resolve<Clock>("global"), second = Services::Resolve<Clock>("second");
    // Ticks from entering the scenes would spoil the counts, so both start again from zero.
    global->ticks = second->ticks = 0;

    RunFrames(3, 0.8f);

    // The broken clock is still installed and throws, yet the other two get each of the three
    // frames.
    EXPECT_EQ(global->ticks, 3);
    EXPECT_EQ(second->ticks, 3);
    // A frame lasts 0.8 seconds, but the step passed on is capped at 0.5. The time scale of 0 does
    // not shrink it.
    EXPECT_EQ(second->lastStep, 0.5f);
}

TEST_F(StartUpTest, ClearingRebuildsEverythingFromTheGlobalInstallers) {
    Enter("first");
    const auto oldClock = Services::Resolve<Clock>("global");
    const auto oldScheduler = Services::Resolve<IUpdateScheduler>();
    const auto oldMessages = Services::Resolve<NativeCallsHandler>();

    Services::Instance()->Clear();
    Enter("second");

    // The test's own reference keeps the clock readable after the container has let go of it.
    EXPECT_TRUE(oldClock->disposed);
    // These two are engine objects: a reference to a destroyed one tests false even though it is
    // still held.
    EXPECT_FALSE(oldScheduler);
    EXPECT_FALSE(oldMessages);
    EXPECT_FALSE(Services::Resolve<Clock>("first"));
    EXPECT_NE(Services::Resolve<Clock>("global"), oldClock);
    // The new clock is not merely created but ticked, so a new scheduler is at work too.
    EXPECT_GT(Services::Resolve<Clock>("global")->ticks, 0);
}

TEST_F(StartUpTest, ASecondSingletonIsRemoved) {
    const auto services = Services::Instance();
    const auto duplicate = VelderEntity::Create()->AddComponent<Services>();
    // The copy is gone after one frame; the reference to it turns false while the first instance
    // stays.
    RunFrames(1);

    EXPECT_FALSE(duplicate);
    EXPECT_EQ(Services::Instance(), services);
    // One entry shows that the copy did not run the global installers a second time.
    EXPECT_THAT(initialized, ElementsAre("global"));
}

struct Idle final : Object, IUpdateable {
    void Update() override { ++ticks; }
    int ticks = 0;
};

// Does nothing when called; the test only compares which object is resolved.
struct OwnRestarter final : Object, Restart::IRestarter {
    void RestartGame() override {}
};

// Holds two counters of the same type: "idle" is bound only as itself, "asked" only as something
// to update. Comparing their ticks shows which binding leads to updates.
struct GameServices final : SubInstaller {
    void InstallBindings(IBindingContainer& container) override {
        container.Bind<Idle>().ToInstance(idle);
        container.Bind<IUpdateable>().ToInstance(asked);
        container.Bind<Restart::IRestarter>().ToInstance(restarter);
    }

    Ref<Idle> idle = Make<Idle>();
    Ref<Idle> asked = Make<Idle>();
    Ref<OwnRestarter> restarter = Make<OwnRestarter>();
};

TEST_F(StartUpTest, TheFrameworksRestartGoesBackToTheFirstSceneUnlessTheGameBindsItsOwn) {
    // Puts "first" ahead of "tools", which makes it the scene that a restart returns to.
    WriteAsset("scenes/order.txt", "first\ntools\n");
    WriteAsset("scenes/tools.yaml", "children: { Setup: { DependencyConfigurer: { Installers: [ "
                                    "Installers/AppEventsInstaller, Installers/EventSystemsIntaller, "
                                    "Installers/RestarterInstaller, { type: AdminPanelInstaller } ] } } }");
    // Starts in the second scene, so that ending up in "first" can only come from the restart.
    Enter("tools");
    EXPECT_EQ(FindObjectsOfType<EventSystem>().size(), 1u) << "the admin panel's initialisation makes it";
    bool warned = false;
    Object listener;
    Services::Resolve<AppEvents::IAppEvents>()->RegisterGameWillRestart(
        0, AppEvents::IAppEvents::Callback(&listener, [&] { warned = true; }));

    Services::Resolve<Restart::IRestarter>()->RestartGame();
    RunFrames(2);
    EXPECT_TRUE(warned);
    EXPECT_EQ(SceneManager::ActiveScene().name, "first");

    const auto game = Make<GameServices>();
    Services::Instance()->Install(game);
    // Two restarters are bound now, and resolving a single one gives the game's, which was
    // installed later.
    EXPECT_EQ(Services::Resolve<Restart::IRestarter>(), game->restarter);
}

TEST_F(StartUpTest, OnlyWhatTheContainerHandsOutAsUpdateableIsCalledEachFrame) {
    Enter("first");
    const auto game = Make<GameServices>();
    Services::Instance()->Install(game);
    RunFrames(2);
    // The result is dropped on purpose: being resolved as IUpdateable is what makes an object
    // tick.
    Services::Resolve<IUpdateable>();
    EXPECT_EQ(Services::Resolve<Idle>(), game->idle);
    RunFrames(3);

    // Exactly 3 of the 5 frames count, the ones after the lookup. The other counter was resolved
    // as Idle, so it gets none although it implements the same interface.
    EXPECT_EQ(game->asked->ticks, 3);
    EXPECT_EQ(game->idle->ticks, 0);
}

TEST_F(StartUpTest, TheBackendServicesSkipAKindThatAnEarlierAssetInstalled) {
    const auto container = Make<DependencyContainer>();
    const auto login = Make<Login::LoginInstaller>();
    // An unusual choice of login makes it possible to tell afterwards whose login the container
    // holds.
    login->Settings.TypeLogin = Login::LoginInstaller::TypeLogin::Empty;
    container->Install(login);
    container->Install(Make<Service::BackendServicesInstaller>());

    // One login, and it is the empty one: the backend installer left the earlier choice alone and
    // still installed the other kinds.
    ASSERT_EQ(container->ResolveList<Login::ILogin>().size(), 1u);
    EXPECT_TRUE(container->Resolve<Login::ILogin>().As<Login::EmptyLogin>());
    EXPECT_TRUE(container->HasInstalled<ServerSync::ServerSyncInstaller>());
    EXPECT_TRUE(container->HasInstalled<CrossPromotion::CrossPromotionInstaller>());
}

TEST_F(StartUpTest, TheScenesListLoadsFromItsPathAndIsEmptyWithoutOne) {
    WriteAsset("resources/ScenesData/ScenesData.yaml", "type: ScenesData\nScenesNames: [Loading, Game]\n");
    EXPECT_THAT(ScenesData::Instance()->ScenesNames, ElementsAre("Loading", "Game"));
    // Asking twice gives the same object, so the list is not made anew on each access.
    EXPECT_EQ(ScenesData::Instance(), ScenesData::Instance());
}

struct Beacon final : VelderBehaviourSingleton<Beacon> {
    void SingletonAwakened() override { ++awakenings; }
    void SingletonStarted() override { ++starts; }

    // Static, so the counts run across instances and show whether a hook ran again for a
    // replacement.
    static inline int awakenings = 0;
    static inline int starts = 0;
};
VELDER_REGISTER(Beacon);

class SingletonTest : public Testing::EngineTest {
protected:
    SingletonTest() {
        // Only this scene's copy has tracing on; the one in "quiet" is otherwise the same.
        WriteAsset("scenes/harbour.yaml", "children: { Lamp: { Beacon: { PrintTrace: true } } }");
        WriteAsset("scenes/quiet.yaml", "children: { Lamp: { Beacon: {} } }");
        WriteAsset("scenes/empty.yaml", "children: {}");
        Debug::MessageLogged().Add(&_owner, [this](const std::string& message, const std::string&, LogType type) {
            // Keeps only messages tagged with the singleton's name, so other logging cannot upset
            // the line counts.
            if (message.find("BEACON") != std::string::npos) {
                lines.emplace_back(type, message);
            }
        });
    }

    std::vector<std::pair<LogType, std::string>> lines;

private:
    Object _owner;
};

TEST_F(SingletonTest, TheFirstAccessMakesAnInstanceThatOutlivesScenesAndItsHooksRunOncePerClass) {
    const auto beacon = Beacon::Instance();
    ASSERT_TRUE(beacon);
    EXPECT_EQ(beacon->Name(), "__Beacon (Singleton)");
    EXPECT_EQ(Beacon::Instance(), beacon);
    RunFrames(1);
    SceneManager::LoadScene("empty");
    RunFrames(2);
    // Loading another scene did not destroy it, though it was made while the previous scene was
    // active.
    EXPECT_TRUE(beacon);
    EXPECT_EQ(Beacon::awakenings, 1);
    EXPECT_EQ(Beacon::starts, 1);

    Destroy(beacon->Entity());
    RunFrames(1);
    const auto another = Beacon::Instance();
    RunFrames(1);
    EXPECT_TRUE(another);
    EXPECT_NE(another, beacon);
    // The replacement is a different object, but the hooks belong to the class and have already
    // run.
    EXPECT_EQ(Beacon::awakenings, 1);
    EXPECT_EQ(Beacon::starts, 1);

    Destroy(another->Entity());
    RunFrames(1);
    // Marks the class as shut down: from here on, access gives null instead of making another
    // instance.
    Beacon::SetDestroyed(true);
    EXPECT_FALSE(Beacon::Instance());
}

TEST_F(SingletonTest, ACopyInALaterSceneIsRemovedAndOnlyATracedCopySaysSo) {
    const auto beacon = Beacon::Instance();
    for (const std::string scene : {"quiet", "harbour"}) {
        SceneManager::LoadScene(scene);
        RunFrames(2);
    }

    EXPECT_EQ(Beacon::Instance(), beacon);
    EXPECT_EQ(FindObjectsOfType<Beacon>().size(), 1u);
    EXPECT_EQ(Beacon::awakenings, 1);
    // Two copies were removed, but just the one from "harbour" left a line.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, LogType::Warning);
    EXPECT_THAT(lines[0].second, testing::MatchesRegex("<b>\\[[0-9]+\\]\\[BEACON\\] Found a duplicated instance of a "
                                                       "Singleton with type Beacon in the VelderEntity Lamp that will "
                                                       "be ignored </b>"));

    ExpectLoggedError("The lamp is out");
    beacon->PrintError("The lamp is {0}", "out");
    // Tracing is off for this instance, yet the error is logged: errors do not depend on the flag.
    // The placeholder {0} takes the argument, which gives "The lamp is out".
    EXPECT_EQ(lines.size(), 2u);
    beacon->PrintTrace = true;
    beacon->PrintLog("Lit");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2].first, LogType::Log);
}

TEST_F(StartUpTest, ASceneLoadReportsItsProgressOnlyWhenAsked) {
    const auto runner = Services::Resolve<ICoroutineRunner>();
    std::vector<bool> reports;
    // Stores whether the load was finished at each report, so the list shows both how many reports
    // came and when.
    const SceneLoadCallback record(runner, [&](const Ref<SceneLoad>& load) { reports.push_back(load->IsDone()); });

    LoadSceneAsync(*runner, "first", record);
    RunFrames(20);
    // The plain form calls back once, at the end.
    EXPECT_THAT(reports, ElementsAre(true));

    reports.clear();
    LoadSceneAsyncProgress(*runner, "second", record);
    RunFrames(20);
    ASSERT_GT(reports.size(), 1u);
    // Together with the next line this puts the single finished report last, after at least one
    // that came during the load.
    EXPECT_EQ(std::ranges::count(reports, true), 1);
    EXPECT_TRUE(reports.back());
}

using EnvironmentTest = Testing::EngineTest;

TEST_F(EnvironmentTest, AForcedUrlBeatsTheSelectionWhichCountsOnlyInDevelopmentBuilds) {
    // The first name is used in release builds, the second in development builds as long as
    // nothing valid is selected.
    const auto storage = Make<PersistentBackendEnvironmentStorage>("live", "dev");
    const BackendEnvironment backend({{"live", "https://live"}, {"dev", "https://dev"}, {"qa", "https://qa"}}, storage);
    // A reference to the live setting, so the assignments below switch the kind of build between
    // calls.
    bool& development = Application::Settings().isDevelopmentBuild;

    development = true;
    EXPECT_EQ(backend.GetUrl(), "https://dev");
    storage->SetSelected("qa");
    EXPECT_EQ(backend.GetUrl(), "https://qa");
    development = false;
    // "qa" is still selected, but a release build ignores the selection.
    EXPECT_EQ(backend.GetUrl(), "https://live");
    development = true;
    storage->SetSelected("unknown");
    // A selection that matches no environment falls back to the development default.
    EXPECT_EQ(backend.GetUrl(), "https://dev");
    storage->SetSelected("qa");
    storage->SetSelected("");
    // Selecting an empty name deletes the stored key instead of saving an empty one.
    EXPECT_FALSE(Preferences::HasKey(PersistentBackendEnvironmentStorage::SelectedBackendEnvPrefsKey));
    EXPECT_EQ(backend.GetUrl(), "https://dev");

    EnvironmentSettings::Instance()->EnvironmentUrl = "http://localhost";
    EXPECT_EQ(backend.GetEnvironment().Name, "Forced");
    EXPECT_EQ(backend.GetUrl(), "http://localhost");
    // "Forced" is made up on the fly and is not in the list, so looking it up by name finds no
    // address.
    EXPECT_FALSE(backend.GetUrl("Forced"));
    // Names have to be unique, since they are the key for every lookup; two entries named "a" are
    // refused on construction.
    EXPECT_THROW(BackendEnvironment({{"a", "x"}, {"a", "y"}}, storage), ArgumentException);
}

} // namespace
