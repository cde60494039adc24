/*
 * Pins down how a message header behaves as a value, then how messages and factories use it. The
 * first tests compare, hash, print and copy headers without any network. The later ones run the
 * in-process server and client: one sends bodies and shareable objects and reads back what the
 * server's receiver saw, the other checks that a factory attaches its delegates to what it
 * creates. Recorders turn the callbacks into text lines for comparison.
 */
#include "framework/data/binary/writer.h"
#include "framework/data/records/network_shareable.h"
#include "framework/network/local/local_network.h"
#include "framework/network/network_message_data.h"
#include "network_recorder.h"

#include <gtest/gtest.h>

using namespace Tessaro::Network;
using Testing::NetworkRecorder;
using Velder::Make;
using Velder::Ref;

namespace {

// Null ids mean that the header carries no list, which is not the same as an empty one: null
// equals a header with any ids, while an empty list differs from {5}.
NetworkMessageData Header(std::uint8_t type, bool unreliable, ClientIdList ids = nullptr, int length = 0) {
    return NetworkMessageData{type, unreliable, std::move(ids), length};
}

TEST(NetworkMessageData, EqualityComparesIdsOnlyWhenBothHeadersCarryThem) {
    struct Case {
        NetworkMessageData a, b;
        bool equal;
    };
    // Order and count of the ids matter once both sides have a list. A header without one equals
    // both {1, 2} and {2, 1}, though these two differ from each other. The length takes no part:
    // 10 and 99 still compare equal.
    const Case cases[] = {
        {Header(3, false), Header(3, false, NetworkMessageData::Ids({1, 2})), true},
        {Header(3, false, NetworkMessageData::Ids({1, 2})), Header(3, false), true},
        {Header(3, false, NetworkMessageData::Ids({1, 2})), Header(3, false, NetworkMessageData::Ids({2, 1})), false},
        {Header(3, false, NetworkMessageData::Ids({1, 2})), Header(3, false, NetworkMessageData::Ids({1})), false},
        {Header(3, false, NetworkMessageData::Ids({})), Header(3, false, NetworkMessageData::Ids({5})), false},
        {Header(3, false, nullptr, 10), Header(3, false, nullptr, 99), true},
        {Header(3, false), Header(4, false), false},
        {Header(3, false), Header(3, true), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.a.ToString() << " vs " << c.b.ToString();
    }
}

// The ids are hashed in order, so {1, 2} and {2, 1} give different values.
TEST(NetworkMessageData, HashFollowsTypeFlagAndIdsButNotLength) {
    EXPECT_EQ(Header(7, true, nullptr, 1).GetHashCode(), Header(7, true, nullptr, 50).GetHashCode());
    EXPECT_NE(Header(7, true).GetHashCode(), Header(7, false).GetHashCode());
    EXPECT_NE(Header(7, false, NetworkMessageData::Ids({1, 2})).GetHashCode(),
              Header(7, false, NetworkMessageData::Ids({2, 1})).GetHashCode());
    // An empty list adds nothing to the hash.
    EXPECT_EQ(Header(7, false, NetworkMessageData::Ids({})).GetHashCode(), Header(7, false).GetHashCode());
}

TEST(NetworkMessageData, TextFormListsEveryClientPosition) {
    EXPECT_EQ(Header(7, false, NetworkMessageData::Ids({3})).ToString(),
              "[NetworkMessageData MessageType=7 Unreliable=False ClientId0=3]");
    EXPECT_EQ(Header(200, true).ToString(), "[NetworkMessageData MessageType=200 Unreliable=True]");
    EXPECT_EQ(Header(1, false, NetworkMessageData::Ids({4, 9})).ToString(),
              "[NetworkMessageData MessageType=1 Unreliable=False ClientId0=4 ClientId1=9]");
}

// A copied header points to the same list, so an id added through one copy shows in the other. The
// multi-match controller's filling of an empty list in place is visible to the sender for this
// reason. Code that needs a list of its own must make a new one.
TEST(NetworkMessageData, CopiesShareTheirIdList) {
    NetworkMessageData a = Header(1, false, NetworkMessageData::Ids({1}));
    const NetworkMessageData b = a;
    a.ClientIds->push_back(2);
    EXPECT_EQ(b.ClientIds->size(), 2u);
}

// Writes two fixed bytes, enough to recognise it in a journal. It is only ever sent, and the
// recorder reads the raw bytes, so reading it back does nothing.
class Point final : public Tessaro::IO::INetworkShareable {
public:
    void Serialize(Tessaro::IO::IWriter& writer) const override {
        writer.Write(std::uint8_t{4});
        writer.Write(std::uint8_t{5});
    }
    void Deserialize(Tessaro::IO::IReader& /*reader*/) override {}
};

TEST(NetworkMessageSender, SendMessageWritesBodiesAndShareablesWithTheGivenOrDefaultHeader) {
    const auto factory = Make<LocalNetworkServerFactory>();
    const Ref<LocalNetworkServer> server = factory->CreateTyped();
    const auto recorder = Make<NetworkRecorder>();
    server->RegisterReceiver(recorder);
    server->Start();
    // Given the server factory, the client factory makes clients that connect to the server
    // created above.
    const auto client = Make<LocalNetworkClientFactory>(factory)->CreateTyped();
    client->Connect();

    NetworkMessageSenderExtensions::SendMessage(*client, std::vector<std::uint8_t>{});
    NetworkMessageSenderExtensions::SendMessage(*client, std::vector<std::uint8_t>{1, 2, 3});
    NetworkMessageSenderExtensions::SendMessage(*client, Header(9, true), Point());
    NetworkMessageSenderExtensions::SendMessage(*client, Point());
    // The [1;] is the sender's id, which the client did not set: the receiver on the server is
    // told who spoke. Without a given header the type is 0. An empty body still arrives as a
    // message.
    EXPECT_EQ(recorder->Take(), (std::vector<std::string>{"message 0 [1;]:", "message 0 [1;]:1,2,3,",
                                                          "message 9 [1;]:4,5,", "message 0 [1;]:4,5,"}));
    client->Dispose();
    server->Dispose();
}

// Supplies only the server itself. The inherited constructors take an optional delegate list, and
// the base class adds those delegates to what DoCreate returns.
class CountingServerFactory final : public BaseNetworkServerFactory<LocalNetworkServer> {
public:
    using BaseNetworkServerFactory::BaseNetworkServerFactory;

protected:
    Ref<LocalNetworkServer> DoCreate() override { return Make<LocalNetworkServer>(); }
};

class CountingClientFactory final : public BaseNetworkClientFactory<LocalNetworkClient> {
public:
    // The delegates go to the base class, while the server is kept here because each client made
    // needs it to connect.
    CountingClientFactory(Ref<LocalNetworkServer> server, std::vector<Ref<INetworkClientDelegate>> delegates)
        : BaseNetworkClientFactory(std::move(delegates)), _server(std::move(server)) {}

protected:
    Ref<LocalNetworkClient> DoCreate() override { return Make<LocalNetworkClient>(_server); }

private:
    Ref<LocalNetworkServer> _server;
};

TEST(NetworkFactory, AddsItsDelegatesInListOrderBeforeCreateReturns) {
    std::vector<std::string> journal;
    const auto first = Make<NetworkRecorder>("first");
    const auto second = Make<NetworkRecorder>("second");
    const auto server = Make<CountingServerFactory>()->CreateTyped();
    const auto client =
        Make<CountingClientFactory>(server, std::vector<Ref<INetworkClientDelegate>>{first, second})->Create();
    // A client delegate hears of its registration when it is added, so these lines are there
    // although nothing has connected yet.
    EXPECT_EQ(first->Take(), std::vector<std::string>{"first registered"});
    EXPECT_EQ(second->Take(), std::vector<std::string>{"second registered"});

    // Without a list nothing is added; the server factory's list reaches the server.
    const auto bare = Make<CountingClientFactory>(server, std::vector<Ref<INetworkClientDelegate>>{})->CreateTyped();
    // Neither this client nor the server it uses was given the recorder, so connecting and
    // starting them must leave its journal empty.
    bare->Connect();
    server->Start();
    EXPECT_TRUE(first->Take().empty());
    // The recorder is also a server delegate. Server delegates get no registration call, so the
    // start is the first thing written down.
    const auto watched = Make<CountingServerFactory>(std::vector<Ref<INetworkServerDelegate>>{first})->Create();
    watched->Start();
    EXPECT_EQ(first->Take(), std::vector<std::string>{"first started"});
    bare->Dispose();
    server->Dispose();
}

} // namespace
