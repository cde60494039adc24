/*
 * Covers the command queue, its packets and the message center that works on top of it. In most
 * tests a logged-in device posts to a local server: commands are added, Send or Update posts a
 * numbered packet, Settle lets the answer arrive, and the test compares the server's record with
 * the callbacks and error events. What one answer brings is acknowledged in the packet after it,
 * which is why many tests send two or three times. A second fixture uses a queue that answers
 * within the call, for message tests that need no server.
 */
#include "../login/login_fixture.h"
#include "backend_support/answering_command_queue.h"
#include "engine/core/time.h"
#include "engine/scene/velder_entity.h"
#include "framework/backend/messages/message_center.h"
#include "framework/backend/sync/command_queue.h"
#include "framework/backend/sync/commands/sync_command.h"
#include "framework/backend/sync/server/stc_command.h"
#include "framework/core/dependency/dependency_container.h"
#include "framework/core/scheduling/runners/velder_update_runner.h"
#include "framework/core/scheduling/update_scheduler.h"
#include "framework/core/time/time_utils.h"
#include "framework/data/attributes/attr_utils.h"
#include "framework/data/json/json_attr_serializer.h"
#include "framework/device/alert/i_alert_view.h"
#include "framework/device/appevents/tessaro_app_events.h"
#include "framework/scriptevents/bridges/alert_bridge.h"
#include "framework/scriptevents/bridges/server_bridges.h"
#include "framework/scriptevents/processor/script_event_processor.h"
#include "framework/scriptevents/scripts/script_bridge.h"
#include "framework/scriptevents/scripts/script_step.h"

#include "support/json.h"

#include <gmock/gmock.h>

#include <cmath>

using namespace Velder;
using namespace Tessaro;
using namespace Tessaro::Attributes;
using namespace Tessaro::ServerSync;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Testing::JsonValue;
using testing::SizeIs;

namespace {

/// A logged-in device whose queue talks to the local server over a real socket.
class CommandQueueTest : public Login::LoginFixture {
protected:
    // The login comes first, because the queue takes its session from the login data. The listener
    // on GeneralError collects the types of all errors in order, and tests compare that list to
    // see that nothing else was reported.
    CommandQueueTest() {
        EXPECT_FALSE(LogIn().HasError());
        queue->LoginData = Ref<Login::ILoginData>(login);
        queue->CommandReceiver = receiver;
        queue->GeneralError.Add(
            &owner, [this](CommandQueueErrorType type, const Base::Error&) { queueErrors.push_back(type); });
    }

    ~CommandQueueTest() override { queue->Dispose(); }

    // One entry for each post in the order of arrival, those that the server answered with a
    // failure included. The index is therefore not the packet's number: a packet posted twice
    // takes two places with the same pid.
    std::vector<Ref<AttrDic>> Packets() {
        std::vector<Ref<AttrDic>> packets;
        for (const LocalServer::Exchange& exchange : server.Requests().To("packet")) {
            packets.push_back(JsonValue(exchange.body)->AsDic());
        }
        return packets;
    }

