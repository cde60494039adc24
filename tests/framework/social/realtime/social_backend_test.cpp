/*
 * Runs the social framework end to end against a local server, with two or more complete game
 * clients in one process. A Client wires login, websocket, connection manager and social managers
 * together; the fixture logs two of them in, connects them and offers helpers for founding,
 * joining and reconnecting. The tests act on one client and step the shared frame loop until the
 * effect shows on the other. Remote effects arrive while that loop is stepped, so a check of one
 * has to follow a wait.
 */
#include "../../realtime/realtime_kit.h"

#include "backend_support/backend_test.h"
#include "framework/backend/login/tessaro_login.h"
#include "framework/core/dependency/dependency_container.h"
#include "framework/data/attributes/attr.h"
#include "framework/data/storage/attr_storage.h"
#include "framework/device/hardware/empty_device_info.h"
#include "framework/device/locale/localization.h"
#include "framework/realtime/installer/connection_installer.h"
#include "framework/realtime/manager/connection_manager.h"
#include "framework/social/realtime/alliances/alliance_player_components.h"
#include "framework/social/realtime/alliances/alliances_manager.h"
#include "framework/social/realtime/chat/chat_manager.h"
#include "framework/social/realtime/chat/chat_room.h"
#include "framework/social/realtime/donations/donations_manager.h"
#include "framework/social/realtime/messaging/messaging_system_manager.h"
#include "framework/social/realtime/social_framework_installer.h"
#include "framework/social/realtime/social_manager.h"
#include "server/realtime/wamp_router.h"

#include <map>
#include <mutex>

