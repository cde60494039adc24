#pragma once

#include "engine/core/object.h"
#include "host/rooms/orvex_client.h"

#include <optional>
#include <string>
#include <vector>

namespace Velder {
template <class T>
class TypeBuilder;
}

namespace Tessaro::Network {

/// The options of a room that this side creates.
struct OrvexNetworkRoomConfig {
    static void Describe(Velder::TypeBuilder<OrvexNetworkRoomConfig>& type);

    static constexpr bool DefaultIsVisible = true;
    static constexpr bool DefaultIsOpen = true;
    static constexpr std::uint8_t DefaultMaxPlayers = 2;
    static constexpr int DefaultPlayerTtl = 0;
    static constexpr int DefaultEmptyRoomTtl = 0;
    static constexpr bool DefaultCleanupCache = true;
    static constexpr bool DefaultPublishUserId = false;

    bool IsVisible = DefaultIsVisible;
    bool IsOpen = DefaultIsOpen;
    std::uint8_t MaxPlayers = DefaultMaxPlayers;
    int PlayerTtl = DefaultPlayerTtl;
    int EmptyRoomTtl = DefaultEmptyRoomTtl;
    bool CleanupCache = DefaultCleanupCache;
    bool PublishUserId = DefaultPublishUserId;
    Host::OrvexProperties CustomProperties;
    std::optional<std::vector<std::string>> CustomLobbyProperties;
    std::optional<std::vector<std::string>> Plugins;
    std::optional<std::vector<std::string>> ForcedPlugins;

    /// The backend environment's name, which travels as the room property "be_env": empty when unset, absent when
    /// the property is not a text.
    std::optional<std::string> BackendEnv() const;
    void SetBackendEnv(const std::string& env);
    Host::OrvexRoomOptions ToOrvex() const;
};

struct OrvexNetworkTroubleshootingConfig {
    static void Describe(Velder::TypeBuilder<OrvexNetworkTroubleshootingConfig>& type);

    int MaxReconnectAttempts = 6;
    /// Seconds of real time between attempts.
    float ReconnectInterval = 3;
    bool ReconnectMidGameEnabled = true;
};

/// Overrides of the service client's send timing, applied only when enabled, and the flush of raised events in the
/// frame after they were raised.
struct CustomOrvexConfig {
    static void Describe(Velder::TypeBuilder<CustomOrvexConfig>& type);

    bool Enabled = false;
    int UpdateInterval = 100000;
    int UpdateIntervalOnSerialize = 100000;
    int MaximumTransferUnit = 1500;
    int SentCountAllowance = 10;
    int QuickResendAttempts = 0;

    void SetConfigBeforeConnection(Host::OrvexClient& client);
    void SetConfigOnJoinedRoom(Host::OrvexClient& client);
    void RestoreOrvexConfig(Host::OrvexClient& client);
    void RegisterOnGoingCommand() { _pendingFlush = true; }
    void SendOutgoingCommands(Host::OrvexClient& client);

    bool PendingFlush() const { return _pendingFlush; }

private:
    struct Saved {
        int updateInterval;
        int updateIntervalOnSerialize;
        int maximumTransferUnit;
        int sentCountAllowance;
        int quickResendAttempts;
    };
    void Keep(const Host::OrvexClient& client);

    std::optional<Saved> _saved;
    bool _pendingFlush = false;
};

/// How one side reaches the room service and which room it enters. Client and server made by one installer share
/// one of these.
class OrvexNetworkConfig final : public Velder::Object {
public:
    static void Describe(Velder::TypeBuilder<OrvexNetworkConfig>& type);

    static constexpr bool DefaultCreateRoom = true;
    static constexpr Host::OrvexProtocol DefaultProtocol = Host::OrvexProtocol::Udp;

    OrvexNetworkConfig() = default;
    /// Takes the connection and room settings; the protocol and the troubleshooting settings start at their defaults.
    explicit OrvexNetworkConfig(const OrvexNetworkConfig& other);

    std::string GameVersion;
    /// Empty: a random room, or a new one that the service names.
    std::string RoomName;
    bool CreateRoom = false;
    CustomOrvexConfig CustomConfig;
    std::optional<OrvexNetworkRoomConfig> RoomOptions;
    Host::OrvexRegion ForceRegion = Host::OrvexRegion::eu;
    std::string ForceAppId;
    /// "host:port" of a master server to connect to directly.
    std::string ForceServer;
    Host::OrvexProtocol Protocol = DefaultProtocol;
    OrvexNetworkTroubleshootingConfig TroubleshootingConfig;
};

} // namespace Tessaro::Network
