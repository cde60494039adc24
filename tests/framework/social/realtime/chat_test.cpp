/*
 * Exercises the chat from the connection to the message list. A welcome carries topics, history,
 * bans and reports; the chat manager matches topics to registered rooms by type, and a room turns
 * its history and later events into messages, localizing the system ones. In the other direction a
 * sent message appears in the list at once and goes out as a publication, whose handler later
 * settles its state. The fixture notes the list's events with their indexes, so tests can tell a
 * reload from single additions and edits. The last tests use the message list alone, without room
 * or connection.
 */
#include "framework/core/time/time_utils.h"
#include "framework/social/realtime/alliances/alliance_player_components.h"
#include "framework/social/realtime/chat/chat_manager.h"
#include "framework/social/realtime/chat/chat_report.h"
#include "framework/social/realtime/chat/chat_room.h"
#include "framework/social/realtime/social_manager.h"

#include "scripted_connection.h"
#include "support/json.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace Tessaro::SocialFramework;
using SocialTests::ScriptedConnection;
using Tessaro::Attributes::AttrDic;
using Velder::Make;
using Velder::Ref;

namespace {

using Testing::Json;

// Builds a text message event. The text also forms the id, so "one" gets the id "m-one" and can be
// recognised later. Both arguments are pasted into the JSON unescaped and must not contain quotes
// or backslashes.
std::string TextEvent(const std::string& uid, const std::string& text) {
    return R"({"type": 100, "message_info": {"id": "m-)" + text + R"(", "uid": ")" + uid +
           R"(", "uname": "U", "ts": 5, "msg": ")" + text +
           R"(", "lvl": 3, "ally_name": "E", "ally_id": "a1", "ally_avatar": 2, "ally_role": 1}})";
}

// Sets up one registered room of type "alliance" with its texts, ranks and a loaded player, but
// without a subscription; a test gets that by calling Welcome.
struct ChatTest : testing::Test {
    ChatTest() {
        // This text closes a loaded history, so tests that load one find it as the last line.
        localization->Set("socialFramework.ChatWarning", "Be kind");
        localization->Set("socialFramework.ChatPlayerJoined", "{0} joined");
        // The placeholders are deliberately out of order: {0} is the kicked player and {1} the one
        // who kicked, which shows up if the arguments are swapped.
        localization->Set("socialFramework.ChatPlayerKicked", "{1} kicked {0}");
        localization->Set("socialFramework.ChatPlayerPromoted", "{0}: {1} to {2}");
        localization->Set("socialFramework.AlliancesSoldier", "Soldier");
        localization->Set("socialFramework.AlliancesColead", "Co-leader");
        room->SetLocalization(localization);
        room->SetRankManager(Make<DefaultRankManager>());
        room->SetChatManager(chat);
        chat->Register(Ref<IChatRoom>(room));
        social->SetLocalPlayerData(Json(R"({"id": "42"})"));
        room->CustomMessages().OnMessageAdded.Add(&listener,
                                                  [this](int i) { events.push_back("added " + std::to_string(i)); });
        room->CustomMessages().OnMessagesCleared.Add(&listener, [this] { events.push_back("cleared"); });
        room->CustomMessages().OnHistoryAdded.Add(&listener, [this] { events.push_back("history"); });
        room->CustomMessages().OnMessageEdited.Add(&listener,
                                                   [this](int i) { events.push_back("edited " + std::to_string(i)); });
    }

    // Delivers the chat services as a fresh welcome. The second argument is pasted right after the
    // topics inside the same object and so has to start with a comma: "[]" with a ban key gives an
    // object holding empty topics and the ban.
    void Welcome(const std::string& topics, const std::string& more = "") {
        connection->Services(Json(R"({"chat": {"topics": )" + topics + more + "}}"));
    }