namespace Testing {
namespace {

using namespace Tessaro::SocialFramework;
using Tessaro::Attributes::AttrDic;
using Tessaro::Base::Error;
using Velder::Make;
using Velder::Ref;

/// Keeps a player's identity in memory, so that two players can share one process.
class MemoryStorage final : public Velder::Object, public Tessaro::Attributes::IAttrStorage {
public:
    Ref<Tessaro::Attributes::Attr> Load(const std::string& key) override {
        // Asks before indexing, because operator[] on a map would insert a null entry for an
        // unknown key, and Has would then report it.
        return _entries.contains(key) ? _entries[key] : nullptr;
    }
    void Save(const std::string& key, const Ref<Tessaro::Attributes::Attr>& tree) override { _entries[key] = tree; }
    void Remove(const std::string& key) override { _entries.erase(key); }
    bool Has(const std::string& key) override { return _entries.contains(key); }

private:
    std::map<std::string, Ref<Tessaro::Attributes::Attr>> _entries;
};

// Reads the id from the login at the time of asking, since the player is built before the login
// has been started.
class NamedPlayer final : public IPlayerData {
public:
    NamedPlayer(Ref<Tessaro::Login::TessaroLogin> login, std::string name)
        : _login(std::move(login)), _name(std::move(name)) {}
    std::string Id() const override { return std::to_string(_login->UserId()); }
    std::string Name() const override { return _name; }
    int Level() const override { return 3; }

private:
    Ref<Tessaro::Login::TessaroLogin> _login;
    std::string _name;
};

/// One player's game: the login, the connection over a real websocket, and the social framework installed over it.
struct Client {
    // Builds the layers from the bottom up: login, socket, connection, then the container that
    // resolves the managers. Logging in and connecting are left to Start and Connect, in that
    // order, as Connect uses the user id the login brings.
    Client(Velder::Ref<Tessaro::Network::CurlHttpClient> http, const std::string& baseUrl, Transport transport,
           FrameLoop& loop, const std::string& name) {
        Tessaro::Login::TessaroLogin::LoginConfig config;
        config.BaseUrl = baseUrl;
        login = Make<Tessaro::Login::TessaroLogin>(http, config);
        login->SetStorage(storage);
        login->DeviceInfo = device;
        player = Make<NamedPlayer>(login, name);
        socket = MakeClient(transport, {Tessaro::Connection::ConnectionInstaller::DefaultEndpoint}, loop);
        Tessaro::Connection::ConnectionManagerConfig fast;
        fast.ReconnectInterval = 0.1f;
        connection = Make<Tessaro::Connection::ConnectionManager>(socket, fast);
        connection->SetScheduler(loop.scheduler);
        connection->SetLoginData(login);
        connection->SetDeviceInfo(device);
        connection->SetPlayerData(player);
        connection->SetLocalization(texts);
        // The numbered places are filled with names and ranks, and the tests compare finished
        // lines word for word, so a changed text here changes the expected lines too.
        texts->Set("socialFramework.ChatPlayerJoined", "{0} joined");
        texts->Set("socialFramework.ChatAcceptedPlayer", "{0} accepted {1}");
        texts->Set("socialFramework.ChatJoinRequest", "someone asks to join");
        texts->Set("socialFramework.ChatPlayerKicked", "{1} kicked {0}");
        texts->Set("socialFramework.ChatPlayerPromoted", "{0} rose from {1} to {2}");
        texts->Set("socialFramework.AlliancesSoldier", "soldier");
        texts->Set("socialFramework.AlliancesColead", "co-leader");

        // These bindings come before the installers run and the managers are resolved, since the
        // social framework is built on the connection, the login and the texts.
        container->Bind<Tessaro::Connection::IConnectionManager>().ToInstance(
            Ref<Tessaro::Connection::IConnectionManager>(connection));
        container->Bind<Tessaro::Login::ILoginData>().ToInstance(Ref<Tessaro::Login::ILoginData>(login));
        container->Bind<Tessaro::Locale::Localization>().ToInstance(texts);
        container->Install(Make<AllianceChatInstaller>());
        const auto installer = Make<SocialFrameworkInstaller>();
        // The application test reads this 5 back as MaxRequests.
        installer->Settings.MaxPendingJoinRequests = 5;
        container->Install(installer);
        installer->Initialize(*container);
        social = container->Resolve<SocialManager>();
        chat = container->Resolve<ChatManager>();
        alliances = container->Resolve<AlliancesManager>();
        inbox = container->Resolve<MessagingSystemManager>();
        donations = container->Resolve<DonationsManager>();
        // The cast gives the typed room, whose custom messages ChatLines reads.
        room = chat->AllianceRoom().As<ChatRoom<BaseChatMessage>>();
        // Collects actions from the start, so Saw can tell of an event that came while a test was
        // waiting for something else. The lambda holds this, so a Client must stay at its address;
        // the tests keep clients behind unique_ptr.
        alliances->AllianceEvent.Add(&owner,
                                     [this](AllianceAction action, const Ref<AttrDic>&) { actions.push_back(action); });
    }

    // Goes from the top layer down, so the managers are let go while the connection still exists,
    // and the connection before its socket.
    ~Client() {
        container->Dispose();
        connection->Dispose();
        socket->Dispose();
    }

    /// Logs in, hands the game's player over and connects, as the loading does.
    void Start() { login->Login(); }
    void Connect() {
        // Needs the user id, so the login must have finished. The local player is handed over
        // before connecting, so that it is in place when the first services arrive.
        social->SetLocalPlayerData(AttrDic::Of({{"id", std::to_string(login->UserId())}}), player);
        connection->Connect();
    }

    std::string Id() const { return std::to_string(login->UserId()); }
    Ref<AlliancePlayerBasic> Membership() const { return alliances->GetLocalBasicData(); }
    std::vector<std::string> ChatLines() const {
        std::vector<std::string> lines;
        for (const auto& message : room->CustomMessages().GetCustomMessages()) {
            // Type 99 entries are left out, so the line counts in the tests do not include them.
            if (message->Type != 99) {
                lines.push_back(message->Text);
            }
        }
        return lines;
    }
    // Tells whether the action came at some time so far, not that it was the latest; the list is
    // not cleared between steps.
    bool Saw(AllianceAction action) const { return std::ranges::find(actions, action) != actions.end(); }

