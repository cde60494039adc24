/*
 * Checks the WAMP session against a scripted socket, comparing the exact text of the frames it
 * sends and feeding it the router's answers by hand. Frames are JSON lists whose first element is
 * the message code, and requests are matched to their answers by a request id. Each test makes its
 * requests, passes in replies, and compares the strings its callbacks left behind. Nothing runs in
 * the background: a callback, or an exception from a bad frame, has happened by the time Receive
 * returns.
 */
#include "scripted_socket.h"

#include "engine/core/exception.h"
#include "framework/data/attributes/attr.h"
#include "framework/realtime/wamp/wamp_connection.h"

#include <gtest/gtest.h>

namespace Testing {
namespace {

using Tessaro::Base::Error;
using Velder::Make;
using Velder::Ref;
namespace WAMP = Tessaro::WAMP;

// Holds a fresh session on its own scripted socket for each test. The owner is the object that the
// callbacks are tied to, and outcomes collects what they report.
class WampSessionTest : public testing::Test {
protected:
    /// Joins as the router welcomes session 9.
    void Join() {
        // Sends the HELLO that the WELCOME below answers. A WELCOME is heard only while a join is
        // waiting, so the two cannot change places.
        session->Join("", nullptr, {});
        socket->Receive(R"([2,9,{}])");
        ASSERT_TRUE(session->HasActiveSession());
    }

    // Writes an outcome as code, space and message, then " args" and " kwargs" for those that are
    // not null. Code 42 with no message but with arguments gives "42  args", with two spaces.
    WAMP::HandlerCall NoteCall() {
        return {&owner, [this](const Error& error, const WAMP::ArgsRef& args, const WAMP::KwargsRef& kwargs) {
                    outcomes.push_back(std::to_string(error.Code) + " " + error.Msg + (args ? " args" : "") +
                                       (kwargs ? " kwargs" : ""));
                }};
    }

    // Needs a joined session, since CreateCall gives null without one.
    Ref<WAMP::CallRequest> Call(const std::string& procedure) {
        const Ref<WAMP::CallRequest> request = session->CreateCall(procedure, nullptr, nullptr, NoteCall());
        session->SendCall(request);
        return request;
    }

