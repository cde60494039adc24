/*
 * Declares the player queries together with the key and procedure names they use on the wire. The
 * manager keeps no results; each query answers through its callback. SetFactory must run before
 * the ranking is requested, while the query for one player uses the social manager's factory
 * instead.
 */
#pragma once

#include "framework/realtime/manager/i_connection_manager.h"
#include "framework/realtime/manager/notification_type.h"
#include "framework/realtime/wamp/wamp_types.h"

#include <string>

namespace Tessaro::Attributes {
class AttrDic;
}

namespace Tessaro::SocialFramework {

class PlayersDataFactory;
class PlayersRanking;
class SocialManager;
class SocialPlayer;

/// Asks the backend about one player, and for the ranking around the local player.
class PlayersManager final : public Velder::Object {
public:
    // Names the local player in the ranking query; the query for one player uses MemberIdKey, and
    // the two are not interchangeable.
    static constexpr const char* UserIdKey = "user_id";
    static constexpr const char* MemberIdKey = "player_id";
    static constexpr const char* ExtraDataKey = "extra_data";
    // The entry of the reply that holds the data; the rest of the reply is not passed to the
    // callbacks.
    static constexpr const char* OperationResultKey = "result";
    static constexpr const char* PlayersRankinsMethod = "players.ranking";
    static constexpr const char* PlayerInfoMethod = "alliance.member.info";

    using PlayerCallback = Velder::Delegate<void(const Base::Error&, const Velder::Ref<SocialPlayer>&)>;
    using RankingCallback = Velder::Delegate<void(const Base::Error&, const Velder::Ref<PlayersRanking>&)>;

    PlayersManager(Velder::Ref<Connection::IConnectionManager> connection, Velder::Ref<SocialManager> socialManager);

    const Velder::Ref<PlayersDataFactory>& Factory() const { return _factory; }
    /// Also hands the factory the social manager's player factory.
    void SetFactory(const Velder::Ref<PlayersDataFactory>& factory);

    // The callback gets a null player when the call fails, so it must check the error first.
    Velder::Ref<WAMP::CallRequest>
    LoadUserInfo(const std::string& userId, const Velder::Ref<Attributes::AttrDic>& extraData, PlayerCallback callback);
    /// Needs the local player.
    Velder::Ref<WAMP::CallRequest> LoadPlayersRanking(const Velder::Ref<Attributes::AttrDic>& extraData,
                                                      RankingCallback callback);

private:
    Velder::Ref<Connection::IConnectionManager> _connection;
    Velder::Ref<SocialManager> _socialManager;
    // Null until SetFactory is called, as the constructor does not create one.
    Velder::Ref<PlayersDataFactory> _factory;
};

} // namespace Tessaro::SocialFramework