    // Identifies this client as the listener. Declared first, it is destroyed last of the members.
    Velder::Object owner;
    Ref<MemoryStorage> storage = Make<MemoryStorage>();
    Ref<Tessaro::Hardware::EmptyDeviceInfo> device = Make<Tessaro::Hardware::EmptyDeviceInfo>();
    Ref<Tessaro::Locale::Localization> texts = Make<Tessaro::Locale::Localization>();
    Ref<Tessaro::Login::TessaroLogin> login;
    Ref<NamedPlayer> player;
    Ref<Tessaro::Connection::IWebSocketClient> socket;
    Ref<Tessaro::Connection::ConnectionManager> connection;
    Ref<Tessaro::Dependency::DependencyContainer> container = Make<Tessaro::Dependency::DependencyContainer>();
    Ref<SocialManager> social;
    Ref<ChatManager> chat;
    Ref<AlliancesManager> alliances;
    Ref<MessagingSystemManager> inbox;
    Ref<DonationsManager> donations;
    Ref<ChatRoom<BaseChatMessage>> room;
    std::vector<AllianceAction> actions;
};

class SocialBackendTest : public BackendTest, public testing::WithParamInterface<Transport> {
protected:
    // Both logins are started and settled before either client connects, because Connect builds
    // the local player's data from the user id.
    SocialBackendTest() {
        ana = std::make_unique<Client>(client, server.BaseUrl(), GetParam(), loop, "Ana");
        bo = std::make_unique<Client>(client, server.BaseUrl(), GetParam(), loop, "Bo");
        ana->Start();
        bo->Start();
        Settle();
        ana->Connect();
        bo->Connect();
        // ASSERT_TRUE returns from its function and cannot stand in a constructor, so a failed
        // connect is recorded here and the test body still runs.
        EXPECT_TRUE(Until([&] { return ana->connection->IsConnected() && bo->connection->IsConnected(); }));
    }

    bool Until(const std::function<bool()>& done) { return loop.StepUntil(done); }

    /// Ana founds "Embers" with the access type; the answer has come.
    void Found(int accessType) {
        const auto alliance = Make<Alliance>();
        alliance->Name = "Embers";
        alliance->AccessType = accessType;
        alliance->Avatar = 2;
        bool done = false;
        // An error leaves done false, so a refused request ends in a failed wait and not in a
        // silent pass.
        ana->alliances->CreateAlliance(alliance, {&owner, [&](const Error& e) { done = !e.HasError(); }});
        ASSERT_TRUE(Until([&] { return done; }));
    }

    // Returns the alliance when the search finds exactly one; no answer, no match or several give
    // null. It uses EXPECT_TRUE because ASSERT_TRUE needs a function that returns void.
    Ref<AllianceBasicData> Search(Client& who) {
        Ref<AlliancesSearchResult> found;
        const auto search = Make<AlliancesSearch>();
        search->Filter = "emb";
        who.alliances->LoadSearch(search,
                                  {&owner, [&](const Error&, const Ref<AlliancesSearchResult>& r) { found = r; }});
        EXPECT_TRUE(Until([&] { return static_cast<bool>(found); }));
        return found && found->Count() == 1 ? found->GetList()[0] : nullptr;
    }

    // Waits for the answer to the request, not for membership. With access type 0 Bo gets in
    // directly; with type 1 the answer leaves a pending application that Ana still has to accept.
    void Join(Client& who, const Ref<AllianceBasicData>& alliance) {
        bool done = false;
        who.alliances->JoinAlliance(alliance, {&owner, [&](const Error& e) { done = !e.HasError(); }},
                                    Make<JoinExtraData>("search"));
        ASSERT_TRUE(Until([&] { return done; }));
    }

    /// Both in "Embers", Ana leading, each with the alliance chat attached.
    void BothInAnAlliance() {
        Found(0);
        Join(*bo, Search(*bo));
        // The one line is the notice that Bo joined. Waiting for it keeps it from arriving later,
        // in the middle of a test that counts lines.
        ASSERT_TRUE(Until([&] { return ana->ChatLines().size() == 1; }));
    }

