/*
 * Carries the result of matchmaking over to the room-service client. The match and the client may
 * arrive in either order: each is stored when it comes, and `TryApplyConfig` copies the settings
 * once both are there.
 */
#include "framework/network/rooms/orvex_matchmaking_client_delegate.h"

#include "engine/core/exception.h"
#include "framework/data/attributes/attr.h"
#include "framework/network/matchmaking/match.h"
#include "framework/network/rooms/orvex_network.h"

namespace Tessaro::Network {

using Velder::Make;
using Velder::Ref;

void OrvexMatchmakingClientDelegate::OnMatched(const Ref<Matchmaking::Match>& match) {
    // A fresh object for each match, so a region, server or app id of an earlier match cannot
    // linger when the new one names none.
    _config = Make<OrvexNetworkConfig>();
    _config->RoomName = match->Id;
    // A match under way is only joined, never made again.
    _config->CreateRoom = !match->Running;
    const Ref<Attributes::AttrDic> info = match->ServerInfo ? match->ServerInfo->AsDic() : Make<Attributes::AttrDic>();
    if (info->ContainsKey(RegionAttrKey)) {
        // A region that cannot be parsed leaves the default in place.
        if (const auto region = Host::ParseRegion(info->GetValue(RegionAttrKey)->ToString())) {
            _config->ForceRegion = *region;
        }
    }
    if (info->ContainsKey(ServerAttrKey)) {
        _config->ForceServer = info->GetValue(ServerAttrKey)->ToString();
    }
    if (info->ContainsKey(AppIdAttrKey)) {
        _config->ForceAppId = info->GetValue(AppIdAttrKey)->ToString();
    }
    TryApplyConfig();
}

void OrvexMatchmakingClientDelegate::OnClientRegistered(INetworkClient& client) {
    auto* network = dynamic_cast<OrvexNetworkClient*>(&client);
    if (!network) {
        throw Velder::InvalidCastException("Matchmaking for the room service needs a room-service client.");
    }
    _network = Velder::Weak<OrvexNetworkClient>(network);
    // The match came first and has been waiting for this client.
    if (_config) {
        TryApplyConfig();
    }
}

void OrvexMatchmakingClientDelegate::OnNetworkError(const Base::Error& /*err*/) {
    _matchmaking->Stop();
}

void OrvexMatchmakingClientDelegate::Dispose() {
    // The client is held only weakly, so it may be gone or destroyed by now.
    if (const Ref<OrvexNetworkClient> network = _network; network && !network->IsDestroyed()) {
        network->RemoveDelegate(Ref<INetworkClientDelegate>(this));
    }
}

void OrvexMatchmakingClientDelegate::TryApplyConfig() {
    const Ref<OrvexNetworkClient> network = _network;
    if (!network || network->IsDestroyed() || !_config) {
        return;
    }
    // The client shares its settings with the server of its installer, so both move to the match.
    const Ref<OrvexNetworkConfig> target = network->Config;
    // The fields are copied into the existing object rather than replacing it, because others hold
    // that same object; its remaining settings stay untouched.
    target->RoomName = _config->RoomName;
    target->CreateRoom = _config->CreateRoom;
    target->ForceRegion = _config->ForceRegion;
    target->ForceServer = _config->ForceServer;
    target->ForceAppId = _config->ForceAppId;
}

} // namespace Tessaro::Network
