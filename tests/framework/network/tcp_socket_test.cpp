#include "framework/core/time/time_utils.h"
#include "framework/data/binary/reader.h"
#include "network_recorder.h"
#include "transport_kits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Tessaro::Network;
using Testing::NetworkRecorder;
using Testing::Send;
using Testing::TcpKit;
using Velder::Make;
using Velder::Ref;
using Journal = std::vector<std::string>;

extern char** environ;

namespace {

/// The far end in a process of its own.
class PeerProcess {
public:
    PeerProcess(int port, const std::string& scenario) {
        const std::string portText = std::to_string(port);
        std::vector<char*> args{const_cast<char*>(TCP_PEER), const_cast<char*>(portText.c_str()),
                                const_cast<char*>(scenario.c_str()), nullptr};
        if (posix_spawn(&_pid, TCP_PEER, nullptr, nullptr, args.data(), environ) != 0) {
            _pid = -1;
        }
    }
    ~PeerProcess() {
        if (_pid > 0 && !_exitCode) {
            kill(_pid, SIGKILL);
            waitpid(_pid, nullptr, 0);
        }
    }

    /// Whether the program could be started at all, from the build's own folder.
    bool Started() const { return _pid > 0; }

    /// The exit code once it has ended.
    std::optional<int> ExitCode() {
        int status = 0;
        if (!_exitCode && _pid > 0 && waitpid(_pid, &status, WNOHANG) == _pid) {
            _exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        }
        return _exitCode;
    }

private:
    pid_t _pid = -1;
    std::optional<int> _exitCode;
};

class TcpSocket : public ::testing::Test {
protected:
    TcpSocket() {
        _server = _kit.Tcp();
        _server->AddDelegate(_log);
        _server->RegisterReceiver(_log);
        _server->Start();
        _log->Take();
    }
    ~TcpSocket() override { _server->Dispose(); }