    const Ref<Utils::UpdateScheduler> scheduler = Make<Utils::UpdateScheduler>();
    const Ref<CommandReceiver> receiver = Make<CommandReceiver>();
    // Built from scheduler, and members are initialised in the order of their declaration, so this
    // one has to stay below it.
    const Ref<CommandQueue> queue = Make<CommandQueue>(scheduler, client);
    std::vector<CommandQueueErrorType> queueErrors;
};

TEST_F(CommandQueueTest, ASendCarriesTheChangedStateAndTheCommandsAndTheNextPacketAcknowledgesTheServer) {
    Ref<Attr> state = JsonValue(R"({"level": 3})");
    // The queue asks this function for the state and sends what it gets when it has changed, so a
    // test has no sync command to add.
    queue->SetAutoSync({&owner, [&] { return state; }});
    std::vector<std::string> answers;
    queue->Add(Make<EventCommand>("level.end", AttrDic::Of({{"result", "win"}})),
               {&owner, [&](const Ref<Attr>& response, const Base::Error& error) {
                    answers.push_back(error.HasError() ? "error" : "answered");
                }});
    queue->Start();
    queue->Send();
    Settle();

    EXPECT_THAT(answers, ElementsAre("answered"));
    EXPECT_THAT(server.Requests().Commands("sync"), SizeIs(1));
    EXPECT_THAT(server.Requests().Events("level.end"), SizeIs(1));
    EXPECT_THAT(server.PlayerState(server.LastUserId()).value_or(""), HasSubstr("\"level\":3"));
    EXPECT_TRUE(queue->Synced());

    // An unchanged state sends no second sync, and the pushed command is acknowledged with the next packet.
    std::vector<std::string> received;
    receiver->RegisterCommand("messages.new", {&owner, [&](const Ref<STCCommand>& command) {
                                                   received.push_back(command->Args->ToString());
                                               }});
    // The returned id is what the queue has to send back as the acknowledgement.
    const std::string pushed = server.PushCommand(server.LastUserId(), "messages.new", R"({"id": "m1"})");
    // The answer to this second packet brings the push, and the third packet acknowledges it;
    // hence two sends, each with its own Settle.
    queue->Send();
    Settle();
    queue->Send();
    Settle();

    EXPECT_THAT(server.Requests().Commands("sync"), SizeIs(1));
    EXPECT_THAT(received, ElementsAre(HasSubstr("m1")));
    const std::vector<Ref<AttrDic>> packets = Packets();
    ASSERT_THAT(packets, SizeIs(3));
    EXPECT_EQ(packets[0]->GetValue("pid")->ToInt(), 1);
    // Just the pushed command is left here, as what the first packet carried has been acknowledged
    // by the second.
    ASSERT_EQ(packets[2]->Get("acks")->AsList()->Count(), 1);
    EXPECT_EQ(packets[2]->Get("acks")->AsList()->Get(0)->AsValue()->ToString(), pushed);
    EXPECT_THAT(queueErrors, IsEmpty());
}

TEST_F(CommandQueueTest, ACallbackThatThrowsIsReportedAndTheAnswerIsStillReadToItsEnd) {
    std::vector<std::string> calls;
    // Takes arguments of any kind and number, so the same function can stand in for a command's
    // callback, a packet's and a pushed command's.
    const auto throwing = [&](auto&&...) {
        calls.push_back("thrown");
        throw std::runtime_error("a caller's fault");
    };
    queue->Add(Make<EventCommand>("first", Make<AttrDic>()), {&owner, throwing});
    queue->Add(Make<EventCommand>("second", Make<AttrDic>()), {&owner, [&](auto&&...) { calls.push_back("second"); }});
    // The packet's own callback, called once the commands in it have been answered.
    queue->Flush(Base::ErrorDelegate{&owner, throwing});
    receiver->RegisterCommand("messages.new", {&owner, throwing});
    server.PushCommand(server.LastUserId(), "messages.new", R"({"id": "m1"})");
    std::vector<std::string> reports;
    queue->GeneralError.Add(&owner,
                            [&](CommandQueueErrorType, const Base::Error& error) { reports.push_back(error.Msg); });
    queue->Start();
    bool finished = false;
    queue->Send({&owner, [&] { finished = true; }});
    Settle();

    EXPECT_TRUE(finished) << "the post finishes";
    // The order is first, second, the packet, then the pushed command. Three of the four throw, so
    // three exceptions are reported, and the good callback between them still runs.
    EXPECT_THAT(calls, ElementsAre("thrown", "second", "thrown", "thrown"));
    EXPECT_THAT(queueErrors, ElementsAre(CommandQueueErrorType::Exception, CommandQueueErrorType::Exception,
                                         CommandQueueErrorType::Exception));
    EXPECT_THAT(reports, testing::Each("a caller's fault"));

    queue->Add(Make<EventCommand>("third", Make<AttrDic>()));
    queue->Flush(Base::ErrorDelegate{});
    queue->Send();
    Settle();
    const std::vector<Ref<AttrDic>> packets = Packets();
    ASSERT_THAT(packets, SizeIs(2)) << "sending goes on";
    // A callback that threw does not cost the command its acknowledgement; without it the server
    // would go on sending the answer.
    EXPECT_EQ(packets[1]->Get("acks")->AsList()->Count(), 3) << "both commands and the pushed one";
}

TEST_F(CommandQueueTest, ARecoverableFailureRepostsTheSamePacketUntilTheBackendTakesIt) {
    queue->Start();
    queue->Add(Make<Command>("purchase", AttrDic::Of({{"receipt", "r1"}}), false, true));
    // Applies to the next post alone, so the second Send gets a normal answer.
    server.Intervene().Fail("packet", 503);
    queue->Send();
    Settle();
    // A recoverable failure is what puts the queue out of sync, and it stays so until a post has
    // been taken.
    EXPECT_FALSE(queue->Synced());

    queue->Send();
    Settle();
    EXPECT_TRUE(queue->Synced());
    const std::vector<Ref<AttrDic>> packets = Packets();
    ASSERT_THAT(packets, SizeIs(2));
    // Number, timestamp and commands are all the same, so the packet is kept as it was and not
    // built anew for the second post. The server's record shows the purchase twice, because it
    // also notes posts that it answers with a failure.
    EXPECT_EQ(packets[0]->ToString(), packets[1]->ToString());
    EXPECT_THAT(server.Requests().Commands("purchase"), SizeIs(2));
}

TEST_F(CommandQueueTest, ALostSessionIsReportedAndAUniqueCommandReplacesTheOlderOne) {
    queue->Start();
    std::vector<int> calls;
    // Sync commands are unique: the second takes the place of the first while both still wait, so
    // the packet holds one command with the value 2.
    queue->Add(Make<SyncCommand>(JsonValue(R"({"a": 1})")), {&owner, [&](auto&&...) { calls.push_back(1); }});
    queue->Add(Make<SyncCommand>(JsonValue(R"({"a": 2})")), {&owner, [&](auto&&...) { calls.push_back(2); }});
    server.Intervene().Fail("packet", 482);
    queue->Send();
    Settle();

    EXPECT_THAT(queueErrors, ElementsAre(CommandQueueErrorType::SessionLost));
    const std::vector<Ref<AttrDic>> packets = Packets();
    ASSERT_THAT(packets, SizeIs(1));
    EXPECT_EQ(packets[0]->Get("commands")->AsList()->Count(), 1);
    const Ref<AttrDic> args = packets[0]->Get("commands")->AsList()->Get(0)->AsDic()->Get("args")->AsDic();
    EXPECT_EQ(args->Get("value")->AsDic()->GetValue("a")->ToInt(), 2);
    // Neither the replaced command's callback nor the one of the command that was posted may run.
    EXPECT_THAT(calls, IsEmpty()) << "a refused packet calls nobody back";
}

TEST_F(CommandQueueTest, WithoutASessionNothingIsPostedButPacketsAreStillNumbered) {
    // The queue still has its login data, but there is no user in it any more. Start works in this
    // state and the post is left out.
    login->ClearUser();
    queue->Start();
    queue->Add(Make<Command>("a", nullptr, false, true));
    queue->Send();
    Settle();
    EXPECT_THAT(server.Requests().To("packet"), IsEmpty());
    // This queue was given no login data at all, and here Start itself refuses.
    EXPECT_THROW(Make<CommandQueue>(scheduler, client)->Start(), InvalidOperationException);
}

TEST_F(CommandQueueTest, AFailedAnswerIsReportedWithItsStatusAndThePacketStillTakesALaterAnswer) {
    // One kind of bad answer and what has to be reported for it. The listed status is the one
    // found in the tracked event, not always the one answered: it is 0 when the error stands in
    // the body. An empty message is not compared.
    struct Case {
        const char* name;
        LocalServer::Response answer;
        CommandQueueErrorType type;
        int status;
        std::string message;
        /// The error's code, which is the type's number when the error has none; -1 when it comes from the client.
        int code;
    };
    // For a refused status the message lists the names of the packet's commands, each followed by
    // a comma and a space, which gives "purchase, " for the one command here.
    const std::vector<Case> cases = {
        {"a clock ahead of the server's", {.status = 472}, CommandQueueErrorType::ClockChange, 472, "", -1},
        {"a refused status", {.status = 400}, CommandQueueErrorType::HttpResponse, 400, "purchase, ", 0},
        {"a body that is no object",
         {.body = "[1, 2]"},
         CommandQueueErrorType::InvalidJson,
         200,
         "Could not parse json response.",
         1},
        {"an error for the whole answer",
         {.body = R"({"error": {"message": "down for a moment"}})"},
         CommandQueueErrorType::ResponseJson,
         0,
         "down for a moment",
         2},
    };
    std::vector<std::pair<std::string, Ref<AttrDic>>> tracked;
    queue->TrackSystemEvent = {&owner, [&](const std::string& name, const Ref<AttrDic>& data, const auto&) {
                                   tracked.emplace_back(name, data);
                               }};
    std::vector<Base::Error> reported;
    queue->ErrorEvent.Add(&owner, [&](CommandQueueErrorType, const Base::Error& error) { reported.push_back(error); });
    queue->Start();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Each case starts from an empty queue whose numbers begin at 1 again. The later answer
        // for packet "1" and the check for pid 2 both rely on it.
        queue->Reset();
        queueErrors.clear();
        reported.clear();
        tracked.clear();
        std::vector<std::string> calls;
        // Made anew in each round, because its id goes into the answer below and has to belong to
        // the packet of this round.
        const auto purchase = Make<Command>("purchase", nullptr, false, true);
        queue->Add(purchase, {&owner, [&](const Ref<Attr>&, const Base::Error& error) {
                                  calls.push_back(error.HasError() ? error.Msg : "answered");
                              }});
        server.Intervene().Answer("packet", test.answer);
        queue->Send();
        Settle();

        EXPECT_THAT(queueErrors, ElementsAre(test.type));
        ASSERT_THAT(reported, SizeIs(1));
        if (!test.message.empty()) {
            EXPECT_EQ(reported[0].Msg, test.message);
        }
        if (test.code >= 0) {
            EXPECT_EQ(reported[0].Code, test.code);
        }
        ASSERT_THAT(tracked, SizeIs(1));
        EXPECT_EQ(tracked[0].first, "errors.sync");
        // The details lie two levels down in the tracked data, under error and then sync.
        const Ref<AttrDic> details = tracked[0].second->Get("error")->AsDic()->Get("sync")->AsDic();
        EXPECT_EQ(details->GetValue("error_type")->ToInt(), static_cast<int>(test.type));
        EXPECT_EQ(details->GetValue("error_code")->ToInt(), test.status);
        EXPECT_THAT(calls, IsEmpty());
        EXPECT_TRUE(queue->Synced()) << "only a recoverable failure puts the queue out of sync";

        // The packet waits among the sent ones: an answer to a later ping still reaches its caller.
        server.Intervene().Answer(
            "packet", {.body = R"({"packets": {"1": {"commands": {")" + purchase->Id + R"(": {"response": {}}}}}})"});
        // Update posts a ping although no command is waiting, and its answer may speak of earlier
        // packets. That is how the purchase from packet 1 gets its reply with packet 2.
        queue->Update();
        Settle();
        EXPECT_THAT(calls, ElementsAre("answered"));
        EXPECT_EQ(Packets().back()->GetValue("pid")->ToInt(), 2);
    }
}