    // Gives the visible lines in order, history, warning and system lines included.
    std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (const auto& message : room->CustomMessages().GetCustomMessages()) {
            texts.push_back(message->Text);
        }
        return texts;
    }

    Velder::Object listener;
    std::vector<std::string> events;
    Ref<ScriptedConnection> connection = Make<ScriptedConnection>();
    Ref<SocialManager> social = Make<SocialManager>();
    // Built from connection and social, so it has to be declared after them.
    Ref<ChatManager> chat = Make<ChatManager>(connection, social);
    Ref<ChatRoom<BaseChatMessage>> room = Make<ChatRoom<BaseChatMessage>>("alliance");
    Ref<Tessaro::Locale::Localization> localization = Make<Tessaro::Locale::Localization>();
};

} // namespace

// The guild topic has no registered room and is passed over, which leaves one subscription, 77.
TEST_F(ChatTest, AWelcomeAttachesTheRoomAndLoadsItsHistoryWithTheWarningLast) {
    Welcome(R"([{"type": "alliance", "subscription_id": 77, "id": "alliance.a1", "name": "Embers",
                 "topic_members": ["1", "2"],
                 "history": [)" +
            TextEvent("1", "one") + "," + TextEvent("2", "two") +
            R"(, {"type": 102, "user_name": "Bo", "ts": 9}]},
                {"type": "guild", "subscription_id": 78, "id": "guild.g"}])");

    EXPECT_TRUE(room->Subscribed());
    EXPECT_EQ(room->Id(), "alliance.a1");
    ASSERT_EQ(connection->AutoSubscribed.size(), 1u);
    EXPECT_EQ(connection->AutoSubscribed[0].first, "alliance");
    EXPECT_EQ(connection->AutoSubscribed[0].second.Id, 77);
    // The history holds two texts and one join event. The join becomes a localized line, and the
    // warning is put after everything loaded.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"one", "two", "Bo joined", "Be kind"}));
    // A history arrives as one replacement: there is a clear and a history event, but no "added"
    // for the single messages.
    EXPECT_EQ(events, (std::vector<std::string>{"cleared", "history"}));
    EXPECT_EQ(room->MemberCount(), 2);
    const auto first = room->CustomMessages().GetCustomMessage(0);
    EXPECT_EQ(first->MessageData.AllianceId, "a1");
    EXPECT_EQ(first->Uuid, "m-one");
    EXPECT_FALSE(first->IsWarning);
    // Index 2 is the join line. Lines made from system events are marked as warnings, unlike the
    // text a player wrote.
    EXPECT_TRUE(room->CustomMessages().GetCustomMessage(2)->IsWarning);

    // Losing the connection ends the subscription as well.
    connection->OnClosed().Raise();
    EXPECT_FALSE(room->Subscribed());
}