    TcpKit _kit;
    Ref<TcpSocketNetworkServer> _server;
    Ref<NetworkRecorder> _log = Make<NetworkRecorder>("server");
};

TEST_F(TcpSocket, AnotherProcessExchangesSplitCoalescedAndEmptyFrames) {
    PeerProcess peer(_server->LocalPort(), "frames");
    ASSERT_TRUE(peer.Started()) << "Cannot start " << TCP_PEER;
    ASSERT_TRUE(_kit.StepUntil([&] { return Has(_log, "server connected 1"); }));
    // Let the first piece of the split frame arrive before answering.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
    _kit.StepUntil([&] { return std::chrono::steady_clock::now() > until; });
    EXPECT_EQ(_log->Take(), Journal{"server connected 1"});

    Send(*_server, 5, {});
    // The size of the journal after each update that brought something.
    std::vector<std::size_t> growth;
    ASSERT_TRUE(_kit.StepUntil([&] {
        if (!_log->Journal().empty() && (growth.empty() || growth.back() != _log->Journal().size())) {
            growth.push_back(_log->Journal().size());
        }
        return _log->Journal().size() >= 6;
    }));
    EXPECT_EQ(_log->Take(),
              (Journal{"server header 1 [1;]", "server message 1 [1;]:104,101,108,108,111,", "server header 2 [1;]",
                       "server message 2 [1;]:", "server header 3 [1;]", "server message 3 [1;]:7,8,"}));
    // The rest of the split frame and the two after it came in one write, and are delivered in one update.
    EXPECT_EQ(growth, std::vector<std::size_t>{6});

    Send(*_server, 6, {42, 43}, NetworkMessageData::Ids({1}));
    ASSERT_TRUE(_kit.StepUntil([&] { return Has(_log, "server message 4 [1;]:42,43,"); }));
    _server->Stop();
    ASSERT_TRUE(_kit.StepUntil([&] { return peer.ExitCode().has_value(); }));
    EXPECT_EQ(peer.ExitCode(), 0);
}

TEST_F(TcpSocket, AHostileLengthCostsOnlyThatPeer) {
    const auto client = _kit.NewClient();
    const auto clientLog = Make<NetworkRecorder>("client");
    client->AddDelegate(clientLog);
    client->RegisterReceiver(clientLog);
    client->Connect();
    ASSERT_TRUE(_kit.StepUntil([&] { return client->Connected() && Has(_log, "server connected 1"); }));

    PeerProcess hostile(_server->LocalPort(), "hostile");
    ASSERT_TRUE(hostile.Started()) << "Cannot start " << TCP_PEER;
    ASSERT_TRUE(_kit.StepUntil([&] { return Has(_log, "server disconnected 2"); }));
    EXPECT_TRUE(Has(_log, "server error Client 2 sent a message of 2147483632 bytes."));
    ASSERT_TRUE(_kit.StepUntil([&] { return hostile.ExitCode().has_value(); }));
    EXPECT_EQ(hostile.ExitCode(), 0);

    // The good client goes on both ways.
    Send(*client, 3, {1});
    Send(*_server, 4, {2});
    ASSERT_TRUE(
        _kit.StepUntil([&] { return Has(_log, "server message 3 [1;]:1,") && Has(clientLog, "client message 4:2,"); }));
    EXPECT_TRUE(client->Connected());
    client->Dispose();
}

TEST_F(TcpSocket, ACutFrameCostsOnlyItsSenderAndWritingToAClosedPeerRaisesNoSignal) {
    const auto client = _kit.NewClient();
    const auto clientLog = Make<NetworkRecorder>("client");
    client->AddDelegate(clientLog);
    client->Connect();
    ASSERT_TRUE(_kit.StepUntil([&] { return client->Connected() && Has(_log, "server connected 1"); }));

    // A bare socket sends half a frame and hangs up: nothing is delivered, and only it is gone.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(_server->LocalPort()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    const std::uint8_t cut[] = {3, 10, 0, 0, 0, 1, 2};
    ASSERT_EQ(send(fd, cut, sizeof(cut), MSG_NOSIGNAL), static_cast<ssize_t>(sizeof(cut)));
    close(fd);
    ASSERT_TRUE(_kit.StepUntil([&] { return Has(_log, "server disconnected 2"); }));
    EXPECT_EQ(_log->Take(), (Journal{"server connected 1", "server connected 2", "server disconnected 2"}));
    EXPECT_TRUE(client->Connected());

    // The server goes away; the client keeps writing into the dead connection until it notices.
    _server->Stop();
    for (int i = 0; i < 50; ++i) {
        Send(*client, 1, std::vector<std::uint8_t>(1024, 1));
        _kit.Step();
    }
    ASSERT_TRUE(_kit.StepUntil([&] { return !client->Connected(); }));
    EXPECT_TRUE(Has(clientLog, "client disconnected"));
    client->Dispose();
}

TEST(TcpSocketReader, FramesComeOutWholeFromAnyPiecesAndReadersSeeOnlyTheirPayload) {
    std::vector<std::string> seen;
    TcpSocketMessageReader reader(3, 8);
    reader.MessageReceived = [&](const NetworkMessageData& data, Tessaro::IO::IReader& payload) {
        std::string text = std::to_string(data.MessageType) + " from " + std::to_string((*data.ClientIds)[0]) + ":";
        while (!payload.Finished()) {
            text += std::to_string(payload.ReadByte()) + ",";
        }
        seen.push_back(text);
    };
    // A long frame, then a short one: the short one's reader ends at its own payload.
    const std::vector<std::uint8_t> stream{1, 4, 0, 0, 0, 9, 9, 9, 9, 2, 1, 0, 0, 0, 7, 3, 0, 0, 0, 0};
    for (const std::uint8_t byte : stream) {
        EXPECT_TRUE(reader.Receive(std::span(&byte, 1)));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"1 from 3:9,9,9,9,", "2 from 3:7,", "3 from 3:"}));

    // Too long or negative: the stream cannot be followed any further.
    for (const std::vector<std::uint8_t>& bad :
         {std::vector<std::uint8_t>{1, 9, 0, 0, 0}, std::vector<std::uint8_t>{1, 0xFF, 0xFF, 0xFF, 0xFF}}) {
        TcpSocketMessageReader strict(1, 8);
        EXPECT_FALSE(strict.Receive(bad));
        EXPECT_FALSE(strict.Receive(std::vector<std::uint8_t>{0}));
    }
}

TEST(TcpSocketReader, TheFramesBehindOneWhoseReceiverRaisedStillArriveWhole) {
    std::vector<std::string> seen;
    TcpSocketMessageReader reader(2);
    reader.MessageReceived = [&](const NetworkMessageData& data, Tessaro::IO::IReader& payload) {
        if (data.MessageType == 1) {
            throw Velder::InvalidOperationException("The first frame is refused.");
        }
        seen.push_back(std::to_string(data.MessageType) + ":" + std::to_string(payload.ReadByte()));
    };
    // Three frames in one piece, as one read of the socket brings them.
    const std::vector<std::uint8_t> stream{1, 1, 0, 0, 0, 7, 2, 1, 0, 0, 0, 8, 3, 1, 0, 0, 0, 9};
    EXPECT_THROW(reader.Receive(stream), Velder::InvalidOperationException);
    EXPECT_TRUE(seen.empty());
    // The next call, though nothing new has come, delivers what was left behind, in step with the stream.
    EXPECT_TRUE(reader.Receive({}));
    EXPECT_TRUE(reader.Receive(std::vector<std::uint8_t>{4, 1, 0, 0, 0, 10}));
    EXPECT_EQ(seen, (std::vector<std::string>{"2:8", "3:9", "4:10"}));
}

