/*
 * Declares the donation client and the state it shares with its callers. Setup attaches it to a
 * connection; after Login, or once the connection has delivered its services, the request methods
 * work and the getters describe the server's list. Results of the player's own calls come through
 * callbacks, while changes that arrive as broadcasts come through DonationsSignal. Dispose
 * detaches it and empties the state.
 */
#pragma once

#include "framework/core/disposable.h"
#include "framework/realtime/manager/i_connection_manager.h"
#include "framework/realtime/manager/notification_type.h"
#include "framework/realtime/wamp/wamp_types.h"
#include "framework/social/realtime/donations/item_request.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Tessaro::SocialFramework {

/// The client of the backend's donation service: the open item requests shared with the player, the calls that
/// request, contribute, collect and remove, and the service's broadcasts.
class DonationsManager final : public Velder::Object, public IDisposable {
public:
    // Tells listeners of DonationsSignal which broadcast arrived, and so which fields the payload
    // has.
    enum class ActionType { RequestReceived = 0, ContributeReceived = 1, RequestRemoved = 2, RequestUserRemoved = 3 };

    using Callback = Velder::Delegate<void(const Base::Error&)>;
    using RequestCallback = Velder::Delegate<void(const Base::Error&, const Velder::Ref<ItemRequest>&)>;

    // Call once before anything else; a second call would subscribe the handlers again.
    void Setup(const Velder::Ref<Connection::IConnectionManager>& connection);
    void Dispose() override;

    // Fails if the reply carries no donation data, even when the call itself went through.
    void Login(Callback callback);
    // Null metadata is allowed. On an error the callback gets a null request.
    void RequestItem(int itemId, int amount, const std::string& type, const Velder::Ref<Attributes::AttrDic>& metadata,
                     RequestCallback callback);
    // Fails when the request is no longer in the local list at the time of the reply, although the
    // server has accepted the call.
    void ContributeItem(std::int64_t requesterId, const std::string& requestUuid, int amount, const std::string& type,
                        Callback callback);
    /// Takes everything that the contributor gave and has not been collected yet.
    void CollectItem(std::int64_t contributorId, const std::string& requestUuid, const std::string& type,
                     Callback callback);
    // Removes only a request made by the player.
    void RemoveRequest(const std::string& requestUuid, const std::string& type, Callback callback);

    /// None while logged out.
    Velder::Ref<ItemRequest> GetItemRequest(std::int64_t requesterId, const std::string& requestUuid) const;

    bool IsLoggedIn() const { return _isLoggedIn; }
    // Equals the size of ItemsRequests, as both change together.
    int NumRequests() const { return _numRequests; }
    // Counts the contributions recorded since the last reset, not the pieces given.
    int NumDonations() const { return _numDonations; }
    std::chrono::seconds EndCooldownTs() const { return _endCooldownTs; }
    // Refers to the live list: a broadcast, a reply or a new login changes it, so do not keep
    // iterators across them.
    const std::vector<Velder::Ref<ItemRequest>>& ItemsRequests() const { return _requests; }

    /// Raised after a broadcast was applied, with its payload.
    Velder::Event<ActionType, const Velder::Ref<Attributes::AttrDic>&> DonationsSignal;

private:
    std::int64_t UserId() const;
    std::string UserIdText() const;
    void Clear();
    void ProcessServices(const Velder::Ref<Attributes::AttrDic>& services);
    // Does not look for duplicates; each call adds one entry.
    void AddRequest(const Velder::Ref<ItemRequest>& request);
    void RecordContribution(const Velder::Ref<ItemRequest>& request, std::int64_t contributorId, int amount);
    void RemoveRequests(const std::function<bool(const ItemRequest&)>& matches);
    Velder::Ref<ItemRequest> Find(std::int64_t requesterId, const std::string& requestUuid) const;
    void OnNotification(int type, const std::string& topic, const Velder::Ref<Attributes::AttrDic>& dic);
    // The reply handed to onReply is never null, but it may be empty.
    void Send(const char* procedure, const Velder::Ref<Attributes::AttrDic>& kwargs,
              std::function<void(const Base::Error&, const Velder::Ref<Attributes::AttrDic>&)> onReply);

    Velder::Ref<Connection::IConnectionManager> _connection;
    std::vector<Velder::Ref<ItemRequest>> _requests;
    // Guards the request methods, GetItemRequest and the broadcasts. Cleared at the start of
    // ProcessServices and set at its end.
    bool _isLoggedIn = false;
    int _numRequests = 0;
    int _numDonations = 0;
    // Comes from the stats in the login list and is zero without one. The class only reports it
    // and does not hold back RequestItem because of it.
    std::chrono::seconds _endCooldownTs{0};
};

} // namespace Tessaro::SocialFramework
