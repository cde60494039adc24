/*
 * Declares the installer with its delay settings, and the two factories that put a simulating
 * decorator around the clients and servers of another factory. The installer passes the client
 * half of the settings to one factory and the server half to the other, and each applies its half
 * to the objects it creates. The factories know what they wrap only by its factory interface, so a
 * different transport can be put underneath.
 */
#pragma once

#include "framework/core/dependency/installer.h"
#include "framework/network/simulated/simulate_network.h"

namespace Tessaro::Network {

/// Binds the in-process transport behind the simulated network, with the delays of its settings.
class LocalNetworkInstaller final : public Dependency::SubInstaller {
public:
    struct DelaySettingsData {
        static void Describe(Velder::TypeBuilder<DelaySettingsData>& type);

        /// Seconds.
        float Average = 0;
        // Half-width of the spread around Average, in seconds: an average of 0.1 with a variance
        // of 0.05 gives delays from 0.05 to 0.15. Zero makes the delay constant, and draws below
        // zero count as zero.
        float Variance = 0;
    };
    struct ClientSettingsData {
        static void Describe(Velder::TypeBuilder<ClientSettingsData>& type);

        DelaySettingsData EmissionDelay;
        DelaySettingsData ReceptionDelay;
    };
    struct ServerSettingsData {
        static void Describe(Velder::TypeBuilder<ServerSettingsData>& type);

        DelaySettingsData EmissionDelay;
        DelaySettingsData ReceptionDelay;
    };
    struct SettingsData {
        static void Describe(Velder::TypeBuilder<SettingsData>& type);

        ClientSettingsData Client;
        ServerSettingsData Server;
    };

    static void Describe(Velder::TypeBuilder<LocalNetworkInstaller>& type);

    void InstallBindings(Dependency::IBindingContainer& container) override;

    // Has to be filled in before InstallBindings, which copies it; later changes do not reach the
    // factories.
    SettingsData Settings;
};

class SimulateNetworkClientFactory final : public BaseNetworkClientFactory<SimulateNetworkClient> {
public:
    SimulateNetworkClientFactory(Velder::Ref<INetworkClientFactory> clientFactory,
                                 LocalNetworkInstaller::ClientSettingsData settings,
                                 Velder::Ref<Utils::IUpdateScheduler> updateScheduler,
                                 std::vector<Velder::Ref<INetworkClientDelegate>> delegates = {})
        : BaseNetworkClientFactory(std::move(delegates)),
          _clientFactory(std::move(clientFactory)),
          _settings(settings),
          _updateScheduler(std::move(updateScheduler)) {}

protected:
    Velder::Ref<SimulateNetworkClient> DoCreate() override;

private:
    Velder::Ref<INetworkClientFactory> _clientFactory;
    LocalNetworkInstaller::ClientSettingsData _settings;
    // The factory itself keeps the scheduler alive, while the clients it makes hold it only
    // weakly.
    Velder::Ref<Utils::IUpdateScheduler> _updateScheduler;
};

class SimulateNetworkServerFactory final : public BaseNetworkServerFactory<SimulateNetworkServer> {
public:
    SimulateNetworkServerFactory(Velder::Ref<INetworkServerFactory> serverFactory,
                                 LocalNetworkInstaller::ServerSettingsData settings,
                                 std::vector<Velder::Ref<INetworkServerDelegate>> delegates = {})
        : BaseNetworkServerFactory(std::move(delegates)),
          _serverFactory(std::move(serverFactory)),
          _settings(settings) {}

protected:
    Velder::Ref<SimulateNetworkServer> DoCreate() override;

private:
    Velder::Ref<INetworkServerFactory> _serverFactory;
    LocalNetworkInstaller::ServerSettingsData _settings;
};

} // namespace Tessaro::Network
