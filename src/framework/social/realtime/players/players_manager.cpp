/*
 * Sends the two player queries and turns their replies into objects. Both add the optional extra
 * data, make the call and, on success, give the "result" part of the reply to a factory; on an
 * error the callback gets the error with a null object.
 */
#include "framework/social/realtime/players/players_manager.h"

#include "framework/data/attributes/attr.h"
#include "framework/social/realtime/players/players_ranking.h"
#include "framework/social/realtime/social_manager.h"

namespace Tessaro::SocialFramework {

using Attributes::AttrDic;
using Attributes::AttrList;
using Velder::Ref;

namespace {

Ref<AttrDic> Result(const Ref<AttrDic>& reply) {
    // A missing reply is read as an empty dictionary, so the factories are given a dictionary to
    // read in that case too.
    return reply ? reply->Get(PlayersManager::OperationResultKey)->AsDic() : Velder::Make<AttrDic>();
}

} // namespace

PlayersManager::PlayersManager(Ref<Connection::IConnectionManager> connection, Ref<SocialManager> socialManager)
    : _connection(std::move(connection)), _socialManager(std::move(socialManager)) {}

void PlayersManager::SetFactory(const Ref<PlayersDataFactory>& factory) {
    _factory = factory;
    if (_factory) {
        // The player factory is taken over at this moment, so the social manager should have its
        // own before this runs. A null factory is accepted and clears the current one.
        _factory->PlayerFactory = _socialManager->PlayerFactory();
    }
}

Ref<WAMP::CallRequest> PlayersManager::LoadUserInfo(const std::string& userId, const Ref<AttrDic>& extraData,
                                                    PlayerCallback callback) {
    const auto kwargs = AttrDic::Of({{MemberIdKey, userId}});
    // The key is left out when there is no extra data, instead of being sent as null.
    if (extraData) {
        kwargs->Set(ExtraDataKey, extraData);
    }
    // The lambda holds the social manager itself and not this object, so the reply can be handled
    // after the PlayersManager is gone. The player factory is looked up when the reply arrives.
    const Ref<SocialManager> social = _socialManager;
    return _connection->Call(
        PlayerInfoMethod, Velder::Make<AttrList>(), kwargs,
        WAMP::HandlerCall::Unowned(
            [social, callback](const Base::Error& error, const Ref<AttrList>&, const Ref<AttrDic>& reply) {
                Ref<SocialPlayer> player;
                if (!error.HasError()) {
                    player = social->PlayerFactory()->CreateSocialPlayer(Result(reply));
                }
                callback(error, player);
            }));
}

Ref<WAMP::CallRequest> PlayersManager::LoadPlayersRanking(const Ref<AttrDic>& extraData, RankingCallback callback) {
    const auto kwargs = AttrDic::Of({{UserIdKey, _socialManager->LocalPlayer()->Uid()}});
    if (extraData) {
        kwargs->Set(ExtraDataKey, extraData);
    }
    // Fixes the factory at the time of the call: a later SetFactory does not affect a request in
    // flight. SetFactory must therefore come before this method.
    const Ref<PlayersDataFactory> factory = _factory;
    return _connection->Call(
        PlayersRankinsMethod, Velder::Make<AttrList>(), kwargs,
        WAMP::HandlerCall::Unowned(
            [factory, callback](const Base::Error& error, const Ref<AttrList>&, const Ref<AttrDic>& reply) {
                Ref<PlayersRanking> ranking;
                if (!error.HasError()) {
                    ranking = factory->CreateRankingData(Result(reply));
                }
                callback(error, ranking);
            }));
}

} // namespace Tessaro::SocialFramework
