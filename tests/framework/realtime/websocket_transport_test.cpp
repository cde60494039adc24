/*
 * Runs both websocket clients against real server processes over loopback sockets, then checks the
 * text reader and writer, the error text and the event dispatcher on their own. The parameterized
 * tests start a server, connect to the port it prints, and step the frame loop until the recorder
 * has seen the expected events. Where the two clients behave differently, the expectation is
 * chosen by the test's parameter. The tests at the end need no server; those of the dispatcher
 * call its Notify methods directly and watch which frame replays what.
 */
#include "realtime_kit.h"

#include "framework/realtime/callisk/websockets_event_dispatcher.h"
#include "framework/realtime/websocket/web_sockets_text.h"

#include <cstdlib>

namespace Testing {
namespace {

using Tessaro::Connection::CalliskErrorText;
using Tessaro::Connection::IWebSocketClient;
using Tessaro::Connection::WebSocketsEventDispatcher;
using Tessaro::Connection::WebSocketsTextReader;
using Tessaro::Connection::WebSocketsTextWriter;
using Velder::Make;
using Velder::Ref;

/// Both transports against a websocket server written by others, over plain and encrypted sockets.
class WebSocketTransport : public testing::TestWithParam<Transport> {
protected:
    // Runs once before the tests of a suite, so they share the certificates. The process id in the
    // folder name keeps test programs that run side by side out of each other's files.
    static void SetUpTestSuite() {
        certificates =
            new Certificates(std::filesystem::temp_directory_path() / ("zarn-websocket-" + std::to_string(getpid())));
        // Our authority is the only one that the encrypted sockets trust.
        setenv("SSL_CERT_FILE", certificates->Path("ca.pem").c_str(), 1);
    }

    static void TearDownTestSuite() {
        std::filesystem::remove_all(certificates->folder);
        delete certificates;
        // Leaves no dangling pointer behind for a later setup or a stray use.
        certificates = nullptr;
    }

    /// The server, plain or with the named certificate.
    static std::unique_ptr<ChildProcess> StartPeer(const char* certificate = nullptr) {
        // Debian's interpreter, which has Debian's websockets package.
        std::vector<std::string> arguments{"/usr/bin/python3", WEBSOCKET_PEER};
        // A name such as "server" becomes the paths of server.pem and server.key. Without a name
        // the server speaks plain websocket.
        if (certificate) {
            arguments.push_back(certificates->Path((std::string(certificate) + ".pem").c_str()));
            arguments.push_back(certificates->Path((std::string(certificate) + ".key").c_str()));
        }
        auto peer = std::make_unique<ChildProcess>(arguments);
        // A fatal assertion is only allowed in a function that returns nothing, so this one notes
        // the failure and goes on.
        EXPECT_FALSE(peer->firstLine.empty()) << "the server did not start";
        return peer;
    }

    // The recorder is attached before Connect, so that even the earliest event is noted. The
    // connection itself comes about in later frames.
    Ref<IWebSocketClient> Connect(const std::string& url) {
        client = MakeClient(GetParam(), {url}, loop);
        client->AddDelegate(recorder);
        client->RegisterReceiver(recorder);
        client->Connect();
        return client;
    }

    void Send(const std::string& text) {
        const Ref<Tessaro::Network::INetworkMessage> message = client->CreateMessage({});
        // A message is written in one piece, since the text writer refuses a second Write.
        message->Writer()->Write(std::string_view(text));
        message->Send();
    }

    void TearDown() override {
        // A test that fails before it has connected leaves the client null. Otherwise the client
        // is disposed of while the loop and the recorder still exist.
        if (client) {
            client->Dispose();
        }
    }

