#pragma once

#include "framework/network/matchmaking/matchmaking.h"
#include "framework/network/network_interfaces.h"

namespace Tessaro::Network {

class OrvexNetworkClient;
class OrvexNetworkConfig;

/// Turns a match into the room-service client's room and server, and stops matchmaking when that client fails.
/// Whoever makes it adds it to both.
class OrvexMatchmakingClientDelegate final : public Velder::Object,
                                             public Matchmaking::IMatchmakingClientDelegate,
                                             public INetworkClientDelegate {
public:
    static constexpr const char* RegionAttrKey = "region";
    static constexpr const char* ServerAttrKey = "addr";
    static constexpr const char* AppIdAttrKey = "app_id";

    explicit OrvexMatchmakingClientDelegate(Velder::Ref<Matchmaking::IMatchmakingClient> matchmaking)
        : _matchmaking(std::move(matchmaking)) {}

    void OnMatched(const Velder::Ref<Matchmaking::Match>& match) override;
    /// Raises for a client of another transport.
    void OnClientRegistered(INetworkClient& client) override;
    void OnNetworkError(const Base::Error& err) override;
    void Dispose();

    void OnStart() override {}
    void OnWaiting(int /*waitTime*/) override {}
    void OnStopped(bool /*successful*/) override {}
    void OnError(const Base::Error& /*err*/) override {}
    void OnClientConnected() override {}
    void OnClientDisconnected() override {}
    void OnMessageReceived(const NetworkMessageData& /*data*/) override {}

private:
    void TryApplyConfig();

    const Velder::Ref<Matchmaking::IMatchmakingClient> _matchmaking;
    Velder::Weak<OrvexNetworkClient> _network;
    Velder::Ref<OrvexNetworkConfig> _config;
};

} // namespace Tessaro::Network
