/*
 * Tests the native websocket client frame by frame against sockets that the test itself plays. A
 * global test environment replaces the native module's registered entries with its own, which
 * serve a played socket when the handle belongs to one and pass other handles on to the real
 * functions. A test writes a state, messages or an error into the newest played socket, steps the
 * loop so that the client polls it, and reads the recorder for what was announced and the socket
 * for what was asked of it. The fixture switches playing on before a client is made and off once
 * it is disposed.
 */
#include "engine/core/exception.h"
#include "framework/realtime/native/native_module.h"
#include "framework/realtime/native/tq_velder_websockets.h"
#include "framework/realtime/websocket/web_socket.h"
#include "realtime_kit.h"

#include <gmock/gmock.h>

#include <cstring>
#include <deque>
#include <memory>

namespace Testing {
namespace {

using Tessaro::Connection::NativeModule;
using Tessaro::Connection::WebSocket;
using Tessaro::Connection::WebSocketClient;
using Velder::Make;
using Velder::Ref;

/// A socket of the native module that a test plays: each poll finds what the test has put into it.
struct PlayedSocket {
    // The entries below take 3 as connected and 2 as connecting; any other value is neither.
    std::int32_t state = 0;
    std::deque<std::string> messages;
    std::int32_t errorCode = 0;
    std::string error;
    // An index into the client's list of URLs; -1 stands for none.
    std::int32_t urlIndex = -1;
    std::vector<std::string> urls;
    std::vector<std::string> protocols;
    std::vector<std::string> sent;
    std::vector<std::string> calls;
    int updates = 0;
};

/// While `playing` is set the module makes played sockets; a real socket still reaches the real module.
struct PlayedModule final : testing::Environment {
    // Static, like the rest of the state, because the module calls plain functions that have no
    // object to look into. The flag matters where no handle is given, in Create and SetProxy; the
    // other entries go by the handle.
    static inline bool playing = false;
    // A handle is the address of a played socket, so the sockets are held by pointer and keep
    // their address when the vector grows. They are not removed on destroy, which lets a test read
    // a destroyed socket's calls.
    static inline std::vector<std::unique_ptr<PlayedSocket>> sockets;
    static inline std::vector<std::string> proxies;

    // Only compares addresses and never looks through the handle, so a real module's handle can be
    // passed in; it yields null.
    static PlayedSocket* Played(void* handle) {
        for (const auto& socket : sockets) {
            if (socket.get() == handle) {
                return socket.get();
            }
        }
        return nullptr;
    }

    // Copies the bytes with no terminating zero. The buffer must hold the full size of the text,
    // which the caller learns from the matching length entry.
    static std::int32_t Copy(const std::string& text, std::uint8_t* buffer) {
        std::memcpy(buffer, text.data(), text.size());
        return 1;
    }