TEST_F(ChatTest, EventsReachTheirRoomAsLocalizedLinesAndBadOnesAddNothing) {
    Welcome(R"([{"type": "alliance", "subscription_id": 1, "id": "alliance.a1", "topic_members": ["b", "c"]}])");
    std::vector<std::string> members;
    room->OnMemberConnected.Add(&listener, [&](const std::string& id) { members.push_back("+" + id); });
    room->OnMemberDisconnected.Add(&listener, [&](const std::string& id) { members.push_back("-" + id); });
    // Takes the notification type from the JSON itself, so the number passed and the one in the
    // data cannot differ.
    const auto notify = [&](const std::string& json) {
        const auto dic = Json(json);
        connection->Notify(dic->GetValue("type")->ToInt(), dic, "alliance");
    };
    // Drops the events of the welcome, so indexes and events below belong to the notifications
    // alone.
    events.clear();

    notify(R"({"type": 103, "kicked_user_name": "Bo", "admin_user_name": "Al", "ts": 3})");
    // Roles 2 and 1 are turned into their localized names, giving "Cy: Soldier to Co-leader".
    notify(R"({"type": 106, "user_name": "Cy", "old_role": 2, "new_role": 1, "ts": 4})");
    // Equal roles are no change and give no line; neither does the new role 7 in the next event.
    notify(R"({"type": 106, "user_name": "Cy", "old_role": 2, "new_role": 2, "ts": 4})");
    notify(R"({"type": 106, "user_name": "Cy", "old_role": 2, "new_role": 7, "ts": 4})");
    // A text without ally_id is dropped, while the next one, with an empty ally_id, is kept. The
    // key has to be there, but a player outside an alliance can still write.
    notify(R"({"type": 100, "message_info": {"uid": "1", "uname": "U", "ts": 5, "msg": "no alliance id", "lvl": 3,
               "ally_name": "", "ally_avatar": 0, "ally_role": 0}})");
    notify(R"({"type": 100, "message_info": {"uid": "1", "uname": "U", "ts": 5, "msg": "empty id", "lvl": 3,
               "ally_name": "", "ally_id": "", "ally_avatar": 0, "ally_role": 0}})");
    notify(R"({"type": 105, "ts": 1})");
    // The event carries the full list of members. Going from b, c to a, b is reported as "+a" and
    // "-c", and b causes no event.
    notify(R"({"type": 308, "topic_members": ["a", "b"]})");

    EXPECT_EQ(Texts(), (std::vector<std::string>{"Al kicked Bo", "Cy: Soldier to Co-leader", "empty id"}));
    EXPECT_EQ(room->CustomMessages().GetCustomMessage(1)->MemberPromotionData.NewRank, 1);
    EXPECT_EQ(members, (std::vector<std::string>{"+a", "-c"}));
    EXPECT_EQ(room->MemberCount(), 2);
    // Three lines were added out of seven chat events, with indexes that run on from 0 because no
    // history or warning is in the list.
    EXPECT_EQ(events, (std::vector<std::string>{"added 0", "added 1", "added 2"}));
}

// Covers the events that depend on optional keys: some give no line when a key is missing, one
// gives a line anyway.
TEST_F(ChatTest, MembershipLinesCarryTheirPlayerAndAnEntryWithoutMembersEmptiesTheRoom) {
    localization->Set("socialFramework.ChatAcceptedPlayer", "{0} let {1} in");
    localization->Set("socialFramework.ChatPlayerLeft", "{0} left");
    localization->Set("socialFramework.ChatJoinRequest", "{0} asks to join");
    Welcome(R"([{"type": "alliance", "subscription_id": 1, "id": "alliance.a1", "topic_members": ["b", "c"]}])");
    const auto notify = [&](const std::string& json) {
        const auto dic = Json(json);
        connection->Notify(dic->GetValue("type")->ToInt(), dic, "alliance");
    };

    notify(R"({"type": 101, "user_name": "Al", "accepted_user_name": "Bo", "user_id": "7", "ts": 3})");
    // The same event without user_id gives no line, and neither does the leave event below without
    // user_name.
    notify(R"({"type": 101, "user_name": "Al", "accepted_user_name": "Bo", "ts": 3})");
    notify(R"({"type": 104, "user_name": "Bo", "ts": 4})");
    notify(R"({"type": 104, "ts": 4})");
    // A join request without user_name still becomes a line, with its placeholder left unfilled.
    // The player id is there, and that is what identifies the one asking.
    notify(R"({"type": 4, "user_id": "9", "ts": 6})");

    EXPECT_EQ(Texts(), (std::vector<std::string>{"Al let Bo in", "Bo left", "{0} asks to join"}));
    const auto& lines = room->CustomMessages().GetCustomMessages();
    EXPECT_EQ(lines[0]->RequestJoinData.PlayerId, "7");
    EXPECT_EQ(lines[2]->RequestJoinData.PlayerId, "9");
    // Naming std::tuple in the first entry fixes the element type, and the plain brace lists after
    // it convert to it.
    for (const auto& [index, type, ts] : {std::tuple{0, 101, 3}, {1, 104, 4}, {2, 4, 6}}) {
        EXPECT_TRUE(lines[index]->IsWarning) << index;
        EXPECT_EQ(lines[index]->Type, type);
        EXPECT_EQ(lines[index]->Timestamp, ts);
    }

    // The handlers are added after the first welcome, so the arrival of b and c is not in the
    // lists.
    std::vector<std::string> members;
    std::vector<int> counts;
    room->OnMemberDisconnected.Add(&listener, [&](const std::string& id) { members.push_back("-" + id); });
    room->OnMembersCountChanged.Add(&listener, [&](int count) { counts.push_back(count); });
    // A topic entry without topic_members means an empty room, not an unchanged one. Both members
    // are reported as gone, followed by a single count change to 0.
    Welcome(R"([{"type": "alliance", "subscription_id": 2, "id": "alliance.a1"}])");
    EXPECT_EQ(members, (std::vector<std::string>{"-b", "-c"}));
    EXPECT_EQ(counts, std::vector<int>{0});
    EXPECT_TRUE(room->Members().empty());
}