TEST_F(CommandQueueTest, APacketWaitsForEachCommandsAnswerAndAnErrorForThePacketFailsAllOfIt) {
    std::vector<std::string> calls;
    // Makes a callback that writes its name and outcome to the shared list. The name is captured
    // by value, since the parameter is gone by the time the answer arrives, while calls outlives
    // the queue's use of it in this test.
    const auto note = [&](const std::string& name) {
        return ICommandQueue::CommandFinished{&owner, [&calls, name](const Ref<Attr>&, const Base::Error& error) {
                                                  calls.push_back(name + ": " +
                                                                  (error.HasError() ? error.Msg : "answered"));
                                              }};
    };
    std::vector<std::string> commandErrors;
    queue->CommandErrorEvent.Add(&owner, [&](const Ref<Command>& command, const Base::Error& error, const auto&) {
        commandErrors.push_back(command->Name + " " + std::to_string(error.Code));
    });
    // Those that follow the answers hear of each command once, also of those that its packet's error answers.
    std::vector<std::string> responses;
    queue->CommandResponse.Add(&owner, [&](const Ref<Command>& command, const Ref<Attr>& response) {
        const std::optional<Base::Error> error = AttrUtils::GetError(response);
        responses.push_back(command->Name + ": " + (error ? error->Msg : "answered"));
    });
    const auto first = Make<Command>("first");
    const auto second = Make<Command>("second");
    queue->Add(first, note("first"));
    queue->Add(second, note("second"));
    queue->Flush(Base::ErrorDelegate{&owner, [&](const Base::Error& error) {
                                         calls.push_back(error.HasError() ? "packet: " + error.Msg : "packet: done");
                                     }});
    queue->Start();
    // Answers one of the packet's two commands, and with an error. The command gets its callback
    // at once, while the packet stays open for the other.
    server.Intervene().Answer("packet",
                              {.body = R"({"packets": {"1": {"commands": {")" + first->Id +
                                       R"(": {"response": {"error": {"message": "refused", "code": 7}}}}}}})"});
    queue->Send();
    Settle();
    EXPECT_THAT(calls, ElementsAre("first: refused")) << "the packet waits for its second command";
    EXPECT_THAT(commandErrors, ElementsAre("first 7"));

    const auto third = Make<Command>("third", nullptr, false, true);
    queue->Add(third, note("third"));
    // One answer for several packets: the missing command of packet 1, an id that nobody sent, an
    // error for the whole of packet 2, and a key that is no number. The unknown id and the odd key
    // are passed over without an error.
    server.Intervene().Answer("packet", {.body = R"({"packets": {"1": {"commands": {")" + second->Id +
                                                 R"(": {"response": {}}, "unknown": {"response": {}}}},
                                           "2": {"error": {"message": "not now"}}, "x": {}}})"});
    queue->Send();
    Settle();
    // Packet 1 ends as done although its first command was refused: a command's error goes to that
    // command and does not fail the packet. In packet 2 it is the other way round, and the
    // packet's error is handed to the command inside it.
    EXPECT_THAT(calls, ElementsAre("first: refused", "second: answered", "packet: done", "third: not now"));
    EXPECT_THAT(responses, ElementsAre("first: refused", "second: answered", "third: not now"));
    // Comes from packet 2. The refusal of the first command was raised as a command error and is
    // not among the queue's errors.
    EXPECT_THAT(queueErrors, ElementsAre(CommandQueueErrorType::ResponseJson));

    queue->Update();
    Settle();
    const std::vector<Ref<AttrDic>> packets = Packets();
    ASSERT_THAT(packets, SizeIs(3));
    // The second packet acknowledges the first command alone, because the second had no answer yet
    // when it was posted.
    EXPECT_EQ(JsonAttrSerializer().SerializeString(packets[1]->Get("acks")), R"([")" + first->Id + R"("])");
    EXPECT_EQ(packets[2]->GetValue("pid")->ToInt(), 3);
    EXPECT_FALSE(packets[2]->ContainsKey("commands"));
    EXPECT_EQ(JsonAttrSerializer().SerializeString(packets[2]->Get("acks")), R"([")" + second->Id + R"("])")
        << "each answered command is acknowledged once, those of a failed packet not at all";
}