    // Takes the connection down on both layers and brings it up again under the same managers, so
    // a test can compare their state before and after.
    void Reconnect(Client& who) {
        who.connection->Disconnect();
        who.socket->Disconnect();
        // Without this wait, the later one for IsConnected could be met by the old connection.
        ASSERT_TRUE(Until([&] { return !who.connection->IsSocketConnected(); }));
        who.connection->Connect();
        ASSERT_TRUE(Until([&] { return who.connection->IsConnected(); }));
    }

    // Declared before the clients so that it outlives them: their sockets and connections were set
    // up with it and its scheduler.
    FrameLoop loop;
    std::unique_ptr<Client> ana;
    std::unique_ptr<Client> bo;
};

// Follows Bo from an application to an alliance of access type 1 through acceptance and promotion
// to the kick. A lower number is a higher rank: 0 is the founder, 1 the co-leader, and 2 is what a
// new member gets.
TEST_P(SocialBackendTest, CreateSearchApplyAcceptPromoteAndKickShowOnBothClients) {
    Found(1);
    EXPECT_EQ(ana->Membership()->Rank, 0);
    EXPECT_TRUE(ana->chat->IsSubscribedToChat(ana->chat->AllianceRoom()));
    const auto embers = Search(*bo);
    ASSERT_TRUE(embers);
    EXPECT_EQ(embers->Members, 1);

    Join(*bo, embers);
    EXPECT_TRUE(bo->alliances->GetLocalPrivateData()->HasRequest(embers->Id));
    EXPECT_EQ(bo->alliances->GetLocalPrivateData()->MaxRequests, 5);
    ASSERT_TRUE(Until([&] { return ana->Saw(AllianceAction::UserAppliedToPlayerAlliance); }));
    EXPECT_EQ(ana->ChatLines(), std::vector<std::string>{"someone asks to join"});

    ana->alliances->AcceptCandidate(bo->Id(), nullptr);
    // Ana made the call, so Bo learns of it through the connection. Membership and chat
    // subscription are awaited one by one, as the first does not prove the second.
    ASSERT_TRUE(Until([&] { return bo->Membership()->IsInAlliance(); }));
    EXPECT_EQ(bo->Membership()->Id, embers->Id);
    EXPECT_EQ(bo->Membership()->Rank, 2);
    EXPECT_TRUE(bo->Saw(AllianceAction::JoinPrivateAlliance));
    ASSERT_TRUE(Until([&] { return bo->chat->IsSubscribedToChat(bo->chat->AllianceRoom()); }));
    ASSERT_TRUE(Until([&] { return ana->ChatLines().size() == 2; }));
    EXPECT_EQ(ana->alliances->GetLocalPrivateData()->TotalMembers, 2);

    // A member's publication of a kick reaches nobody and changes nothing.
    bo->connection->Publish(bo->room->Id(), nullptr, AttrDic::Of({{"type", 2}}), nullptr);
    bo->connection->Publish(bo->room->Id(), nullptr,
                            AttrDic::Of({{"type", 103}, {"kicked_user_name", "Ana"}, {"admin_user_name", "Bo"}}),
                            nullptr);

    ana->alliances->PromoteMember(bo->Id(), 1, nullptr);
    ASSERT_TRUE(Until([&] { return bo->Membership()->Rank == 1; }));
    EXPECT_TRUE(bo->Saw(AllianceAction::PlayerChangedRank));
    ASSERT_TRUE(Until([&] { return ana->ChatLines().size() == 3; }));
    EXPECT_TRUE(ana->Membership()->IsInAlliance());
    // Index 2 follows the join request and the acceptance, so neither of Bo's publications left a
    // line in between. The template "{0} rose from {1} to {2}" is filled with "Player " and the
    // id, then with the texts for old rank 2 and new rank 1.
    EXPECT_EQ(ana->ChatLines()[2], "Player " + bo->Id() + " rose from soldier to co-leader");

    ana->alliances->KickMember(bo->Id(), nullptr);
    ASSERT_TRUE(Until([&] { return !bo->Membership()->IsInAlliance(); }));
    EXPECT_TRUE(bo->Saw(AllianceAction::KickedFromAlliance));
    EXPECT_FALSE(bo->chat->IsSubscribedToChat(bo->chat->AllianceRoom()));
    ASSERT_TRUE(Until([&] { return ana->ChatLines().size() == 4; }));
    EXPECT_EQ(ana->alliances->GetLocalPrivateData()->TotalMembers, 1);
    EXPECT_EQ(ana->Membership()->Rank, 0);
    // The streamed front() is evaluated just when the check fails, so an empty list is not read.
    EXPECT_TRUE(loop.failures.empty()) << loop.failures.front();
}

// Sends one line from Ana and follows it into both lists, then checks that Bo's report and chat
// history still hold after a new connection.
TEST_P(SocialBackendTest, ChatAppearsOnceOnEachClientAndReportsSurviveReconnecting) {
    BothInAnAlliance();
    const auto hello = Make<BaseChatMessage>();
    hello->Type = 100;
    hello->Text = "hello";
    ana->room->SendMessage(hello);
    // Set by the sending itself; the flag falls during the steps that follow.
    EXPECT_TRUE(hello->IsSending);
    ASSERT_TRUE(Until([&] { return !hello->IsSending && bo->ChatLines().size() == 2; }));
    // Gives a second copy time to arrive, so the exact list below would show a duplicate.
    loop.StepFor(0.3);
    EXPECT_EQ(ana->ChatLines(), (std::vector<std::string>{"Player " + bo->Id() + " joined", "hello"}));
    EXPECT_EQ(bo->ChatLines()[1], "hello");
    // The sender's name here is the one NamedPlayer gives, while the joined notice has "Player "
    // and the id.
    const auto received = bo->room->CustomMessages().GetCustomMessages().back();
    EXPECT_EQ(received->MessageData.PlayerId, ana->Id());
    EXPECT_EQ(received->MessageData.PlayerName, "Ana");

    bo->chat->ReportChatMessage(*received, nullptr);
    // Holds right after the call, before the loop has been stepped for an answer.
    EXPECT_FALSE(bo->chat->CanReportUser(ana->Id()));
    // Gives the report time to reach the server before the connection is dropped.
    loop.StepFor(0.3);
    Reconnect(*bo);
    EXPECT_FALSE(bo->chat->CanReportUser(ana->Id()));
    // The same two lines as before: the new connection does not add the history a second time.
    EXPECT_EQ(bo->ChatLines(), (std::vector<std::string>{"Player " + bo->Id() + " joined", "hello"}));
    // A single report brings no ban, and 0 stands for none.
    EXPECT_EQ(bo->chat->ChatBanEndTimestamp(), 0);
}

// Three reports from different players bring the ban: after Ana's and Cy's the end time is still
// 0, and Dee's sets it. Cy and Dee report without having joined the alliance.
TEST_P(SocialBackendTest, ABanFromReportsReachesThePlayerAtOnceAndAgainAfterReconnecting) {
    BothInAnAlliance();
    std::vector<std::unique_ptr<Client>> others;
    for (const char* name : {"Cy", "Dee"}) {
        others.push_back(std::make_unique<Client>(client, server.BaseUrl(), GetParam(), loop, name));
        others.back()->Start();
    }
    // The new logins must finish before Connect asks for their user ids.
    Settle();
    for (const auto& other : others) {
        other->Connect();
    }
    ASSERT_TRUE(Until([&] { return others[0]->connection->IsConnected() && others[1]->connection->IsConnected(); }));
    // Made by hand and not sent to the room; it carries just the reported player's id and the
    // text.
    BaseChatMessage rude;
    rude.MessageData.PlayerId = bo->Id();
    rude.Text = "rude";
    ana->chat->ReportChatMessage(rude, nullptr);
    others[0]->chat->ReportChatMessage(rude, nullptr);
    // Leaves time for a ban to show up if two reports were enough.
    loop.StepFor(0.3);
    EXPECT_EQ(bo->chat->ChatBanEndTimestamp(), 0);
    others[1]->chat->ReportChatMessage(rude, nullptr);
    ASSERT_TRUE(Until([&] { return bo->chat->ChatBanEndTimestamp() != 0; }));
    const std::int64_t ban = bo->chat->ChatBanEndTimestamp();

    Reconnect(*bo);
    // The same end time as before, so reconnecting neither lifts the ban nor starts it afresh.
    EXPECT_EQ(bo->chat->ChatBanEndTimestamp(), ban);
    std::vector<int> refused;
    bo->room->OnMessageRefused.Add(&owner, [&](int, const Error& e) { refused.push_back(e.Code); });
    bo->room->SendDebugMessage("still here");
    ASSERT_TRUE(Until([&] { return !refused.empty(); }));
    // The refused message stays in Bo's own list, still marked as sending.
    EXPECT_TRUE(bo->room->CustomMessages().GetCustomMessages().back()->IsSending);
    loop.StepFor(0.3);
    // Still just the joined notice: the refused message did not reach Ana.
    EXPECT_EQ(ana->ChatLines().size(), 1u);
}

// Sends a rank change while Bo is offline and expects it to be applied once Bo connects again. A
// handler registered on the server catches the acknowledgement.
TEST_P(SocialBackendTest, ARankChangeThatWaitedForThePlayerIsAppliedAndAcknowledgedOnItsWelcome) {
    BothInAnAlliance();
    // Guards the acknowledged list, which the registered handler fills and the test reads.
    std::mutex guard;
    std::vector<LocalServer::Json> acknowledged;
    server.Realtime().Register("notification.received", [&](LocalServer::WampContext& context) {
        const std::scoped_lock lock(guard);
        acknowledged.push_back(context.kwargs);
        return LocalServer::Json::object();
    });
    const std::uint64_t boId = bo->login->UserId();
    bo->connection->Disconnect();
    bo->socket->Disconnect();
    // The server must have dropped the session too. Otherwise the notification could go to the old
    // session instead of waiting for the next one.
    ASSERT_TRUE(Until([&] { return server.Realtime().SessionsOf(boId).empty(); }));
    server.Realtime().Notify(boId, {{"type", 109}, {"new_role", 1}, {"notification_id", "n7"}});

    bo->connection->Connect();
    // The lock is held just for the check, so the handler can take it between steps.
    ASSERT_TRUE(Until([&] {
        const std::scoped_lock lock(guard);
        return !acknowledged.empty();
    }));
    // Read without a further wait, because the change is in place by the time the acknowledgement
    // has arrived.
    EXPECT_EQ(bo->Membership()->Rank, 1);
    EXPECT_TRUE(bo->Saw(AllianceAction::PlayerAutoChangedRank));
    const std::scoped_lock lock(guard);
    // Exactly one, so the waiting notification was not acknowledged twice.
    ASSERT_EQ(acknowledged.size(), 1u);
    EXPECT_EQ(acknowledged[0].value("type", 0), 109);
    EXPECT_EQ(acknowledged[0].value("notification_id", ""), "n7");
    EXPECT_EQ(acknowledged[0].value("user_id", ""), bo->Id());
}

// Walks one item request through giving, collecting and removal, then one inbox message through
// sending, flagging and deletion. Bo reconnects after the main steps, and the state is read again
// to show that the new connection brings the same picture.
TEST_P(SocialBackendTest, DonationsAndTheInboxFollowBothClientsAndReconnectingGivesTheSameState) {
    BothInAnAlliance();
    ASSERT_TRUE(ana->donations->IsLoggedIn());
    Ref<ItemRequest> asked;
    ana->donations->RequestItem(4, 5, "gems", nullptr,
                                {&owner, [&](const Error&, const Ref<ItemRequest>& r) { asked = r; }});
    // The first half is Ana's own answer, the second shows that the notice has reached Bo as well;
    // ContributeItem below relies on both.
    ASSERT_TRUE(Until([&] { return asked && bo->donations->NumRequests() == 1; }));
    // The login gives unsigned ids, while the donation calls are given signed ones.
    const std::int64_t anaId = static_cast<std::int64_t>(ana->login->UserId());
    const std::int64_t boId = static_cast<std::int64_t>(bo->login->UserId());
    EXPECT_EQ(ana->donations->NumRequests(), 1);

    // The server tells the alliance before it answers the giver, so either may hear first.
    bo->donations->ContributeItem(anaId, asked->RequestUuid, 2, "gems", nullptr);
    // Bo's own copy of the request. Both copies are updated in place, so the wait below sees the
    // contribution of 2 on the same objects.
    const auto given = bo->donations->GetItemRequest(anaId, asked->RequestUuid);
    ASSERT_TRUE(given);
    ASSERT_TRUE(Until([&] { return asked->GetContributedBy(boId) == 2 && given->GetContributedBy(boId) == 2; }));
    // Starts as a placeholder, since success gives an empty message, which could not be told from
    // an answer that has not come.
    std::string collected = "none";
    ana->donations->CollectItem(boId, asked->RequestUuid, "gems", {&owner, [&](const Error& e) { collected = e.Msg; }});
    ASSERT_TRUE(Until([&] { return collected != "none"; }));
    EXPECT_EQ(collected, "");
    EXPECT_EQ(asked->GetCollectedBy(boId), 2);

    Reconnect(*bo);
    // Looked up anew, because the object held from before the reconnect need not be the one the
    // manager now uses.
    const auto again = bo->donations->GetItemRequest(anaId, asked->RequestUuid);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetContributedBy(boId), 2);
    EXPECT_EQ(again->GetCollectedBy(boId), 2);
    ana->donations->RemoveRequest(asked->RequestUuid, "gems", nullptr);
    ASSERT_TRUE(Until([&] { return bo->donations->NumRequests() == 0 && ana->donations->NumRequests() == 0; }));

