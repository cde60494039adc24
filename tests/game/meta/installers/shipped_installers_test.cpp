/*
 * Loads the installer list that ships with the game and checks that its entries may be installed
 * globally. It then resolves core services through the global container, which fails if the list
 * no longer provides one of them, and checks the form of the backend environments' addresses.
 */
#include "framework/collections/performance/performance_settings_manager.h"
#include "framework/core/dependency/global_dependency_configurer.h"
#include "framework/core/dependency/services.h"
#include "framework/core/environment/backend_environments_installer.h"
#include "framework/core/restart/restarter.h"
#include "framework/core/scheduling/i_update_scheduler.h"
#include "support/engine_test.h"

#include <gmock/gmock.h>

using namespace Tessaro;
using namespace Tessaro::Dependency;

namespace {

// The shipped list names the game's own installers, so it is read where the game is linked.
using ShippedInstallersTest = Testing::EngineTest;

TEST_F(ShippedInstallersTest, EveryEntryIsGlobalAndTheCoreServicesResolve) {
    for (const auto& installer : GlobalDependencyConfigurer::Load()->Installers) {
        // The installer's name is added to the failure, since the loop alone would not tell which
        // entry is wrong.
        EXPECT_TRUE(installer->IsGlobal()) << installer->Name();
    }
    EXPECT_TRUE(Services::Resolve<Utils::IUpdateScheduler>());
    EXPECT_TRUE(Services::Resolve<Restart::IRestarter>());
    EXPECT_TRUE(Services::Resolve<PerformanceSettings::PerformanceSettingsManager>());
    for (const Base::Environment& environment : Services::Resolve<Base::IBackendEnvironment>()->Environments()) {
        // Plain http is accepted only for the loopback address with an explicit port; other hosts
        // need https. Both forms must end in the versioned API path.
        EXPECT_THAT(environment.Url, testing::MatchesRegex("(https://.*|http://127\\.0\\.0\\.1:[0-9]+)/api/v3"));
    }
}

} // namespace