TEST_F(CommandQueueTest, EachFailedPostLengthensTheTimeOutAndAClockTurnedBackIsReportedWithoutATrack) {
    std::vector<float> timeouts;
    // Called for each request before it goes out, so the list shows the time-out that the queue
    // chose for that post.
    client->RequestSetup().Add(&owner,
                               [&](const Ref<Network::HttpRequest>& request) { timeouts.push_back(request->Timeout); });
    int tracks = 0;
    queue->TrackSystemEvent = {
        &owner, [&](const std::string& name, const auto&, const auto&) { tracks += name == "errors.sync" ? 1 : 0; }};
    queue->Start();
    // Five of the seven posts fail, the sixth is the first to succeed and the seventh follows a
    // success.
    server.Intervene().Fail("packet", 503, 5);
    for (int post = 0; post < 7; ++post) {
        queue->Update();
        Settle();
    }
    ASSERT_THAT(timeouts, SizeIs(7));
    for (int post = 0; post < 6; ++post) {
        // Each failure multiplies the time-out by 1.1: 60 for the first post, 66 for the second,
        // about 96.6 for the sixth. The sixth succeeds but still carries the long time-out, which
        // was set before its answer was known.
        EXPECT_NEAR(timeouts[post], 60 * std::pow(1.1, post), 0.01) << post;
    }
    EXPECT_FLOAT_EQ(timeouts[6], 60) << "a quick success brings it back";
    const std::vector<Ref<AttrDic>> packets = Packets();
    EXPECT_EQ(packets[5]->ToString(), packets[0]->ToString()) << "the same ping until it is taken";
    EXPECT_EQ(packets[6]->GetValue("pid")->ToInt(), 2);

    // Without the ping Update posts nothing when no command waits and nothing is left to
    // acknowledge.
    queue->SetPingEnabled(false);
    queue->Update();
    Settle();
    EXPECT_THAT(Packets(), SizeIs(7)) << "no ping, nothing to say";

    // The third argument makes a command unique, so the queue has to choose between these two.
    const auto later = Make<Command>("state", nullptr, true);
    const auto earlier = Make<Command>("state", nullptr, true);
    // Five seconds older than the command already in the queue, which cannot be replaced by an
    // earlier one. Adding it is refused and reported as a clock change.
    earlier->Timestamp = later->Timestamp - 5;
    std::vector<Base::Error> reported;
    queue->GeneralError.Add(&owner,
                            [&](CommandQueueErrorType, const Base::Error& error) { reported.push_back(error); });
    queue->Add(later);
    queue->Add(earlier);
    queue->SetAppEvents(appEvents);
    appEvents->TriggerWillGoBackground();
    // The offset is shared by the whole program, so it is kept here and put back right after use,
    // before a check can end the test.
    const Utils::TimeSpan offset = Utils::TimeUtils::Offset();
    // Turned back by 60 seconds between leaving and coming back, so the return seems to lie before
    // the departure. That is the second clock change.
    Utils::TimeUtils::SetOffset(offset - Utils::TimeSpan::FromSeconds(60));
    appEvents->TriggerWasOnBackground();
    Utils::TimeUtils::SetOffset(offset);

    EXPECT_THAT(queueErrors, ElementsAre(CommandQueueErrorType::ClockChange, CommandQueueErrorType::ClockChange));
    ASSERT_THAT(reported, SizeIs(2));
    for (const Base::Error& error : reported) {
        EXPECT_EQ(error.Msg, "Clock changed to the past");
        EXPECT_EQ(error.Code, 0);
    }
    // Counted from the start of the test, so neither the two clock changes nor the five failed
    // posts were tracked.
    EXPECT_EQ(tracks, 0);
    // The filter accepts whatever it is shown, so the result is the number of commands still
    // waiting: later alone.
    EXPECT_EQ(queue->Remove({&owner, [](const PackedCommand&) { return true; }}), 1) << "the older command was refused";
    // The cast gives the address of the interface part of the object, so that pointers of the same
    // type are compared.
    EXPECT_EQ(queue->AppEvents().Get(), static_cast<AppEvents::IAppEvents*>(appEvents.Get()));
}