    static void* Create() {
        if (!playing) {
            return TQVelderWebSocketsCreate();
        }
        return sockets.emplace_back(std::make_unique<PlayedSocket>()).get();
    }
    static void AddUrl(void* handle, const char* scheme, const char* host, const char* path, std::int32_t port) {
        if (PlayedSocket* socket = Played(handle)) {
            socket->urls.push_back(std::string(scheme) + "://" + host + ":" + std::to_string(port) + path);
            return;
        }
        TQVelderWebSocketAddUrl(handle, scheme, host, path, port);
    }
    static void AddProtocol(void* handle, const char* protocol) {
        if (PlayedSocket* socket = Played(handle)) {
            socket->protocols.emplace_back(protocol);
            return;
        }
        TQVelderWebSocketAddProtocol(handle, protocol);
    }
    /// The calls that only ask the socket to do something are noted by name.
    template <void (*Real)(void*)>
    static void Noted(void* handle, const char* name) {
        // The real function is a template argument, so one body serves the five entries that share
        // this shape, and each of them remains a plain function that can be registered.
        if (PlayedSocket* socket = Played(handle)) {
            socket->calls.emplace_back(name);
            return;
        }
        Real(handle);
    }
    static void Connect(void* handle) { Noted<&TQVelderWebSocketConnect>(handle, "connect"); }
    static void Disconnect(void* handle) { Noted<&TQVelderWebSocketDisconnect>(handle, "disconnect"); }
    static void Ping(void* handle) { Noted<&TQVelderWebSocketPing>(handle, "ping"); }
    static void WillGoBackground(void* handle) { Noted<&TQVelderWebSocketOnWillGoBackground>(handle, "background"); }
    static void WasOnBackground(void* handle) { Noted<&TQVelderWebSocketOnWasOnBackground>(handle, "foreground"); }
    // Just notes the call: the played socket stays in the list and can still be read afterwards.
    static void* Destroy(void* handle) {
        if (PlayedSocket* socket = Played(handle)) {
            socket->calls.emplace_back("destroy");
            return nullptr;
        }
        return TQVelderWebSocketDestroy(handle);
    }
    static void Update(void* handle) {
        if (PlayedSocket* socket = Played(handle)) {
            ++socket->updates;
            return;
        }
        TQVelderWebSocketUpdate(handle);
    }
    static std::int32_t GetState(void* handle) {
        const PlayedSocket* socket = Played(handle);
        return socket ? socket->state : TQVelderWebSocketGetState(handle);
    }
    static std::int32_t IsConnected(void* handle) {
        const PlayedSocket* socket = Played(handle);
        return socket ? socket->state == 3 : TQVelderWebSocketIsConnected(handle);
    }
    static std::int32_t IsConnecting(void* handle) {
        const PlayedSocket* socket = Played(handle);
        return socket ? socket->state == 2 : TQVelderWebSocketIsConnecting(handle);
    }
    static std::int32_t InStandby(void* handle) { return Played(handle) ? 0 : TQVelderWebSocketInStandby(handle); }
    /// An empty message is announced with the length 0, which the wrapper reads as none, and then dropped.
    static std::int32_t GetMessageLength(void* handle) {
        PlayedSocket* socket = Played(handle);
        if (!socket) {
            return TQVelderWebSocketGetMessageLength(handle);
        }
        if (socket->messages.empty()) {
            return 0;
        }
        const auto length = static_cast<std::int32_t>(socket->messages.front().size());
        // The wrapper asks for no text when the length is 0, so the empty message has to be
        // dropped here. Left at the front, it would hide every message behind it.
        if (length == 0) {
            socket->messages.pop_front();
        }
        return length;
    }
    // To be called only after a length above 0 was returned, since front() on an empty queue is
    // undefined. Taking the message out is what makes the next poll find the next one.
    static std::int32_t GetMessage(void* handle, std::uint8_t* buffer) {
        PlayedSocket* socket = Played(handle);
        if (!socket) {
            return TQVelderWebSocketGetMessage(handle, buffer);
        }
        Copy(socket->messages.front(), buffer);
        socket->messages.pop_front();
        return 1;
    }
    static void Send(void* handle, const char* text) {
        if (PlayedSocket* socket = Played(handle)) {
            socket->sent.emplace_back(text);
            return;
        }
        TQVelderWebSocketSend(handle, text);
    }
    // Reading an error does not clear it: it lasts until the test resets the code, so polls in
    // between find it again.
    static std::int32_t GetErrorCode(void* handle) {
        const PlayedSocket* socket = Played(handle);
        return socket ? socket->errorCode : TQVelderWebSocketGetErrorCode(handle);
    }
    static std::int32_t GetErrorLength(void* handle) {
        const PlayedSocket* socket = Played(handle);
        return socket ? static_cast<std::int32_t>(socket->error.size()) : TQVelderWebSocketGetErrorLenght(handle);
    }
    static std::int32_t GetError(void* handle, std::uint8_t* buffer) {
        const PlayedSocket* socket = Played(handle);
        return socket ? Copy(socket->error, buffer) : TQVelderWebSocketGetError(handle, buffer);
    }
    static std::int32_t GetConnectedUrlIndex(void* handle) {
        const PlayedSocket* socket = Played(handle);
        return socket ? socket->urlIndex : TQVelderWebSocketGetConnectedUrlIndex(handle);
    }
    // The proxy belongs to the module and not to one socket, so there is no handle to tell played
    // from real and the flag decides.
    static void SetProxy(const char* host, std::int32_t port) {
        if (!playing) {
            TQVelderWebSocketSetProxy(host, port);
            return;
        }
        proxies.push_back(std::string(host) + ":" + std::to_string(port));
    }

