/*
 * Binds the in-process transport so that code asking for the client or server factory interface
 * gets one that adds configurable delays. Each simulated factory lets a local factory create the
 * transport, puts the simulating decorator around it and copies the configured delays onto the
 * decorator. The settings are read while bindings are installed, and they reach a client or server
 * when it is created.
 */
#include "framework/network/simulated/local_network_installer.h"

#include "engine/core/reflection/type_builder.h"
#include "framework/core/dependency/binding_container.h"
#include "framework/core/scheduling/i_update_scheduler.h"

using namespace Velder;
using namespace Tessaro::Dependency;

namespace Tessaro::Network {

namespace {

// A template because the client and server settings are unrelated types with the same two delay
// fields. The numbers are copied, so a later change to the settings leaves an existing client or
// server as it is.
template <class Settings>
void Setup(SimulateNetworkBase& network, const Settings& settings) {
    network.ReceptionDelay = settings.ReceptionDelay.Average;
    network.ReceptionDelayVariance = settings.ReceptionDelay.Variance;
    network.EmissionDelay = settings.EmissionDelay.Average;
    network.EmissionDelayVariance = settings.EmissionDelay.Variance;
}

} // namespace

void LocalNetworkInstaller::DelaySettingsData::Describe(TypeBuilder<DelaySettingsData>& type) {
    type.Field("Average", &DelaySettingsData::Average);
    type.Field("Variance", &DelaySettingsData::Variance);
}

void LocalNetworkInstaller::ClientSettingsData::Describe(TypeBuilder<ClientSettingsData>& type) {
    type.Field("EmissionDelay", &ClientSettingsData::EmissionDelay);
    type.Field("ReceptionDelay", &ClientSettingsData::ReceptionDelay);
}

void LocalNetworkInstaller::ServerSettingsData::Describe(TypeBuilder<ServerSettingsData>& type) {
    type.Field("EmissionDelay", &ServerSettingsData::EmissionDelay);
    type.Field("ReceptionDelay", &ServerSettingsData::ReceptionDelay);
}

void LocalNetworkInstaller::SettingsData::Describe(TypeBuilder<SettingsData>& type) {
    type.Field("Client", &SettingsData::Client);
    type.Field("Server", &SettingsData::Server);
}

void LocalNetworkInstaller::Describe(TypeBuilder<LocalNetworkInstaller>& type) {
    type.Field("Settings", &LocalNetworkInstaller::Settings);
}
VELDER_REGISTER(LocalNetworkInstaller);

void LocalNetworkInstaller::InstallBindings(IBindingContainer& container) {
    container.Bind<LocalNetworkServerFactory>().ToMethod(
        [](IResolutionContainer& /*resolver*/) { return Make<LocalNetworkServerFactory>(); });
    // The factories are made when first asked for, perhaps after the installer has gone: they take copies of its
    // settings.
    container.Bind<SimulateNetworkServerFactory>().ToMethod(
        [settings = Settings.Server](IResolutionContainer& resolver) {
            return Make<SimulateNetworkServerFactory>(resolver.Resolve<LocalNetworkServerFactory>(), settings,
                                                      resolver.ResolveList<INetworkServerDelegate>());
        });
    // The lookup sends the interface to the simulated factory, so callers that know only the
    // interface still get the delays.
    container.Bind<INetworkServerFactory>().ToLookup<SimulateNetworkServerFactory>();
    container.Bind<LocalNetworkClientFactory>().ToMethod([](IResolutionContainer& resolver) {
        // The local client takes the local server factory by its concrete type; the server
        // interface would lead to the simulated wrapper instead.
        return Make<LocalNetworkClientFactory>(resolver.Resolve<LocalNetworkServerFactory>());
    });
    container.Bind<SimulateNetworkClientFactory>().ToMethod(
        [settings = Settings.Client](IResolutionContainer& resolver) {
            // Only the client side is given a scheduler, which advances its delay clock.
            return Make<SimulateNetworkClientFactory>(resolver.Resolve<LocalNetworkClientFactory>(), settings,
                                                      resolver.Resolve<Utils::IUpdateScheduler>(),
                                                      resolver.ResolveList<INetworkClientDelegate>());
        });
    container.Bind<INetworkClientFactory>().ToLookup<SimulateNetworkClientFactory>();
}

Ref<SimulateNetworkClient> SimulateNetworkClientFactory::DoCreate() {
    const auto client = Make<SimulateNetworkClient>(_clientFactory->Create(), _updateScheduler);
    Setup(*client, _settings);
    return client;
}

Ref<SimulateNetworkServer> SimulateNetworkServerFactory::DoCreate() {
    // No scheduler is passed, so with a reception delay of 0.2 a message received at clock 0 stays
    // queued until the Update calls have added up to 0.2.
    const auto server = Make<SimulateNetworkServer>(_serverFactory->Create());
    Setup(*server, _settings);
    return server;
}

} // namespace Tessaro::Network