TEST_F(CommandQueueTest, IgnoredAnswersCallEveryoneBackAndFailuresPastTheLimitReportBeingOutOfSync) {
    // Answers are then not read at all: callbacks run once the post is over, with neither a
    // response nor an error.
    queue->IgnoreResponses = true;
    queue->Start();
    std::vector<std::string> calls;
    queue->Add(Make<Command>("first"), {&owner, [&](const Ref<Attr>& response, const Base::Error& error) {
                                            calls.push_back(response || error.HasError() ? "something" : "nothing");
                                        }});
    queue->Flush(Base::ErrorDelegate{&owner, [&](const Base::Error& error) {
                                         calls.push_back(error.HasError() ? "packet: failed" : "packet: done");
                                     }});
    // Shows that the status does not count either: the packet is taken as delivered and the next
    // one gets the number 2.
    server.Intervene().Fail("packet", 503);
    queue->Send();
    Settle();
    EXPECT_THAT(calls, ElementsAre("nothing", "packet: done"));
    EXPECT_TRUE(queue->Synced()) << "an answer that is not read changes nothing";
    queue->Update();
    Settle();
    EXPECT_EQ(Packets().back()->GetValue("pid")->ToInt(), 2) << "the first packet counts as taken";

    queue->IgnoreResponses = false;
    // The limit, in seconds, for how long the queue may be out of sync before it says so. It is
    // tested when a post fails, so each Update below is given a failure.
    queue->MaxOutOfSyncInterval = 30;
    std::vector<std::string> reported;
    queue->GeneralError.Add(&owner,
                            [&](CommandQueueErrorType, const Base::Error& error) { reported.push_back(error.Msg); });
    server.Intervene().Fail("packet", 503, 3);
    queue->Update();
    Settle();
    EXPECT_FALSE(queue->Synced());
    EXPECT_THAT(reported, IsEmpty());
    // While out of sync the timestamp stays at the last good exchange, here kept to see what a
    // moved clock does to it.
    const std::int64_t outOfSyncSince = queue->SyncTimestamp();
    const Utils::TimeSpan offset = Utils::TimeUtils::Offset();
    // Moves the server's time by 100 seconds, far past the limit of 30. The timestamp moves along
    // with it, so no waiting time is added and nothing is reported.
    Utils::TimeUtils::SetOffset(offset + Utils::TimeSpan::FromSeconds(100));
    EXPECT_EQ(queue->SyncTimestamp(), outOfSyncSince + 100) << "the server's clock moved, not the player";
    Utils::TimeUtils::SetOffset(offset);
    queue->Update();
    Settle();
    EXPECT_THAT(reported, IsEmpty());
    // Now the device's own clock moves on by 31 seconds, one more than the limit, and the third
    // failure is reported as being out of sync.
    Time::SkipWallClock(31);
    queue->Update();
    Settle();
    EXPECT_THAT(reported, ElementsAre("Too much time passed without sync."));
    EXPECT_THAT(queueErrors, ElementsAre(CommandQueueErrorType::OutOfSync));
}

TEST(CommandQueueNamesTest, TheOlderEventNamesReachTheQueuesOwnEventsAndNoCopyCanNameAnotherQueues) {
    // A copy would keep names bound to the events of the queue that it was copied from, after that one has gone.
    static_assert(!std::is_copy_constructible_v<CommandQueue> && !std::is_copy_assignable_v<CommandQueue>);
    struct Listener : Object {
        void OnChange() { ++changes; }
        int changes = 0;
    } listener;
    // Made without a scheduler and a client, which is enough here because the queue is not started
    // and its events are raised by hand.
    const Ref<CommandQueue> queue = Make<CommandQueue>(nullptr, nullptr);
    // Added under one name, raised under the other and removed under the first again. The count of
    // 1 shows that both reach the same event, since a second list would give 0.
    queue->ConnectionEvent.Add(&listener, &Listener::OnChange);
    queue->SyncChange.Raise();
    queue->ConnectionEvent.Remove(&listener, &Listener::OnChange);
    queue->SyncChange.Raise();
    EXPECT_EQ(listener.changes, 1);
    // Equal addresses prove that there is one event with two names, not two that are kept alike.
    EXPECT_EQ(&queue->ErrorEvent, &queue->GeneralError);
    EXPECT_EQ(&queue->CommandErrorEvent, &queue->CommandError);
}

