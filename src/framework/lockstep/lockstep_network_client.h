#pragma once

#include "engine/core/event.h"
#include "framework/network/network_interfaces.h"

#include <functional>
#include <string>
#include <vector>

namespace Tessaro::Attributes {
class Attr;
class AttrDic;
} // namespace Tessaro::Attributes

namespace Tessaro::Lockstep {

class ClientCommandData;
class LockstepClient;
class LockstepCommandFactory;

/// Plays a `LockstepClient` against a match server: answers the server's setup, says when the player is ready,
/// starts the engine in step with the server, sends the player's commands and feeds the confirmed turns back, reports
/// the player's result, and tracks the start and the network figures of the match. Messages it does not consume go to
/// the game's receiver.
class LockstepNetworkClient final : public Velder::Object,
                                    public Network::INetworkMessageReceiver,
                                    public Network::INetworkClientDelegate {
public:
    using TrackCallback =
        std::function<void(const std::string&, const Velder::Ref<Attributes::AttrDic>&, Base::ErrorDelegate)>;

    LockstepNetworkClient(Velder::Ref<Network::INetworkClient> client, Velder::Ref<LockstepClient> clientLockstep,
                          Velder::Ref<LockstepCommandFactory> factory);
    ~LockstepNetworkClient() override;

    const Velder::Ref<Network::INetworkClient>& Network() const { return _network; }
    const Velder::Ref<LockstepClient>& Lockstep() const { return _lockstep; }
    const Velder::Ref<LockstepCommandFactory>& CommandFactory() const { return _commandFactory; }
    bool Running() const;
    std::uint8_t PlayerNumber() const;
    void SetPlayerNumber(std::uint8_t number);
    const std::vector<std::string>& PlayerIds() const { return _playerIds; }

    void RegisterReceiver(const Velder::Ref<Network::INetworkMessageReceiver>& receiver) { _receiver = receiver; }
    /// Goes out once the transport is connected and the server's setup has arrived; again after every reconnection.
    void SendPlayerReady();
    void SendPlayerFinish(const Velder::Ref<Attributes::Attr>& data);
    void Dispose();

    void OnMessageReceived(const Network::NetworkMessageData& data, IO::IReader& reader) override;
    void OnClientRegistered(Network::INetworkClient& /*client*/) override {}
    void OnClientConnected() override { _clientSetupReceived = false; }
    void OnClientDisconnected() override { _clientSetupReceived = false; }
    void OnMessageReceived(const Network::NetworkMessageData& /*data*/) override {}
    void OnNetworkError(const Base::Error& err) override { ErrorProduced.Raise(err); }

    TrackCallback SendTrack;
    std::string MatchId;
    /// The seat token: a secret of this client unless matchmaking issued it.
    std::string PlayerId;
    std::string ClientVersion;

    Velder::Event<int> StartScheduled;
    Velder::Event<> PlayerReadySent;
    Velder::Event<const Velder::Ref<Attributes::Attr>&> PlayerFinishSent;
    Velder::Event<const Velder::Ref<Attributes::Attr>&> EndReceived;
    /// Transport errors, and messages from the server that could not be read.
    Velder::Event<const Base::Error&> ErrorProduced;

private:
    void Receive(const Network::NetworkMessageData& data, IO::IReader& reader);
    void OnSetup(IO::IReader& reader);
    void OnStart(IO::IReader& reader);
    void OnEnd(IO::IReader& reader);
    void TrySendPlayerReady();
    void OnCommandAdded(const Velder::Ref<ClientCommandData>& command);
    void OnLockstepStarts(bool reconnect);
    void SendNetworkStats();
    void Send(std::uint8_t type, const IO::INetworkShareable& body);

    Velder::Ref<Network::INetworkClient> _network;
    Velder::Ref<LockstepCommandFactory> _commandFactory;
    Velder::Ref<LockstepClient> _lockstep;
    Velder::Ref<Network::INetworkMessageReceiver> _receiver;
    bool _sendPlayerReadyPending = false;
    bool _clientSetupReceived = false;
    std::vector<std::string> _playerIds;
};

} // namespace Tessaro::Lockstep