    Velder::Object owner;
    Ref<ScriptedSocket> socket = Make<ScriptedSocket>();
    Ref<WAMP::WAMPConnection> session = Make<WAMP::WAMPConnection>(socket);
    std::vector<std::string> outcomes;
};

TEST_F(WampSessionTest, MalformedSessionMessagesFailWhileMalformedRoleMessagesAreIgnored) {
    // Each row is a frame and the beginning of the error it must cause; an empty text means the
    // frame is passed over silently. All rows go to one session that has never joined, which is
    // why the GOODBYE row fails and the well-formed WELCOME in the last row does nothing.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{}", "Invalid WAMP message structure. It should be a AttrList."},
        {"", "Invalid WAMP message structure. It should be a AttrList."},
        {"[2,1,{}] [3]", "Invalid WAMP message structure. It should be a AttrList."},
        {"[]", "Missing message type field in message: "},
        {"[[1],2]", "Missing message type field in message: "},
        {"[1]", "Received invalid WAMP message code: 1"},
        {"[49]", "Received invalid WAMP message code: 49"},
        {"[70]", "Received invalid WAMP message code: 70"},
        {"[2,1]", "Invalid WELCOME message structure - length must be 3"},
        {"[2,[1],{}]", "Invalid WELCOME message structure - Session must be an integer"},
        {"[2,1,[]]", "Invalid WELCOME message structure - Details must be a dictionary"},
        {"[3,{}]", "Invalid ABORT message structure - length must be 3"},
        {"[3,{},[]]", "Invalid ABORT message structure - Reason must be an string"},
        {R"([6,{},"bye"])", "Invalid GOODBYE received when no session was established"},
        {"[8,48,0,{}]", "Invalid ERROR message structure - length must be 5, 6 or 7"},
        {R"([8,48,0,{},"e",{}])", "Invalid ERROR message structure - Arguments must be a list"},
        {R"([8,48,0,{},"e",[],[]])", "Invalid ERROR message structure - ArgumentsKw must be a dictionary"},
        {R"([8,[48],0,{},"e"])", "Invalid ERROR message structure - REQUEST.Type must be an integer"},
        {R"([8,48,{},{},"e"])", "Invalid ERROR message structure - REQUEST.Request must be an integer"},
        {R"([8,66,0,{},"e"])", "CALLEE role not implemented"},
        {R"([8,33,0,{},"e"])", "Invalid ERROR message - ERROR.Type must one of"},
        {"[50,0,{}]", ""},
        {"[17,0]", ""},
        {"[36,1,1,{},[],{},{}]", ""},
        {"[2,1,{}]", ""},
    };
    for (const auto& [frame, failure] : cases) {
        // If a frame that should fail goes through, the check after Receive reports it, because
        // its expected text is not empty.
        try {
            socket->Receive(frame);
            EXPECT_EQ(failure, "") << frame;
        } catch (const std::exception& error) {
            const std::string text = error.what();
            EXPECT_FALSE(failure.empty()) << frame << " gave " << text;
            // A position of 0 means the error starts with the expected text; whatever follows it
            // is not compared.
            EXPECT_EQ(text.find(failure), 0U) << frame << " gave " << text;
        }
    }
    EXPECT_FALSE(session->HasActiveSession()) << "a WELCOME without a join is ignored";
    // Code 0 has an exception type of its own to check, and for the frame that is cut short any
    // standard exception will do.
    EXPECT_THROW(socket->Receive("[0]"), Velder::OutOfRangeException);
    EXPECT_THROW(socket->Receive("[1,"), std::exception);
}

TEST_F(WampSessionTest, CallsCarryIdsFromZeroAndErrorsTheirDetailCodeOrTheCallErrorCode) {
    Join();
    // The HELLO is the first frame sent, so the calls below start at index 1 while their ids start
    // at 0.
    EXPECT_EQ(socket->sent.front(), R"([1,"",{"roles":{"publisher":{},"caller":{},"subscriber":{}}}])");
    Call("players.ranking");
    Call("other");
    Call("third");
    // Missing arguments are still written as an empty list, while missing keyword arguments leave
    // no element behind.
    EXPECT_EQ(socket->sent[1], R"([48,0,{},"players.ranking",[]])");
    EXPECT_EQ(socket->sent[2], R"([48,1,{},"other",[]])");

    // A code of 0 in the details would read as success, so the call's own error code 1005 takes
    // its place, with the message kept. The 42 in the next frame is passed on as it is.
    socket->Receive(R"([8,48,0,{"code":0,"message":"slow down"},"app.error"])");
    socket->Receive(R"([8,48,1,{"code":42},"app.error",[1]])");
    // The fourth element must be a list, so this RESULT is dropped and call 2 goes on waiting. The
    // shorter RESULT further down can therefore still answer it.
    socket->Receive(R"([50,2,{},{}])");
    EXPECT_EQ(outcomes, (std::vector<std::string>{"1005 slow down", "42  args"}));
    socket->Receive(R"([50,2,{}])");
    EXPECT_EQ(outcomes.back(), "0 ") << "a RESULT with no arguments is a success with none";
    // The answered call is no longer pending, so a second RESULT with its id finds nobody to tell.
    socket->Receive(R"([50,2,{}])");
    EXPECT_EQ(outcomes.size(), 3U) << "a call is answered once";
}

TEST_F(WampSessionTest, ADropFailsEveryPendingRequestOnceButKeepsTheSessionAndItsSubscriptions) {
    Join();
    std::vector<std::string> events;
    // Ties a handler to subscription id 5 without asking the router, so it uses up no request id.
    session->AutoSubscribe(WAMP::Subscription(5, "notifications"),
                           {&owner, [&](const WAMP::ArgsRef& args, const WAMP::KwargsRef& kwargs) {
                                events.push_back(std::string(args ? "args" : "none") + (kwargs ? " kwargs" : ""));
                            }});
    Call("a");
    Call("b");
    session->SendSubscribe(session->CreateSubscribe("room", {}, {&owner, [&](const Error& error, const auto&) {
                                                                     outcomes.push_back(std::to_string(error.Code));
                                                                 }}));
    // Three requests are waiting here, two calls and a subscription. The calls are failed before
    // the subscription, and each is told once.
    socket->Drop();
    EXPECT_EQ(outcomes, (std::vector<std::string>{"1009 Connection reset", "1009 Connection reset", "1009"}));
    EXPECT_TRUE(session->HasActiveSession());

    socket->Open();
    // No new Join is needed, because the session outlived the drop.
    Call("c");
    EXPECT_EQ(socket->sent.back(), R"([48,0,{},"c",[]])") << "ids start again after a reset";
    // Elements missing from an EVENT arrive as null, hence "none". The empty list in the next
    // frame is there, though empty, and so counts as "args".
    socket->Receive(R"([36,5,1,{}])");
    socket->Receive(R"([36,5,2,{},[],{"type":4}])");
    EXPECT_EQ(events, (std::vector<std::string>{"none", "args kwargs"}));

    // The request is only created here and not sent, yet the handler is already gone when the next
    // event comes.
    session->CreateUnsubscribe(WAMP::Subscription(5, "notifications"), {});
    socket->Receive(R"([36,5,3,{}])");
    EXPECT_EQ(events.size(), 2U) << "unsubscribing stops the events at once";
}

TEST_F(WampSessionTest, PublicationsAndSubscriptionsKeepTheirLayoutAndTheirAnswersCarryTheTopic) {
    using Tessaro::Attributes::AttrDic;
    using Tessaro::Attributes::AttrList;
    // Without a session nothing is built, and each role says so in its own words.
    const auto note = [&](const Error& error) { outcomes.push_back(std::to_string(error.Code) + " " + error.Msg); };
    // Every one of these gives null and runs its callback before returning, with code 1001. Calls
    // and publications leave the message empty; the two subscription requests say "No current
    // session".
    EXPECT_FALSE(session->CreateCall("p", nullptr, nullptr, NoteCall()));
    EXPECT_FALSE(session->CreatePublish("t", nullptr, nullptr, true, {&owner, [&](const Error& e, auto) { note(e); }}));
    EXPECT_FALSE(session->CreateSubscribe("t", {}, {&owner, [&](const Error& e, const auto&) { note(e); }}));
    EXPECT_FALSE(session->CreateUnsubscribe(WAMP::Subscription(1, "t"), {&owner, [&](const Error& e) { note(e); }}));
    EXPECT_EQ(outcomes,
              (std::vector<std::string>{"1001 ", "1001 ", "1001 No current session", "1001 No current session"}));
    // Later checks look at the last outcome, so the refusals above are cleared away.
    outcomes.clear();

    Join();
    std::vector<std::string> answers;
    // Reads the publication on errors as well, so a refusal from the router has to carry one too.
    const WAMP::OnPublished notePublished{&owner, [&](const Error& error, const auto& publication) {
                                              answers.push_back(std::to_string(error.Code) + " " +
                                                                std::to_string(publication->Id) + " " +
                                                                publication->Topic);
                                          }};
    // The requests share one counter: the publications take ids 0 to 2 and the call takes 3. With
    // the HELLO at index 0, the call is found at index 4.
    session->SendPublish(session->CreatePublish("chat", AttrList::Of({"hi"}), nullptr, false, {}));
    session->SendPublish(session->CreatePublish("chat", nullptr, Velder::Make<AttrDic>(), true, notePublished));
    session->SendPublish(session->CreatePublish("news", nullptr, nullptr, true, notePublished));
    session->SendCall(session->CreateCall("p", nullptr, AttrDic::Of({{"k", 1}}), NoteCall()));
    EXPECT_EQ(socket->sent[1], R"([16,0,{},"chat",["hi"]])");
    // Asking for an answer adds the acknowledge option. The missing arguments become an empty
    // list, which keeps the keyword arguments in their place as the sixth element.
    EXPECT_EQ(socket->sent[2], R"([16,1,{"acknowledge":true},"chat",[],{}])");
    EXPECT_EQ(socket->sent[4], R"([48,3,{},"p",[],{"k":1}])");
    // Request 1 is waiting, but this frame has four elements instead of three. The next one has
    // the right length and names request 9, which was never made.
    socket->Receive(R"([17,1,77,5])");
    socket->Receive(R"([17,9,77])");
    EXPECT_TRUE(answers.empty()) << "a PUBLISHED of another length or for no request is ignored";
    // The frame holds only the request id and the publication id 77. The topic "chat" comes from
    // the request that was kept.
    socket->Receive(R"([17,1,77])");
    // There is no publication id in an error, so the Id that is reported is the request's own 2.
    socket->Receive(R"([8,16,2,{},"denied"])");
    EXPECT_EQ(answers, (std::vector<std::string>{"0 77 chat", "1006 2 news"})) << "an error names the request";

    std::vector<std::string> events;
    // The name is captured by copy, because the handler is called long after the parameter is
    // gone.
    const auto eventsAs = [&](const std::string& name) -> WAMP::HandlerSubscription {
        return {&owner, [&events, name](const WAMP::ArgsRef&, const WAMP::KwargsRef&) { events.push_back(name); }};
    };
    // The id 5 already has its handler when the router answers the subscription below with the
    // same 5. The request succeeds, but "second" is never attached.
    session->AutoSubscribe(WAMP::Subscription(5, "room"), eventsAs("first"));
    session->SendSubscribe(session->CreateSubscribe("room", eventsAs("second"),
                                                    {&owner, [&](const Error& error, const auto& subscription) {
                                                         answers.push_back(std::to_string(error.Code) + " " +
                                                                           std::to_string(subscription->Id) + " " +
                                                                           subscription->Topic);
                                                     }}));
    EXPECT_EQ(socket->sent.back(), R"([32,4,{},"room"])");
    socket->Receive(R"([33,4,5])");
    EXPECT_EQ(answers.back(), "0 5 room");
    // The fifth element is a dictionary where a list belongs, so the event is dropped. Only the
    // next frame reaches the handler, which leaves a single "first".
    socket->Receive(R"([36,5,1,{},{}])");
    socket->Receive(R"([36,5,1,{},[]])");
    EXPECT_EQ(events, std::vector<std::string>{"first"}) << "the first handler of an id stays; a bad event is dropped";

    // An id that nobody subscribed to is refused on the spot. The refusal uses up no request id,
    // as the next frame sent carries 5 right after the subscription's 4.
    session->CreateUnsubscribe(WAMP::Subscription(6, "none"), {&owner, [&](const Error& e) { note(e); }});
    EXPECT_EQ(outcomes.back(), "1008 Invalid subscription id: 6");
    session->SendUnsubscribe(
        session->CreateUnsubscribe(WAMP::Subscription(5, "room"), {&owner, [&](const Error& e) { note(e); }}));
    // The two fives are different things: the first is the request id, the second the subscription
    // id.
    EXPECT_EQ(socket->sent.back(), R"([34,5,5])");
    // The request is still waiting after this frame, so the last outcome is still the refusal of
    // id 6.
    socket->Receive(R"([35,5,0])");
    EXPECT_EQ(outcomes.back(), "1008 Invalid subscription id: 6") << "an UNSUBSCRIBED of three elements is ignored";
    socket->Receive(R"([35,5])");
    EXPECT_EQ(outcomes.back(), "0 ");
}

TEST_F(WampSessionTest, TheRoutersGoodbyeIsAnsweredUnlessTheClientLeftAndRefusalsComeAtOnce) {
    std::vector<std::string> left;
    const WAMP::OnLeft noteLeave{&owner, [&](const Error& error, const std::string& reason) {
                                     left.push_back(std::to_string(error.Code) + " " + reason);
                                 }};
    // Without a session the callback runs at once with 1001 and gets back the reason that was
    // passed in.
    EXPECT_FALSE(session->Leave(noteLeave, "early"));
    session->Join("", nullptr, {});
    std::vector<int> joins;
    // A join is already waiting, so this one is refused with 1002 straight away. The first one is
    // not disturbed and still receives its WELCOME.
    EXPECT_FALSE(session->Join(
        "", nullptr, {&owner, [&](const Error& error, std::int64_t, const auto&) { joins.push_back(error.Code); }}));
    EXPECT_EQ(joins, std::vector<int>{1002});
    socket->Receive(R"([2,9,{}])");

    // A GOODBYE from the router ends the session and is answered with one of the client's own.
    // After that the same object can join again.
    socket->Receive(R"([6,{},"wamp.close.system_shutdown"])");
    EXPECT_EQ(socket->sent.back(), R"([6,{},"wamp.error.goodbye_and_out"])");
    EXPECT_FALSE(session->HasActiveSession());

    Join();
    const std::size_t sentBefore = socket->sent.size();
    // Here the client speaks first, so the router's GOODBYE is the answer to it and completes the
    // leave with the router's reason. Replying once more would add a second frame to the count.
    session->Leave(noteLeave, "Disconnect requested");
    socket->Receive(R"([6,{},"wamp.close.goodbye_and_out"])");
    EXPECT_EQ(socket->sent.size(), sentBefore + 1) << "only the client's own GOODBYE";
    EXPECT_EQ(left, (std::vector<std::string>{"1001 early", "0 wamp.close.goodbye_and_out"}));
}

TEST_F(WampSessionTest, AnAbortFailsTheJoinWhileAStoppedSessionHearsNothingUntilTheTransportDrops) {
    std::vector<std::string> joins;
    // A failed join reports session id 0.
    const WAMP::OnJoinCompleted noteJoin{&owner, [&](const Error& error, std::int64_t id, const WAMP::KwargsRef&) {
                                             joins.push_back(std::to_string(error.Code) + " " + error.Msg + " " +
                                                             std::to_string(id));
                                         }};
    EXPECT_FALSE(session->AbortJoining()) << "nothing to abort";
    session->Join("realm1", WAMP::KwargsRef(Tessaro::Attributes::AttrDic::Of({{"authid", "p1"}, {"roles", 1}})),
                  noteJoin);
    // The default roles give way to the caller's entry instead of being merged with it. Since the
    // frame is compared as text, the order of the entries counts too.
    EXPECT_EQ(socket->sent.back(), R"([1,"realm1",{"roles":1,"authid":"p1"}])") << "a given roles entry wins";
    // The ABORT settles the waiting join with 1004 and the router's reason as the message, which
    // leaves room for the next Join.
    socket->Receive(R"([3,{},"wamp.error.no_such_realm"])");
    EXPECT_TRUE(session->Join("realm1", nullptr, noteJoin));
    // The join fails at once, without waiting for the router. When the WELCOME comes below, no
    // join is waiting for it any more.
    EXPECT_TRUE(session->AbortJoining());
    EXPECT_EQ(socket->sent.back(), R"([3,{"message":"Joining aborted by client."},"wamp.error.client_aborting"])");
    socket->Receive(R"([2,9,{}])");
    EXPECT_EQ(joins, (std::vector<std::string>{"1004 wamp.error.no_such_realm 0", "1004 Joining aborted by client 0"}));
    EXPECT_FALSE(session->HasActiveSession()) << "neither an abort nor a late WELCOME makes a session";

    Join();
    std::vector<int> answers;
    session->SendPublish(session->CreatePublish(
        "chat", nullptr, nullptr, true, {&owner, [&](const Error& error, auto) { answers.push_back(error.Code); }}));
    session->SendSubscribe(session->CreateSubscribe(
        "room", {}, {&owner, [&](const Error& error, const auto&) { answers.push_back(error.Code); }}));
    // Gives the unsubscription an id it can find; the handler may be empty because no event is
    // sent to it.
    session->AutoSubscribe(WAMP::Subscription(7, "other"), {});
    session->SendUnsubscribe(session->CreateUnsubscribe(WAMP::Subscription(7, "other"),
                                                        {&owner, [&](const Error& e) { answers.push_back(e.Code); }}));
    // The ids 0, 1 and 2 follow the order of sending. Each kind of request has its own error code:
    // 1006 for publishing, 1007 for subscribing and 1008 for unsubscribing.
    socket->Receive(R"([8,16,0,{},"e"])");
    socket->Receive(R"([8,32,1,{},"e"])");
    socket->Receive(R"([8,34,2,{},"e"])");
    EXPECT_EQ(answers, (std::vector<int>{1006, 1007, 1008}));

    int stops = 0;
    // Stop asks the transport to disconnect, but its callback waits for the actual drop.
    session->Stop({&owner, [&] { ++stops; }});
    EXPECT_EQ(socket->disconnects, 1);
    socket->Receive(R"([6,{},"wamp.close.system_shutdown"])");
    // On a running session this frame raises an error, as the table in the first test shows. A
    // stopped one does not even look at it.
    socket->Receive("[1]");
    EXPECT_TRUE(session->HasActiveSession()) << "a stopped session ignores the router";
    socket->Drop();
    EXPECT_EQ(stops, 1);
    // The same GOODBYE that was ignored before the drop now ends the session.
    socket->Receive(R"([6,{},"wamp.close.system_shutdown"])");
    EXPECT_FALSE(session->HasActiveSession()) << "the drop clears the stop";

    int starts = 0;
    session->Start({&owner, [&] { ++starts; }});
    EXPECT_EQ(socket->connects, 1);
    socket->Open();
    // The callback of Start is used up by the first opening, so a later one does not call it
    // again.
    socket->Open();
    EXPECT_EQ(starts, 1) << "a start is answered once";

    session->Join("realm1", nullptr, noteJoin);
    // The waiting join hears "Connection reset" with 1009, not the code 7 or the text of the
    // network error.
    socket->Fail(Error(7, "refused"));
    EXPECT_EQ(socket->disconnects, 2) << "a network error stops the transport";
    EXPECT_EQ(joins.back(), "1009 Connection reset 0");
    Join(); // the reset cleared the stop, so the WELCOME is heard
}

} // namespace
} // namespace Testing