    ana->inbox->SendMessage("user", AttrDic::Of({{"user_id", bo->Id()}}), Make<MessagePayloadPlainText>("Hi", "Come"),
                            nullptr);
    ASSERT_TRUE(Until([&] { return bo->inbox->GetMessages().size() == 1; }));
    const auto message = bo->inbox->GetMessages()[0];
    EXPECT_EQ(message->Payload<MessagePayloadPlainText>()->Text(), "Come");
    EXPECT_EQ(message->Origin<MessageOriginUser>()->Player->Uid(), ana->Id());
    // Set by an answer of either kind, error included; whether the property was kept is checked
    // after the reconnect.
    bool flagged = false;
    bo->inbox->AddMessageProperty("read", message,
                                  {&owner, [&](const Error&, const Ref<AttrDic>&) { flagged = true; }});
    ASSERT_TRUE(Until([&] { return flagged; }));
    Reconnect(*bo);
    ASSERT_EQ(bo->inbox->GetMessages().size(), 1u);
    EXPECT_TRUE(bo->inbox->GetMessages()[0]->HasProperty("read"));

    // Also set on an error, so the proof of deletion is the empty inbox, checked at once and again
    // after reconnecting.
    bool deleted = false;
    bo->inbox->DeleteMessage(bo->inbox->GetMessages()[0],
                             {&owner, [&](const Error&, const Ref<AttrDic>&) { deleted = true; }});
    ASSERT_TRUE(Until([&] { return deleted; }));
    EXPECT_TRUE(bo->inbox->GetMessages().empty());
    Reconnect(*bo);
    EXPECT_TRUE(bo->inbox->GetMessages().empty());
    EXPECT_TRUE(loop.failures.empty()) << loop.failures.front();
}

// Runs each test once per transport. The generated names must be unique and made of letters,
// digits or underscores, as GoogleTest builds the test names from them.
INSTANTIATE_TEST_SUITE_P(BothTransports, SocialBackendTest, testing::Values(Transport::Native, Transport::Managed),
                         [](const testing::TestParamInfo<Transport>& info) { return Name(info.param); });

} // namespace
} // namespace Testing