    /// After the module has registered itself and before any socket is made.
    void SetUp() override {
        // The entries differ in signature, so they are stored under one pointer type. A call is
        // valid only if the caller casts back to the exact signature, so each function here must
        // keep the parameters and result of the one it replaces.
        const auto put = [](const char* name, auto entry) {
            NativeModule::Register(WebSocket::PluginModuleName, name,
                                   reinterpret_cast<NativeModule::EntryPoint>(entry));
        };
        put("TQVelderWebSocketsCreate", &Create);
        put("TQVelderWebSocketAddUrl", &AddUrl);
        put("TQVelderWebSocketAddProtocol", &AddProtocol);
        put("TQVelderWebSocketConnect", &Connect);
        put("TQVelderWebSocketDisconnect", &Disconnect);
        put("TQVelderWebSocketDestroy", &Destroy);
        put("TQVelderWebSocketUpdate", &Update);
        put("TQVelderWebSocketGetState", &GetState);
        put("TQVelderWebSocketIsConnected", &IsConnected);
        put("TQVelderWebSocketIsConnecting", &IsConnecting);
        put("TQVelderWebSocketInStandby", &InStandby);
        put("TQVelderWebSocketGetMessageLength", &GetMessageLength);
        put("TQVelderWebSocketGetMessage", &GetMessage);
        put("TQVelderWebSocketSend", &Send);
        put("TQVelderWebSocketPing", &Ping);
        put("TQVelderWebSocketGetErrorCode", &GetErrorCode);
        // The key must match the spelling of the module's own function letter for letter, or the
        // wrapper would go on using the real entry.
        put("TQVelderWebSocketGetErrorLenght", &GetErrorLength);
        put("TQVelderWebSocketGetError", &GetError);
        put("TQVelderWebSocketGetConnectedUrlIndex", &GetConnectedUrlIndex);
        put("TQVelderWebSocketOnWillGoBackground", &WillGoBackground);
        put("TQVelderWebSocketOnWasOnBackground", &WasOnBackground);
        put("TQVelderWebSocketSetProxy", &SetProxy);
    }
};

// The variable exists so that the environment is added during static initialisation. GoogleTest
// takes ownership of the object and runs its SetUp once, before the first test.
[[maybe_unused]] testing::Environment* const playedModule = testing::AddGlobalTestEnvironment(new PlayedModule);

/// The native transport over a socket that the test plays, polled a frame at a time.
class NativeSocketPolling : public testing::Test {
protected:
    // Set before any client is made, because Create looks at the flag to choose between a played
    // and a real socket.
    NativeSocketPolling() { PlayedModule::playing = true; }
    ~NativeSocketPolling() override {
        // A test that never called Connect has no client to dispose.
        if (client) {
            client->Dispose();
        }
        PlayedModule::playing = false;
        PlayedModule::proxies.clear();
    }

    void Connect(std::vector<std::string> urls = {"ws://chat.example:9000/ws?v=2"}) {
        client = Make<WebSocketClient>(std::move(urls), std::vector<std::string>{"wamp.2.json"}, loop.scheduler);
        // The recorder is attached before Connect, so that nothing from the first poll is missed.
        // "registered" is thus the first event in every list below.
        client->AddDelegate(recorder);
        client->RegisterReceiver(recorder);
        client->Connect();
    }

    // The newest socket, so the result changes once the client makes another. A reference taken
    // earlier stays valid.
    static PlayedSocket& Socket() { return *PlayedModule::sockets.back(); }

    void Send(const std::string& text) {
        const Ref<Tessaro::Network::INetworkMessage> message = client->CreateMessage({});
        message->Writer()->Write(std::string_view(text));
        message->Send();
    }

    FrameLoop loop;
    Ref<Recorder> recorder = Make<Recorder>();
    Ref<WebSocketClient> client;
};

TEST_F(NativeSocketPolling, EachFrameDeliversOneMessageAndAMessageOfTheOpeningPollComesBeforeTheOpening) {
    Connect();
    EXPECT_EQ(Socket().urls, std::vector<std::string>{"ws://chat.example:9000/ws?v=2"});
    EXPECT_EQ(Socket().protocols, std::vector<std::string>{"wamp.2.json"});
    EXPECT_EQ(Socket().calls, std::vector<std::string>{"connect"});

    // All of this is waiting at the first poll. Frame one delivers "first" and then the opening,
    // frame two drops the empty message, frame three delivers "second", and frame four finds
    // nothing: four updates, two messages.
    Socket().messages = {"first", "", "second"};
    Socket().state = 3;
    loop.Step();
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"registered", "message", "header", "connected"}));
    loop.Step();
    EXPECT_EQ(recorder->events.size(), 4u) << "an empty message raises nothing";
    loop.Step();
    loop.Step();
    EXPECT_EQ(recorder->messages, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(Socket().updates, 4);
}