TEST_F(ChatTest, TheGameParsesUnknownTypesAndExtraInfoAndTheMessageKeysWinOverItsOwn) {
    Welcome(R"([{"type": "alliance", "subscription_id": 1, "id": "alliance.a1"}])");
    std::vector<std::string> extras;
    // Called for types the room does not know itself. Here it turns the item into a message, which
    // joins the list like any other.
    room->SetParseUnknownNotifications([](const Ref<AttrDic>& dic) {
        auto message = Make<BaseChatMessage>();
        message->Text = "gift " + dic->GetValue("item")->ToString();
        return std::vector<Ref<BaseChatMessage>>{message};
    });
    // Runs on a text message after its text is filled in, and gets the message_info dictionary,
    // where the extra key sits.
    room->SetParseExtraInfo([&](const Ref<BaseChatMessage>& message, const Ref<AttrDic>& dic) {
        extras.push_back(message->Text + ":" + dic->GetValue("mood")->ToString());
    });
    // Adds one key of its own and tries to replace the text, to see which of the two survives.
    room->SetSerializeExtraInfo([](const Ref<BaseChatMessage>&, const Ref<AttrDic>& dic) {
        dic->SetValue("mood", "glad");
        dic->SetValue("msg", "overwritten");
    });

    // These types make no chat line but are known to the room, so they must not reach the hook.
    // They carry an item on purpose: if one did get there, an extra "gift egg" would appear.
    for (const int ignored : {105, 109, 110, 307}) {
        connection->Notify(ignored, Json(R"({"item": "egg", "ts": 1})"), "alliance");
    }
    connection->Notify(111, Json(R"({"item": "egg"})"), "alliance");
    connection->Notify(100, Json(R"({"type": 100, "message_info": {"uid": "1", "uname": "U", "ts": 5, "msg": "hi",
                                     "lvl": 3, "ally_name": "", "ally_id": "", "ally_avatar": 0, "ally_role": 0,
                                     "mood": "calm"}})"),
                       "alliance");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"gift egg", "hi"}));
    // Just the text message went through the extra hook; the one the game made from type 111 did
    // not.
    EXPECT_EQ(extras, std::vector<std::string>{"hi:calm"});

    room->SendDebugMessage("hello");
    ASSERT_EQ(connection->Publications.size(), 1u);
    const auto info = connection->Publications[0].Kwargs->Get("message_info")->AsDic();
    EXPECT_EQ(info->GetValue("mood")->ToString(), "glad");
    // The message's own keys win: a hook can add to what is sent but cannot change the text.
    EXPECT_EQ(info->GetValue("msg")->ToString(), "hello");
}