TEST_F(TcpSocket, APeerThatStopsReadingIsDroppedOnceItsWritesWaitTooLong) {
    _server->Limits.WriteTimeout = 0.2f;
    // A bare socket that connects and then never reads.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    int small = 4096;
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof(small));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(_server->LocalPort()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_TRUE(_kit.StepUntil([&] { return Has(_log, "server connected 1"); }));

    // Each send returns at once, however full the peer's buffers are. One that waited for the peer would never
    // return, and one that waited out the write time-out would spend it again at every send; the sends together
    // take less than half of that, which holds on a slow or busy machine too.
    const std::vector<std::uint8_t> block(64 * 1024, 1);
    constexpr int Sends = 200;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < Sends; ++i) {
        Send(*_server, 1, block);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start,
              std::chrono::duration<float>(_server->Limits.WriteTimeout * Sends / 2));
    ASSERT_TRUE(_kit.StepUntil([&] { return Has(_log, "server disconnected 1"); }));
    EXPECT_TRUE(Has(_log, "server error Client 1 has stopped reading."));
    close(fd);
}

TEST_F(TcpSocket, IdsSkipThoseInUseAndANewcomerIsRefusedWhenAllAreTaken) {
    std::vector<Ref<INetworkClient>> clients;
    for (int i = 0; i < 255; ++i) {
        clients.push_back(_kit.NewClient());
        clients.back()->Connect();
    }
    ASSERT_TRUE(_kit.StepUntil([&] { return Has(_log, "server connected 255"); }));
    EXPECT_FALSE(Has(_log, "server connected 0"));

    const auto refused = _kit.NewClient();
    const auto refusedLog = Make<NetworkRecorder>("refused");
    refused->AddDelegate(refusedLog);
    refused->Connect();
    ASSERT_TRUE(
        _kit.StepUntil([&] { return Has(_log, "server error A client was refused: 255 clients are connected."); }));
    ASSERT_TRUE(_kit.StepUntil([&] { return !refused->Connected() && Has(refusedLog, "refused disconnected"); }));

    // Client 7 leaves; the counter has wrapped past 255, so the next newcomer takes 7, the only free id.
    clients[6]->Disconnect();
    ASSERT_TRUE(_kit.StepUntil([&] { return Has(_log, "server disconnected 7"); }));
    _log->Take();
    const auto late = _kit.NewClient();
    late->Connect();
    ASSERT_TRUE(_kit.StepUntil([&] { return !_log->Journal().empty(); }));
    EXPECT_EQ(_log->Take(), Journal{"server connected 7"});
    for (const auto& client : clients) {
        client->Dispose();
    }
    refused->Dispose();
    late->Dispose();
}

TEST_F(TcpSocket, DisposingAClientWhoseServerHasHungUpReportsTheDisconnection) {
    // A bare listener, so that nothing but the test decides when the server's end closes.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    socklen_t length = sizeof(address);
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);

    const auto client = Make<TcpSocketNetworkClient>(_kit.scheduler, "127.0.0.1", ntohs(address.sin_port));
    const auto clientLog = Make<NetworkRecorder>("client");
    client->AddDelegate(clientLog);
    client->Connect();
    const int accepted = accept(listener, nullptr, nullptr);
    ASSERT_GE(accepted, 0);
    _kit.Step();
    ASSERT_TRUE(client->Connected());
    close(accepted);
    close(listener);
    // No update runs between the hang-up and the disposal.
    client->Dispose();
    EXPECT_EQ(clientLog->Take(), (Journal{"client registered", "client connected", "client disconnected"}));
}

TEST_F(TcpSocket, DisconnectingBeforeTheConnectionWasAnnouncedIsReportedOnce) {
    const auto client = _kit.NewClient();
    const auto clientLog = Make<NetworkRecorder>("client");
    client->AddDelegate(clientLog);
    client->Connect();
    client->Disconnect();
    client->Disconnect();
    EXPECT_EQ(clientLog->Take(), (Journal{"client registered", "client disconnected"}));
    EXPECT_FALSE(client->Connected());
    ASSERT_TRUE(_kit.StepUntil([&] { return Has(_log, "server disconnected 1"); }));
    EXPECT_TRUE(clientLog->Take().empty());
    client->Dispose();
}

TEST_F(TcpSocket, SendingBeforeConnectingOrToAbsentIdsWritesNothingAndFailsNothing) {
    const auto client = _kit.NewClient();
    Send(*client, 1, {1});
    Send(*_server, 2, {2}, NetworkMessageData::Ids({9}));
    EXPECT_EQ(_server->GetTimestamp(), static_cast<int>(Tessaro::Utils::TimeUtils::Timestamp()));
    EXPECT_EQ(client->GetDelay(_server->GetTimestamp()), 0);
    EXPECT_EQ(client->Latency(), -1);
    EXPECT_EQ(_server->Id(), "");
    EXPECT_THROW((void)client->ClientId(), Velder::NotSupportedException);
    // A connection that cannot be made fails to the caller.
    const auto nowhere = Make<TcpSocketNetworkClient>(_kit.scheduler, "127.0.0.1", 1);
    EXPECT_THROW(nowhere->Connect(), Velder::IOException);
    nowhere->Dispose();
    EXPECT_THROW(Make<TcpSocketNetworkServer>(_kit.scheduler, "localhost", 0), Velder::ArgumentException);
}

} // namespace
