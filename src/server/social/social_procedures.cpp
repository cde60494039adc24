/*
 * Answers the calls of the game's social client: player rankings, reports and alliance chat,
 * alliance management, a message inbox and item donations. A handler takes the WampContext of one
 * call, settles the sender through Self, checks membership and rank with the Require helpers,
 * changes the SocialStore and returns a Reply; a failed check throws a WampError instead. Lasting
 * state sits in the store, while the router carries live events, either to an alliance's topic or
 * to one player. The order inside a handler matters, because subscriptions, history and
 * notifications are built from what the store holds at that moment. InstallSocialProcedures has to
 * run on a router to bind the names to the handlers.
 */
#include "server/social/social_procedures.h"

#include "server/backend.h"
#include "server/realtime/wamp_router.h"
#include "server/social/social_store.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace LocalServer {
namespace {

// Joined with an alliance id it names that alliance's room, and the same prefix registers
// AllianceChat as the handler of what players publish there.
constexpr const char* TopicPrefix = "alliance.";
// Upper limit of chat events asked from the store whenever a player receives the room's entry.
constexpr int HistoryLength = 50;
/// So many different players reporting someone within a day keep that player out of the chat for this long.
constexpr int ReportsForBan = 3;
// In seconds, as is the length of a ban, since both are used in sums with the store's Now().
constexpr std::int64_t ReportWindow = 86400;
// A ban imposed at 100000 ends at 103600.
constexpr std::int64_t BanLength = 3600;

namespace Type {
// The first three go through Notify to the one player concerned and not to the alliance's topic.
constexpr int MemberAccepted = 1;
constexpr int Kicked = 2;
constexpr int Promoted = 3;
// Unlike its neighbours this one is a line of the alliance chat: RequestJoin announces it to the
// whole room.
constexpr int JoinRequest = 4;
// The only type that a player may publish; AllianceChat refuses any other, so the server's own
// lines can't be forged by a member.
constexpr int TextMessage = 100;
constexpr int MateAccepted = 101;
constexpr int MateJoined = 102;
constexpr int MateKicked = 103;
constexpr int MateLeft = 104;
// Broadcast live without entering the chat history, whereas the other types from 100 to 106 are
// stored there as well.
constexpr int Edited = 105;
constexpr int MatePromoted = 106;
// Sent to the reported player alone, together with the end of the ban.
constexpr int ChatBan = 307;
constexpr int NewMessage = 600;
// The donation types are live events for the alliance's topic and leave nothing in the chat
// history.
constexpr int DonationRequest = 700;
constexpr int DonationContribute = 701;
constexpr int DonationRemove = 702;
// Withdraws all requests of one player for one donation type, where DonationRemove names a single
// request.
constexpr int DonationUserRemove = 703;
} // namespace Type

// For calls that the sender's account, rank or situation does not permit. It never returns, so
// code after a check may use what was checked, such as the content of an optional.
[[noreturn]] void Refuse(const std::string& message) {
    throw WampError("wamp.error.not_authorized", message);
}

// For calls whose arguments are missing, out of range or point to nothing that exists; like Refuse
// it ends the call by throwing.
[[noreturn]] void Invalid(const std::string& message) {
    throw WampError("wamp.error.invalid_argument", message);
}

/// User ids travel as signed numbers, which is how the client reads them back.
std::int64_t Signed(std::uint64_t user) {
    // The bits stay the same, so ids from 2^63 upwards turn negative: 18446744073709551615 travels
    // as -1.
    return static_cast<std::int64_t>(user);
}

// A missing key and an explicit null both read as empty text, so callers test for empty only.
std::string Text(const Json& kwargs, const char* key) {
    const auto it = kwargs.find(key);
    return it == kwargs.end() || it->is_null() ? std::string() : AsText(*it);
}

/// A number as an int: one beyond the range stays at its nearer end and a fraction loses its part; anything else,
/// or a value that is not a number at all, is the fallback.
int IntOf(const Json& value, int fallback) {
    // The limits are applied in the wide type before the cast to int; casting first would wrap a
    // large number into an unrelated one.
    constexpr int Lowest = std::numeric_limits<int>::min();
    constexpr int Highest = std::numeric_limits<int>::max();
    // Has to come before the signed case, because is_number_integer also holds for unsigned
    // values, and one above the signed 64-bit range would turn negative there. 3000000000 becomes
    // 2147483647.
    if (value.is_number_unsigned()) {
        return static_cast<int>(std::min<std::uint64_t>(value.get<std::uint64_t>(), Highest));
    }
    if (value.is_number_integer()) {
        return static_cast<int>(std::clamp<std::int64_t>(value.get<std::int64_t>(), Lowest, Highest));
    }
    // NaN is kept out because clamp would pass it through, and converting it to int is undefined.
    // Otherwise 2.9 gives 2, -2.9 gives -2 and 1e20 gives the highest int.
    if (value.is_number_float() && !std::isnan(value.get<double>())) {
        return static_cast<int>(std::clamp<double>(value.get<double>(), Lowest, Highest));
    }
    return fallback;
}

// The fallback serves both a missing key and a value that is not a number, so a numeral sent as
// text is not parsed.
int Int(const Json& kwargs, const char* key, int fallback = 0) {
    const auto it = kwargs.find(key);
    return it != kwargs.end() ? IntOf(*it, fallback) : fallback;
}

/// Every request names its sender; it must be the session's own account.
std::uint64_t Self(WampContext& context) {
    // The identity comes from the session and never from the arguments. A user_id in the call is
    // only compared with it, and a call without one is accepted.
    const std::uint64_t self = context.caller.userId;
    if (context.kwargs.contains("user_id") && UserIdOf(context.kwargs["user_id"]) != self) {
        Refuse("A session acts only for its own account.");
    }
    return self;
}

// Returns a reference to the shared store, so changes made through it are seen by the calls that
// follow.
SocialStore& Store(WampContext& context) {
    return context.services.social;
}

// The one place where room names are built; subscribing, publishing and the check in AllianceChat
// depend on getting the identical string.
std::string Topic(const std::string& alliance) {
    return TopicPrefix + alliance;
}

// Gives the id of the player's alliance together with the membership record, or ends the call when
// there is none.
std::pair<std::string, SocialStore::Member> RequireMembership(WampContext& context, std::uint64_t user) {
    const auto membership = Store(context).MembershipOf(user);
    if (!membership) {
        Refuse("The player is in no alliance.");
    }
    return *membership;
}

/// Leaders and co-leaders manage the alliance and its candidates.
std::pair<std::string, SocialStore::Member> RequireManager(WampContext& context, std::uint64_t user) {
    auto membership = RequireMembership(context, user);
    // A smaller role number is a higher rank, so anything above CoLeader is turned away.
    if (membership.second.role > SocialStore::CoLeader) {
        Refuse("Only leaders and co-leaders may do that.");
    }
    return membership;
}

// The short form of an alliance for rankings, searches and messages sent in its name. An alliance
// counts as new for 604800 seconds after its creation and no longer does at exactly seven days.
// The member and request counts are taken from the store at each call.
Json Summary(SocialStore& store, const SocialStore::AllianceRecord& alliance) {
    return {{"id", alliance.id},
            {"name", alliance.name},
            {"avatar", alliance.avatar},
            {"type", alliance.type},
            {"member_count", static_cast<int>(store.Members(alliance.id).size())},
            {"requests", static_cast<int>(store.Candidates(alliance.id).size())},
            {"score", 0},
            {"minPowerToJoin", alliance.requirement},
            {"activityIndicator", 0},
            {"newAlliance", store.Now() - alliance.created < 7 * 86400}};
}

/// The alliance room's entry of the chat service, subscribing the player's sessions to it.
Json ChatTopic(WampContext& context, std::uint64_t user, const std::string& alliance) {
    // This changes state as well as reading it: whoever asks for the entry has the player's
    // sessions join the room. Callers therefore make the player a member first.
    SocialStore& store = Store(context);
    const std::string topic = Topic(alliance);
    // Serves as the answer when the player has no session at the moment and the loop below does
    // not run.
    std::uint64_t subscription = Router::SubscriptionId(topic);
    for (const std::uint64_t session : context.router.SessionsOf(user)) {
        subscription = context.router.Subscribe(session, topic);
    }
    // A member counts as online with at least one open session. Ids are written as text here,
    // unlike the signed numbers of the donation events.
    Json online = Json::array();
    for (const auto& member : store.Members(alliance)) {
        if (!context.router.SessionsOf(member.user).empty()) {
            online.push_back(std::to_string(member.user));
        }
    }
    // The record is optional, so an alliance that can't be found yields an empty name rather than
    // a failure.
    const auto record = store.Alliance(alliance);
    return {{"type", "alliance"},
            {"subscription_id", subscription},
            {"id", topic},
            {"name", record ? record->name : std::string()},
            {"history", store.ChatHistory(alliance, HistoryLength)},
            {"topic_members", std::move(online)}};
}

// A player in no alliance gets an empty list of topics, and banEndTimestamp appears only while
// BanEnd reports a ban. Through ChatTopic a call also subscribes the player's sessions, which is
// how new members start to receive the room's events.
Json ChatService(WampContext& context, std::uint64_t user) {
    SocialStore& store = Store(context);
    Json chat = {{"topics", Json::array()}, {"reports", store.ReportsBy(user)}};
    if (const auto membership = store.MembershipOf(user)) {
        chat["topics"].push_back(ChatTopic(context, user, membership->first));
    }
    if (const std::int64_t ban = store.BanEnd(user); ban != 0) {
        chat["banEndTimestamp"] = ban;
    }
    return chat;
}

// A player may have several sessions, and each has to leave the room, or the remaining ones would
// go on receiving its events.
void Unsubscribe(WampContext& context, std::uint64_t user, const std::string& alliance) {
    for (const std::uint64_t session : context.router.SessionsOf(user)) {
        context.router.Unsubscribe(session, Topic(alliance));
    }
}

/// A line of the alliance chat that the server writes: kept in the history and sent to every member online.
void Announce(WampContext& context, const std::string& alliance, Json event) {
    // Stamped before storing and publishing, so the history and the live event carry the same
    // time. The event is taken by value, which leaves the caller's object unchanged.
    event["ts"] = Store(context).Now();
    Store(context).AddChatEvent(alliance, event);
    context.router.Publish(Topic(alliance), event);
}

// Live only: whoever is not subscribed now won't find the event in the history later. Handlers
// pass the calling session as excluded, since it learns the outcome from its own reply.
void Broadcast(WampContext& context, const std::string& alliance, const Json& event, std::uint64_t excluded = 0) {
    context.router.Publish(Topic(alliance), event, excluded);
}

/// A player who leaves an alliance takes the requests made in it along.
void WithdrawDonations(WampContext& context, const std::string& alliance, std::uint64_t user) {
    // One event is sent per donation type, because DonationUserRemove clears a whole type at once.
    // Someone with requests of two types causes two events, however many requests there were.
    for (const std::string& type : Store(context).DonationTypesOf(user)) {
        Store(context).RemoveDonationsOf(user, type);
        Broadcast(context, alliance,
                  {{"type", Type::DonationUserRemove}, {"user_id", Signed(user)}, {"donation_type", type}});
    }
}

// The envelope of every successful answer. Without an argument the result is an empty object, not
// null.
Json Reply(const Json& result = Json::object()) {
    return {{"result", result}};
}

// The services stand beside the result, not inside it. Call this after the membership is stored,
// or the chat service would come back without the new alliance's room.
Json WithServices(WampContext& context, std::uint64_t user, const Json& result) {
    Json reply = Reply(result);
    reply["services"] = {{"chat", ChatService(context, user)}};
    return reply;
}

// Players and chat.

Json PlayersRanking(WampContext& context) {
    // Ranks the player among the alliance's members, or alone when in no alliance, in which case
    // the ranking is empty and my_rank is 0.
    const std::uint64_t self = Self(context);
    SocialStore& store = Store(context);
    Json ranking = Json::object();
    int position = 0;
    std::vector<std::uint64_t> users;
    if (const auto membership = store.MembershipOf(self)) {
        for (const auto& member : store.Members(membership->first)) {
            users.push_back(member.user);
        }
    }
    // Covers the player without an alliance, whom the loop above did not add.
    if (std::ranges::find(users, self) == users.end()) {
        users.push_back(self);
    }
    // The highest level comes first and the lower id wins a tie, which gives the same order on
    // every call. A document without a level counts as 0.
    std::ranges::sort(users, [&](std::uint64_t a, std::uint64_t b) {
        const int levelA = Int(store.PlayerDocument(a), "level");
        const int levelB = Int(store.PlayerDocument(b), "level");
        return levelA != levelB ? levelA > levelB : a < b;
    });
    // The player's own entry is left out and uses up no number. With the order A, self, B, A gets
    // key 0, my_rank becomes 1 and B gets key 1, so my_rank is the place at which to insert "me".
    int index = 0;
    for (const std::uint64_t user : users) {
        if (user == self) {
            position = index;
            continue;
        }
        ranking[std::to_string(index++)] = store.PlayerDocument(user);
    }
    return Reply({{"ranking", std::move(ranking)}, {"me", store.PlayerDocument(self)}, {"my_rank", position}});
}

Json MemberInfo(WampContext& context) {
    // Called for its check of the sender alone; any player may look up any other.
    Self(context);
    const std::uint64_t player = UserIdOf(context.kwargs.value("player_id", Json("")));
    if (player == 0) {
        Invalid("No player named.");
    }
    return Reply(Store(context).PlayerDocument(player));
}

Json ReportUser(WampContext& context) {
    const std::uint64_t self = Self(context);
    SocialStore& store = Store(context);
    const std::uint64_t reported = UserIdOf(context.kwargs.value("reported_id", Json("")));
    if (reported == 0 || reported == self) {
        Invalid("No other player named.");
    }
    // Keeps whatever else the client sent about the incident, drops the sender's id, which
    // AddReport receives separately, and rewrites the reported id as plain text.
    Json report = context.kwargs;
    report.erase("user_id");
    report["reported_id"] = std::to_string(reported);
    report["ts"] = store.Now();
    store.AddReport(self, report);
    // The report just added counts already, so the third reporter triggers the ban. A player with
    // a ban in force is skipped, so further reports do not lengthen it.
    if (store.BanEnd(reported) == 0 && store.ReportersOf(reported, store.Now() - ReportWindow) >= ReportsForBan) {
        const std::int64_t until = store.Now() + BanLength;
        store.Ban(reported, until);
        context.router.Notify(reported, {{"type", Type::ChatBan}, {"ban_end_time", until}});
    }
    return Reply();
}

/// Only members write to their alliance's room, only text, and always as themselves.
std::optional<Json> AllianceChat(WampContext& context, const std::string& topic) {
    const std::uint64_t self = context.caller.userId;
    SocialStore& store = Store(context);
    // The topic must be the room of the caller's current alliance; being subscribed to a room does
    // not entitle anyone to write there.
    const auto membership = store.MembershipOf(self);
    if (!membership || Topic(membership->first) != topic) {
        Refuse("Only the alliance's members write to its chat.");
    }
    // A call without a type reads as 0 and is refused with the rest.
    if (Int(context.kwargs, "type") != Type::TextMessage || !context.kwargs.contains("message_info") ||
        !context.kwargs["message_info"].is_object()) {
        Refuse("Players write only text messages.");
    }
    // Uses an error code of its own, so that a ban can be told apart from a missing permission.
    if (store.BanEnd(self) != 0) {
        throw WampError("chat.error.banned", "The player may not chat yet.");
    }
    // The sender's id, time, alliance and role are overwritten with the server's values, whatever
    // the client put there. Other fields of the message stay as sent, and a uname is filled in
    // only if it is missing or not text.
    Json info = context.kwargs["message_info"];
    const auto alliance = store.Alliance(membership->first);
    info["uid"] = std::to_string(self);
    info["ts"] = store.Now();
    info["ally_id"] = membership->first;
    info["ally_name"] = alliance ? alliance->name : std::string();
    info["ally_avatar"] = alliance ? alliance->avatar : 0;
    info["ally_role"] = membership->second.role;
    if (!info.contains("uname") || !info["uname"].is_string()) {
        info["uname"] = store.NameOf(self);
    }
    if (!info.contains("msg") || !info["msg"].is_string()) {
        // Checked before anything is stored, so a message without text changes neither the profile
        // nor the history.
        Invalid("A message needs its text.");
    }
    // Name and level are taken from chat messages into the store; a message without a level counts
    // as level 1.
    store.RememberProfile(self, info["uname"], Int(info, "lvl", 1));
    // Built anew from the type and the message, so other arguments of the call don't get into the
    // event. It is stored here but not published here; the caller of this handler receives it as
    // the return value.
    const Json event = {{"type", Type::TextMessage}, {"message_info", info}};
    store.AddChatEvent(membership->first, event);
    return event;
}

// Accepts the client's acknowledgement and stores nothing; only the sender is checked.
Json NotificationReceived(WampContext& context) {
    Self(context);
    return Reply();
}

// Alliances.

Json AllianceInfo(WampContext& context) {
    const std::uint64_t self = Self(context);
    SocialStore& store = Store(context);
    // Any player may read any alliance's details, not just its members.
    const auto alliance = store.Alliance(Text(context.kwargs, "alliance_id"));
    if (!alliance) {
        Invalid("No such alliance.");
    }
    Json members = Json::array();
    for (const auto& member : store.Members(alliance->id)) {
        members.push_back(store.PlayerDocument(member.user));
    }
    Json candidates = Json::array();
    const auto membership = store.MembershipOf(self);
    // Only leaders and co-leaders of this very alliance see who asks to join. Others get an empty
    // list rather than an error.
    if (membership && membership->first == alliance->id && membership->second.role <= SocialStore::CoLeader) {
        for (const auto& [user, ts] : store.Candidates(alliance->id)) {
            Json candidate = store.PlayerDocument(user);
            candidate["alliance_join_request"] = {{"timestamp", std::to_string(ts)}};
            candidates.push_back(std::move(candidate));
        }
    }
    return Reply({{"alliance_info",
                   {{"name", alliance->name},
                    {"description", alliance->description},
                    {"welcome_message", alliance->welcome},
                    {"minLevel", alliance->requirement},
                    {"allianceType", alliance->type},
                    {"avatarId", alliance->avatar},
                    {"activityIndicator", 0},
                    {"newAlliance", store.Now() - alliance->created < 7 * 86400}}},
                  {"members", std::move(members)},
                  {"candidates", std::move(candidates)}});
}

Json AllianceRanking(WampContext& context) {
    const std::uint64_t self = Self(context);
    SocialStore& store = Store(context);
    auto alliances = store.Alliances();
    // The largest alliance comes first, and the stable sort keeps the store's order among equals:
    // sizes 5, 8, 5 become 8, the first 5, the second 5.
    std::ranges::stable_sort(alliances, [&](const auto& a, const auto& b) {
        return store.Members(a.id).size() > store.Members(b.id).size();
    });
    Json ranking = Json::object();
    Json result;
    const auto membership = store.MembershipOf(self);
    for (std::size_t i = 0; i < alliances.size(); ++i) {
        ranking[std::to_string(i)] = Summary(store, alliances[i]);
        // The rank counts from 0 and matches the key in the ranking. Players without an alliance
        // get no "me" entry at all.
        if (membership && alliances[i].id == membership->first) {
            result["me"] = Summary(store, alliances[i]);
            result["me"]["rank"] = static_cast<int>(i);
        }
    }
    result["ranking"] = std::move(ranking);
    result["monster_power"] = 0;
    return Reply(result);
}

Json AllianceSearch(WampContext& context) {
    Self(context);
    SocialStore& store = Store(context);
    // The unsigned char parameter matters, as tolower is undefined for negative values, which
    // bytes beyond ASCII would be in a signed char.
    const auto lower = [](std::string text) {
        std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    };
    const std::string filter = lower(Text(context.kwargs, "filter_name"));
    Json found = Json::array();
    for (const auto& alliance : store.Alliances()) {
        // Finds the filter anywhere in the name, regardless of case. An empty or missing filter
        // matches every alliance, so the search then lists them all.
        if (lower(alliance.name).find(filter) != std::string::npos) {
            found.push_back(Summary(store, alliance));
        }
    }
    return Reply({{"search", std::move(found)}, {"monster_power", 0}});
}

// Shared by creating and editing: a key that is absent leaves the record's value as it was, so an
// edit may send just what changes. A name sent as null turns into empty text, which CheckAlliance
// then rejects.
void ApplyProperties(const Json& properties, SocialStore::AllianceRecord& alliance) {
    if (properties.contains("name")) {
        alliance.name = Text(properties, "name");
    }
    if (properties.contains("description")) {
        alliance.description = Text(properties, "description");
    }
    if (properties.contains("welcome_message")) {
        alliance.welcome = Text(properties, "welcome_message");
    }
    // A negative requirement is raised to 0: -5 is stored as 0.
    alliance.requirement = std::max(0, Int(properties, "minimum_score", alliance.requirement));
    alliance.type = Int(properties, "type", alliance.type);
    alliance.avatar = Int(properties, "avatar", alliance.avatar);
}

// Run it on the finished record before storing. Of the three access types, JoinAlliance takes type
// 0 and RequestJoin type 1, and neither takes type 2.
void CheckAlliance(SocialStore& store, const SocialStore::AllianceRecord& alliance) {
    if (alliance.name.empty()) {
        Invalid("An alliance needs a name.");
    }
    if (alliance.type < 0 || alliance.type > 2) {
        Invalid("No such access type.");
    }
    // The alliance's own id goes along, so that an edit which keeps the name does not collide with
    // itself.
    if (store.NameTaken(alliance.name, alliance.id)) {
        Invalid("That name is taken.");
    }
}

Json CreateAlliance(WampContext& context) {
    const std::uint64_t self = Self(context);
    SocialStore& store = Store(context);
    if (store.MembershipOf(self)) {
        Refuse("The player is in an alliance already.");
    }
    SocialStore::AllianceRecord alliance;
    ApplyProperties(context.kwargs, alliance);
    CheckAlliance(store, alliance);
    const std::string id = store.CreateAlliance(alliance);
    // The founder must be a member before the reply is built, because WithServices looks the
    // membership up to subscribe the sessions and add the room.
    store.AddMember(id, self, SocialStore::Leader);
    return WithServices(context, self, {{"alliance_id", id}});
}

Json EditAlliance(WampContext& context) {
    const std::uint64_t self = Self(context);
    SocialStore& store = Store(context);
    const auto [id, member] = RequireManager(context, self);
    // Relies on a member's alliance having a record. LeaveAlliance keeps to that by deleting an
    // alliance only when its last member has gone.
    auto alliance = *store.Alliance(id);
    const Json properties = context.kwargs.value("properties", Json::object());
    ApplyProperties(properties, alliance);
    CheckAlliance(store, alliance);
    store.SaveAlliance(alliance);
    // Carries the properties as the client sent them and goes to the room without the session that
    // made the edit.
    Broadcast(context, id, {{"type", Type::Edited}, {"properties", properties}}, context.caller.sessionId);
    return Reply();
}

// The conditions common to joining and asking to join. The type must match exactly, so an open
// alliance takes no requests and one with requests can't be joined directly.
SocialStore::AllianceRecord RequireJoinable(WampContext& context, std::uint64_t self, int type) {
    SocialStore& store = Store(context);
    if (store.MembershipOf(self)) {
        Refuse("The player is in an alliance already.");
    }
    const auto alliance = store.Alliance(Text(context.kwargs, "alliance_id"));
    if (!alliance) {
        Invalid("No such alliance.");
    }
    if (alliance->type != type) {
        Refuse("The alliance does not take players that way.");
    }
    return *alliance;
}

Json JoinAlliance(WampContext& context) {
    const std::uint64_t self = Self(context);
    const auto alliance = RequireJoinable(context, self, 0);
    Store(context).AddMember(alliance.id, self, SocialStore::Soldier);
    // Comes before WithServices, which subscribes the newcomer's sessions. They read the line in
    // the history of the reply and don't receive it a second time as a live event.
    Announce(
        context, alliance.id,
        {{"type", Type::MateJoined}, {"user_name", Store(context).NameOf(self)}, {"user_id", std::to_string(self)}});
    return WithServices(context, self, Json::object());
}

Json RequestJoin(WampContext& context) {
    const std::uint64_t self = Self(context);
    const auto alliance = RequireJoinable(context, self, 1);
    // Asking again succeeds quietly, without a second line in the chat.
    if (Store(context).IsCandidate(alliance.id, self)) {
        return Reply();
    }
    Store(context).AddCandidate(alliance.id, self);
    Announce(
        context, alliance.id,
        {{"type", Type::JoinRequest}, {"user_id", std::to_string(self)}, {"message", Text(context.kwargs, "message")}});
    return Reply();
}

Json AcceptCandidate(WampContext& context) {
    const std::uint64_t self = Self(context);
    SocialStore& store = Store(context);
    const auto [id, member] = RequireManager(context, self);
    const std::uint64_t candidate = UserIdOf(context.kwargs.value("new_member_id", Json("")));
    if (!store.IsCandidate(id, candidate)) {
        Invalid("The player has not asked to join.");
    }
    // A request can outlive its purpose when the player joins elsewhere meanwhile. The stale entry
    // is removed before the call fails, so it does not turn up again.
    if (store.MembershipOf(candidate)) {
        store.RemoveCandidate(id, candidate);
        Invalid("The player has joined another alliance.");
    }
    const auto alliance = *store.Alliance(id);
    // Announced before the newcomer's sessions are subscribed; they get the line with the history
    // inside the notification below.
    Announce(context, id,
             {{"type", Type::MateAccepted},
              {"user_name", store.NameOf(self)},
              {"accepted_user_name", store.NameOf(candidate)},
              {"user_id", std::to_string(candidate)}});
    store.AddMember(id, candidate, SocialStore::Soldier);
    const auto joined = store.MembershipOf(candidate);
    // Needs the membership stored above: the member count includes the newcomer, join_ts is read
    // from the new record, and building the chat service subscribes the newcomer's sessions.
    context.router.Notify(candidate, {{"type", Type::MemberAccepted},
                                      {"alliance_id", id},
                                      {"alliance_name", alliance.name},
                                      {"alliance_symbol", alliance.avatar},
                                      {"total_members", static_cast<int>(store.Members(id).size())},
                                      {"join_ts", joined->second.joined},
                                      {"services", {{"chat", ChatService(context, candidate)}}}});
    return Reply();
}

Json DeclineCandidate(WampContext& context) {
    const std::uint64_t self = Self(context);
    const auto [id, member] = RequireManager(context, self);
    const std::uint64_t candidate = UserIdOf(context.kwargs.value("denied_user_id", Json("")));
    if (!Store(context).IsCandidate(id, candidate)) {
        Invalid("The player has not asked to join.");
    }
    // Neither the candidate nor the chat is told about the refusal.
    Store(context).RemoveCandidate(id, candidate);
    return Reply();
}

/// Someone whom the acting member outranks: a leader acts on anyone else, a co-leader on soldiers.
SocialStore::Member RequireSubordinate(WampContext& context, const std::string& alliance,
                                       const SocialStore::Member& actor, std::uint64_t target) {
    const auto membership = Store(context).MembershipOf(target);
    if (!membership || membership->first != alliance) {
        Invalid("The player is not a member of the alliance.");
    }
    // Equal ranks are refused too, so one co-leader can't act on another, and nobody reaches the
    // leader.
    if (target == actor.user || membership->second.role <= actor.role) {
        Refuse("A member acts only on members of a lower rank.");
    }
    return membership->second;
}

Json KickMember(WampContext& context) {
    const std::uint64_t self = Self(context);
    SocialStore& store = Store(context);
    const auto [id, member] = RequireManager(context, self);
    const std::uint64_t target = UserIdOf(context.kwargs.value("kicked_user_id", Json("")));
    RequireSubordinate(context, id, member, target);
    // Removal and unsubscribing come before the chat line, so the removed player's sessions don't
    // receive it. That player is told by the separate Kicked notification at the end.
    store.RemoveMember(target);
    Unsubscribe(context, target, id);
    WithdrawDonations(context, id, target);
    Announce(context, id,
             {{"type", Type::MateKicked},
              {"kicked_user_name", store.NameOf(target)},
              {"admin_user_name", store.NameOf(self)}});
    context.router.Notify(target, {{"type", Type::Kicked}, {"alliance_id", id}});
    return Reply();
}

// Works in both directions: a leader may also send a co-leader back to soldier. A co-leader may
// raise a soldier to co-leader at most.
Json PromoteMember(WampContext& context) {
    const std::uint64_t self = Self(context);
    SocialStore& store = Store(context);
    const auto [id, member] = RequireManager(context, self);
    const std::uint64_t target = UserIdOf(context.kwargs.value("promoted_user_id", Json("")));
    const int newRole = Int(context.kwargs, "new_role", -1);
    if (newRole < SocialStore::Leader || newRole > SocialStore::Soldier) {
        Invalid("No such rank.");
    }
    const auto old = RequireSubordinate(context, id, member, target);
    // A co-leader can neither touch the leader nor make anyone leader.
    if (member.role != SocialStore::Leader && newRole == SocialStore::Leader) {
        Refuse("Only the leader hands over the lead.");
    }
    // No change of rank means no notification and no line in the chat.
    if (newRole == old.role) {
        return Reply();
    }
    store.SetRole(target, newRole);
    // Handing over the lead swaps roles, so the alliance keeps a single leader: the target becomes
    // Leader and the caller CoLeader. The caller's step down is notified to the caller only; the
    // chat line tells of the target's change.
    if (newRole == SocialStore::Leader) {
        store.SetRole(self, SocialStore::CoLeader);
        context.router.Notify(self, {{"type", Type::Promoted}, {"new_role", SocialStore::CoLeader}});
    }
    context.router.Notify(target, {{"type", Type::Promoted}, {"new_role", newRole}});
    Announce(context, id,
             {{"type", Type::MatePromoted},
              {"user_name", store.NameOf(target)},
              {"old_role", old.role},
              {"new_role", newRole}});
    return Reply();
}

Json LeaveAlliance(WampContext& context) {
    const std::uint64_t self = Self(context);
    SocialStore& store = Store(context);
    const auto [id, member] = RequireMembership(context, self);
    store.RemoveMember(self);
    Unsubscribe(context, self, id);
    WithdrawDonations(context, id, self);
    // Read after the removal, so the list no longer holds the player who left. If it is empty the
    // alliance is deleted, and no farewell is written since nobody remains to read it.
    const auto rest = store.Members(id);
    if (rest.empty()) {
        store.DeleteAlliance(id);
        return Reply();
    }
    // The role comes from the record fetched before the removal. The successor learns of the new
    // rank by notification, while the chat only mentions who left.
    if (member.role == SocialStore::Leader) {
        // The highest-ranked member who joined first leads on; members come sorted so.
        store.SetRole(rest.front().user, SocialStore::Leader);
        context.router.Notify(rest.front().user, {{"type", Type::Promoted}, {"new_role", SocialStore::Leader}});
    }
    Announce(context, id, {{"type", Type::MateLeft}, {"user_name", store.NameOf(self)}});
    return Reply();
}

// The message inbox.

Json SendMessage(WampContext& context) {
    const std::uint64_t self = Self(context);
    SocialStore& store = Store(context);
    const std::string destination = Text(context.kwargs, "destination_type");
    const Json data = context.kwargs.value("destination_data", Json::object());
    const std::string payloadType = Text(context.kwargs, "payload_type");
    const Json payload = context.kwargs.value("payload_data", Json::object());
    if (payloadType.empty() || !payload.is_object()) {
        Invalid("A message needs its content.");
    }
    std::vector<std::uint64_t> recipients;
    // The origin says in whose name the message arrives: the sending player by default, or the
    // alliance when the message goes to all its members.
    std::string originType = "user";
    Json origin = store.PlayerDocument(self);
    if (destination == "user") {
        const std::uint64_t recipient =
            UserIdOf(data.contains("user_id") ? data["user_id"] : data.value("id", Json("")));
        if (recipient == 0) {
            Invalid("No recipient named.");
        }
        recipients.push_back(recipient);
    } else if (destination == "alliance") {
        const auto [id, member] = RequireMembership(context, self);
        originType = "alliance";
        origin = Summary(store, *store.Alliance(id));
        for (const auto& mate : store.Members(id)) {
            // The sender gets no copy. A lone member's message therefore reaches nobody and still
            // succeeds.
            if (mate.user != self) {
                recipients.push_back(mate.user);
            }
        }
    } else {
        Invalid("No such destination.");
    }
    for (const std::uint64_t recipient : recipients) {
        // Each recipient gets an inbox entry of their own, and the notification carries the
        // message that the store returned for it.
        const Json message = store.AddMessage(recipient, originType, origin, payloadType, payload);
        context.router.Notify(recipient, {{"type", Type::NewMessage}, {"msg", message}});
    }
    return Reply();
}

Json DeleteMessage(WampContext& context) {
    const std::uint64_t self = Self(context);
    // The caller's id goes along with the message id, which limits the deletion to the player's
    // own inbox.
    if (!Store(context).DeleteMessage(self, Text(context.kwargs, "msg_id"))) {
        Invalid("No such message.");
    }
    return Reply();
}

// Serves both the adding and the removing procedure, told apart by the flag. Without a list of
// properties it changes none but still fails for an unknown message.
Json ChangeProperties(WampContext& context, bool add) {
    const std::uint64_t self = Self(context);
    std::vector<std::string> properties;
    for (const Json& property : context.kwargs.value("properties", Json::array())) {
        properties.push_back(AsText(property));
    }
    if (!Store(context).ChangeProperties(self, Text(context.kwargs, "msg_id"), properties, add)) {
        Invalid("No such message.");
    }
    return Reply();
}

// Item donations, shared within an alliance.

Json DonationLogin(WampContext& context) {
    const std::uint64_t self = Self(context);
    const auto membership = Store(context).MembershipOf(self);
    // A player without an alliance is not refused here; the document is then requested for an
    // empty alliance id.
    return Reply({{"donations", Store(context).DonationsDocument(membership ? membership->first : std::string())}});
}

Json RequestDonation(WampContext& context) {
    const std::uint64_t self = Self(context);
    const auto [alliance, member] = RequireMembership(context, self);
    // The values are given by position, so their order has to follow the fields of
    // SocialStore::Donation.
    SocialStore::Donation donation{alliance,
                                   self,
                                   Text(context.kwargs, "donation_id"),
                                   Int(context.kwargs, "item_id"),
                                   Int(context.kwargs, "amount"),
                                   Text(context.kwargs, "type"),
                                   Store(context).Now(),
                                   context.kwargs.value("metadata", Json::object())};
    if (donation.id.empty() || donation.amount <= 0) {
        Invalid("A request needs an id and an amount.");
    }
    // The store reports a request that exists already by returning false. That ends the call
    // before the event goes out, so the mates don't see it twice.
    if (!Store(context).AddDonation(donation)) {
        Invalid("The request exists already.");
    }
    Broadcast(context, alliance,
              {{"type", Type::DonationRequest},
               {"user_id", Signed(self)},
               {"donation_id", donation.id},
               {"item_id", donation.item},
               {"amount", donation.amount},
               {"donation_type", donation.type},
               {"ts", donation.created},
               {"metadata", donation.metadata}},
              context.caller.sessionId);
    return Reply();
}

// A request is found by its requester and its id together. Collect and RemoveDonation pass the
// caller as requester, so they reach only the caller's own requests.
SocialStore::Donation RequireDonation(WampContext& context, std::uint64_t requester) {
    const auto donation = Store(context).FindDonation(requester, Text(context.kwargs, "donation_id"));
    if (!donation) {
        Invalid("No such request.");
    }
    return *donation;
}

Json Contribute(WampContext& context) {
    const std::uint64_t self = Self(context);
    SocialStore& store = Store(context);
    const auto [alliance, member] = RequireMembership(context, self);
    const std::uint64_t requester = UserIdOf(context.kwargs.value("requester_id", Json("")));
    const auto donation = RequireDonation(context, requester);
    const int amount = Int(context.kwargs, "amount");
    // The requester is named by the client, so the request's alliance is compared with the
    // caller's to keep gifts within one alliance.
    if (donation.alliance != alliance || requester == self) {
        Refuse("Players give only to their mates' requests.");
    }
    // Only what is still open can be given. With 10 asked for and 7 received, 3 is accepted and 4
    // is rejected.
    if (amount <= 0 || amount > donation.amount - store.Received(requester, donation.id)) {
        Invalid("The request does not take that amount.");
    }
    store.Contribute(requester, donation.id, self, amount);
    Broadcast(context, alliance,
              {{"type", Type::DonationContribute},
               {"user_id", Signed(self)},
               {"requester_id", Signed(requester)},
               {"donation_id", donation.id},
               {"amount", amount}},
              context.caller.sessionId);
    return Reply();
}

Json Collect(WampContext& context) {
    const std::uint64_t self = Self(context);
    SocialStore& store = Store(context);
    const auto donation = RequireDonation(context, self);
    const std::uint64_t contributor = UserIdOf(context.kwargs.value("contributor_id", Json("")));
    const int amount = Int(context.kwargs, "amount");
    // Counted per contributor: of 5 given with 2 collected, 3 remain. An amount of 0 passes, and a
    // missing amount reads as 0.
    const int outstanding =
        store.GivenBy(self, donation.id, contributor) - store.CollectedFrom(self, donation.id, contributor);
    if (amount < 0 || amount > outstanding) {
        Invalid("There is not so much to collect.");
    }
    store.Collect(self, donation.id, contributor, amount);
    return Reply();
}

Json RemoveDonation(WampContext& context) {
    const std::uint64_t self = Self(context);
    const auto donation = RequireDonation(context, self);
    Store(context).RemoveDonation(self, donation.id);
    // The alliance comes from the request itself, so no membership lookup is needed.
    Broadcast(context, donation.alliance,
              {{"type", Type::DonationRemove}, {"user_id", Signed(self)}, {"donation_id", donation.id}},
              context.caller.sessionId);
    return Reply();
}

} // namespace