TEST(PacketTest, TheStoredFormReadsBackWholeWhileThePostedFormLeavesOutWhatThereIsNot) {
    const auto packet = Make<Packet>();
    packet->Id = 7;
    const auto state = Make<Command>("state", AttrDic::Of({{"level", 3}}), true, true);
    // The pair's second part is the callback, left empty here.
    packet->Commands.push_back({state, {}});
    const Ref<Attr> stored = packet->ToAttr();
    const auto read = Make<Packet>(stored);
    EXPECT_EQ(read->Id, 7);
    EXPECT_EQ(read->Timestamp, packet->Timestamp);
    ASSERT_EQ(read->Count(), 1);
    EXPECT_EQ(read->Commands[0].Command->Id, state->Id);
    EXPECT_TRUE(read->Commands[0].Command->Unique);
    EXPECT_TRUE(read->Atomic());
    // Comparing the text of both forms also covers fields that the checks above do not name one by
    // one.
    EXPECT_EQ(JsonAttrSerializer().SerializeString(read->ToAttr()), JsonAttrSerializer().SerializeString(stored));

    const auto empty = Make<Packet>();
    EXPECT_TRUE(empty->Atomic());
    // A new packet has no number until it gets one, and the posted form shows this as -1.
    EXPECT_FALSE(empty->HasId());
    EXPECT_EQ(JsonAttrSerializer().SerializeString(empty->ToRequestAttr()),
              R"({"pid":-1,"ts":)" + std::to_string(empty->Timestamp) + "}");
    // The stored form keeps the list of commands even when it is empty, which the posted form
    // leaves out.
    EXPECT_TRUE(empty->ToAttr()->AsDic()->ContainsKey("commands"));
}

TEST_F(CommandQueueTest, APushedMessageIsStoredAcknowledgedAndReportedAsReceivedOnce) {
    // Given no app events, so a restart of the game cannot reach this center; the tests for
    // restarts use the other fixture.
    const auto center = Make<ServerMessaging::MessageCenter>(queue, receiver, nullptr);
    int updates = 0;
    center->UpdatedEvent.Add(&owner, [&](ServerMessaging::IMessageCenter&) { ++updates; });
    queue->Start();
    const std::string pushed = server.PushCommand(
        server.LastUserId(), "messages.new",
        R"({"msgs": [{"id": "gift-1", "type": "reward", "origin": {"name": "Mira"}, "params": {"coins": 50}}]})");
    // Three rounds let the push arrive, be acknowledged and leave one more answer in which a
    // repeated delivery would show.
    for (int send = 0; send < 3; ++send) {
        queue->Flush();
        queue->Send();
        Settle();
    }

    ASSERT_THAT(center->Messages(), SizeIs(1));
    EXPECT_EQ(center->Messages()[0]->Origin.name, "Mira");
    EXPECT_EQ(updates, 1) << "the push comes with every answer until acknowledged, but counts once";
    // The server hears of the message once, though the push may have come with more than one
    // answer.
    EXPECT_THAT(server.Requests().Commands("messages.received"), ElementsAre(HasSubstr("gift-1")));

    std::vector<int> outcomes;
    // Has not been stored in the center. One such message makes the whole call fail: the stored
    // one beside it is not deleted either.
    const auto stranger = Make<ServerMessaging::Message>("reward", nullptr, ServerMessaging::Origin{}, "");
    center->DeleteMessages({center->Messages()[0], stranger},
                           {&owner, [&](const Base::Error& error) { outcomes.push_back(error.Code); }});
    // Checked without a Send or Settle, because the center finds this out by itself and calls back
    // before it returns.
    EXPECT_THAT(outcomes, ElementsAre(ServerMessaging::MessageCenter::MsgDontExistError));
    EXPECT_THAT(center->Messages(), SizeIs(1));
    center->Dispose();
}

TEST_F(CommandQueueTest, AFetchedInboxStoresEachMessageOnceAndKeepsDeletedOnesOut) {
    const std::string inbox = R"({"msgs": [
        {"id": "gift-1", "type": "reward", "origin": {"type": "player", "id": "7", "name": "Mira", "icon": "mira"},
         "params": {"coins": 50}},
        {"id": "gift-2", "type": "reward", "origin": {"name": "Tove"}, "params": {}}]})";
    // This answer holds for every fetch until it is replaced further down, so the server goes on
    // listing messages that the center has deleted.
    server.AnswerCommand("messages.get", inbox);
    const auto center = Make<ServerMessaging::MessageCenter>(queue, receiver, nullptr);
    int updates = 0;
    center->UpdatedEvent.Add(&owner, [&](ServerMessaging::IMessageCenter&) { ++updates; });
    std::vector<int> failures;
    const Base::ErrorDelegate noteFailure{&owner, [&](const Base::Error& error) { failures.push_back(error.Code); }};
    queue->Start();
    // The acknowledgement of what a fetch brought goes out with the packet after it.
    const auto exchange = [&] {
        for (int packet = 0; packet < 2; ++packet) {
            queue->Flush();
            queue->Send();
            Settle();
        }
    };

    center->UpdateMessages(noteFailure);
    exchange();
    ASSERT_THAT(center->Messages(), SizeIs(2));
    const Ref<ServerMessaging::Message> first = center->Messages()[0];
    EXPECT_EQ(first->Id, "gift-1");
    EXPECT_EQ(first->Origin.id, "7");
    EXPECT_EQ(first->Origin.icon, "mira");
    EXPECT_EQ(first->Params->GetValue("coins")->ToInt(), 50);
    EXPECT_EQ(updates, 1);
    // Both new ids go out in one command, not one command for each message.
    EXPECT_THAT(server.Requests().Commands("messages.received"),
                ElementsAre(HasSubstr(R"("ids":["gift-1","gift-2"])")));

    // The extension takes a single message and ends in the same command with a list of ids, here a
    // list of one.
    ServerMessaging::MessageCenterExtensions::ReadMessage(*center, first, noteFailure);
    exchange();
    EXPECT_THAT(server.Requests().Commands("messages.read"), ElementsAre(HasSubstr(R"("ids":["gift-1"])")));
    EXPECT_THAT(center->Messages(), SizeIs(2)) << "reading a message keeps it";
    EXPECT_THAT(failures, IsEmpty());

    center->DeleteMessages({first}, noteFailure);
    exchange();
    // The delegate runs with code 0, which means no error. Fetching and reading did not call it on
    // success, so a caller cannot treat each call as a failure.
    EXPECT_THAT(failures, ElementsAre(0)) << "a delete always calls back, with no error here";
    // The answer holds gift-1, deleted but remembered by its id, and gift-2, which is already
    // there. Nothing is added, so there is no update event and no second message about what was
    // received.
    center->UpdateMessages(noteFailure);
    exchange();
    ASSERT_THAT(center->Messages(), SizeIs(1)) << "the server still lists the deleted message";
    EXPECT_EQ(center->Messages()[0]->Id, "gift-2");
    EXPECT_EQ(updates, 2) << "the delete counts, the fetch with nothing new does not";
    EXPECT_THAT(server.Requests().Commands("messages.received"), SizeIs(1));

    // Replaces the inbox by an error for the command. Its code 7 reaches the caller and the stored
    // messages stay as they are.
    server.AnswerCommand("messages.get", R"({"error": {"code": 7, "message": "the inbox is closed"}})");
    center->UpdateMessages(noteFailure);
    exchange();
    EXPECT_THAT(failures, ElementsAre(0, 7));
    EXPECT_THAT(center->Messages(), SizeIs(1));
    center->Dispose();
}