TEST_F(ChatTest, FilteredTypesMakeNoMessagesAnywhere) {
    // Set before the welcome, because the history is filtered while it loads. With 99 and 100
    // filtered, even the closing warning is missing from the list.
    room->FilteredMessageTypes() = {99, 100};
    Welcome(R"([{"type": "alliance", "subscription_id": 1, "id": "t", "history": [)" + TextEvent("1", "x") + "]}]");
    EXPECT_TRUE(Texts().empty());
    room->SendDebugMessage("hello");
    // The filter holds for sending too: nothing is published.
    EXPECT_TRUE(connection->Publications.empty());
}

TEST_F(ChatTest, SendingShowsTheMessageAtOnceAndOnlyTheServersAcceptanceClearsSending) {
    Welcome(R"([{"type": "alliance", "subscription_id": 1, "id": "alliance.a1"}])");
    // The fixture registers no component factories, so the membership component is added by hand
    // to give the message an alliance id.
    social->LocalPlayer()->AddComponent(Make<AlliancePlayerBasic>());
    social->LocalPlayer()->GetComponent<AlliancePlayerBasic>()->Id = "a1";
    std::vector<int> refused;
    room->OnMessageRefused.Add(&listener, [&](int index, const Tessaro::Base::Error& e) { refused.push_back(e.Code); });

    room->SendDebugMessage("hello");
    room->SendDebugMessage("again");

    ASSERT_EQ(connection->Publications.size(), 2u);
    const auto& sent = connection->Publications[0];
    // Publications go to the room's topic id from the welcome, not to its type.
    EXPECT_EQ(sent.Topic, "alliance.a1");
    EXPECT_EQ(sent.Kwargs->GetValue("type")->ToInt(), 100);
    const auto info = sent.Kwargs->Get("message_info")->AsDic();
    EXPECT_EQ(info->GetValue("uid")->ToString(), "42");
    EXPECT_EQ(info->GetValue("uname")->ToString(), "Mira");
    EXPECT_EQ(info->GetValue("ally_id")->ToString(), "a1");
    // 36 characters is the length of a UUID written out, 32 hex digits and 4 hyphens.
    EXPECT_EQ(info->GetValue("id")->ToString().size(), 36u);
    const auto first = room->CustomMessages().GetCustomMessage(0);
    // The message is already listed while the server has yet to respond.
    EXPECT_TRUE(first->IsSending);

    // Playing the server's part: a handler call without error is the acceptance, and it clears the
    // flag on the message that is already in the list.
    sent.Handler(Tessaro::Base::Error(), std::nullopt);
    EXPECT_FALSE(first->IsSending);
    // A refusal leaves the message marked as sending and reports the code through
    // OnMessageRefused.
    connection->Publications[1].Handler(Tessaro::Base::Error(1001), std::nullopt);
    EXPECT_TRUE(room->CustomMessages().GetCustomMessage(1)->IsSending);
    EXPECT_EQ(refused, std::vector<int>{1001});
}

// Between sending and the acknowledgement a reload replaces the list, so index 0 now holds a
// different message. The acknowledgement has to follow the message it was sent for and not the
// index.
TEST_F(ChatTest, AnAcknowledgementAfterAHistoryReloadLeavesTheNewMessageAtItsIndexAlone) {
    Welcome(R"([{"type": "alliance", "subscription_id": 1, "id": "t"}])");
    room->SendDebugMessage("hello");
    Welcome(R"([{"type": "alliance", "subscription_id": 2, "id": "t", "history": [)" + TextEvent("1", "a") + "]}]");
    const auto other = room->CustomMessages().GetCustomMessage(0);
    // Set by hand, so that clearing the flag on the wrong message would be seen.
    other->IsSending = true;
    events.clear();
    connection->Publications[0].Handler(Tessaro::Base::Error(), std::nullopt);
    EXPECT_TRUE(other->IsSending);
    // The edit event is still raised for the old index, even though the message now standing there
    // was not changed.
    EXPECT_EQ(events, std::vector<std::string>{"edited 0"});
}

