/*
 * Keeps a local copy of the donation service's open requests and brings it up to date from three
 * sources: the full list at login, the replies to the player's own calls, and broadcasts.
 * ProcessServices replaces the whole copy and is the one place that marks the manager as logged
 * in; until then calls fail at once and broadcasts are ignored. The calls change the copy only
 * after the server has answered without an error. AddRequest, RecordContribution and
 * RemoveRequests keep the list and its counters in step, so changes should go through them. Setup
 * must come before any call that needs the user's id or the connection.
 */
#include "framework/social/realtime/donations/donations_manager.h"

#include "framework/backend/login/i_login_data.h"
#include "framework/core/random/random_utils.h"
#include "framework/core/time/time_utils.h"
#include "framework/data/attributes/attr.h"

#include <algorithm>

namespace Tessaro::SocialFramework {

using Attributes::AttrDic;
using Attributes::AttrList;
using Base::Error;
using Velder::Make;
using Velder::Ref;
namespace Type = Connection::NotificationType;

namespace {

// Reported when a request cannot be found in the local list, either before a call or when its
// reply arrives.
constexpr const char* UnknownRequest = "[DonationsManager] The request is not known here";

} // namespace

void DonationsManager::Setup(const Ref<Connection::IConnectionManager>& connection) {
    _connection = connection;
    // Both subscriptions are undone in Dispose with the same object and method pairs, so a handler
    // added here needs its removal there.
    _connection->OnNotificationReceived().Add(this, &DonationsManager::OnNotification);
    _connection->OnProcessServices().Add(this, &DonationsManager::ProcessServices);
}

void DonationsManager::Dispose() {
    // Without a connection nothing was subscribed, so Dispose also works when Setup was never
    // called.
    if (_connection) {
        _connection->OnNotificationReceived().Remove(this, &DonationsManager::OnNotification);
        _connection->OnProcessServices().Remove(this, &DonationsManager::ProcessServices);
    }
    Clear();
}

// Read from the login data each time instead of being cached, so it follows the connection's
// current user. Needs _connection to be set.
std::int64_t DonationsManager::UserId() const {
    return static_cast<std::int64_t>(_connection->LoginData()->UserId());
}

// The text form of the id, which every call here except donation.request sends as user_id.
std::string DonationsManager::UserIdText() const {
    return std::to_string(_connection->LoginData()->UserId());
}

// Resets the login flag together with the data, so an emptied manager refuses calls until
// ProcessServices has run again.
void DonationsManager::Clear() {
    _isLoggedIn = false;
    _numRequests = 0;
    _numDonations = 0;
    _endCooldownTs = std::chrono::seconds(0);
    _requests.clear();
}

void DonationsManager::AddRequest(const Ref<ItemRequest>& request) {
    _requests.push_back(request);
    ++_numRequests;
}

// Counts contributions, not items: giving 5 pieces at once raises _numDonations by 1.
void DonationsManager::RecordContribution(const Ref<ItemRequest>& request, std::int64_t contributorId, int amount) {
    request->AddContribution(contributorId, amount);
    ++_numDonations;
}

void DonationsManager::RemoveRequests(const std::function<bool(const ItemRequest&)>& matches) {
    // erase_if returns how many entries it removed, which keeps _numRequests equal to the size of
    // the list. With 5 requests and 2 matches the count becomes 3; with no match nothing changes.
    // _numDonations is left alone, so it still counts contributions to removed requests.
    _numRequests -= static_cast<int>(std::erase_if(_requests, [&](const Ref<ItemRequest>& r) { return matches(*r); }));
}

// Both the requester and the id must match. The search is linear and gives the first match, or
// null if there is none.
Ref<ItemRequest> DonationsManager::Find(std::int64_t requesterId, const std::string& requestUuid) const {
    const auto found = std::ranges::find_if(_requests, [&](const Ref<ItemRequest>& request) {
        return request->RequesterId == requesterId && request->RequestUuid == requestUuid;
    });
    return found == _requests.end() ? nullptr : *found;
}

Ref<ItemRequest> DonationsManager::GetItemRequest(std::int64_t requesterId, const std::string& requestUuid) const {
    // Adds the login check to Find, which the reply handlers and the broadcasts use directly.
    return _isLoggedIn ? Find(requesterId, requestUuid) : nullptr;
}

// Runs both when the connection delivers its services and with the result of donation.login, so
// both must have the same shape: a "donations" entry that holds "stats" and a list also named
// "donations".
void DonationsManager::ProcessServices(const Ref<AttrDic>& services) {
    // The incoming list is complete, so the old one goes first; otherwise a second delivery would
    // add each request again. If the service is absent, the manager stays empty and logged out.
    Clear();
    if (!services->ContainsKey("donations")) {
        return;
    }
    const Ref<AttrDic> donations = services->Get("donations")->AsDic();
    _endCooldownTs = std::chrono::seconds(donations->Get("stats")->AsDic()->GetValue("end_cooldown_ts")->ToLong());
    for (const auto& entry : donations->Get("donations")->AsList()) {
        const Ref<AttrDic> dic = entry->AsDic();
        const auto request = Make<ItemRequest>(
            dic->GetValue("requester_id")->ToLong(), dic->GetValue("donation_id")->ToString(),
            dic->GetValue("item_id")->ToInt(), dic->GetValue("amount")->ToInt(), dic->GetValue("type")->ToString(),
            std::chrono::seconds(dic->GetValue("created_at")->ToLong()), dic->Get("metadata")->AsDic());
        AddRequest(request);
        for (const auto& contribution : dic->Get("contributions")->AsList()) {
            const Ref<AttrDic> c = contribution->AsDic();
            const std::int64_t contributor = c->GetValue("contributor_id")->ToLong();
            // The contribution is recorded before the collected amount, so both sides of the
            // balance are in place. With 10 contributed and 4 collected, a later CollectItem asks
            // for 6.
            RecordContribution(request, contributor, c->GetValue("amount_contributed")->ToInt());
            request->SetCollected(contributor, c->GetValue("amount_collected")->ToInt());
        }
    }
    // Set last, once the whole list has been read.
    _isLoggedIn = true;
}

// Sends named arguments only and passes on just the named part of the answer.
void DonationsManager::Send(const char* procedure, const Ref<AttrDic>& kwargs,
                            std::function<void(const Error&, const Ref<AttrDic>&)> onReply) {
    _connection->Call(procedure, nullptr, kwargs,
                      WAMP::HandlerCall(this, [onReply = std::move(onReply)](const Error& error, const Ref<AttrList>&,
                                                                             const Ref<AttrDic>& reply) {
                          // A null reply becomes an empty dictionary, so handlers can use it
                          // without a null check.
                          onReply(error, reply ? reply : Make<AttrDic>());
                      }));
}

void DonationsManager::Login(Callback callback) {
    // A second login answers at once with success and sends nothing. The callback then runs before
    // Login returns.
    if (_isLoggedIn) {
        callback(Error());
        return;
    }
    Send("donation.login", AttrDic::Of({{"user_id", UserIdText()}}),
         [this, callback](const Error& error, const Ref<AttrDic>& reply) {
             if (error.HasError()) {
                 callback(error);
                 return;
             }
             ProcessServices(reply->Get("result")->AsDic());
             // A reply without an error can still lack the donations entry. ProcessServices then
             // leaves the flag false, and the caller gets an error instead of a false success.
             callback(_isLoggedIn ? Error() : Error("[DonationsManager] Failed to process services while Login"));
         });
}

void DonationsManager::RequestItem(int itemId, int amount, const std::string& type, const Ref<AttrDic>& metadata,
                                   RequestCallback callback) {
    if (!_isLoggedIn) {
        callback(Error("[DonationsManager] Trying to request an item when not logged in"), nullptr);
        return;
    }
    // The id is made here and sent along, so the request stored after the reply carries the same
    // id that the server was given and that later broadcasts are matched by.
    const std::string uuid = Utils::RandomUtils::GetUuid();
    // Null metadata is sent as an empty dictionary. The same object goes into the call and into
    // the stored request.
    const Ref<AttrDic> stored = metadata ? metadata : Make<AttrDic>();
    // This call sends user_id as a number, while the other calls send it as text.
    const auto kwargs = AttrDic::Of({{"user_id", UserId()},
                                     {"item_id", itemId},
                                     {"amount", amount},
                                     {"donation_id", uuid},
                                     {"type", type},
                                     {"metadata", stored}});
    Send("donation.request", kwargs,
         [this, uuid, itemId, amount, type, stored, callback](const Error& error, const Ref<AttrDic>&) {
             if (error.HasError()) {
                 callback(error, nullptr);
                 return;
             }
             // The request enters the list only after the server has accepted it, so a refusal
             // needs no undoing. Its time is that of the reply's arrival, not of the call.
             const auto request = Make<ItemRequest>(UserId(), uuid, itemId, amount, type,
                                                    std::chrono::seconds(Utils::TimeUtils::Timestamp()), stored);
             AddRequest(request);
             callback(Error(), request);
         });
}

void DonationsManager::ContributeItem(std::int64_t requesterId, const std::string& requestUuid, int amount,
                                      const std::string& type, Callback callback) {
    if (!_isLoggedIn) {
        callback(Error("[DonationsManager] Trying to contribute to an item when not logged in"));
        return;
    }
    const auto kwargs = AttrDic::Of({{"user_id", UserIdText()},
                                     {"requester_id", requesterId},
                                     {"donation_id", requestUuid},
                                     {"amount", amount},
                                     {"type", type}});
    // The handler captures the ids and not the request itself, because the list may be replaced or
    // shortened before the reply arrives.
    Send("donation.contribute", kwargs,
         [this, requesterId, requestUuid, amount, callback](const Error& error, const Ref<AttrDic>&) {
             if (error.HasError()) {
                 callback(error);
                 return;
             }
             // The request may have been removed while the contribution travelled.
             const Ref<ItemRequest> request = Find(requesterId, requestUuid);
             if (!request) {
                 // The server accepted the contribution, but there is no local request to record
                 // it on, so the caller still gets an error.
                 callback(Error(UnknownRequest));
                 return;
             }
             RecordContribution(request, UserId(), amount);
             callback(Error());
         });
}

void DonationsManager::CollectItem(std::int64_t contributorId, const std::string& requestUuid, const std::string& type,
                                   Callback callback) {
    if (!_isLoggedIn) {
        callback(Error("[DonationsManager] Trying to collect an item when not logged in"));
        return;
    }
    // Only the player's own requests can be collected from, so the requester is the current user.
    const Ref<ItemRequest> request = Find(UserId(), requestUuid);
    if (!request) {
        callback(Error(UnknownRequest));
        return;
    }
    // The open balance is fixed before sending, and the same number is used when the reply
    // arrives. With 10 given and 4 collected it is 6; if 2 more arrive in the meantime, they stay
    // for the next collection.
    const int amount = request->GetContributedBy(contributorId) - request->GetCollectedBy(contributorId);
    const auto kwargs = AttrDic::Of({{"user_id", UserIdText()},
                                     {"contributor_id", contributorId},
                                     {"donation_id", requestUuid},
                                     {"amount", amount},
                                     {"type", type}});
    Send("donation.collect", kwargs,
         [this, contributorId, requestUuid, amount, callback](const Error& error, const Ref<AttrDic>&) {
             if (error.HasError()) {
                 callback(error);
                 return;
             }
             // Looked up again because a broadcast or a new login list may have removed the
             // request during the call.
             const Ref<ItemRequest> collected = Find(UserId(), requestUuid);
             if (!collected) {
                 callback(Error(UnknownRequest));
                 return;
             }
             // CollectContribution limits the amount to what is still open, so if two collections
             // of the same 6 overlap, the second reply adds 0.
             collected->CollectContribution(contributorId, amount);
             callback(Error());
         });
}

void DonationsManager::RemoveRequest(const std::string& requestUuid, const std::string& type, Callback callback) {
    if (!_isLoggedIn) {
        callback(Error("[DonationsManager] Trying to remove an item when not logged in"));
        return;
    }
    const auto kwargs = AttrDic::Of({{"user_id", UserIdText()}, {"donation_id", requestUuid}, {"type", type}});
    Send("donation.remove", kwargs, [this, requestUuid, callback](const Error& error, const Ref<AttrDic>&) {
        if (error.HasError()) {
            callback(error);
            return;
        }
        // The id alone is not enough: the predicate also checks the requester, so a request of
        // another player is not touched. If a broadcast has already removed the entry, nothing
        // matches and the callback still reports success.
        const std::int64_t self = UserId();
        RemoveRequests([&](const ItemRequest& r) { return r.RequesterId == self && r.RequestUuid == requestUuid; });
        callback(Error());
    });
}

void DonationsManager::OnNotification(int type, const std::string&, const Ref<AttrDic>& dic) {
    // Broadcasts before login can be dropped, because the list that comes with the login replaces
    // everything.
    if (!_isLoggedIn) {
        return;
    }
    // In each branch the local data changes before the signal is raised, so a listener that
    // queries the manager sees the new state.
    switch (type) {
    case Type::BroadcastDonationRequest:
        // The broadcast names its fields differently from the login list: user_id is the requester
        // here, donation_type stands for type and ts for created_at.
        AddRequest(Make<ItemRequest>(dic->GetValue("user_id")->ToLong(), dic->GetValue("donation_id")->ToString(),
                                     dic->GetValue("item_id")->ToInt(), dic->GetValue("amount")->ToInt(),
                                     dic->GetValue("donation_type")->ToString(),
                                     std::chrono::seconds(dic->GetValue("ts")->ToLong()),
                                     dic->Get("metadata")->AsDic()));
        DonationsSignal.Raise(ActionType::RequestReceived, dic);
        break;
    case Type::BroadcastDonationContribute: {
        // In this broadcast requester_id owns the request and user_id is the contributor.
        const Ref<ItemRequest> request =
            Find(dic->GetValue("requester_id")->ToLong(), dic->GetValue("donation_id")->ToString());
        if (!request) {
            // A removal overtook it: there is nothing left to add to.
            return;
        }
        RecordContribution(request, dic->GetValue("user_id")->ToLong(), dic->GetValue("amount")->ToInt());
        DonationsSignal.Raise(ActionType::ContributeReceived, dic);
        break;
    }
    // The signal is raised even when no local request matched.
    case Type::BroadcastDonationRemove: {
        const std::int64_t requester = dic->GetValue("user_id")->ToLong();
        const std::string id = dic->GetValue("donation_id")->ToString();
        RemoveRequests([&](const ItemRequest& r) { return r.RequesterId == requester && r.RequestUuid == id; });
        DonationsSignal.Raise(ActionType::RequestRemoved, dic);
        break;
    }
    case Type::BroadcastDonationUserRemove: {
        const std::int64_t user = dic->GetValue("user_id")->ToLong();
        const std::string donationType = dic->GetValue("donation_type")->ToString();
        // If the removed user is the player, all requests of that donation type go, whoever made
        // them; for anyone else only that user's own go. With requests by users 1 and 2 of one
        // type and the player being 1, removing 1 clears both and removing 2 clears one.
        const bool self = user == UserId();
        RemoveRequests(
            [&](const ItemRequest& r) { return r.DonationType == donationType && (self || r.RequesterId == user); });
        DonationsSignal.Raise(ActionType::RequestUserRemoved, dic);
        break;
    }
    default:
        break;
    }
}

} // namespace Tessaro::SocialFramework
