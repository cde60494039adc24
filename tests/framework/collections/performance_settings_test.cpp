/*
 * Feeds JSON to the performance settings service as if it had come from the login, then reads the
 * engine's global settings to see what was applied. The fixture wires the service through the real
 * installer, and the login it binds is the one whose event the tests raise. The event is handled
 * during the call, so results can be read at once without running frames. A screen ratio is the
 * exception: it is stored and takes effect only when a manager is next constructed.
 */
#include "engine/core/application.h"
#include "engine/core/time.h"
#include "engine/render/quality_settings.h"
#include "engine/render/screen.h"
#include "framework/backend/login/alternatives/empty_login.h"
#include "framework/collections/performance/performance_settings_installer.h"
#include "framework/collections/performance/performance_settings_manager.h"
#include "framework/core/dependency/dependency_container.h"
#include "framework/data/json/json_attr_parser.h"
#include "framework/data/storage/player_prefs_attr_storage.h"
#include "support/engine_test.h"

using namespace Velder;
using namespace Tessaro;
using namespace Tessaro::Attributes;
using namespace Tessaro::PerformanceSettings;

namespace {

// Keeps the last value it was given, which shows that a settings set also reaches an applier bound
// from outside the service.
struct Applier final : Object, PerformanceSettingsManager::IExtraPerformanceSettingsApplier {
    void Apply(const Ref<AttrDic>& settings) override { quality = settings->GetValue("asset_quality")->ToString(); }

    std::string quality;
};

class PerformanceSettingsTest : public Testing::EngineTest {
protected:
    // The bindings come before the installer so that the service is resolved with this login and
    // applier. Initialize has to run before any test raises data; the members declared below are
    // already constructed when this body starts.
    PerformanceSettingsTest() {
        container.Bind<Login::ILogin>().ToInstance(login);
        container.Bind<PerformanceSettingsManager::IExtraPerformanceSettingsApplier>().ToInstance(applier);
        container.Install<PerformanceSettingsInstaller>();
        container.Resolve<Dependency::IInitializable>()->Initialize(container);
    }

    // Raises the event on the same login instance that the container hands out; data raised on
    // another one would go unheard.
    void Receive(std::string_view json) { login->NewGenericDataEvent.Raise(JsonAttrParser().ParseString(json)); }

    Ref<Login::ILogin> login = Make<Login::EmptyLogin>();
    Ref<Applier> applier = Make<Applier>();
    Dependency::DependencyContainer container;
};

TEST_F(PerformanceSettingsTest, TheDefaultSetAppliesAtOnceAndOthersOnRequest) {
    Receive(R"({"performance_settings": {"frame_rate": 10}, "performance_settings_multi": {
        "default": {"frame_rate": 30, "fixed_timestep": 0.05, "anti_aliasing": true, "asset_quality": "sd"},
        "high": {"frame_rate": 60, "vsync": 2}}})");
    // The "default" set wins over the single set received in the same message, which asks for 10.
    EXPECT_EQ(Application::Settings().targetFrameRate, 30);
    EXPECT_EQ(Time::FixedDeltaTime(), 0.05f);
    EXPECT_EQ(QualitySettings::Current().antiAliasing, 1);
    EXPECT_EQ(applier->quality, "sd");

    // Resolving gives the manager that already received the data, so "high" is known to it.
    container.Resolve<PerformanceSettingsManager>()->ApplyPerformanceSettings("high");
    EXPECT_EQ(Application::Settings().targetFrameRate, 60);
    EXPECT_EQ(QualitySettings::Current().vSyncCount, 2);
}

TEST_F(PerformanceSettingsTest, SetsWithoutADefaultWaitToBeAskedForAndADisposedServiceHearsNoMore) {
    // A value that occurs in none of the sets, so it is clear when nothing has been applied.
    Application::Settings().targetFrameRate = 45;
    Receive(R"({"performance_settings_multi": {"low": {"frame_rate": 20}}})");
    EXPECT_EQ(Application::Settings().targetFrameRate, 45);
    const auto manager = container.Resolve<PerformanceSettingsManager>();
    manager->ApplyPerformanceSettings("low");
    EXPECT_EQ(Application::Settings().targetFrameRate, 20);
    // An unknown name changes nothing and does not throw.
    manager->ApplyPerformanceSettings("missing");
    EXPECT_EQ(Application::Settings().targetFrameRate, 20);
    // Generic data without settings keeps the sets already received.
    Receive(R"({"other": 1})");
    // Moves the rate away from 20 again; otherwise the next check would pass even if the stored
    // set had been lost.
    Application::Settings().targetFrameRate = 45;
    manager->ApplyPerformanceSettings("low");
    EXPECT_EQ(Application::Settings().targetFrameRate, 20);

    manager->Dispose();
    // After Dispose the event no longer reaches the manager, so the rate stays at 20 and 99 is
    // ignored.
    Receive(R"({"performance_settings": {"frame_rate": 99}})");
    EXPECT_EQ(Application::Settings().targetFrameRate, 20);
}

TEST_F(PerformanceSettingsTest, MissingKeysNeverStopTheClockOrShrinkTheScreen) {
    Application::Settings().targetFrameRate = 45;
    // Taken beforehand, because the step must equal whatever it was and not a particular number.
    const float step = Time::FixedDeltaTime();
    Receive(R"({"performance_settings": {}})");
    EXPECT_EQ(Application::Settings().targetFrameRate, 45);
    EXPECT_EQ(Time::FixedDeltaTime(), step);
    EXPECT_FALSE(PlayerPrefsAttrStorage().Has("screen_ratio"));
    EXPECT_EQ(QualitySettings::Current().lodBias, 0);
}

TEST_F(PerformanceSettingsTest, AScreenRatioTakesEffectOnceAtTheNextStart) {
    Screen::SetResolution(1920, 1080);
    Receive(R"({"performance_settings": {"screen_ratio": 0.75}})");
    EXPECT_EQ(Screen::Width(), 1920);
    // The first construction scales 1920 by 1080 to 1440 by 810. The second must not scale again,
    // or the width would fall to 1080.
    Make<PerformanceSettingsManager>(login);
    Make<PerformanceSettingsManager>(login);
    EXPECT_EQ(Screen::Size(), (Vector2{1440, 810}));

    Receive(R"({"performance_settings": {"screen_ratio": 1e9}})");
    // The flag is shared by all managers, so it has to be cleared to imitate a new start.
    PerformanceSettingsManager::ScreenRatioApplied = false;
    Make<PerformanceSettingsManager>(login);
    // The huge ratio is capped: the width comes to 2880, twice the current 1440.
    EXPECT_EQ(Screen::Width(), 2880);

    // A ratio of 1 asks for no scaling and leaves no stored value behind for the next start.
    Receive(R"({"performance_settings": {"screen_ratio": 1}})");
    EXPECT_FALSE(PlayerPrefsAttrStorage().Has("screen_ratio"));
}

} // namespace