TEST_F(ChatTest, BansFollowTheServerAndReportsHoldTheirUserForTheCooldown) {
    std::vector<std::int64_t> bans;
    chat->OnChatBanReceived.Add(&listener, [&](std::int64_t end) { bans.push_back(end); });
    const std::int64_t now = Tessaro::Utils::TimeUtils::Timestamp();
    // One report lies 10 back and the other 86400. The default cooldown still holds user 7 and has
    // run out for user 8; user 9 was not reported at all.
    Welcome("[]", R"(, "banEndTimestamp": 500, "reports": [{"reported_id": "7", "ts": )" + std::to_string(now - 10) +
                      R"(, "message": {"id": "m", "text": "bad"}}, {"reported_id": "8", "ts": )" +
                      std::to_string(now - 86400) + "}]");
    EXPECT_EQ(chat->ChatBanEndTimestamp(), 500);
    EXPECT_FALSE(chat->CanReportUser("7"));
    EXPECT_TRUE(chat->CanReportUser("8"));
    EXPECT_TRUE(chat->CanReportUser("9"));

    // A ban is handled by the manager whatever topic it arrives on, so the topic here matches no
    // room.
    connection->Notify(307, Json(R"({"ban_end_time": 900})"), "anything");
    EXPECT_EQ(chat->ChatBanEndTimestamp(), 900);
    // Just the notification raised the event; the ban end of 500 from the welcome was taken over
    // silently.
    EXPECT_EQ(bans, std::vector<std::int64_t>{900});

    BaseChatMessage message;
    message.MessageData.PlayerId = "9";
    message.Uuid = "u";
    message.Text = "rude";
    chat->ReportChatMessage(message, AttrDic::Of({{"why", "spam"}}));
    const auto call = connection->TakeCall();
    EXPECT_EQ(call.Procedure, "chat.report.user");
    // user_id names the local player who reports, not the one reported.
    EXPECT_EQ(call.Kwargs->GetValue("user_id")->ToString(), "42");
    EXPECT_EQ(call.Kwargs->Get("message")->AsDic()->GetValue("text")->ToString(), "rude");
    // The hold starts with the report itself; the call has not been answered.
    EXPECT_FALSE(chat->CanReportUser("9"));

    // A welcome without a ban end lifts the ban instead of leaving the last one in force.
    Welcome("[]");
    EXPECT_EQ(chat->ChatBanEndTimestamp(), 0);
}

// A second welcome for the same topic subscribes again, and the newer subscription id, 2, is the
// one recorded last.
TEST_F(ChatTest, TheLatestSubscriptionHoldsAndClosingForgetsTheReportsUntilTheNextWelcome) {
    Welcome(R"([{"type": "alliance", "subscription_id": 1, "id": "alliance.a1"}])");
    Welcome(R"([{"type": "alliance", "subscription_id": 2, "id": "alliance.a1"}])");
    ASSERT_EQ(connection->AutoSubscribed.size(), 2u);
    EXPECT_EQ(connection->AutoSubscribed[1].second.Id, 2);
    EXPECT_TRUE(chat->IsAllianceChat(Ref<IChatRoom>(room)));

    BaseChatMessage message;
    message.MessageData.PlayerId = "9";
    // The extra data is optional and may be null.
    chat->ReportChatMessage(message, nullptr);
    EXPECT_FALSE(chat->CanReportUser("9"));
    // Closing empties the reports, so user 9 can be reported again until a welcome brings the
    // server's list.
    connection->OnClosed().Raise();
    EXPECT_TRUE(chat->CanReportUser("9"));
    EXPECT_TRUE(chat->Reports().empty());

    // With a cooldown of 5 a report from 10 ago has expired, while one from 2 ago still holds.
    chat->ReportUserCooldown = 5;
    const std::int64_t now = Tessaro::Utils::TimeUtils::Timestamp();
    Welcome("[]", R"(, "reports": [{"reported_id": "7", "ts": )" + std::to_string(now - 10) + "}, " +
                      R"({"reported_id": "8", "ts": )" + std::to_string(now - 2) + "}]");
    EXPECT_TRUE(chat->CanReportUser("7"));
    EXPECT_FALSE(chat->CanReportUser("8"));

    Welcome(R"([{"type": "alliance", "subscription_id": 3, "id": "alliance.a1"}])");
    // Marks the room as not subscribed, but the room goes on listening for events of its type, as
    // the line below shows.
    chat->DeleteSubscription(Ref<IChatRoom>(room));
    EXPECT_FALSE(room->Subscribed());
    connection->Notify(102, Json(R"({"type": 102, "user_name": "Bo", "ts": 9})"), "alliance");
    EXPECT_EQ(Texts().back(), "Bo joined") << "events on a forgotten subscription still reach the room";
}

