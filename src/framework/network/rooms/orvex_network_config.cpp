/*
 * Turns the transport's settings into what the room-service client takes: room options built on
 * request, and tuning values written straight onto a client. The tuning comes in stages: the
 * transfer unit before connecting, the intervals and resend settings on joining a room, and the
 * client's former values on restore. Whichever of the first two stages runs first while tuning is
 * enabled saves those former values, and a restore without them changes nothing. The `Describe`
 * functions give the type builder the names under which fields are known.
 */
#include "framework/network/rooms/orvex_network_config.h"

#include "engine/core/reflection/type_builder.h"

namespace Tessaro::Network {

namespace {

constexpr const char* BackendEnvKey = "be_env";

}

void OrvexNetworkRoomConfig::Describe(Velder::TypeBuilder<OrvexNetworkRoomConfig>& type) {
    type.Field("IsVisible", &OrvexNetworkRoomConfig::IsVisible);
    type.Field("IsOpen", &OrvexNetworkRoomConfig::IsOpen);
    type.Field("MaxPlayers", &OrvexNetworkRoomConfig::MaxPlayers);
    type.Field("PlayerTtl", &OrvexNetworkRoomConfig::PlayerTtl);
    type.Field("EmptyRoomTtl", &OrvexNetworkRoomConfig::EmptyRoomTtl);
    type.Field("CleanupCache", &OrvexNetworkRoomConfig::CleanupCache);
    type.Field("PublishUserId", &OrvexNetworkRoomConfig::PublishUserId);
    type.Field("CustomLobbyProperties", &OrvexNetworkRoomConfig::CustomLobbyProperties);
    type.Field("Plugins", &OrvexNetworkRoomConfig::Plugins);
    type.Field("ForcedPlugins", &OrvexNetworkRoomConfig::ForcedPlugins);
}

// Has three outcomes that callers must tell apart: an empty string when the property is absent,
// its text when it holds a string, and no value when it holds another type.
std::optional<std::string> OrvexNetworkRoomConfig::BackendEnv() const {
    const auto it = CustomProperties.find(BackendEnvKey);
    if (it == CustomProperties.end()) {
        return std::string{};
    }
    if (const auto* text = std::get_if<std::string>(&it->second)) {
        return *text;
    }
    return std::nullopt;
}

// Adds the property or replaces it whatever type it held, so `BackendEnv` returns this text
// afterwards.
void OrvexNetworkRoomConfig::SetBackendEnv(const std::string& env) {
    CustomProperties[BackendEnvKey] = env;
}

Host::OrvexRoomOptions OrvexNetworkRoomConfig::ToOrvex() const {
    Host::OrvexRoomOptions options;
    options.IsVisible = IsVisible;
    options.IsOpen = IsOpen;
    options.MaxPlayers = MaxPlayers;
    options.PlayerTtl = PlayerTtl;
    options.EmptyRoomTtl = EmptyRoomTtl;
    options.CleanupCacheOnLeave = CleanupCache;
    options.CustomRoomProperties = CustomProperties;
    // An unset list becomes an empty one, as the options take a plain vector.
    options.CustomRoomPropertiesForLobby = CustomLobbyProperties.value_or(std::vector<std::string>{});
    // Forced plugins replace the ordinary ones and are not merged with them. With Plugins {"A"}
    // and ForcedPlugins {"B"} the room gets {"B"}; a ForcedPlugins that is set but empty gives no
    // plugins at all.
    options.Plugins = ForcedPlugins ? *ForcedPlugins : Plugins.value_or(std::vector<std::string>{});
    options.PublishUserId = PublishUserId;
    return options;
}

void OrvexNetworkTroubleshootingConfig::Describe(Velder::TypeBuilder<OrvexNetworkTroubleshootingConfig>& type) {
    type.Field("MaxReconnectAttempts", &OrvexNetworkTroubleshootingConfig::MaxReconnectAttempts);
    type.Field("ReconnectInterval", &OrvexNetworkTroubleshootingConfig::ReconnectInterval);
    type.Field("ReconnectMidGameEnabled", &OrvexNetworkTroubleshootingConfig::ReconnectMidGameEnabled);
}

void CustomOrvexConfig::Describe(Velder::TypeBuilder<CustomOrvexConfig>& type) {
    type.Field("Enabled", &CustomOrvexConfig::Enabled);
    type.Field("UpdateInterval", &CustomOrvexConfig::UpdateInterval);
    type.Field("UpdateIntervalOnSerialize", &CustomOrvexConfig::UpdateIntervalOnSerialize);
    type.Field("MaximumTransferUnit", &CustomOrvexConfig::MaximumTransferUnit);
    type.Field("SentCountAllowance", &CustomOrvexConfig::SentCountAllowance);
    type.Field("QuickResendAttempts", &CustomOrvexConfig::QuickResendAttempts);
}

// Takes the snapshot once, because later calls may see values this class has already written. If
// SendInterval is 10 at first and joining sets it to 5, a second join must not save 5, or the
// restore would leave 5 instead of 10.
void CustomOrvexConfig::Keep(const Host::OrvexClient& client) {
    if (!_saved) {
        _saved = Saved{client.SendInterval, client.SerializationInterval, client.MaximumTransferUnit,
                       client.SentCountAllowance, client.QuickResends};
    }
}

void CustomOrvexConfig::SetConfigBeforeConnection(Host::OrvexClient& client) {
    if (!Enabled) {
        return;
    }
    // Must precede the write below, or the snapshot would hold the new transfer unit.
    Keep(client);
    client.MaximumTransferUnit = MaximumTransferUnit;
}

void CustomOrvexConfig::SetConfigOnJoinedRoom(Host::OrvexClient& client) {
    if (!Enabled) {
        return;
    }
    Keep(client);
    // A side paired with a local partner can reach the joined-room step without the service; its
    // client then keeps its values, though the snapshot is already taken.
    if (client.IsConnected()) {
        client.SendInterval = UpdateInterval;
        client.SerializationInterval = UpdateIntervalOnSerialize;
        client.SentCountAllowance = SentCountAllowance;
        client.QuickResends = QuickResendAttempts;
    }
}

// Depends on the snapshot and not on `Enabled`, so values are put back even if tuning was switched
// off in between. The snapshot is kept, so restoring again writes the same values.
void CustomOrvexConfig::RestoreOrvexConfig(Host::OrvexClient& client) {
    if (!_saved) {
        return;
    }
    client.SendInterval = _saved->updateInterval;
    client.SerializationInterval = _saved->updateIntervalOnSerialize;
    client.MaximumTransferUnit = _saved->maximumTransferUnit;
    client.SentCountAllowance = _saved->sentCountAllowance;
    client.QuickResends = _saved->quickResendAttempts;
}

void CustomOrvexConfig::SendOutgoingCommands(Host::OrvexClient& client) {
    if (_pendingFlush) {
        // Cleared before sending, so one request gives one flush and further calls do nothing
        // until the flag is set again.
        _pendingFlush = false;
        client.SendOutgoingCommands();
    }
}

void OrvexNetworkConfig::Describe(Velder::TypeBuilder<OrvexNetworkConfig>& type) {
    type.Field("GameVersion", &OrvexNetworkConfig::GameVersion);
    type.Field("RoomName", &OrvexNetworkConfig::RoomName);
    type.Field("CreateRoom", &OrvexNetworkConfig::CreateRoom);
    // The described name differs from the member's, so the two must be changed separately.
    type.Field("CustomOrvexConfig", &OrvexNetworkConfig::CustomConfig);
    type.Field("RoomOptions", &OrvexNetworkConfig::RoomOptions);
    type.Field("ForceRegion", &OrvexNetworkConfig::ForceRegion);
    type.Field("ForceAppId", &OrvexNetworkConfig::ForceAppId);
    type.Field("ForceServer", &OrvexNetworkConfig::ForceServer);
    type.Field("Protocol", &OrvexNetworkConfig::Protocol);
    type.Field("TroubleshootingConfig", &OrvexNetworkConfig::TroubleshootingConfig);
}
VELDER_REGISTER(OrvexNetworkConfig);

OrvexNetworkConfig::OrvexNetworkConfig(const OrvexNetworkConfig& other)
    : Object(),
      GameVersion(other.GameVersion),
      RoomName(other.RoomName),
      CreateRoom(other.CreateRoom),
      RoomOptions(other.RoomOptions),
      ForceRegion(other.ForceRegion),
      ForceAppId(other.ForceAppId),
      ForceServer(other.ForceServer) {
    // Copied value by value so that the saved client values and the pending flush stay with the
    // source; the copy takes its own snapshot when it is first applied.
    CustomConfig.Enabled = other.CustomConfig.Enabled;
    CustomConfig.MaximumTransferUnit = other.CustomConfig.MaximumTransferUnit;
    CustomConfig.QuickResendAttempts = other.CustomConfig.QuickResendAttempts;
    CustomConfig.SentCountAllowance = other.CustomConfig.SentCountAllowance;
    CustomConfig.UpdateInterval = other.CustomConfig.UpdateInterval;
    CustomConfig.UpdateIntervalOnSerialize = other.CustomConfig.UpdateIntervalOnSerialize;
}

} // namespace Tessaro::Network