/// A center over a queue that answers at once, as the test sets, and writes down each command with its arguments.
class MessageCenterTest : public Testing::EngineTest {
protected:
    MessageCenterTest() {
        // Each command is written down as its name, a space and its arguments as JSON; the space
        // also stands there without arguments.
        queue->Describe = [](const Command& command) {
            return command.Name + " " +
                   (command.Arguments ? JsonAttrSerializer().SerializeString(command.Arguments) : "");
        };
    }
    /// Answers the next fetch with this inbox.
    void Fetch(const Ref<ServerMessaging::MessageCenter>& center, const std::string& inbox) {
        // Holding keeps the fetch's callback in Held for the line below to answer with the inbox.
        // It is switched off before that, because the center sends commands of its own when
        // messages arrive, and those should be answered at once.
        queue->Hold = true;
        center->UpdateMessages({});
        queue->Hold = false;
        queue->Held(JsonValue(inbox), {});
    }
    std::vector<std::string> Ids(const ServerMessaging::IMessageCenter& center) const {
        std::vector<std::string> ids;
        for (const Ref<ServerMessaging::Message>& message : center.Messages()) {
            ids.push_back(message->Id);
        }
        return ids;
    }

    /// Whether a center took the backend's push of new messages.
    bool Pushed() const {
        // Filled in by the receiver and not used here. The result tells whether a handler was
        // registered, and the push carries no messages, so asking leaves the inbox as it was.
        std::string commandId;
        return receiver->Receive(JsonValue(R"({"cmd": "messages.new", "cid": "7", "args": {"msgs": []}})")->AsDic(),
                                 commandId);
    }

    const Ref<Testing::AnsweringCommandQueue> queue = Make<Testing::AnsweringCommandQueue>();
    const Ref<CommandReceiver> receiver = Make<CommandReceiver>();
    const Ref<AppEvents::IAppEvents> appEvents = Make<AppEvents::TessaroAppEvents>();
    Object owner;
};

TEST_F(MessageCenterTest, ASentMessageNamesItsSenderOnlyByNameAndIconAndOnlyAFailureIsCalledBack) {
    const auto center = Make<ServerMessaging::MessageCenter>(queue, receiver, appEvents);
    // Has a type and an id as well, so that the check on the sent text shows these two are left
    // out.
    const ServerMessaging::Origin origin(
        AttrDic::Of({{"type", "player"}, {"id", "7"}, {"name", "Mira"}, {"icon", "mira"}}));
    const auto message = Make<ServerMessaging::Message>("gift", AttrDic::Of({{"coins", 5}}), origin, "tove");
    // The length of a UUID written with its hyphens; the message makes this id itself, as none was
    // passed in.
    EXPECT_EQ(message->Id.size(), 36u);
    std::vector<int> errors;
    const Base::ErrorDelegate noteError{&owner, [&](const Base::Error& error) { errors.push_back(error.Code); }};
    center->SendMessage(message, noteError);
    EXPECT_EQ(queue->Sent.back(), R"(messages.send {"id":")" + message->Id +
                                      R"(","type":"gift","params":{"coins":5},"origin":{"name":"Mira","icon":"mira"},)"
                                      R"("destination":"tove"})");
    EXPECT_TRUE(errors.empty());
    // From here on the queue answers with this error. Before it the successful send left the list
    // empty, and now both the send and the read add a 9.
    queue->Outcome = Base::Error(9, "refused");
    center->SendMessage(message, noteError);
    center->ReadMessages({message}, noteError);
    EXPECT_EQ(errors, (std::vector<int>{9, 9}));
    center->Dispose();
}

TEST_F(MessageCenterTest, ARestartForgetsTheInboxAndTheDeletedMessagesAndDisposingStopsThePushes) {
    const auto center = Make<ServerMessaging::MessageCenter>(queue, receiver, appEvents);
    Fetch(center, R"({"msgs": [{"id": "m1", "type": "gift"}, {"id": "m2", "type": "gift"}]})");
    center->DeleteMessages({center->Messages()[0]}, {});
    // Brings back just m1, which was deleted. The center keeps it out and does not drop m2 for
    // being absent from the answer.
    Fetch(center, R"({"msgs": [{"id": "m1", "type": "gift"}]})");
    EXPECT_EQ(Ids(*center), std::vector<std::string>{"m2"});

    // Clears the messages and also the memory of deleted ids; without the second, m1 would stay
    // out in the next fetch.
    appEvents->TriggerGameWillRestart();
    EXPECT_TRUE(Ids(*center).empty());
    Fetch(center, R"({"msgs": [{"id": "m1", "type": "gift"}]})");
    EXPECT_EQ(Ids(*center), std::vector<std::string>{"m1"}) << "a deleted message counts as new after a restart";

    // Asked before and after disposing, so the false result comes from Dispose taking the handler
    // away and not from a handler that was never there.
    EXPECT_TRUE(Pushed());
    center->Dispose();
    EXPECT_FALSE(Pushed());
}