// Compares the keys by walking the dictionary, so their order is checked too, and then feeds the
// written form straight to Parse to see that nothing is lost.
TEST_F(ChatTest, AReportWritesItsKeysInOrderAndReadsThemBack) {
    BaseChatMessage message;
    message.MessageData.PlayerId = "9";
    message.Uuid = "m-1";
    message.Text = "rude";
    const ChatReport report(message, AttrDic::Of({{"why", "spam"}}));
    EXPECT_EQ(report.Ts(), Tessaro::Utils::TimeUtils::Timestamp());

    const Ref<AttrDic> data = report.Serialize();
    std::vector<std::string> keys;
    for (const auto& [key, node] : data) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"reported_id", "ts", "extra_data", "message"}));

    const Ref<ChatReport> back = ChatReport::Parse(data);
    EXPECT_EQ(back->ReportedUid(), "9");
    EXPECT_EQ(back->Ts(), report.Ts());
    EXPECT_EQ(back->MessageId(), "m-1");
    EXPECT_EQ(back->MessageText(), "rude");
    EXPECT_EQ(back->ExtraData()->GetValue("why")->ToString(), "spam");
    EXPECT_EQ(back->ToString(), "[ChatReport: ReportedUid=9, Ts=" + std::to_string(report.Ts()) +
                                    ", MessageId=m-1, MessageText=rude, ExtraData=" + report.ExtraData()->ToString() +
                                    "]");
}

// The connection outlives the manager's use of it and keeps raising events. Ban end, subscriptions
// and list events would each show a handler that was left attached.
TEST_F(ChatTest, ADisposedManagerLetsGoOfItsRoomsAndNoLongerHearsTheConnection) {
    chat->Dispose();
    EXPECT_TRUE(chat->GetRooms().empty());
    EXPECT_FALSE(chat->AllianceRoom());
    Welcome(R"([{"type": "alliance", "subscription_id": 1, "id": "alliance.a1", "history": []}])",
            R"(, "banEndTimestamp": 500)");
    connection->Notify(307, Json(R"({"ban_end_time": 900})"), "alliance");
    EXPECT_EQ(chat->ChatBanEndTimestamp(), 0);
    EXPECT_TRUE(connection->AutoSubscribed.empty());
    EXPECT_TRUE(events.empty());
}

TEST_F(ChatTest, OneRoomPerTypeAndUnregisteringTheAllianceTypeForgetsTheAllianceRoom) {
    EXPECT_EQ(chat->AllianceRoom(), Ref<IChatRoom>(room));
    // Registering the same room twice is accepted; it takes a different room of the same type to
    // cause the exception below.
    chat->Register(Ref<IChatRoom>(room));
    EXPECT_THROW(chat->Register(Make<ChatRoom<BaseChatMessage>>("alliance")), Velder::InvalidOperationException);
    chat->Unregister("alliance");
    EXPECT_FALSE(chat->AllianceRoom());
}