    static inline Certificates* certificates = nullptr;
    FrameLoop loop;
    Ref<Recorder> recorder = Make<Recorder>();
    Ref<IWebSocketClient> client;
};

TEST_P(WebSocketTransport, ExchangesLargeAndFragmentedTextFramesWithAServerThatWeDidNotWrite) {
    const auto peer = StartPeer();
    // The server's first line of output is the port it listens on.
    const std::string url = "ws://127.0.0.1:" + peer->firstLine + "/ws";
    Connect(url);
    EXPECT_TRUE(client->Connecting() || client->Connected());
    // Being connected and having reported it are two separate things, so the test waits for both.
    ASSERT_TRUE(loop.StepUntil([&] { return client->Connected() && recorder->Saw("connected"); }));
    EXPECT_EQ(client->ConnectedUrl(), url);

    // The 7 extra bytes make the length 3145735, so cutting it into blocks of a power of two from
    // 8 bytes to 1 MiB leaves an incomplete last block.
    const std::string large(3 * 1024 * 1024 + 7, 'x');
    // Most of these come back as they were sent. For "fragments:40" the server sends 40 parts as
    // one message, and for "empty" a message without text.
    for (const std::string& text : {std::string("hello, \xC3\xBC"), large, std::string("fragments:40"),
                                    std::string("empty"), std::string("after")}) {
        Send(text);
    }
    // The check for "message" comes first because back() must not be called on an empty list.
    // Messages keep their order, so once "after" is there the others have been dealt with.
    ASSERT_TRUE(loop.StepUntil([&] { return recorder->Saw("message") && recorder->messages.back() == "after"; }));

    std::string fragmented;
    // Builds "part0;part1;" and so on up to "part39;", the text that the fragments must add up to.
    for (int i = 0; i < 40; ++i) {
        fragmented += "part" + std::to_string(i) + ";";
    }
    std::vector<std::string> expected{"hello, \xC3\xBC", large, fragmented};
    if (GetParam() == Transport::Managed) {
        // The managed client hands on what the server sent; the polled one has no way to tell an empty message.
        expected.emplace_back();
    }
    expected.emplace_back("after");
    EXPECT_EQ(recorder->messages, expected);
    EXPECT_TRUE(recorder->errors.empty());

    // Each message reached the receiver before the delegates.
    EXPECT_EQ(std::ranges::count(recorder->events, "message"), std::ranges::count(recorder->events, "header"));
    const auto firstMessage = std::ranges::find(recorder->events, "message");
    ASSERT_NE(firstMessage, recorder->events.end());
    EXPECT_EQ(*std::next(firstMessage), "header");
}

TEST_P(WebSocketTransport, AServerThatClosesIsReportedOnceAndAskingToCloseIsReportedOnlyByTheManagedClient) {
    const auto peer = StartPeer();
    Connect("ws://127.0.0.1:" + peer->firstLine + "/ws");
    ASSERT_TRUE(loop.StepUntil([&] { return recorder->Saw("connected"); }));
    Send("close");
    ASSERT_TRUE(loop.StepUntil([&] { return recorder->Saw("disconnected"); }));
    // Gives a second report time to turn up before the count is taken.
    loop.StepFor(0.2);
    EXPECT_EQ(std::ranges::count(recorder->events, "disconnected"), 1);

    // Without this the wait below would be satisfied by the "connected" of the first connection.
    recorder->events.clear();
    client->Connect();
    ASSERT_TRUE(loop.StepUntil([&] { return recorder->Saw("connected"); })) << "a closed client connects again";
    client->Disconnect();
    // The result is not used: the polled client never reports a close that it was asked for, so
    // for it the wait runs out after its one second.
    loop.StepUntil([&] { return !client->Connected() && recorder->Saw("disconnected"); }, 1);
    EXPECT_EQ(recorder->Saw("disconnected"), GetParam() == Transport::Managed);
    EXPECT_FALSE(client->Connected());
}

TEST_P(WebSocketTransport, PingsAskedForWhileTheSocketIsBusyLeaveItOpenAndTheMessagesWhole) {
    const auto peer = StartPeer();
    Connect("ws://127.0.0.1:" + peer->firstLine + "/ws");
    ASSERT_TRUE(loop.StepUntil([&] { return client->Connected() && recorder->Saw("connected"); }));
    // The large message is still being written when the pings, all asked for in one frame, want to go out.
    const std::string large(3 * 1024 * 1024, 'x');
    Send(large);
    // No frame is stepped between these calls, so all the pings are asked for before the client
    // gets another turn.
    for (int ping = 0; ping < 3; ++ping) {
        client->Ping();
    }
    Send("after");
    ASSERT_TRUE(loop.StepUntil([&] { return recorder->messages.size() == 2; }));
    // Comparing the whole text also shows that no ping ended up in the middle of the large
    // message.
    EXPECT_EQ(recorder->messages, (std::vector<std::string>{large, "after"}));
    EXPECT_TRUE(client->Connected());
    EXPECT_TRUE(recorder->errors.empty());
}

TEST_P(WebSocketTransport, AnEncryptedSocketTalksOnlyToAServerWhoseCertificateVerifies) {
    {
        const auto trusted = StartPeer("server");
        Connect("wss://127.0.0.1:" + trusted->firstLine + "/ws");
        ASSERT_TRUE(loop.StepUntil([&] { return recorder->Saw("connected"); }))
            << ::testing::PrintToString(recorder->events);
        Send("secret");
        ASSERT_TRUE(loop.StepUntil([&] { return !recorder->messages.empty(); }));
        EXPECT_EQ(recorder->messages.front(), "secret");
        // The client is closed before the end of the block stops its server, and before Connect
        // puts a new client in its place.
        client->Dispose();
    }

    // A new recorder, because the old one has already seen "connected" and the checks below rely
    // on its absence.
    recorder = Make<Recorder>();
    const auto stranger = StartPeer("stranger");
    Connect("wss://127.0.0.1:" + stranger->firstLine + "/ws");
    ASSERT_TRUE(loop.StepUntil([&] { return !recorder->errors.empty(); }));
    // More frames after the error, in which a connection that went ahead all the same would show
    // itself.
    loop.StepFor(0.3);
    EXPECT_FALSE(recorder->Saw("connected"));
    EXPECT_FALSE(client->Connected());
    const Tessaro::Base::Error& error = recorder->errors.front();
    EXPECT_NE(error.Msg.find("certificate verify failed"), std::string::npos) << error.Msg;
    // The reason is worded alike for both clients, but the code differs: 3 from the native one and
    // 0 from the managed one.
    EXPECT_EQ(error.Code, GetParam() == Transport::Native ? 3 : 0);
}

TEST_P(WebSocketTransport, AFailedConnectionIsReportedAndAReconnectionStartsClean) {
    const auto peer = StartPeer();
    const std::string port = peer->firstLine;
    {
        // A port that nobody listens on: the one the operating system just gave up.
        const auto gone = StartPeer();
        Connect("ws://127.0.0.1:" + gone->firstLine + "/ws");
    }
    ASSERT_TRUE(loop.StepUntil([&] { return !recorder->errors.empty() && recorder->Saw("disconnected"); }));
    loop.StepFor(0.1);
    const std::size_t errorsBefore = recorder->errors.size();
    // In the extra frames the polled client adds to its errors, while the managed one must stay at
    // the single error it reported.
    if (GetParam() == Transport::Native) {
        EXPECT_GT(errorsBefore, 1U) << "the polled client repeats an error for as long as it stands";
    } else {
        EXPECT_EQ(errorsBefore, 1U);
    }

    // The same client is used again with a new address, so whatever the failure left behind in it
    // would show here.
    client->SetUrls({"ws://127.0.0.1:" + port + "/ws"});
    client->Connect();
    ASSERT_TRUE(loop.StepUntil([&] { return recorder->Saw("connected"); }));
    // Counted only after connecting, since the polled client may go on repeating the old error
    // until then.
    const std::size_t errorsAfterConnecting = recorder->errors.size();
    loop.StepFor(0.1);
    EXPECT_EQ(recorder->errors.size(), errorsAfterConnecting) << "the old error stays behind";
}

TEST_P(WebSocketTransport, AProxyCarriesTheSocketToAHostThatOnlyItCanReach) {
    const auto peer = StartPeer();
    // Like the server, the proxy prints its port as its first line.
    const ChildProcess proxy({"/usr/bin/python3", WEBSOCKET_PROXY});
    ASSERT_FALSE(proxy.firstLine.empty());
    // Names under .test are reserved and do not resolve in public DNS, so the connection depends
    // on the proxy knowing the host. The client is built here instead of through Connect because
    // the proxy must be set before the connection starts.
    client = MakeClient(GetParam(), {"ws://websocket.test:" + peer->firstLine + "/ws"}, loop);
    client->SetProxy("http://127.0.0.1:" + proxy.firstLine + "/");
    client->AddDelegate(recorder);
    client->RegisterReceiver(recorder);
    client->Connect();
    ASSERT_TRUE(loop.StepUntil([&] { return recorder->Saw("connected"); }))
        << ::testing::PrintToString(recorder->events);
    Send("through the tunnel");
    ASSERT_TRUE(loop.StepUntil([&] { return !recorder->messages.empty(); }));
    EXPECT_EQ(recorder->messages.front(), "through the tunnel");
    // The native module's proxy serves every socket of the process.
    client->SetProxy("");
}

// Each parameterized test runs twice, and its name ends in Native or Managed.
INSTANTIATE_TEST_SUITE_P(Transports, WebSocketTransport, testing::Values(Transport::Native, Transport::Managed),
                         [](const auto& info) { return Name(info.param); });

TEST(WebSocketsText, AFrameIsReadWholeByEveryReaderAndWrittenOnce) {
    const auto reader = Make<WebSocketsTextReader>("[1]");
    EXPECT_FALSE(reader->Finished());
    EXPECT_EQ(reader->ReadString(), "[1]");
    // Reading does not use the text up, so several receivers can each read the same frame.
    // Finished turns true once the text has been read.
    EXPECT_EQ(reader->ReadString(), "[1]");
    EXPECT_TRUE(reader->Finished());
    EXPECT_THROW(reader->ReadInt32(), Velder::NotSupportedException);

    const auto writer = Make<WebSocketsTextWriter>();
    EXPECT_FALSE(writer->Content());
    writer->Write("[2]");
    // The refused writes leave the content as it was, which the last check confirms.
    EXPECT_THROW(writer->Write("[3]"), Velder::InvalidOperationException);
    EXPECT_THROW(writer->Write(std::int32_t{4}), Velder::NotSupportedException);
    EXPECT_EQ(writer->Content(), "[2]");
}

TEST(WebSocketsText, AManagedSocketsErrorNamesItsInnermostReason) {
    EXPECT_EQ(CalliskErrorText("Lost", nullptr), "Lost");
    std::exception_ptr nested;
    try {
        try {
            throw std::runtime_error("refused");
        } catch (...) {
            // This must be called while "refused" is being handled, because that is the exception
            // it places inside "handshake".
            std::throw_with_nested(std::runtime_error("handshake"));
        }
    } catch (...) {
        nested = std::current_exception();
    }
    // Only the innermost text is named; "handshake" in between is left out.
    EXPECT_EQ(CalliskErrorText("Lost", nested), "Lost. Reason: refused");
}

TEST(WebSocketsEventDispatcher, ReplaysWhatArrivedBetweenFramesInOrderAndLeavesTheRestForTheNextFrame) {
    FrameLoop loop;
    const auto dispatcher = Make<WebSocketsEventDispatcher>(loop.scheduler);
    std::vector<std::string> seen;
    dispatcher->OnClientConnected.Add(dispatcher, [&] { seen.emplace_back("open"); });
    dispatcher->OnClientDisconnected.Add(dispatcher, [&] { seen.emplace_back("close"); });
    dispatcher->OnMessage.Add(dispatcher,
                              [&](const Tessaro::Network::NetworkMessageData& header, Tessaro::IO::IReader& reader) {
                                  EXPECT_EQ(header.MessageType, 0);
                                  seen.push_back("text " + reader.ReadString());
                              });
    dispatcher->OnMessageWasReceived.Add(dispatcher, [&](const Tessaro::Network::NetworkMessageData&) {
        seen.emplace_back("header");
        // The size is 3 only at the first header, after "open" and "text a", so the late message
        // is added once.
        if (seen.size() == 3) {
            // Arrives while the frame's events are being replayed: it waits for the next frame.
            dispatcher->NotifyMessage("late");
        }
    });
    dispatcher->OnNetworkError.Add(dispatcher, [&](const Tessaro::Base::Error& error) {
        seen.push_back("error " + std::to_string(error.Code) + " " + error.Msg);
    });

    // A frame with nothing queued calls no listener.
    loop.Step();
    EXPECT_TRUE(seen.empty());
    dispatcher->NotifyConnected();
    for (const char* text : {"a", "b", "c"}) {
        dispatcher->NotifyMessage(text);
    }
    dispatcher->NotifyError("Lost");
    loop.Step();
    // Five notifications become eight entries, since every message is told twice, first with its
    // text and then with its header alone.
    EXPECT_EQ(seen, (std::vector<std::string>{"open", "text a", "header", "text b", "header", "text c", "header",
                                              "error 0 Lost"}));
    seen.clear();
    loop.Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"text late", "header"}));

    // A listener that fails ends the frame's replay; the event it was given is gone, those behind it wait.
    seen.clear();
    // The listener added first still runs and notes "close"; this second one throws after it.
    dispatcher->OnClientDisconnected.Add(dispatcher,
                                         [] { throw Velder::InvalidOperationException("listener failed"); });
    dispatcher->NotifyDisconnected();
    dispatcher->NotifyConnected();
    // The loop catches the exception. The queued connection is not replayed in this frame, and the
    // close is not repeated in the next.
    loop.Step();
    EXPECT_EQ(seen, std::vector<std::string>{"close"});
    loop.Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"close", "open"}));

    // Once disposed, nothing queued reaches a listener and the scheduler calls it no more.
    seen.clear();
    // One notification is queued before the disposal and one comes after it, and neither may reach
    // a listener.
    dispatcher->NotifyConnected();
    dispatcher->Dispose();
    dispatcher->NotifyConnected();
    loop.Step();
    loop.Step();
    EXPECT_TRUE(seen.empty());
}

TEST(WebSocketsEventDispatcher, AManagedClientStartsClosedOnItsFirstUrl) {
    FrameLoop loop;
    const Ref<IWebSocketClient> client =
        MakeClient(Transport::Managed, {"ws://127.0.0.1:9/first", "ws://127.0.0.1:9/second"}, loop);
    EXPECT_FALSE(client->Connecting());
    EXPECT_FALSE(client->Connected());
    // The first address is given even though no connection exists.
    EXPECT_EQ(client->ConnectedUrl(), "ws://127.0.0.1:9/first");
    loop.StepFor(0.05);
    const auto recorder = Make<Recorder>();
    client->AddDelegate(recorder);
    // The single entry comes from adding the delegate itself.
    EXPECT_EQ(recorder->events, std::vector<std::string>{"registered"}) << "a closed socket reports nothing";
    client->Dispose();
}

} // namespace
} // namespace Testing
