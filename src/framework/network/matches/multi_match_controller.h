#pragma once

#include "framework/data/records/network_shareable.h"
#include "framework/network/network_interfaces.h"

#include <string>
#include <vector>

namespace Tessaro::Network {

/// Makes the logic of one match; the hosting application supplies it.
class INetworkMatchDelegateFactory {
public:
    virtual ~INetworkMatchDelegateFactory() = default;
    /// `sender` reaches only the match's own clients. The result may also be an `INetworkMessageReceiver`.
    virtual Velder::Ref<INetworkServerDelegate> Create(const std::string& matchId,
                                                       const Velder::Ref<INetworkMessageSender>& sender) = 0;
};

/// The first message of a client on a shared server: the match it joins.
class MatchConnectMessage final : public IO::INetworkShareable {
public:
    MatchConnectMessage() = default;
    explicit MatchConnectMessage(std::string matchId) : _matchId(std::move(matchId)) {}

    const std::string& MatchId() const { return _matchId; }

    void Serialize(IO::IWriter& writer) const override;
    void Deserialize(IO::IReader& reader) override;

private:
    std::string _matchId;
};

/// Lets one server host several matches: routes each client's messages to the match its connect message named, and
/// lets each match send only to its own clients. A match lives from its first client's connect message until its
/// last client leaves or the server stops.
class MultiMatchController final : public Velder::Object,
                                   public INetworkServerDelegate,
                                   public INetworkMessageReceiver {
public:
    class MatchInfo final : public Velder::Object {
    public:
        std::string Id;
        /// In join order; a client that joined twice is listed twice.
        std::vector<std::uint8_t> ClientIds;
        Velder::Ref<INetworkServerDelegate> Delegate;
        Velder::Ref<INetworkMessageReceiver> Receiver;
    };

    /// Sends as the server does, but "everyone" means the match's clients.
    class MatchNetworkSender final : public Velder::Object, public INetworkMessageSender {
    public:
        MatchNetworkSender(Velder::Ref<INetworkServer> server, const Velder::Ref<MatchInfo>& info)
            : _server(std::move(server)), _info(info) {}

        Velder::Ref<INetworkMessage> CreateMessage(const NetworkMessageData& data) override;

    private:
        Velder::Ref<INetworkServer> _server;
        Velder::Weak<MatchInfo> _info;
    };

    MultiMatchController(Velder::Ref<INetworkServer> server, Velder::Ref<INetworkMatchDelegateFactory> factory,
                         std::uint8_t connectMessageType);

    /// Leaves the server and ends every match.
    void Dispose();

    const std::vector<Velder::Ref<MatchInfo>>& Matches() const { return _matches; }

    void OnMessageReceived(const NetworkMessageData& data, IO::IReader& reader) override;

    void OnServerStarted() override {}
    void OnServerStopped() override;
    void OnClientConnected(std::uint8_t /*clientId*/) override {}
    void OnClientDisconnected(std::uint8_t clientId) override;
    /// Headers reach a match together with their payload, through the receiver route; this route would repeat them.
    void OnMessageReceived(const NetworkMessageData& /*data*/) override {}
    void OnNetworkError(const Base::Error& err) override;

private:
    Velder::Ref<MatchInfo> FindByClient(std::uint8_t clientId) const;
    Velder::Ref<MatchInfo> FindById(const std::string& matchId) const;
    void CreateOrJoin(std::uint8_t clientId, const std::string& matchId);

    std::uint8_t _connectMessageType;
    Velder::Ref<INetworkServer> _netServer;
    Velder::Ref<INetworkMatchDelegateFactory> _factory;
    std::vector<Velder::Ref<MatchInfo>> _matches;
};

} // namespace Tessaro::Network