TEST_F(NativeSocketPolling, OnlyOpeningAndClosingAreAnnouncedAndAnErrorOnEveryFrameThatItLasts) {
    Connect();
    // Connecting (2) announces nothing, the first 3 announces the opening and the second 3 nothing
    // new. The fall through 1 to 0 gives a single closing, and staying at 0 adds none: six frames,
    // two announcements.
    for (const std::int32_t state : {2, 3, 3, 1, 0, 0}) {
        Socket().state = state;
        loop.Step();
    }
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"registered", "connected", "disconnected"}));

    recorder->events.clear();
    Socket().errorCode = 3;
    Socket().error = "refused";
    loop.Step();
    loop.Step();
    // The text is left in place, so it is the code alone that ends the reports: two frames with 3
    // and one with 0 make two events.
    Socket().errorCode = 0;
    loop.Step();
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"error 3", "error 3"}));
    EXPECT_EQ(recorder->errors.front().Msg, "refused");
    EXPECT_EQ(Socket().calls, std::vector<std::string>{"connect"}) << "an error does not close the socket";
}

TEST_F(NativeSocketPolling, TextIsSentOnlyWhileOpenAndAClosingAskedForIsNotPolled) {
    Connect();
    // Text sent before the opening is dropped and not queued: after the opening the socket has
    // received "hello" alone.
    Send("too early");
    EXPECT_TRUE(Socket().sent.empty());
    Socket().state = 3;
    loop.Step();
    Send("hello");
    EXPECT_EQ(Socket().sent, std::vector<std::string>{"hello"});

    client->Disconnect();
    // The socket does close, but with polling stopped no frame sees it, so the update count stands
    // still and no closing is announced.
    Socket().state = 0;
    const int updates = Socket().updates;
    loop.Step();
    loop.Step();
    EXPECT_EQ(Socket().updates, updates) << "polling stops at once";
    EXPECT_FALSE(recorder->Saw("disconnected"));
    // A background hook still looks at the state once.
    client->OnWillGoBackground();
    EXPECT_TRUE(recorder->Saw("disconnected"));
}

TEST_F(NativeSocketPolling, TheConnectedUrlTheProxyAndNewUrlsGoThroughTheModule) {
    Connect({"ws://one.example:1/a", "wss://two.example:443/b"});
    // The client looks the index up in its own list: 1 is the second URL, while -1 and 2 lie just
    // outside a list of two and give no URL.
    for (const auto& [index, url] : std::vector<std::pair<int, std::optional<std::string>>>{
             {-1, std::nullopt}, {1, "wss://two.example:443/b"}, {2, std::nullopt}}) {
        Socket().urlIndex = index;
        EXPECT_EQ(client->ConnectedUrl(), url) << index;
    }

    // Every change goes to the module as a host and a port, and clearing the proxy goes as an
    // empty host with port 0, noted as ":0".
    client->SetProxy("http://proxy.example:3128");
    client->SetProxy("");
    client->SetProxy("http://proxy.example:3128");
    // Taken before SetUrls, after which Socket() means the new socket. The old one is open at that
    // point, so that dropping it would have a closing to announce.
    PlayedSocket& first = Socket();
    first.state = 3;
    loop.Step();
    client->SetUrls({"ws://three.example:3/c"});
    EXPECT_EQ(first.calls.back(), "destroy");
    EXPECT_EQ(Socket().urls, std::vector<std::string>{"ws://three.example:3/c"});
    // Three entries come from the calls above; the fourth is the current proxy, given again when
    // SetUrls makes the new socket.
    EXPECT_EQ(PlayedModule::proxies,
              (std::vector<std::string>{"proxy.example:3128", ":0", "proxy.example:3128", "proxy.example:3128"}))
        << "the new socket is given the proxy too";
    EXPECT_FALSE(client->Connected()) << "the new socket is closed";
    loop.Step();
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"registered", "connected"}))
        << "dropping the old one announces nothing";

    // The wrapper is used directly here, without the client. Once disposed it must throw on Update
    // and not pass its old handle to the module; the whole message text has to match.
    WebSocket socket({"ws://four.example:4/d"}, {});
    socket.Dispose();
    EXPECT_THAT([&] { socket.Update(); }, testing::ThrowsMessage<Velder::NullReferenceException>(
                                              "Native object reference not set or already disposed"));
}

} // namespace
} // namespace Testing