TEST_F(MessageCenterTest, TheInstallerBindsTheCenterOrItsEmptyFormAndTheContainerDisposesIt) {
    // The container is made anew in each round, since it is disposed at the end of it, while queue
    // and receiver are shared by both rounds.
    for (const bool useEmpty : {false, true}) {
        Dependency::DependencyContainer container;
        container.Bind<ICommandQueue>().ToInstance(Ref<ICommandQueue>(queue));
        container.Bind<CommandReceiver>().ToInstance(receiver);
        container.Bind<AppEvents::IAppEvents>().ToInstance(appEvents);
        const auto installer = Make<ServerMessaging::MessageCenterInstaller>();
        installer->Settings.UseEmpty = useEmpty;
        container.Install(installer);
        const Ref<ServerMessaging::IMessageCenter> center = container.Resolve<ServerMessaging::IMessageCenter>();
        EXPECT_EQ(center.Is<ServerMessaging::EmptyMessageCenter>(), useEmpty);
        EXPECT_EQ(center.Is<ServerMessaging::MessageCenter>(), !useEmpty);
        // The empty form registers no handler for pushed messages, so the receiver has nobody to
        // give them to.
        EXPECT_EQ(Pushed(), !useEmpty);
        container.Dispose();
        EXPECT_FALSE(Pushed()) << "the container disposed the center";
    }
}

/// Remembers the alerts that it was asked to show, and answers them when the test says so.
class AnsweringAlert final : public Object, public Alert::IAlertView {
public:
    // A clone shares both pointers with the original. Whoever clones the alert before showing it
    // still writes to the lists that the test reads; with plain members the messages would be lost
    // in the copy.
    Ref<IAlertView> Clone() const override {
        const auto clone = Make<AnsweringAlert>();
        clone->shown = shown;
        clone->answer = answer;
        return clone;
    }
    void SetMessage(std::optional<std::string> message) override { shown->push_back(message.value_or("")); }
    void SetTitle(std::optional<std::string>) override {}
    void SetSignature(std::optional<std::string>) override {}
    void SetButtons(std::vector<std::string>) override {}
    void SetInput(bool) override {}
    std::string InputText() const override { return {}; }
    // Keeps the delegate and does not call it, so the alert stays open until the test calls answer
    // with the index of a button.
    void Show(Alert::ResultDelegate dlg) override { *answer = std::move(dlg); }
    void Dispose() override {}

    std::shared_ptr<std::vector<std::string>> shown = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<Alert::ResultDelegate> answer = std::make_shared<Alert::ResultDelegate>();
};

// Follows one chain through three bridges: the script waits, the alert asks, the button adds a
// command to the queue, and the server's answer returns to the processor as an event.
TEST_F(CommandQueueTest, AScriptWaitsShowsAnAlertAndItsButtonSendsTheCommandWhoseAnswerComesBackAsAnEvent) {
    using namespace Tessaro::ScriptEvents;
    const auto alert = Make<AnsweringAlert>();
    const auto processor = Make<ScriptEventProcessor>();
    processor->RegisterBridge(Make<ScriptBridge>(Make<ScriptModelParser>(),
                                                 VelderEntity::Create()->AddComponent<Utils::VelderUpdateRunner>()));
    processor->RegisterBridge(Make<AlertBridge>(alert));
    processor->RegisterBridge(Make<ServerSyncBridge>(queue));
    std::vector<std::string> heard;
    // Hears the events of all bridges and keeps the name of the command for the server's answers
    // alone.
    processor->RegisterHandler(
        IScriptEventProcessor::EventHandler{&owner, [&](const std::string& name, const Ref<Attr>& arguments) {
                                                if (name == "event.server.command_response") {
                                                    heard.push_back(arguments->AsDic()->GetValue("name")->ToString());
                                                }
                                            }});
    queue->Start();

    // The actions are nested: the alert is the action of the wait, and the command is the action
    // of the alert's button. Buttons and actions match by position, so button 0 runs the one
    // command.
    processor->Process("action.base.run_script", JsonValue(R"([
        {"name": "action.wait", "args": {"secs": 2, "action": {"name": "action.alert", "args": {
            "message": "Ask for news?", "buttons": ["Ask"],
            "actions": [{"name": "action.server.command", "args": {"name": "messages.get", "args": {"from": "script"}}}]
        }}}}])"));
    // One second is less than the two of the wait, so no alert may show. The next 1.5 bring the
    // total to 2.5, past the end of the wait.
    RunUnanswered(1);
    EXPECT_THAT(*alert->shown, IsEmpty());
    RunUnanswered(1.5f);
    ASSERT_THAT(*alert->shown, ElementsAre("Ask for news?"));
    EXPECT_THAT(server.Requests().Commands("messages.get"), IsEmpty());

    (*alert->answer)(0);
    // Pressing the button has put the command into the queue, and it reaches the server with this
    // send.
    queue->Send();
    Settle();
    EXPECT_THAT(server.Requests().Commands("messages.get"), ElementsAre(HasSubstr("script")));
    EXPECT_THAT(heard, ElementsAre("messages.get"));
    processor->Dispose();
}

} // namespace
