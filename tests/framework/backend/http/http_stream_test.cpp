/*
 * Runs streams of the curl client against a plain loopback socket that the test plays by hand. A
 * stream is opened with a POST, the peer waits for the request head and answers it, and each
 * message then travels as a four-byte big-endian length followed by its bytes. The peer is polled
 * inside the waiting loop, so its calls return at once instead of blocking.
 */
#include "backend_support/backend_test.h"
#include "framework/backend/http/http_client_installer.h"
#include "framework/backend/http/native/curl_http_stream.h"
#include "framework/backend/http/native/curl_http_stream_client.h"
#include "framework/core/dependency/dependency_container.h"
#include "framework/device/hardware/empty_device_info.h"
#include "host/transfer/transfers.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Velder;
using namespace std::string_literals;

namespace Tessaro::Network {
namespace {

/// The far end of one stream, played by the test over a plain socket.
class Peer {
public:
    // Port 0 lets the system pick a free port, which getsockname reads back for the url. The
    // listening socket does not block, so accept can be polled.
    Peer() : _listening(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0)) {
        sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        socklen_t size = sizeof address;
        EXPECT_EQ(bind(_listening, reinterpret_cast<sockaddr*>(&address), size), 0);
        listen(_listening, 1);
        getsockname(_listening, reinterpret_cast<sockaddr*>(&address), &size);
        url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/stream";
    }

    ~Peer() {
        close(_connection);
        close(_listening);
    }

    // Made to be polled: until a client has connected, accept and recv return -1, which counts as
    // no bytes. Earlier bytes are kept, so a text split over several reads is still found.
    bool HasReceived(const std::string& text) {
        if (_connection < 0) {
            _connection = accept(_listening, nullptr, nullptr);
        }
        char buffer[4096];
        _received.append(buffer, std::max<ssize_t>(recv(_connection, buffer, sizeof buffer, MSG_DONTWAIT), 0));
        return _received.find(text) != std::string::npos;
    }

    // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE, which
    // would end the test run.
    void Send(const std::string& bytes) const { send(_connection, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

    std::string url;

private:
    int _listening;
    int _connection = -1;
    std::string _received;
};

class HttpStreamTest : public Testing::BackendTest {
protected:
    HttpStreamTest() { Host::Transfers::RunInSteps(nullptr); }
    // Disposing closes the streams still running, and their callbacks write to closed, a later
    // member that would be destroyed before streams.
    ~HttpStreamTest() override { streams->Dispose(); }

    Ref<IHttpStream> Open(Peer& peer, const char* answer = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n") {
        const auto stream = streams->Connect(Make<HttpRequest>(peer.url, HttpRequest::MethodType::POST),
                                             {&owner, [this](const auto& response) { closed.push_back(response); }});
        stream->DataReceived.Add(&owner, [this](const auto& data) { messages.emplace_back(data.begin(), data.end()); });
        // Once the blank line that ends the request head has arrived, the peer has a connection to
        // answer on.
        EXPECT_TRUE(RunUntilReally([&] { return peer.HasReceived("\r\n\r\n"); }));
        peer.Send(answer);
        return stream;
    }

    Ref<CurlHttpStreamClient> streams = Make<CurlHttpStreamClient>(appEvents, appEvents);
    std::vector<std::string> messages;
    std::vector<Ref<HttpResponse>> closed;
};

TEST_F(HttpStreamTest, MessagesTravelBothWaysAndNoneIsLostWhenTheServerCloses) {
    Peer peer;
    const auto stream = Open(peer);
    // The chunk holds 6 bytes: the length 2 in four bytes, then hi. The s suffix keeps the zero
    // bytes, at which a plain C string would end.
    peer.Send("6\r\n\0\0\0\2hi\r\n"s);
    ASSERT_TRUE(RunUntilReally([&] { return !messages.empty(); }));
    stream->SendData(std::vector<std::uint8_t>{'u', 'p'});
    ASSERT_TRUE(RunUntilReally([&] { return peer.HasReceived("\0\0\0\2up"s); }));

    // The chunk border cuts the second message inside its length: two zero bytes end the first
    // chunk, and 0, 1 and b open the next. The empty chunk then ends the response while messages
    // may still be waiting for their frame.
    peer.Send("7\r\n\0\0\0\1a\0\0\r\n8\r\n\0\1b\0\0\0\1c\r\n0\r\n\r\n"s);
    ASSERT_TRUE(RunUntilReally([&] { return messages.size() > 1; }));
    EXPECT_EQ(messages.size(), 2u) << "one message a frame";
    ASSERT_TRUE(RunUntilReally([&] { return !closed.empty(); }));
    EXPECT_EQ(messages, (std::vector<std::string>{"hi", "a", "b", "c"}));
    EXPECT_EQ(closed[0]->StatusCode, 200);
    EXPECT_FALSE(stream->Active());
    EXPECT_TRUE(streams->Running.empty());
}

TEST_F(HttpStreamTest, AStreamThatIsTurnedDownClosesWithTheServersAnswer) {
    Peer peer;
    Open(peer, "HTTP/1.1 403 Forbidden\r\nContent-Length: 2\r\n\r\nno");
    ASSERT_TRUE(RunUntilReally([&] { return !closed.empty(); }));
    EXPECT_EQ(closed[0]->ErrorCode(), 403);
    EXPECT_EQ(closed[0]->BodyText(), "no");
}

TEST_F(HttpStreamTest, StreamsDoNotWaitForEachOtherAndEachClosesOnce) {
    Peer quiet;
    Peer talkative;
    const auto first = Open(quiet);
    Open(talkative);
    talkative.Send("5\r\n\0\0\0\1x\r\n"s);
    ASSERT_TRUE(RunUntilReally([&] { return !messages.empty(); }));

    first->Cancel();
    // Neither a second Cancel nor sending afterwards may lead to another close report; the second
    // entry in closed comes from the stream that Dispose ends.
    first->Cancel();
    first->SendData(std::vector<std::uint8_t>{1});
    RunFrames(1);
    EXPECT_EQ(streams->Running.size(), 1u);
    streams->Dispose();
    ASSERT_EQ(closed.size(), 2u);
    EXPECT_EQ(closed[1]->ErrorCode(), 409);
}

TEST_F(HttpStreamTest, TheInstalledStreamClientNamesTheGameOnlyWhenPinned) {
    for (const bool pinning : {false, true}) {
        const auto container = Make<Dependency::DependencyContainer>();
        container->Bind<Hardware::INetworkInfo>().ToInstance(Make<Hardware::EmptyNetworkInfo>());
        container->Bind<Utils::ICoroutineRunner>().ToInstance(appEvents);
        const auto installer = Make<HttpClientInstaller>();
        installer->Settings.EnableHttpStreamPinning = pinning;
        container->Install(installer);
        installer->Initialize(*container);

        Peer peer;
        container->Resolve<IHttpStreamClient>()->Connect(Make<HttpRequest>(peer.url, HttpRequest::MethodType::POST));
        ASSERT_TRUE(RunUntilReally([&] { return peer.HasReceived("\r\n\r\n"); }));
        // The whole request head is in by now, so a name not found is really absent and not just
        // late.
        EXPECT_EQ(peer.HasReceived("User-Agent: basegame"), pinning);
        container->Dispose();
    }
}

} // namespace
} // namespace Tessaro::Network