// Binds procedure names, the chat topic and three services to the handlers above. The handlers
// hold no state of their own; each call brings the store and the router along in its context.
void InstallSocialProcedures(Router& router) {
    router.Register("players.ranking", PlayersRanking);
    router.Register("alliance.member.info", MemberInfo);
    router.Register("chat.report.user", ReportUser);
    router.Register("notification.received", NotificationReceived);
    // Registered for the prefix rather than for one room, so the handler gets the topic's name and
    // compares it with the caller's alliance.
    router.RegisterTopic(TopicPrefix, AllianceChat);

    router.Register("alliance.info", AllianceInfo);
    router.Register("alliance.ranking", AllianceRanking);
    router.Register("alliance.search", AllianceSearch);
    router.Register("alliance.create", CreateAlliance);
    router.Register("alliance.edit", EditAlliance);
    router.Register("alliance.join", JoinAlliance);
    router.Register("alliance.request.join", RequestJoin);
    router.Register("alliance.member.accept", AcceptCandidate);
    router.Register("alliance.member.decline", DeclineCandidate);
    router.Register("alliance.member.kickoff", KickMember);
    router.Register("alliance.member.promote", PromoteMember);
    router.Register("alliance.member.leave", LeaveAlliance);

    router.Register("messaging_system.send", SendMessage);
    router.Register("messaging_system.delete", DeleteMessage);
    // Two names share one handler and differ only in the flag.
    router.Register("messaging_system.add_properties", [](WampContext& c) { return ChangeProperties(c, true); });
    router.Register("messaging_system.remove_properties", [](WampContext& c) { return ChangeProperties(c, false); });

    router.Register("donation.login", DonationLogin);
    router.Register("donation.request", RequestDonation);
    router.Register("donation.contribute", Contribute);
    router.Register("donation.collect", Collect);
    router.Register("donation.remove", RemoveDonation);

    // The same document that WithServices adds to a reply, including its effect of subscribing the
    // player's sessions.
    router.RegisterService("chat", [](WampContext& c) { return ChatService(c, c.caller.userId); });
    router.RegisterService("message_system",
                           [](WampContext& c) { return Json{{"msgs", Store(c).Messages(c.caller.userId)}}; });
    // Answers players without an alliance too, in the same way as DonationLogin.
    router.RegisterService("donations", [](WampContext& c) {
        const auto membership = Store(c).MembershipOf(c.caller.userId);
        return Store(c).DonationsDocument(membership ? membership->first : std::string());
    });
}

} // namespace LocalServer
