#pragma once

#include "framework/network/matchmaking/matchmaking.h"

#include <string>
#include <vector>

namespace Tessaro::Attributes {
class AttrDic;
}

namespace Testing {

/// Stands in for the matchmaking service, in process and with a protocol of its own. Players who look for a match
/// are seated in the first opened match with room, under a token the service makes for them; the match server gets
/// its players' tokens and account ids, and the results it reports are recorded and confirmed back unchanged.
class LocalMatchmakingService final : public Velder::Object {
public:
    struct Seat {
        std::string Token;
        std::int64_t AccountId = 0;
    };
    struct OpenMatch {
        std::string Id;
        std::vector<Seat> Seats;
    };
    struct Notification {
        std::string MatchId;
        Velder::Ref<Tessaro::Attributes::AttrDic> Results;
        Velder::Ref<Tessaro::Attributes::AttrDic> CustomData;
    };

    explicit LocalMatchmakingService(int playersPerMatch = 2);

    /// A match server takes players under its id.
    void Open(const std::string& matchId);
    /// A player's side.
    Velder::Ref<Tessaro::Matchmaking::IMatchmakingClient> CreateClient();
    /// The match servers' side.
    const Velder::Ref<Tessaro::Matchmaking::IMatchmakingServer>& Server() const { return _server; }

    const std::vector<OpenMatch>& Matches() const { return _matches; }
    const std::vector<Notification>& Notifications() const { return _notifications; }

    /// For the two sides.
    Velder::Ref<Tessaro::Attributes::AttrDic> Seat(std::string& error);
    std::string MatchInfo(const std::string& matchId) const;
    void Notify(Notification notification) { _notifications.push_back(std::move(notification)); }

private:
    int _playersPerMatch;
    std::int64_t _nextAccountId = 1001;
    std::vector<OpenMatch> _matches;
    std::vector<Notification> _notifications;
    Velder::Ref<Tessaro::Matchmaking::IMatchmakingServer> _server;
};

} // namespace Testing