TEST(ChatMessageListTest, LooksOutsideTheListGiveNothingAndForeignMessagesAreRefused) {
    // Another kind of message, valid through the interface but not one that the typed list can
    // hold.
    struct Other final : IChatMessage {};
    ChatMessageList<BaseChatMessage> list;
    int edits = 0;
    Velder::Object listener;
    list.OnMessageEdited.Add(&listener, [&](int) { ++edits; });
    list.Add(Make<BaseChatMessage>());
    // With one message, the indexes just before and just after the list give an empty reference,
    // not an exception.
    EXPECT_FALSE(list.GetMessage(-1));
    EXPECT_FALSE(list.GetMessage(1));
    // An edit outside the list does nothing and raises no event. Wrapping the lambda spells out
    // the typed callback signature.
    list.Edit(1, std::function<void(const Ref<BaseChatMessage>&)>([](const Ref<BaseChatMessage>&) {}));
    EXPECT_EQ(edits, 0);
    EXPECT_EQ(list.GetMessagesInRange(0, 1).size(), 1u);
    // Read as start and count, this begins right behind the last message and asks for none, which
    // is allowed. Reaching beyond the end or starting below 0 throws.
    EXPECT_TRUE(list.GetCustomMessagesInRange(1, 0).empty());
    EXPECT_THROW(list.GetMessagesInRange(0, 2), Velder::OutOfRangeException);
    EXPECT_THROW(list.GetCustomMessagesInRange(-1, 1), Velder::OutOfRangeException);
    // Caught by hand because the message text is checked along with the type; FAIL covers the case
    // where nothing is thrown.
    try {
        list.Add(Ref<IChatMessage>(Make<Other>()));
        FAIL();
    } catch (const Velder::InvalidCastException& e) {
        EXPECT_STREQ(e.what(), "Incompatible message type");
    }
}

TEST(ChatMessageListTest, TheListThroughItsInterfaceReplacesVisitsAndEditsInOrder) {
    struct Other final : IChatMessage {};
    ChatMessageList<BaseChatMessage> typed;
    // Both names refer to one object, so what is done through the interface can be checked through
    // the typed list.
    IMessageList& list = typed;
    std::vector<std::string> events;
    Velder::Object listener;
    list.OnMessagesCleared.Add(&listener, [&] { events.push_back("cleared"); });
    list.OnHistoryAdded.Add(&listener, [&] { events.push_back("history"); });
    list.OnMessageEdited.Add(&listener, [&](int i) { events.push_back("edited " + std::to_string(i)); });
    const auto message = [](const std::string& text) {
        auto made = Make<BaseChatMessage>();
        made->Text = text;
        return Ref<IChatMessage>(made);
    };
    EXPECT_FALSE(typed.HasMessages());

    list.SetHistory({message("a"), message("b")});
    // One foreign message makes the list refuse the whole history without an exception. No event
    // is raised, and "a" and "b" are still there below, so a refused history must not clear
    // anything first.
    list.SetHistory({message("c"), Ref<IChatMessage>(Make<Other>())});
    EXPECT_EQ(events, (std::vector<std::string>{"cleared", "history"})) << "a foreign message spoils the history";
    EXPECT_TRUE(typed.HasMessages());

    std::string visited;
    // Visits the messages with their index in list order.
    list.ProcessMessages([&](int i, const Ref<IChatMessage>& m) { visited += std::to_string(i) + m->Text; });
    EXPECT_EQ(visited, "0a1b");
    ASSERT_EQ(list.GetMessages().size(), 2u);
    EXPECT_EQ(list.GetMessages()[1]->Text, "b");

    // The edit changes the message in place, so the typed view shows the new text, and the event
    // names the index.
    list.Edit(1, [](const Ref<IChatMessage>& m) { m->Text = "B"; });
    EXPECT_EQ(typed.GetCustomMessage(1)->Text, "B");
    EXPECT_EQ(events.back(), "edited 1");
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(events.back(), "cleared");
}
